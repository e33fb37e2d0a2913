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

// The longest the scheduler sleeps when no window has anything to do: a
// message wakes it earlier.
const long32 IDLEMS = 50;

// How long the scheduler may sleep: 0 when some window would act now, else
// until the earliest paced epoch is due (at most IDLEMS).
long32 fnidlems(Trwndlistclass* list) {
  const int64_t now = wsys::fntickms();
  long32 wait = IDLEMS;
  Trainwndclass* wnd = nullptr;
  long32 n = list->fnnel();
  for (long32 k = 0; k < n; k++) {
    if (!list->fngetnext(&wnd) || !wnd) return 0;
    long32 w = wnd->fnwaitms(now);
    if (w == 0) return 0;
    if (w > 0 && w < wait) wait = w;
  }
  return wait;
}

// Windows whose training has not been handed back yet: the scheduler runs
// while there are any.
long32 fnunfinished(Trwndlistclass* list) {
  long32 n = list->fnnel(), count = 0;
  Trainwndclass* wnd = nullptr;
  for (long32 k = 0; k < n; k++)
    if (list->fngetnext(&wnd) && wnd && !wnd->finished) count++;
  return count;
}

}  // namespace

// Freed with everything at exit.
Handle fnscheduleracc() {
  static Handle hacc = 0;
  if (!hacc) hacc = wsys::fnloadaccelerators("WinAcc");
  return hacc;
}

// Result for Net Train (fntrain):
//   T  the window trains (the scheduler serves it from its next turn; a
//      large net's window opens once the scheduler has run its first epoch
//      in slices, or does not when that epoch met the required error: then
//      box 1 as below, from the scheduler), or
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
  // netdat is the net's record from before it took its patterns: a trained
  // net is kept so that Stop can give it back as it was.
  wnd->before.valid = F;
  if (netdat.trained) fntrainsnap(net, &netdat, &wnd->before);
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
  // The first training starts the scheduler (finished windows do not keep it
  // running); a running one picks this up next turn.
  if (fnunfinished(&trainwndlist) == 1) wsys::fnpost(fngethappwnd(), wsys::WMCOMMAND, CMSCHEDULE, 0);
  return T;
}

void Dialogclass::fnperceptrain() {
  long32 curel = 0;
  long32 nel = trainwndlist.fnnel();
  train = T;
  while (train && nel != 0) {
    Boolean idle = T;  // no window trained in this turn
    long32 open = fnunfinished(&trainwndlist);  // walks the list: before the turn's walk
    nel = trainwndlist.fnnel();
    if (nel == 0 || open == 0) {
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
        const long32 nitbefore = wnd->nit, slicebefore = wnd->slicenext;
        Netbasclass* trained = wnd->net;  // the weight windows follow it
        if (wnd->fntrainses()) {
          fnfollowweights(trained, T);
          // A window left to open after its first epoch could not be created.
          if (wnd->fnopenfailed()) fnprintmsg(MSGNOWND);
          if (wnd->fnstays()) {
            // The net goes back now; the window keeps its last plots.
            wnd->fnhandback();
            fnsetsavemenu();
          } else {
            wnd->fnclose(T);
            fnsetsavemenu();
            if (!trainwndlist.fndel(nr)) {
              fnprintmsg(MSGTRAINLIST);
              fnclosetrainlist();
            }
            curel = 1;
          }
        } else if (wnd->nit != nitbefore || wnd->slicenext != slicebefore) {
          idle = F;  // this turn trained: no reason to sleep
          fnfollowweights(trained, F);
        }
      }
    }
    // The ART1 and Kohonen windows train in the same turns.
    if (fnkindturn()) idle = F;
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
    // Paced, suspended and finished windows cost nothing between their epochs.
    if (train && idle && trainwndlist.fnnel() > 0) {
      long32 ms = fnidlems(&trainwndlist);
      if (ms > 0) {
        fnshowall(&trainwndlist);  // nothing stays unshown while the program sleeps
        fnflushweights(F);
        wsys::fnwait(ms);
      }
    }
  }
  train = F;
  fnshowall(&trainwndlist);
  fnflushweights(T);
  if (fnkindunfinished() > 0) wsys::fnpost(fngethappwnd(), wsys::WMCOMMAND, CMKINDSCHEDULE, 0);
}
