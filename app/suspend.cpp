// The busy window: a small MDI child with the exclamation icon and one line
// of text, standing while a long operation runs or the user has suspended
// the program; the suspend flag and its check mark go with it.
#include <cstring>

#include "app/dialog.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/metrics.h"
#include "wsys/qt/window.h"

namespace {

struct Pointtype {
  int x, y;
};

// One busy window at a time.
struct Busydattype {
  char caption[20];
  Handle hspndwnd;
  char str[81];
  Pointtype icost;  // icon, client coordinates
  Pointtype strst;  // text
  Handle hicon;
};

Busydattype busy;

const char* const BUSYTEXTS[9] = {
    "",
    "  Building Net!",
    "  Loading Net!",
    "  Training Net!",
    "  Testing Net!",
    "  Saving Net!",
    "  Copying Net!",
    "  Copying Pattern!",
    "  Suspended by User!",
};

// Character cell of the system fixed font in the window.
void fncharsize(Handle hwnd, int* chx, int* chy) {
  *chx = 0;
  *chy = 0;
  Handle hdc = wsys::fngetdc(hwnd);
  if (!hdc) return;
  wsys::fnselectobject(hdc, wsys::fngetstockobject(wsys::SYSTEMFIXEDFONT));
  wsys::Textmetrictype tm;
  if (wsys::fngettextmetrics(hdc, &tm)) {
    *chx = tm.tmavecharwidth;
    *chy = tm.tmheight + tm.tmexternalleading;
  }
  wsys::fnreleasedc(hwnd, hdc);
}

void fndrawbusy(Handle hdc) {
  wsys::fnselectobject(hdc, wsys::fngetstockobject(wsys::SYSTEMFIXEDFONT));
  wsys::fndrawicon(hdc, busy.icost.x, busy.icost.y, busy.hicon);
  wsys::fntextout(hdc, busy.strst.x, busy.strst.y, busy.str, (int)std::strlen(busy.str));
}

void fnclosebusy(Dialogclass* dlg) {
  if (busy.hspndwnd) wsys::fnmdidestroy(dlg->fngethclientwnd(), busy.hspndwnd);
  busy.hspndwnd = 0;
  if (busy.hicon) wsys::fndestroyicon(busy.hicon);
  busy.hicon = 0;
  dlg->fnsetsuspend(F);
}

void fnopenbusy(Dialogclass* dlg, long32 state) {
  if (busy.hspndwnd) fnclosebusy(dlg);  // never two busy windows
  std::strcpy(busy.str, BUSYTEXTS[state]);
  dlg->fnsetsuspend(T);

  int clszx = wsys::fngetsystemmetrics(wsys::SMCXFULLSCREEN);
  int clszy = wsys::fngetsystemmetrics(wsys::SMCYFULLSCREEN);
  int iconszx = wsys::fngetsystemmetrics(wsys::SMCXICON);
  int iconszy = wsys::fngetsystemmetrics(wsys::SMCYICON);

  std::strcpy(busy.caption, "Talven Suspended!");
  Handle client = dlg->fngethclientwnd();
  const Wnddattype* wd = dlg->fngetwnddat();
  busy.hspndwnd = wsys::fnmdicreate(client, wd->suspclname, busy.caption, clszx / 3, clszy / 5,
                                    clszx / 3, clszy / 3, wsys::WSCAPTION);
  if (!busy.hspndwnd) return;  // the flag still blocks; busy off clears it
  busy.hicon = wsys::fnloadsysicon(wsys::ICONEXCLAMATION);

  int chx, chy;
  fncharsize(busy.hspndwnd, &chx, &chy);
  wsys::Recttype wr, cr;
  wsys::fngetwindowrect(busy.hspndwnd, &wr);
  wsys::fngetclientrect(busy.hspndwnd, &cr);
  int fx = (wr.right - wr.left) - (cr.right - cr.left);
  int fy = (wr.bottom - wr.top) - (cr.bottom - cr.top);

  int len = (int)std::strlen(busy.str);
  int width = fx + 2 * chx + iconszx + len * chx;
  int height = fy + 2 * chy + iconszy;
  int x = (clszx - width) / 2;
  wsys::fnmovewindow(busy.hspndwnd, x, clszy / 5, width, height, T);
  wsys::fnshowwindow(busy.hspndwnd, wsys::SWSHOWNORMAL);
  wsys::fnmdiactivate(client, busy.hspndwnd);

  wsys::fngetclientrect(busy.hspndwnd, &cr);
  int w = cr.right - cr.left;
  int h = cr.bottom - cr.top;
  busy.icost = Pointtype{(w - len * chx - iconszx) / 2, (h - iconszy) / 2};
  busy.strst = Pointtype{busy.icost.x + iconszx, (h - chy) / 2};

  Handle hdc = wsys::fngetdc(busy.hspndwnd);
  if (hdc) {
    fndrawbusy(hdc);
    wsys::fnreleasedc(busy.hspndwnd, hdc);
  }
  wsys::fnmdiactivate(client, busy.hspndwnd);
}

void fnpaintbusy() {
  if (!busy.hspndwnd) return;
  Handle hdc = wsys::fnbeginpaint(busy.hspndwnd);
  if (!hdc) return;
  fndrawbusy(hdc);
  wsys::fnendpaint(busy.hspndwnd, hdc);
}

}  // namespace

void Dialogclass::fnhandlesuspend(long32 state) {
  if (state == 0) fnclosebusy(this);
  else if (state == -1) fnpaintbusy();
  else if (state >= 1 && state <= 8) fnopenbusy(this, state);
}
