// The training scheduler: opening a training window for the net of netdat
// (fnperceptrainwnd, from Net Train) and the loop that gives every training
// window one step in turn and empties the message queue between steps
// (fnperceptrain, run by the posted command 133).
#include "app/dialog.h"
#include "app/winproc.h"
#include "panels/panels.h"
#include "plots/trainwnd.h"
#include "wsys/qt/input.h"
#include "wsys/queue.h"

namespace {

const int MSGNOWNDNR = 15;     // no free window number
const int MSGNOWNDOBJ = 16;    // window object missing
const int MSGNOWND = 17;       // window not created
const int MSGNONET = 29;       // net object missing
const int MSGTRAINLIST = 33;   // training-window list broken

// Drops number nr from the list; a failure means the list is broken.
void fndropnr(Dialogclass* dlg, long32 nr) {
  if (!dlg->trainwndlist.fndel(nr)) {
    fnprintmsg(MSGTRAINLIST);
    dlg->fnclosetrainlist();
  }
}

// Every window shows what its last steps drew (they keep their device
// context for a few milliseconds).
void fnshowall(Trwndlistclass* list) {
  Trainwndclass* wnd = nullptr;
  long32 n = list->fnnel();
  for (long32 k = 0; k < n; k++)
    if (list->fngetnext(&wnd) && wnd) wnd->fnshow();
}

// The accelerators of the main loop, so that Shift+F4 and Shift+F5 work
// while nets train too (loaded once, freed with everything at exit).
Handle fnscheduleracc() {
  static Handle hacc = 0;
  if (!hacc) hacc = wsys::fnloadaccelerators("WinAcc");
  return hacc;
}

}  // namespace

// Result for Net Train (fntrain):
//   T  the window trains (the scheduler serves it from its next turn), or
//      the net was trained at once: its first epoch already met the required
//      error. Then no window opens; the net is given back its patterns with
//      trained T, nit 1 and that epoch's error, marked changed, and the user
//      saw box 1 "Training of net ... completed!". The caller has nothing to
//      give back and only runs fnsetsavemenu, as after any successful Train.
//   F  no window: the numbered message (15, 16, 17 or 29) was shown; the
//      caller gives the patterns back and reports the failed training.
Boolean Dialogclass::fnperceptrainwnd() {
  long32 nr = trainwndlist.fnnew();
  if (!nr) {
    // A full list or no memory: the list itself is sound, so it is kept
    // (emptying it would orphan the open windows and their trainings).
    fnprintmsg(MSGNOWNDNR);
    return F;
  }
  Trainwndclass* wnd = trainwndlist.fnnrget(nr);
  if (!wnd) {
    fnprintmsg(MSGNOWNDOBJ);
    fnclosetrainlist();
    return F;
  }
  Netbasclass* net = fngetnet(netdat.netnr);
  if (!net) {
    fnprintmsg(MSGNONET);
    fndropnr(this, nr);
    return F;
  }
  if (!wnd->fncreattrainwin(fngetwnddat(), &trcntrl, net)) {
    if (wnd->fntrainedatonce()) {
      wnd->fnprintmsg(1);
      wnd->fnclose(T);  // stores trained T, nit 1 and the error; marks the net changed
      fndropnr(this, nr);
      fnsetsavemenu();
      return T;
    }
    // Failed creation keeps the old path: the caller gives the patterns back.
    fnprintmsg(MSGNOWND);
    fndropnr(this, nr);
    return F;
  }
  // The first window starts the scheduler; a running one picks this up next turn.
  if (trainwndlist.fnnel() == 1) wsys::fnpost(fngethappwnd(), wsys::WMCOMMAND, CMSCHEDULE, 0);
  return T;
}

void Dialogclass::fnperceptrain() {
  long32 curel = 0;
  long32 nel = trainwndlist.fnnel();
  train = T;
  while (train && nel != 0) {
    nel = trainwndlist.fnnel();
    if (nel == 0) {
      train = F;
    } else {
      long32 pos = curel < nel ? curel + 1 : 1;
      Trainwndclass* wnd = nullptr;
      long32 nr = 0;
      for (long32 k = 0; k < pos; k++) {
        nr = trainwndlist.fngetnext(&wnd);
        if (!nr || !wnd) break;
      }
      if (!nr || !wnd) {
        fnprintmsg(MSGTRAINLIST);
        fnclosetrainlist();
      } else {
        curel = pos;
        if (wnd->fntrainses()) {
          wnd->fnclose(T);
          fnsetsavemenu();
          if (!trainwndlist.fndel(nr)) {
            fnprintmsg(MSGTRAINLIST);
            fnclosetrainlist();
          }
          curel = 1;
        }
      }
    }
    // Empty the queue; the end of the program goes back to the main loop.
    wsys::Msgtype m;
    while (wsys::fnpeek(&m)) {
      if (m.msg == wsys::WMCOMMAND && m.wprm == CMENDAPP) {
        train = F;
        fnshowall(&trainwndlist);
        wsys::fnpost(fngethappwnd(), wsys::WMCOMMAND, CMENDAPP, 0);
        return;
      }
      if (m.msg == wsys::WMQUIT) {
        // Not ours to take: leave it for the main loop.
        train = F;
        fnshowall(&trainwndlist);
        wsys::fnpostquit(m.wprm);
        return;
      }
      fnprocessmsg(&m, fnscheduleracc());
    }
  }
  train = F;
  fnshowall(&trainwndlist);
}
