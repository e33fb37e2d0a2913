// The controller's start-up, the dispatch of every menu and posted command,
// the routers of the child-window messages, and the menu state of "&Save"
// and the net items.
#include "app/dialog.h"

#include "app/appsettings.h"
#include "app/workspace.h"
#include "panels/panels.h"
#include "store/failure.h"
#include "wsys/qt/help.h"
#include "wsys/qt/window.h"

const char* const HELPFILE = "HELP1.HLP";

Dialogclass maindialog;

namespace {

// Numbered messages of the dispatch and the routers.
const int MSGREGFULL = 1;
const int MSGLOADFAIL = 2;
const int MSGSAVEFAIL = 4;
const int MSGBUILDFAIL = 8;
const int MSGNOSUMMARY = 10;
const int MSGTRAINFAIL = 12;
const int MSGTABFULL = 13;
const int MSGTESTFAIL = 22;
const int MSGTABLIST = 32;
const int MSGTRAINLIST = 33;
const int MSGGRPHLIST = 41;

// Finds the object whose window is hwnd by walking the list from its start.
// F when the walk broke (no object where the count promised one); *el is
// null when no object owns the window.
template <class Listtp, class Eltp>
Boolean fnfindwnd(Listtp* list, Handle hwnd, Eltp** el, long32* nr) {
  *el = nullptr;
  *nr = 0;
  long32 n = list->fnnel();
  for (long32 i = 0; i < n; i++) {
    Eltp* cur = nullptr;
    long32 k = list->fngetnext(&cur);
    if (k == 0 || !cur) return F;
    if (cur->fngethwnd() == hwnd) {
      *el = cur;
      *nr = k;
      return T;
    }
  }
  return T;
}

// A list found broken is shown and emptied.
template <class Listtp>
void fnlistbroken(Listtp* list, int msg) {
  fnprintmsg(msg);
  list->fnempty();
}

// The object of the window, null when none owns it or the walk broke
// (then the list's message is shown and the list emptied).
template <class Listtp, class Eltp>
Eltp* fnroute(Listtp* list, Handle hwnd, int brokenmsg, long32* nr) {
  Eltp* el;
  if (fnfindwnd(list, hwnd, &el, nr)) return el;
  fnlistbroken(list, brokenmsg);
  return nullptr;
}

// T while fnclosetrainlist closes the windows of the list.
Boolean trainlistclosing = F;

Boolean fnisclose(uint16_t msg, uint16_t wprm) {
  return msg == wsys::WMCLOSE || msg == wsys::WMQUERYENDSESSION ||
         (msg == wsys::WMCOMMAND && wprm == CMCLOSEACTIVE);
}

}  // namespace

Dialogclass::Dialogclass()
    : netdat(), listdat(), netpat(), trcntrl(), showtest(T), noisedat(), gendat(), impdat(), train(F) {
  noisedat.percent = 10;
  noisedat.seed = 1;
  fngendefaults(GENSPIRALS, &gendat.gen);
  impdat.unipol = T;
  impdat.threshold = 128;
}

Boolean Dialogclass::fninit(Handle hinst, Handle hprevinst) {
  train = F;
  if (!fncreatewin(hinst, hprevinst)) return F;
  fnfclean();  // how many were left behind does not matter
  fninitpanels(fngethappwnd());
  fnsetshowtest(fnshowtestsetting());
  return T;
}

void Dialogclass::fnsetshowtest(Boolean on) {
  showtest = on;
  if (on) fnmenucheck(CMTESTSHOW);
  else fnmenuuncheck(CMTESTSHOW);
}

Handle Dialogclass::fngethappwnd() { return fngethwnd(); }
Handle Dialogclass::fngethclientwnd() { return fngethclwnd(); }
Handle Dialogclass::fngethappinst() { return fngethinst(); }

void Dialogclass::fnenablenetitems() {
  fnmenuenable(CMEXPORTONNX);
  fnmenuenable(CMTRAIN);
  fnmenuenable(CMTEST);
  fnmenuenable(CMVIEW);
  fnmenuenable(CMWEIGHTS);
  fnmenuenable(CMDELNET);
}

void Dialogclass::fndisablenetitems() {
  fnmenudisable(CMEXPORTONNX);
  fnmenudisable(CMTRAIN);
  fnmenudisable(CMTEST);
  fnmenudisable(CMVIEW);
  fnmenudisable(CMWEIGHTS);
  fnmenudisable(CMDELNET);
  fnmenudisable(CMSAVE);
}

void Dialogclass::fnsetsavemenu() {
  if (fnnumnet() == 0) {
    fnmenudisable(CMSAVE);
    return;
  }
  if (!fnnetlistdat(&listdat)) {
    fnprintmsg(MSGNOSUMMARY);
    return;
  }
  Boolean unsaved = F;
  for (long32 i = 0; i < listdat.nnet && i < MAXLISTNEL; i++)
    if (!listdat.list[i].saved) unsaved = T;
  if (unsaved) fnmenuenable(CMSAVE);
  else fnmenudisable(CMSAVE);
}

void Dialogclass::fnclosetrainlist() {
  if (trainlistclosing) return;
  trainlistclosing = T;
  // Collected first: closing a window dispatches its destroy message.
  Trainwndclass* wnds[NUMLISTMAX];
  long32 n = trainwndlist.fnnel(), found = 0;
  for (long32 k = 0; k < n && k < NUMLISTMAX; k++) {
    Trainwndclass* wnd = nullptr;
    if (!trainwndlist.fngetnext(&wnd) || !wnd) break;
    wnds[found++] = wnd;
  }
  for (long32 k = 0; k < found; k++) wnds[k]->fnclose(T);
  trainwndlist.fnempty();
  train = F;
  trainlistclosing = F;
  if (found > 0) fnsetsavemenu();  // a net that ended trained is now unsaved
}

// The window commands that the MDI client carries out.
Boolean Dialogclass::fnmdicommand(uint16_t wprm) {
  Handle client = fngethclientwnd();
  // An arrangement with no children changes nothing: results ignored on purpose.
  if (wprm == CMCASCADE) wsys::fnmdicascade(client);
  else if (wprm == CMTILE) wsys::fnmditile(client);
  else if (wprm == CMARRANGE) wsys::fnmdiiconarrange(client);
  else return F;
  return T;
}

Boolean Dialogclass::fnhandlecom(uint16_t wprm, int32_t lprm) {
  if (wprm == CMSUSPEND) {
    if (fnsuspend()) {
      fnhandlesuspend(0);
      // The perceptrons' loop serves the ART1 and Kohonen windows too.
      if (trainwndlist.fnnel() > 0) wsys::fnpost(fngethappwnd(), wsys::WMCOMMAND, CMSCHEDULE, 0);
      else if (fnkindunfinished() > 0) wsys::fnpost(fngethappwnd(), wsys::WMCOMMAND, CMKINDSCHEDULE, 0);
    } else {
      train = F;
      fnhandlesuspend(8);
    }
    return T;
  }
  if (wprm == CMABOUT) {
    fnaboutdlg();
    return T;
  }
  if (fnsuspend()) return F;
  fnclearfailure();  // a reason belongs to the command that met it

  switch (wprm) {
    case CMLOAD:
      if (fnmaxnnet()) fnprintmsg(MSGREGFULL);
      else fnafterload(fnload());
      return T;
    case CMOPEN:
      fnopenask();
      return T;
    case CMCOPY:
      fncopy();
      return T;
    case CMSAVE:
      if (fnsave()) fnsetsavemenu();
      else fnstoremsg(MSGSAVEFAIL);
      return T;
    case CMDELETE:
      fndelete();
      return T;
    case CMEXIT:
      fncloseapp();
      return T;
    case CMBUILD:
      if (fnmaxnnet()) {
        fnprintmsg(MSGREGFULL);
      } else if (fnbuild()) {
        fnaddrecentnet(netdat.netname);
        if (fnnumnet() == 1) fnenablenetitems();
        fnsetsavemenu();
      } else {
        fnprintmsg(MSGBUILDFAIL);
      }
      return T;
    case CMTRAIN:
      if (fntrain()) fnsetsavemenu();
      else fnprintmsg(MSGTRAINFAIL);
      fnfollowweights(fngetnet(netdat.netnr), T);  // a net trained in one step is shown so
      return T;
    case CMTEST:
      if (!fntest()) fnprintmsg(MSGTESTFAIL);
      return T;
    case CMVIEW:
      fnview();
      return T;
    case CMWEIGHTS:
      fnweights();
      return T;
    case CMDELNET:
      if (fndel()) {
        if (fnnumnet() == 0) fndisablenetitems();
        else fnsetsavemenu();
      }
      return T;
    case CMPATNEW:
      if (tablelist.fnmaxnel()) fnprintmsg(MSGTABFULL);
      else fnnewpat();
      return T;
    case CMPATCOPY:
      fncopypat();
      return T;
    case CMPATEDIT:
      if (tablelist.fnmaxnel()) fnprintmsg(MSGTABFULL);
      else fneditpat();
      return T;
    case CMPATVIEW:
      if (tablelist.fnmaxnel()) fnprintmsg(MSGTABFULL);
      else fnviewpat();
      return T;
    case CMPATDEL:
      fndelpat();
      return T;
    case CMPATGENERATE:
      fngeneratepat();
      return T;
    case CMIMPORTIDX:
      fnimportidx();
      return T;
    case CMIMPORTFANN:
      fnimportfann();
      return T;
    case CMPATNOISE:
      fnnoisepat();
      return T;
    case CMTESTSHOW:
      fnsetshowtest(showtest ? F : T);
      fnkeepshowtest(showtest);
      return T;
    case CMIMPORTCSV:
      fnimportcsv();
      return T;
    case CMEXPORTCSV:
      fnexportcsv();
      return T;
    case CMEXPORTONNX:
      fnexportonnx();
      return T;
    case CMCASCADE:
    case CMTILE:
    case CMARRANGE:
      return fnmdicommand(wprm);
    case CMCLOSEALL:
      fncloseallMDI();  // whether all closed does not matter here
      fnsetsavemenu();  // an ended training left its net changed
      return T;
    case CMHELP:
      wsys::fnwinhelp(fngethappwnd(), HELPFILE, wsys::HELPCONTEXT, HELPCONTEXT1);
      return T;
    case CMHELPTRAIN:
      wsys::fnwinhelp(fngethappwnd(), HELPFILE, wsys::HELPCONTEXT, HELPCONTEXTTRAIN);
      return T;
    case CMHELPACTIVE:
      wsys::fnwinhelp(fngethappwnd(), HELPFILE, wsys::HELPCONTEXT, fnactivehelp());
      return T;
    case CMSCHEDULE:
      fnperceptrain();
      return T;
    case CMKINDSCHEDULE:
      fnkindschedule();
      return T;
    case CMENDAPP:
      fnendapp();
      return T;
    case CMCALLED:
      fnanswercalls();
      return T;
    default: {
      // Commands of the children (141, 143, 144 ...) go to the active one.
      Handle child = wsys::fnmdigetactive(fngethclientwnd());
      if (child && wsys::fniswindow(child)) wsys::fnsend(child, wsys::WMCOMMAND, wprm, lprm);
      return F;
    }
  }
}

void Dialogclass::fnafterload(Boolean ok) {
  if (!ok) {
    fnstoremsg(MSGLOADFAIL);
    return;
  }
  fnaddrecentnet(netdat.netname);  // empty after a cancel: nothing kept
  if (fnnumnet() == 1) fnenablenetitems();
}

uint32_t Dialogclass::fnactivehelp() {
  Handle child = wsys::fnmdigetactive(fngethclientwnd());
  if (!child || !wsys::fniswindow(child)) return HELPCONTEXT1;
  const char* name = wsys::fngetclassname(child);
  const std::string cls = name ? name : "";
  const Wnddattype* wd = fngetwnddat();
  if (cls == wd->tabchname) return HELPCONTEXTTABLE;
  if (cls == wd->trainclname) return HELPCONTEXTTRAIN;
  if (cls == wd->grphclname) return HELPCONTEXTGRAPH;
  if (cls == wd->recclname) return HELPCONTEXTRECALL;
  if (cls == wd->wgtclname) return HELPCONTEXTWEIGHTS;
  if (cls == wd->kindclname) return HELPCONTEXTKINDS;
  return HELPCONTEXT1;
}

Boolean Dialogclass::fnhandletabcom(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  if (fnsuspend()) {
    switch (msg) {
      case wsys::WMDESTROY:
      case wsys::WMCLOSE:
      case wsys::WMQUERYENDSESSION:
      case wsys::WMKEYDOWN:
      case wsys::WMKEYUP:
      case wsys::WMCHAR:
      case wsys::WMHSCROLL:
      case wsys::WMVSCROLL:
      case wsys::WMLBUTTONDOWN:
      case wsys::WMLBUTTONUP:
      case wsys::WMMOUSEMOVE:
        return T;
      default:
        break;
    }
  }
  long32 nr;
  Tableclass* tab = fnroute<Tablelistclass, Tableclass>(&tablelist, hwnd, MSGTABLIST, &nr);
  if (!tab) return F;
  if (fnisclose(msg, wprm)) {
    if (tab->fnclose(F) && !tablelist.fndel(nr)) fnlistbroken(&tablelist, MSGTABLIST);
    return T;
  }
  return tab->fnhandlecom(msg, wprm, lprm);
}

Boolean Dialogclass::fnhandletraincom(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  if (fnsuspend() && (msg == wsys::WMCLOSE || msg == wsys::WMQUERYENDSESSION)) return T;
  if (trainlistclosing) return F;
  long32 nr;
  Trainwndclass* wnd;
  if (!fnfindwnd(&trainwndlist, hwnd, &wnd, &nr)) {
    fnprintmsg(MSGTRAINLIST);
    fnclosetrainlist();
    return F;
  }
  if (!wnd) return F;
  if (msg == wsys::WMCOMMAND && wprm == CMCLOSEACTIVE && !wnd->finished) {
    // Window > Close Active (Ctrl+W): a running training asks as Stop does,
    // then the window goes with it, as Close All closes it.
    if (!wnd->fnclose(F)) return T;
    if (!trainwndlist.fndel(nr)) {
      fnprintmsg(MSGTRAINLIST);
      fnclosetrainlist();
    }
    fnsetsavemenu();
    return T;
  }
  if (wnd->finished && (fnisclose(msg, wprm) || (msg == wsys::WMCOMMAND && wprm == CMTRSTOP))) {
    // Its net went back when the training ended: the window just goes.
    wnd->fnclose(T);
    if (!trainwndlist.fndel(nr)) {
      fnprintmsg(MSGTRAINLIST);
      fnclosetrainlist();
    }
    return T;
  }
  return wnd->fnhandlecom(msg, wprm, lprm);
}

Boolean Dialogclass::fnhandlegrphcom(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  if (fnsuspend() && (msg == wsys::WMCLOSE || msg == wsys::WMQUERYENDSESSION)) return T;
  long32 nr;
  Grphwndclass* wnd = fnroute<Grwndlistclass, Grphwndclass>(&grphwndlist, hwnd, MSGGRPHLIST, &nr);
  if (!wnd) return F;
  if (fnisclose(msg, wprm)) {
    wnd->fnclose();
    if (!grphwndlist.fndel(nr)) fnlistbroken(&grphwndlist, MSGGRPHLIST);
    return T;
  }
  return wnd->fnhandlecom(msg, wprm, lprm);
}

Boolean Dialogclass::fnhandlereccom(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  if (fnsuspend() && (msg == wsys::WMCLOSE || msg == wsys::WMQUERYENDSESSION)) return T;
  long32 nr;
  Recallwndclass* wnd = fnroute<Recwndlistclass, Recallwndclass>(&recwndlist, hwnd, MSGTABLIST, &nr);
  if (!wnd) return F;
  if (fnisclose(msg, wprm)) {
    wnd->fnclose();
    if (!recwndlist.fndel(nr)) fnlistbroken(&recwndlist, MSGTABLIST);
    return T;
  }
  return wnd->fnhandlecom(msg, wprm, lprm);
}

Boolean Dialogclass::fnhandlespndcom(Handle, uint16_t msg, uint16_t, int32_t) {
  if (msg != wsys::WMPAINT) return F;
  fnhandlesuspend(-1);
  return T;
}

void fnstoremsg(int n) {
  std::string reason = fnfailuretext();
  fnclearfailure();
  fnprintmsgnote(n, reason.c_str());
}
