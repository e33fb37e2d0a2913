// The orderly end of the program: every question asked first (changed
// tables, running trainings, unsaved nets), then the trainings ended, the
// chosen nets saved, all child windows closed (also Close All), the
// registry emptied, the help viewer, the menus and the frame destroyed.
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
const int MSGWGTLIST = 62;
const int QSAVEBEFOREEXIT = 7;
const int QOVERWRITE = 4;
const int QCHANGEDOUT = 16;  // the net file changed outside Talven
const int QENDANYWAY = 6;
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

// The objects of a list, at most NUMLISTMAX, collected before questions
// are asked (a question lets other messages walk the list).
template <class Listtp, class Eltp>
long32 fncollect(Listtp* list, Eltp** out) {
  long32 n = list->fnnel(), found = 0;
  for (long32 k = 0; k < n && found < NUMLISTMAX; k++) {
    Eltp* el = nullptr;
    if (!list->fngetnext(&el) || !el) break;
    out[found++] = el;
  }
  return found;
}

}  // namespace

void Dialogclass::fncloseapp() {
  if (fnsuspend()) {
    fnprintmsg(MSGSUSPENDED);
    return;
  }
  exitasked = F;
  if (!fnexitquestions()) {
    fnsetsavemenu();
    return;
  }
  exitasked = T;
  // The end runs in the main loop, also when the exit came during training.
  wsys::fnpost(fngethappwnd(), wsys::WMCOMMAND, CMENDAPP, 0);
}

Boolean Dialogclass::fnexitquestions() {
  nexitsave = 0;
  Tableclass* tabs[NUMLISTMAX];
  long32 n = fncollect(&tablelist, tabs);
  for (long32 k = 0; k < n; k++)
    if (!tabs[k]->fnoffersave()) return F;
  Trainwndclass* wnds[NUMLISTMAX];
  n = fncollect(&trainwndlist, wnds);
  for (long32 k = 0; k < n; k++)
    if (!wnds[k]->fnmayend()) return F;
  return fnasknets();
}

// Unsaved nets, and nets whose training will end, the oldest first.
Boolean Dialogclass::fnasknets() {
  if (!fnnetlistchanged(&listdat)) {
    if (fnnumnet() > 0) fnprintmsg(MSGNOSUMMARY);
    return T;
  }
  for (long32 k = listdat.nnet - 1; k >= 0; k--) {
    const Listdateltype& el = listdat.list[k];
    if (el.saved) continue;
    int ans = fngetmsg(QSAVEBEFOREEXIT, el.netname, "");
    if (ans == ANSNO) continue;
    if (ans != ANSYES) return F;
    if (fnfileexists(FNET, el.netname)) {
      // No keeps the other writer's file; the net goes with the program.
      ans = fngetmsg(fnnetfilechanged(el.netname) ? QCHANGEDOUT : QOVERWRITE, el.netname, "");
      if (ans == ANSNO) continue;
      if (ans != ANSYES) return F;
    }
    exitsave[nexitsave++] = el.netnr;
  }
  return T;
}

Boolean Dialogclass::fnsaveatexit() {
  for (long32 k = 0; k < nexitsave; k++) {
    netdat.netnr = exitsave[k];
    if (!fngetnetdat(&netdat)) {
      fnprintmsg(MSGNODESC);
      continue;
    }
    // The save pumps messages; the busy window keeps other commands out.
    fnhandlesuspend(5);
    Boolean ok = fnsavenet(&netdat);
    fnhandlesuspend(0);
    if (!ok) {
      fnstoremsg(MSGSAVEFAIL);
      if (fngetmsg(QENDANYWAY, netdat.netname, "") != ANSYES) return F;
      continue;
    }
    netdat.saved = T;
    if (!fnsetsave(&netdat)) fnprintmsg(MSGSAVEDSTATE);
  }
  return T;
}

Boolean Dialogclass::fncloseallMDI() { return fnclosechildren(F); }

Boolean Dialogclass::fnclosechildren(Boolean shutdown) {
  // Graph and recall windows close without a question.
  auto closealways = [](auto* w) {
    w->fnclose();
    return true;
  };
  fncloselist<Grphwndclass>(&grphwndlist, MSGGRPHLIST, closealways,
                            [this]() { grphwndlist.fnempty(); });
  fncloselist<Recallwndclass>(&recwndlist, MSGTABLIST, closealways,
                              [this]() { recwndlist.fnempty(); });
  fncloselist<Weightwndclass>(&wgtwndlist, MSGWGTLIST, closealways,
                              [this]() { wgtwndlist.fnempty(); });
  // ART1 and Kohonen training windows hand back what the net has learned.
  fncloselist<Kindwndclass>(&kindwndlist, MSGTRAINLIST, closealways,
                            [this]() { kindwndlist.fnempty(); });
  fncloselist<Tableclass>(
      &tablelist, MSGTABLIST, [shutdown](Tableclass* t) { return t->fnclose(shutdown) != F; },
      [this]() { tablelist.fnempty(); });
  if (tablelist.fnnel() == 0)
    fncloselist<Trainwndclass>(
        &trainwndlist, MSGTRAINLIST,
        [shutdown](Trainwndclass* w) { return w->fnclose(shutdown) != F; },
        [this]() { fnclosetrainlist(); });
  if (trainwndlist.fnnel() == 0) train = F;
  return grphwndlist.fnnel() == 0 && recwndlist.fnnel() == 0 && wgtwndlist.fnnel() == 0 &&
         kindwndlist.fnnel() == 0 &&
         tablelist.fnnel() == 0 &&
         trainwndlist.fnnel() == 0;
}

void Dialogclass::fnendapp() {
  // A stray 10203 (not from fncloseapp) asks the questions first.
  if (!exitasked && !fnexitquestions()) {
    fnsetsavemenu();
    return;
  }
  exitasked = F;
  // The trainings end first: their nets get their results before the saves.
  fnclosetrainlist();
  if (!fnsaveatexit()) {
    fnsetsavemenu();
    return;
  }
  // Every question was answered: the rest closes without asking. A table
  // busy with its file refuses even so; the program then goes on.
  if (!fnclosechildren(T)) {
    fnsetsavemenu();
    return;
  }
  fnemptynetlist();
  // A viewer that was never opened has nothing to close: result ignored.
  wsys::fnwinhelp(fngethappwnd(), HELPFILE, wsys::HELPQUIT, 0);
  fndestroyappwnd();
}
