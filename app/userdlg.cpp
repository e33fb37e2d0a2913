// The frame: window classes, the four menus, the frame window with its MDI
// client, and the menu state kept equal in all four menus.
#include "app/userdlg.h"

#include <cstring>

#include "app/appsettings.h"
#include "app/winproc.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/menu.h"
#include "wsys/qt/metrics.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/window.h"

namespace {

const char* const SECONDTEXT = "Talven is already opened.\nOnly one program instance allowed!";
const char* const SECONDCAPTION = "Talven Warning!";
const char* const FRAMETITLE = "Talven 1.0";
// The client window gets this as the id of its first child. MDI numbers later children upward from
// it, so menu command numbers have to stay clear of the range that starts here.
const uint16_t FIRSTCHILDID = 400;
const uint16_t SUSPENDITEM = 30201;

// dst needs room for 81 characters. strncpy writes no terminator when src has 80 characters or
// more, so the last place is set by hand; longer names are cut at 80.
void fncopyname(char* dst, const char* src) {
  std::strncpy(dst, src, 80);
  dst[80] = '\0';
}

}  // namespace

Userdlgclass::Userdlgclass() {
  // Zero is the "not there" value for every handle: fnallmenus and fndestroyappwnd skip what is
  // still 0, so both work on an object whose windows were never created.
  std::memset(&wnddat, 0, sizeof wnddat);
  fncopyname(wnddat.appname, "Talven");
  fncopyname(wnddat.tabchname, "Table");
  fncopyname(wnddat.trainclname, "Trainwnd");
  fncopyname(wnddat.grphclname, "Graphwnd");
  fncopyname(wnddat.suspclname, "Suspwnd");
  fncopyname(wnddat.recclname, "Recallwnd");
  fncopyname(wnddat.wgtclname, "Weightwnd");
  fncopyname(wnddat.kindclname, "Kindwnd");
}

// Hands out the object's own struct, not a copy; a write through the pointer changes the state the
// methods here work on.
Wnddattype* Userdlgclass::fngetwnddat() { return &wnddat; }

// Loads one menu and takes its window-list popup; F when either is missing.
static Boolean fnloadmenu(const char* name, int docpos, Handle* hmenu, Handle* hdoc) {
  *hmenu = wsys::fnloadmenu(name);
  if (!*hmenu) return F;
  *hdoc = wsys::fngetsubmenu(*hmenu, docpos);
  // The menu handle stays stored even when the popup is missing, so fndestroyappwnd can still
  // release it.
  return *hdoc ? T : F;
}

// The number is the popup's position in that menu, counted from 0; it has to follow when popups
// are added or moved. The chain stops at the first failure and leaves the later handles 0.
Boolean Userdlgclass::fnloadmenus() {
  return fnloadmenu("ComMenu", 0, &wnddat.hmenu, &wnddat.hdocmenu) &&
         fnloadmenu("TableMenu", 5, &wnddat.htabmenu, &wnddat.htabdocmenu) &&
         fnloadmenu("TrainMenu", 5, &wnddat.htrmenu, &wnddat.htrdocmenu) &&
         fnloadmenu("GrphMenu", 4, &wnddat.hgrmenu, &wnddat.hgrdocmenu) &&
         fnloadmenu("RecallMenu", 4, &wnddat.hrecmenu, &wnddat.hrecdocmenu) &&
         fnloadmenu("WgtMenu", 5, &wnddat.hwgtmenu, &wnddat.hwgtdocmenu) &&
         fnloadmenu("KindMenu", 5, &wnddat.hkindmenu, &wnddat.hkinddocmenu);
}

// Classes come before the frame because windows are created by class name, and menus before it
// because the frame and the client take them as arguments. A failure returns F and undoes nothing;
// what was made stays in wnddat.
Boolean Userdlgclass::fncreatewin(Handle hinst, Handle hprevinst) {
  if (hprevinst) {
    wsys::fnmessagebeep(wsys::MBICONERROR);
    wsys::fnmessagebox(0, SECONDTEXT, SECONDCAPTION,
                       wsys::MBOK | wsys::MBICONERROR | wsys::MBSYSTEMMODAL);
    return F;
  }
  wnddat.hinst = hinst;
  // A class registered before (a second start in the same process) is
  // refused and kept: the result is ignored on purpose.
  wsys::fnregisterclass(wnddat.appname, FNWINPROC, wsys::fngetstockobject(wsys::LTGRAYBRUSH),
                        "WinIcon");
  wsys::fnregisterclass(wnddat.tabchname, FNTABCHPROC, wsys::fngetstockobject(wsys::BLACKBRUSH),
                        "TabIcon");
  wsys::fnregisterclass(wnddat.trainclname, FNTRAINCHPROC,
                        wsys::fngetstockobject(wsys::BLACKBRUSH), nullptr);
  wsys::fnregisterclass(wnddat.grphclname, FNGRPHCHPROC, wsys::fngetstockobject(wsys::BLACKBRUSH),
                        nullptr);
  wsys::fnregisterclass(wnddat.recclname, FNRECCHPROC, wsys::fngetstockobject(wsys::WHITEBRUSH),
                        nullptr);
  wsys::fnregisterclass(wnddat.wgtclname, FNWGTCHPROC, wsys::fngetstockobject(wsys::WHITEBRUSH),
                        nullptr);
  wsys::fnregisterclass(wnddat.kindclname, FNKINDCHPROC, wsys::fngetstockobject(wsys::WHITEBRUSH),
                        nullptr);
  wsys::fnregisterclass(wnddat.suspclname, FNSUSPCHPROC, wsys::fngetstockobject(wsys::WHITEBRUSH),
                        nullptr);
  if (!fnloadmenus()) return F;

  // The desktop rectangle is the primary screen.
  int right = wsys::fngetsystemmetrics(wsys::SMCXSCREEN);
  int bottom = wsys::fngetsystemmetrics(wsys::SMCYSCREEN);
  // Full screen width and four fifths of the height, multiplied before dividing: 1080 rows give
  // 4320 / 5 = 864.
  wnddat.hwnd = wsys::fncreateframe(wnddat.appname, FRAMETITLE, 0, 0, right, bottom * 4 / 5,
                                    wnddat.hmenu);
  if (!wnddat.hwnd) return F;
  wnddat.hclwnd = wsys::fncreateclient(wnddat.hwnd, wnddat.hdocmenu, FIRSTCHILDID);
  if (!wnddat.hclwnd) return F;
  // Maximised, unless the settings keep the place it had last time.
  if (!fnrestoreframe(wnddat.hwnd)) wsys::fnshowwindow(wnddat.hwnd, wsys::SWSHOWMAXIMIZED);
  wsys::fnupdatewindow(wnddat.hwnd);
  return T;
}

namespace {

// Applies change to each of the menus, then shows the result. A menu
// that lacks the item is left alone (the change's result is of no interest).
template <class Changetp>
void fnallmenus(const Wnddattype* wd, Changetp change) {
  // One item number is applied to all seven menus, so its state is the same whichever of them the
  // frame shows.
  for (Handle h : {wd->hmenu, wd->htabmenu, wd->htrmenu, wd->hgrmenu, wd->hrecmenu, wd->hwgtmenu,
                   wd->hkindmenu})
    if (h) change(h);
  // One redraw after all the changes, and none while there is no frame.
  if (wd->hwnd) wsys::fndrawmenubar(wd->hwnd);
}

void fnsetstate(const Wnddattype* wd, uint16_t item, uint16_t state) {
  fnallmenus(wd, [=](Handle h) { wsys::fnenablemenuitem(h, item, state); });
}

void fnsetcheck(const Wnddattype* wd, uint16_t item, Boolean check) {
  fnallmenus(wd, [=](Handle h) { wsys::fncheckmenuitem(h, item, check); });
}

}  // namespace

void Userdlgclass::fnmenuenable(uint16_t menuitem) { fnsetstate(&wnddat, menuitem, wsys::MFENABLED); }
void Userdlgclass::fnmenudisable(uint16_t menuitem) { fnsetstate(&wnddat, menuitem, wsys::MFGRAYED); }
void Userdlgclass::fnmenucheck(uint16_t menuitem) { fnsetcheck(&wnddat, menuitem, T); }
void Userdlgclass::fnmenuuncheck(uint16_t menuitem) { fnsetcheck(&wnddat, menuitem, F); }

Boolean Userdlgclass::fnsuspend() { return wnddat.suspend; }

// A plain flag, not a counter: after two calls with T, a single F clears it.
void Userdlgclass::fnsetsuspend(Boolean susp) {
  wnddat.suspend = susp;
  if (susp) fnmenucheck(SUSPENDITEM);
  else fnmenuuncheck(SUSPENDITEM);
}

// A second call finds only zeros and does nothing.
void Userdlgclass::fndestroyappwnd() {
  Handle* menus[] = {&wnddat.hmenu, &wnddat.htabmenu, &wnddat.htrmenu, &wnddat.hgrmenu,
                     &wnddat.hrecmenu, &wnddat.hwgtmenu, &wnddat.hkindmenu};
  for (Handle* h : menus) {
    if (*h) wsys::fndestroymenu(*h);
    *h = 0;
  }
  // Popups are parts of the menus destroyed above, so their handles are only cleared.
  wnddat.hdocmenu = wnddat.htabdocmenu = wnddat.htrdocmenu = wnddat.hgrdocmenu = 0;
  wnddat.hrecdocmenu = 0;
  wnddat.hwgtdocmenu = 0;
  wnddat.hkinddocmenu = 0;
  Handle frame = wnddat.hwnd;
  // Cleared before the window is destroyed, so code that runs during the destruction already reads
  // 0 here; the local copy keeps the handle for the call.
  wnddat.hwnd = 0;
  wnddat.hclwnd = 0;
  if (frame) wsys::fndestroywindow(frame);
}

Handle Userdlgclass::fngethwnd() { return wnddat.hwnd; }
Handle Userdlgclass::fngethclwnd() { return wnddat.hclwnd; }
Handle Userdlgclass::fngethinst() { return wnddat.hinst; }
