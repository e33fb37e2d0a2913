// The registry of loaded nets.
#include "engine/net.h"

Boolean Netclass::fnmaxnnet() { return netlist.fnmaxnel(); }

long32 Netclass::fnnumnet() { return netlist.fnnel(); }

long32 Netclass::fncheckname(const char* name) {
  long32 n = netlist.fnnel();
  Netbasclass* net;
  for (long32 k = 0; k < n; k++) {
    long32 nr = netlist.fngetnext(&net);
    if (net && net->fncompname(name)) return nr;
  }
  // Numbers of listed nets start above 0, as fndefnet's failure test relies on too, so 0 is free
  // to mean no match.
  return 0;
}

Boolean Netclass::fnsetsave(Netdattype* netdat) {
  Netbasclass* net = netlist.fnnrget(netdat->netnr);
  if (!net) return F;
  net->fnsetsaved(netdat->saved);
  return T;
}

Boolean Netclass::fnnetlistdat(Listdattype* listdat) {
  long32 n = netlist.fnnel();
  listdat->nnet = n;
  if (n == 0) return F;
  Netbasclass* net;
  for (long32 k = 1; k <= n; k++) {
    long32 nr = netlist.fngetnext(&net);
    if (!net) break;
    // The list is filled from its end, which turns the walk's order round: with 3 nets the first
    // one met goes to index 2 and the last to index 0.
    Listdateltype* el = &listdat->list[n - k];
    net->fngetlistdat(el);
    el->netnr = nr;
  }
  return T;
}

Boolean Netclass::fnnetlistchanged(Listdattype* listdat) {
  if (!fnnetlistdat(listdat)) return F;
  // Only the copied entries are marked unsaved; the saved flag in the net itself stays as it was.
  for (long32 k = 0; k < listdat->nnet; k++)
    if (fnistraining(listdat->list[k].netnr)) listdat->list[k].saved = F;
  return T;
}

Boolean Netclass::fngetnetdat(Netdattype* netdat) {
  Netbasclass* net = netlist.fnnrget(netdat->netnr);
  return net ? net->fngetdat(netdat) : F;
}

Netbasclass* Netclass::fngetnet(long32 nr) { return netlist.fnnrget(nr); }

Boolean Netclass::fndefnet(Netdattype* netdat) {
  long32 nr = netlist.fnnew();
  // The number is stored before the test, so the caller's record holds 0 after a failure.
  netdat->netnr = nr;
  if (nr == 0) return F;
  // T means that the net is registered. If its first pool block was refused, this shows only
  // later, when fnalloc returns null during the build.
  netlist.fnnrget(nr)->fninit(netdat);
  return T;
}

Boolean Netclass::fnbuildnet(Netdattype* netdat) {
  Netbasclass* net = netlist.fnnrget(netdat->netnr);
  return net ? net->fnbuild(netdat) : F;
}

Boolean Netclass::fnistraining(long32 netnr) {
  Netbasclass* net = netlist.fnnrget(netnr);
  return net ? net->fnistraining() : F;
}

Boolean Netclass::fnistrained(long32 netnr) {
  Netbasclass* net = netlist.fnnrget(netnr);
  return net ? net->fnistrained() : F;
}

Boolean Netclass::fnputtrainpat(Netdattype* netdat) {
  Netbasclass* net = netlist.fnnrget(netdat->netnr);
  return net ? net->fnputtrainpat(netdat) : F;
}

Boolean Netclass::fntrainnet(Netdattype* netdat) {
  Netbasclass* net = netlist.fnnrget(netdat->netnr);
  return net ? net->fntrain(netdat) : F;
}

Boolean Netclass::fnputtrainres(Netdattype* netdat) {
  Netbasclass* net = netlist.fnnrget(netdat->netnr);
  return net ? net->fnputtrainres(netdat) : F;
}

long32 Netclass::fntestnet(Netdattype* netdat) {
  Netbasclass* net = netlist.fnnrget(netdat->netnr);
  // A missing net gives 0, the same answer as a failed test, so callers cannot tell the two apart
  // by the result.
  return net ? net->fntest(netdat) : 0;
}

Boolean Netclass::fndelnet(long32 netnr) {
  Netbasclass* net = netlist.fnnrget(netnr);
  if (!net) return F;
  // The pool and training layouts go first, while the object can still be reached by its number.
  // Pattern blocks are not touched by fnreset and are left to the net's destructor.
  net->fnreset();
  return netlist.fndel(netnr);
}

void Netclass::fnemptynetlist() {
  long32 n = netlist.fnnel();
  Netbasclass* net;
  // Resetting a net does not take it off the list, so the count read beforehand holds for the
  // whole walk; the list is emptied only afterwards.
  for (long32 k = 0; k < n; k++) {
    netlist.fngetnext(&net);
    if (net) net->fnreset();
  }
  netlist.fnempty();
}
