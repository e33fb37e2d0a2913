// The orderly end of the program: all child windows closed (also Close
// All), unsaved nets offered for saving, the registry emptied, the help
// viewer, the menus and the frame destroyed.
#include "app/dialog.h"
#include "panels/panels.h"
#include "wsys/qt/help.h"
#include "wsys/queue.h"

namespace {

const int MSGSAVEFAIL = 4;
const int MSGNOSUMMARY = 10;
const int MSGNODESC = 11;
const int MSGTABLIST = 32;
const int MSGTRAINLIST = 33;
const int MSGSAVEDSTATE = 34;
const int MSGSUSPENDED = 37;
const int MSGGRPHLIST = 41;
const int QSAVEBEFOREEXIT = 7;
const int QOVERWRITE = 4;
const int ANSYES = 6;
const int ANSNO = 7;

// The first object of a list, or null (with its number 0) when the list
// is empty; *broken is T when the walk promised one and gave none.
template <class Listtp, class Eltp>
Eltp* fnfirst(Listtp* list, long32* nr, Boolean* broken) {
  *broken = F;
  *nr = 0;
  if (list->fnnel() == 0) return nullptr;
  Eltp* el = nullptr;
  *nr = list->fngetnext(&el);
  if (*nr == 0 || !el) {
    *broken = T;
    return nullptr;
  }
  return el;
}

// Closes the windows of one list from the first on; close(el) F (the window
// refused) stops. A broken walk or deletion shows msg and drops the list.
template <class Eltp, class Listtp, class Closetp, class Droptp>
void fncloselist(Listtp* list, int msg, Closetp close, Droptp drop) {
  for (;;) {
    long32 nr;
    Boolean broken;
    Eltp* el = fnfirst<Listtp, Eltp>(list, &nr, &broken);
    if (!broken && (!el || !close(el))) return;
    if (broken || !list->fndel(nr)) {
      fnprintmsg(msg);
      drop();
      return;
    }
  }
}

}  // namespace

void Dialogclass::fncloseapp() {
  if (fnsuspend()) {
    fnprintmsg(MSGSUSPENDED);
    return;
  }
  if (fncloseallMDI()) wsys::fnpost(fngethappwnd(), wsys::WMCOMMAND, CMENDAPP, 0);
}

Boolean Dialogclass::fncloseallMDI() {
  fncloselist<Grphwndclass>(
      &grphwndlist, MSGGRPHLIST,
      [](Grphwndclass* w) {
        w->fnclose();
        return true;
      },
      [this]() { grphwndlist.fnempty(); });
  fncloselist<Recallwndclass>(
      &recwndlist, MSGTABLIST,
      [](Recallwndclass* w) {
        w->fnclose();
        return true;
      },
      [this]() { recwndlist.fnempty(); });
  fncloselist<Tableclass>(
      &tablelist, MSGTABLIST, [](Tableclass* t) { return t->fnclose(F) != F; },
      [this]() { tablelist.fnempty(); });
  if (tablelist.fnnel() == 0)
    fncloselist<Trainwndclass>(
        &trainwndlist, MSGTRAINLIST, [](Trainwndclass* w) { return w->fnclose(F) != F; },
        [this]() { fnclosetrainlist(); });
  if (trainwndlist.fnnel() == 0) train = F;
  return grphwndlist.fnnel() == 0 && recwndlist.fnnel() == 0 && tablelist.fnnel() == 0 &&
         trainwndlist.fnnel() == 0;
}

// Offers to save the unsaved nets, the oldest first; F when the user
// cancelled the exit.
static Boolean fnoffersave(Dialogclass* dlg) {
  if (!dlg->fnnetlistdat(&dlg->listdat)) {
    if (dlg->fnnumnet() > 0) fnprintmsg(MSGNOSUMMARY);
    return T;
  }
  for (long32 k = dlg->listdat.nnet - 1; k >= 0; k--) {
    const Listdateltype& el = dlg->listdat.list[k];
    if (el.saved) continue;
    int ans = fngetmsg(QSAVEBEFOREEXIT, el.netname, "");
    if (ans == ANSNO) continue;
    if (ans != ANSYES) return F;
    dlg->netdat.netnr = el.netnr;
    if (!dlg->fngetnetdat(&dlg->netdat)) {
      fnprintmsg(MSGNODESC);
      continue;
    }
    if (dlg->fnfileexists(FNET, dlg->netdat.netname)) {
      ans = fngetmsg(QOVERWRITE, dlg->netdat.netname, "");
      if (ans == ANSNO) continue;
      if (ans != ANSYES) return F;
    }
    // The save pumps messages; the busy window keeps other commands out.
    dlg->fnhandlesuspend(5);
    Boolean ok = dlg->fnsavenet(&dlg->netdat);
    dlg->fnhandlesuspend(0);
    if (!ok) {
      fnprintmsg(MSGSAVEFAIL);
      continue;
    }
    dlg->netdat.saved = T;
    if (!dlg->fnsetsave(&dlg->netdat)) fnprintmsg(MSGSAVEDSTATE);
  }
  return T;
}

void Dialogclass::fnendapp() {
  if (!fnoffersave(this)) {
    fnsetsavemenu();
    return;
  }
  fnemptynetlist();
  // A viewer that was never opened has nothing to close: result ignored.
  wsys::fnwinhelp(fngethappwnd(), HELPFILE, wsys::HELPQUIT, 0);
  fndestroyappwnd();
}
