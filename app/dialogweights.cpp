// Net Weights: the weight windows, their messages, and how they follow the
// nets that train.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/dialog.h"
#include "panels/panels.h"
#include "plots/weightwnd.h"
#include "store/failure.h"
#include "table/table.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/window.h"
#include "wsys/queue.h"

namespace {

const int MSGNOSUMMARY = 10;  // net summaries unavailable
const int MSGNODESC = 11;     // net description unavailable
const int MSGNOWNDNR = 15;    // no free window number
const int MSGNOWNDOBJ = 16;   // window object missing
const int MSGNOWND = 17;      // window not created
const int MSGDLGFAIL = 18;    // dialog failed
const int MSGNONET = 29;      // net object missing
const int MSGNOWEIGHTS = 60;  // a kind without connections
const int MSGWGTLIST = 62;    // weight-window list broken

// The inputs of a pattern file the net reads, as rows of the net's inputs
// (a Hopfield training file holds its patterns as outputs); empty when the
// file cannot be read.
std::vector<float> fninputs(Dialogclass* dlg, const Netdattype& nd, Boolean inputfile) {
  Netdattype p = nd;
  p.inpat = p.outpat = nullptr;
  p.npat = 0;
  std::vector<float> rows;
  Boolean ok = inputfile ? dlg->fnloadinppat(&p) : dlg->fnloadtrainpat(&p);
  fnclearfailure();  // a missing file only leaves that source empty
  if (ok && p.npat > 0) {
    const float* src = nd.nettp == HOP && !inputfile ? p.outpat : p.inpat;
    if (src) rows.assign(src, src + (size_t)p.npat * nd.ninneu);
  }
  Memclass::fnsysfree(reinterpret_cast<char*>(p.inpat));
  Memclass::fnsysfree(reinterpret_cast<char*>(p.outpat));
  return rows;
}

// Each window of the list in turn; F when the walk broke (the list is then
// shown broken and emptied).
template <class Fntype>
Boolean fneachwgt(Wgtwndlistclass* list, Fntype fn) {
  long32 n = list->fnnel();
  for (long32 k = 0; k < n; k++) {
    Weightwndclass* w = nullptr;
    if (!list->fngetnext(&w) || !w) {
      fnprintmsg(MSGWGTLIST);
      list->fnempty();
      return F;
    }
    fn(w);
  }
  return T;
}

}  // namespace

void Dialogclass::fnweights() {
  if (!fnnetlistdat(&listdat)) {
    fnprintmsg(MSGNOSUMMARY);
    return;
  }
  if (wgtwndlist.fnmaxnel()) {
    fnprintmsg(MSGNOWNDNR);
    return;
  }
  listdat.chosennr = 0;
  if (!fnweightsnetdlg(&listdat)) {
    if (listdat.chosennr != 0) fnprintmsg(MSGDLGFAIL);
    return;
  }
  if (listdat.chosennr <= 0) return;
  netdat.netnr = listdat.chosennr;
  if (!fngetnetdat(&netdat)) {
    fnprintmsg(MSGNODESC);
    return;
  }
  Netbasclass* net = fngetnet(netdat.netnr);
  if (!net) {
    fnprintmsg(MSGNONET);
    return;
  }
  if (weightcalc::fnnlayers(net) == 0) {
    fnprintmsg(MSGNOWEIGHTS);
    return;
  }
  std::vector<float> trainin = fninputs(this, netdat, F), inpin = fninputs(this, netdat, T);
  long32 nr = wgtwndlist.fnnew();
  if (!nr) {
    fnprintmsg(MSGNOWNDNR);
    return;
  }
  Weightwndclass* wnd = wgtwndlist.fnnrget(nr);
  if (!wnd) {
    fnprintmsg(MSGNOWNDOBJ);
    wgtwndlist.fnempty();
    return;
  }
  if (!wnd->fncreatwgtwin(fngetwnddat(), net, fnpicturecols(netdat.netname), trainin, inpin)) {
    fnprintmsg(MSGNOWND);
    if (!wgtwndlist.fndel(nr)) {
      fnprintmsg(MSGWGTLIST);
      wgtwndlist.fnempty();
    }
  }
}

namespace {

// A net trains up to millions of steps a second: the clock is read every
// `every` steps, about once a millisecond; the steps in between are left
// to the next reading or the flush (`unseen`). A forced step, another net
// and a flush start again from every step.
struct Wgtpacetype {
  long32 skip = 0, every = 1;
  int64_t lastms = 0;
  Netbasclass* last = nullptr;
  Netbasclass* unseen = nullptr;
} wgtpace;

}  // namespace

void Dialogclass::fnfollowweights(Netbasclass* net, Boolean force) {
  if (wgtwndlist.fnnel() == 0 || !net) return;
  if (force || net != wgtpace.last) wgtpace.every = 1;
  wgtpace.last = net;
  if (++wgtpace.skip < wgtpace.every) {
    wgtpace.unseen = net;
    return;
  }
  wgtpace.skip = 0;
  const int64_t now = wsys::fntickms();
  if (now == wgtpace.lastms) wgtpace.every = std::min<long32>(wgtpace.every * 2, 4096);
  else if (now - wgtpace.lastms > 2) wgtpace.every = std::max<long32>(wgtpace.every / 2, 1);
  wgtpace.lastms = now;
  if (wgtpace.unseen == net) wgtpace.unseen = nullptr;
  if (wgtpace.unseen) fnflushweights(F);  // another net's steps first
  fneachwgt(&wgtwndlist, [&](Weightwndclass* w) { w->fnfollow(net, now, force); });
}

void Dialogclass::fnflushweights(Boolean force) {
  if (wgtwndlist.fnnel() == 0) return;
  const int64_t now = wsys::fntickms();
  Netbasclass* unseen = wgtpace.unseen;
  wgtpace.unseen = nullptr;
  wgtpace.every = 1;
  fneachwgt(&wgtwndlist, [&](Weightwndclass* w) {
    if (unseen) w->fnfollow(unseen, now, F);
    w->fnflush(now, force);
  });
}

Boolean Dialogclass::fnweightshown(const char* name) {
  Boolean shown = F;
  fneachwgt(&wgtwndlist, [&](Weightwndclass* w) {
    if (w->fncomp(name)) shown = T;
  });
  return shown;
}

Boolean Dialogclass::fnhandlewgtcom(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  if (fnsuspend() && (msg == wsys::WMCLOSE || msg == wsys::WMQUERYENDSESSION)) return T;
  Weightwndclass* wnd = nullptr;
  long32 nr = 0;
  long32 n = wgtwndlist.fnnel();
  for (long32 k = 0; k < n; k++) {
    Weightwndclass* w = nullptr;
    long32 i = wgtwndlist.fngetnext(&w);
    if (!i || !w) {
      fnprintmsg(MSGWGTLIST);
      wgtwndlist.fnempty();
      return F;
    }
    if (w->fngethwnd() == hwnd) {
      wnd = w;
      nr = i;
      break;
    }
  }
  if (!wnd) return F;
  if (msg == wsys::WMCLOSE || msg == wsys::WMQUERYENDSESSION ||
      (msg == wsys::WMCOMMAND && wprm == CMCLOSEACTIVE)) {
    wnd->fnclose();
    if (!wgtwndlist.fndel(nr)) {
      fnprintmsg(MSGWGTLIST);
      wgtwndlist.fnempty();
    }
    return T;
  }
  // The training window that trains this net, if any.
  Trainwndclass* train = nullptr;
  long32 nt = trainwndlist.fnnel();
  for (long32 k = 0; k < nt; k++) {
    Trainwndclass* t = nullptr;
    if (!trainwndlist.fngetnext(&t) || !t) break;
    if (t->net == wnd->net && !t->finished) train = t;
  }
  if (msg == wsys::WMCOMMAND && (wprm == CMTRSUSPEND || wprm == CMTRSTEP)) {
    // Suspend and Step of the training window that trains this net.
    if (!train) {
      wsys::fnmessagebeep(0);
      return T;
    }
    train->fncommand(wprm);
    wnd->fnshowtraining(T, train->suspend);
    return T;
  }
  Boolean done = wnd->fnhandlecom(msg, wprm, lprm);
  if (msg == wsys::WMMDIACTIVATE && wprm == 1) wnd->fnshowtraining(train ? T : F, train && train->suspend);
  return done;
}
