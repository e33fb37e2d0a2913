// What the user sees after a test: the summary in the status line, the
// result file in a view table and, for Hopfield and BAM nets, the recall
// window with the states and energies of every sweep.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/dialog.h"
#include "engine/kinds/kohonen.h"
#include "panels/panels.h"
#include "recall/recallwnd.h"
#include "recall/testsum.h"
#include "wsys/qt/window.h"

namespace {

const int MSGNOWNDNR = 15;   // no free window number
const int MSGNOWNDOBJ = 16;  // window object missing
const int MSGNOWND = 17;     // window not created
const int MSGRECLIST = 32;   // a window list broken

// The net's training file, read into a record of its own; F when it
// cannot be read (the caller then goes without stored patterns).
Boolean fnloadstored(Dialogclass* dlg, const Netdattype& nd, Netdattype* tr) {
  *tr = nd;
  tr->inpat = tr->outpat = nullptr;
  tr->npat = 0;
  return dlg->fnloadtrainpat(tr);
}

void fnfreestored(Netdattype* tr) {
  Memclass::fnsysfree(reinterpret_cast<char*>(tr->inpat));
  Memclass::fnsysfree(reinterpret_cast<char*>(tr->outpat));
  tr->inpat = tr->outpat = nullptr;
}

void fndroprecall(Dialogclass* dlg, long32 nr) {
  if (dlg->recwndlist.fndel(nr)) return;
  fnprintmsg(MSGRECLIST);
  dlg->recwndlist.fnempty();
}

}  // namespace

// A labelled map's test names the labels of the winners (the first 30).
static void fnlabelstatus(Netbasclass* net, const Netdattype& nd, char* text, int size) {
  if (!net || !nd.inpat || !fnsomlabelled(net)) return;
  std::string s = text;
  s += "; labels of the winners:";
  for (long32 p = 0; p < nd.npat && p < 30; p++)
    s += " " + std::to_string(fnsomlabel(net, nd.inpat + (size_t)p * nd.ninneu));
  if (nd.npat > 30) s += " ...";
  std::snprintf(text, size, "%s", s.c_str());
}

void Dialogclass::fnteststatus(char* text, int size) {
  const char* name = netdat.netname;
  long32 np = netdat.npat;
  if (netdat.nettp != PER && netdat.nettp != MULPER) {
    std::snprintf(text, size, "%s tested %ld pattern%s", name, (long)np, np == 1 ? "" : "s");
    if (netdat.nettp == KOHONEN) fnlabelstatus(fngetnet(netdat.netnr), netdat, text, size);
    return;
  }
  Netdattype tr;
  if (!fnloadstored(this, netdat, &tr)) {
    std::snprintf(text, size, "%s tested %ld patterns; no training file to compare", name, (long)np);
    return;
  }
  Testsumtype s = fntestsum(netdat.inpat, netdat.outpat, np, netdat.ninneu, netdat.noutneu,
                            tr.inpat, tr.outpat, tr.npat);
  fnfreestored(&tr);
  if (s.ntarget == 0)
    std::snprintf(text, size, "%s tested %ld patterns; none stands in its training file", name,
                  (long)np);
  else
    std::snprintf(text, size,
                  "%s: %ld of %ld patterns with every output within 0.5 of the target; "
                  "MSE %.4f over %ld inputs with targets",
                  name, (long)s.nwithin, (long)s.ntarget, s.mse, (long)s.ntarget);
}

void Dialogclass::fnshowtest(Recallrecclass* rec) {
  fnshowresult(netdat.netname);
  if (rec) fnopenrecall(rec);
}

void Dialogclass::fnopenrecall(Recallrecclass* rec) {
  Netbasclass* net = fngetnet(netdat.netnr);
  if (!net || recwndlist.fnmaxnel()) return;  // a recall window is extra: none when none fits
  rec->fnenergyterms(net);  // the window works out the energies of what it shows
  Netdattype tr;
  if (fnloadstored(this, netdat, &tr)) {
    // HOP: the targets; BAM: each pair, X then Y, as the recorded states.
    std::vector<float> stored;
    for (long32 p = 0; p < tr.npat; p++) {
      if (tr.nettp == BAM)
        stored.insert(stored.end(), tr.inpat + (size_t)p * tr.ninneu,
                      tr.inpat + (size_t)(p + 1) * tr.ninneu);
      stored.insert(stored.end(), tr.outpat + (size_t)p * tr.noutneu,
                    tr.outpat + (size_t)(p + 1) * tr.noutneu);
    }
    if ((long32)stored.size() == tr.npat * rec->nstate) rec->fnnearest(stored.data(), tr.npat);
    fnfreestored(&tr);
  }
  long32 nr = recwndlist.fnnew();
  if (!nr) {
    fnprintmsg(MSGNOWNDNR);
    recwndlist.fnempty();
    return;
  }
  Recallwndclass* wnd = recwndlist.fnnrget(nr);
  if (!wnd) {
    fnprintmsg(MSGNOWNDOBJ);
    recwndlist.fnempty();
    return;
  }
  float lo = netdat.unipol ? 0.0f : -1.0f;
  if (!wnd->fncreatrecwin(fngetwnddat(), rec, netdat.netname, lo, 1.0f)) {
    fnprintmsg(MSGNOWND);
    fndroprecall(this, nr);
  }
}
