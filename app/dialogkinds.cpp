// The training windows of ART1 and Kohonen nets: opening one for Net Train,
// their turns (in the perceptrons' scheduler, or in a loop of their own
// while it does not run) and their messages.
#include "app/dialog.h"
#include "app/winproc.h"
#include "panels/panels.h"
#include "plots/kindwnd.h"
#include "store/netops.h"
#include <cstdio>

#include "wsys/qt/input.h"
#include "wsys/qt/window.h"
#include "wsys/queue.h"

namespace {

const int MSGNOWNDNR = 15;    // no free window number
const int MSGNOWNDOBJ = 16;   // window object missing
const int MSGNOWND = 17;      // window not created
const int MSGNONET = 29;      // net object missing
const int MSGTRAINLIST = 33;  // training-window list broken
const long32 IDLEMS = 50;

// Each window of the list in turn; F when the walk broke (the list is then
// shown broken and emptied: its windows hand their nets back first).
template <class Fntype>
Boolean fneachkind(Kindwndlistclass* list, Fntype fn) {
  long32 n = list->fnnel();
  for (long32 k = 0; k < n; k++) {
    Kindwndclass* w = nullptr;
    long32 nr = list->fngetnext(&w);
    if (!nr || !w) {
      fnprintmsg(MSGTRAINLIST);
      list->fnempty();
      return F;
    }
    fn(w, nr);
  }
  return T;
}

}  // namespace

// Net Train of an ART1 or Kohonen net that holds its patterns: its window
// opens and trains in the scheduler's turns. F: the patterns went back.
Boolean Dialogclass::fntrainkindwnd() {
  Netbasclass* net = fngetnet(netdat.netnr);
  long32 nr = net ? kindwndlist.fnnew() : 0;
  Kindwndclass* wnd = nr ? kindwndlist.fnnrget(nr) : nullptr;
  if (!wnd || !wnd->fncreatkindwin(fngetwnddat(), net)) {
    fnprintmsg(!net ? MSGNONET : !nr ? MSGNOWNDNR : !wnd ? MSGNOWNDOBJ : MSGNOWND);
    if (nr && !kindwndlist.fndel(nr)) kindwndlist.fnempty();
    Netopstype ops = {this, this, nullptr, nullptr};
    fnopgiveback(&ops, &netdat);
    return F;
  }
  // The perceptrons' scheduler, when it runs, gives this window its turns.
  if (!train && fnkindunfinished() == 1) wsys::fnpost(fngethappwnd(), wsys::WMCOMMAND, CMKINDSCHEDULE, 0);
  return T;
}

void Dialogclass::fnshowexemplars() {
  Netbasclass* net = fngetnet(netdat.netnr);
  long32 nr = net ? kindwndlist.fnnew() : 0;
  Kindwndclass* wnd = nr ? kindwndlist.fnnrget(nr) : nullptr;
  // The pictures are extra: without a window the net is trained all the same.
  if (!wnd || !wnd->fncreatkindwin(fngetwnddat(), net))
    if (nr && !kindwndlist.fndel(nr)) kindwndlist.fnempty();
}

void Dialogclass::fnshowkindrecall(const std::vector<float>& inputs) {
  Netbasclass* net = fngetnet(netdat.netnr);
  if (!net || net->ninneu < 1) return;
  long32 nr = kindwndlist.fnnew();
  Kindwndclass* wnd = nr ? kindwndlist.fnnrget(nr) : nullptr;
  // The view is extra, as the recall window of the other kinds.
  if (!wnd || !wnd->fncreatrecallwin(fngetwnddat(), net, inputs.data(), long32(inputs.size() / size_t(net->ninneu))))
    if (nr && !kindwndlist.fndel(nr)) kindwndlist.fnempty();
}

long32 Dialogclass::fnkindunfinished() {
  long32 n = 0;
  fneachkind(&kindwndlist, [&n](Kindwndclass* w, long32) { n += w->finished ? 0 : 1; });
  return n;
}

Boolean Dialogclass::fnkindturn() {
  Boolean trained = F;
  const int64_t now = wsys::fntickms();
  fneachkind(&kindwndlist, [&](Kindwndclass* w, long32) {
    if (w->finished) return;
    const long32 before = w->run.nit;
    if (w->fnturn(now)) {
      fnsetsavemenu();
      char status[200];
      std::snprintf(status, sizeof status, "%s: %s", w->netname, fnkindruntext(w->net->nettp, w->run).c_str());
      wsys::fnsetstatustext(fngethappwnd(), status);
    }
    if (w->run.nit != before) {
      trained = T;
      fnfollowweights(w->net, F);
    }
  });
  return trained;
}

void Dialogclass::fnkindschedule() {
  // Suspend > Suspend halts these windows as every training; choosing it
  // again asks for this loop anew.
  while (!train && !fnsuspend() && fnkindunfinished() > 0) {
    Boolean trained = fnkindturn();
    wsys::Msgtype m;
    while (wsys::fnpeek(&m)) {
      // The end of the program and quit go back to the main loop.
      if (m.msg == wsys::WMCOMMAND && m.wprm == CMENDAPP) {
        wsys::fnpost(fngethappwnd(), wsys::WMCOMMAND, CMENDAPP, 0);
        return;
      }
      if (m.msg == wsys::WMQUIT) {
        wsys::fnpostquit(m.wprm);
        return;
      }
      fnprocessmsg(&m, fnscheduleracc());  // Ctrl+W, Ctrl+Q, F1 work here too
    }
    if (!trained) {
      // Paced and suspended windows wait; a message wakes the loop earlier.
      long32 wait = IDLEMS;
      const int64_t now = wsys::fntickms();
      fneachkind(&kindwndlist, [&](Kindwndclass* w, long32) {
        long32 ms = w->fnwaitms(now);
        if (ms >= 0 && ms < wait) wait = ms;
      });
      if (wait > 0) wsys::fnwait(wait);
    }
  }
  fnflushweights(T);
}

Boolean Dialogclass::fnhandlekindcom(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  if (fnsuspend() && (msg == wsys::WMCLOSE || msg == wsys::WMQUERYENDSESSION)) return T;
  Kindwndclass* wnd = nullptr;
  long32 nr = 0;
  fneachkind(&kindwndlist, [&](Kindwndclass* w, long32 i) {
    if (w->fngethwnd() == hwnd) {
      wnd = w;
      nr = i;
    }
  });
  if (!wnd) return F;
  if (msg == wsys::WMCLOSE || msg == wsys::WMQUERYENDSESSION ||
      (msg == wsys::WMCOMMAND && wprm == CMCLOSEACTIVE)) {
    wnd->fnclose();  // a run still going is stopped: the net keeps what it learned
    fnsetsavemenu();
    if (!kindwndlist.fndel(nr)) {
      fnprintmsg(MSGTRAINLIST);
      kindwndlist.fnempty();
    }
    return T;
  }
  Boolean wasfinished = wnd->finished;
  Boolean done = wnd->fnhandlecom(msg, wprm, lprm);
  if (!wasfinished && wnd->finished) fnsetsavemenu();  // Stop handed the net back
  return done;
}
