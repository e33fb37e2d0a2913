// Building, loading and describing nets for the store tests, through the
// engine's own net object and the load sequence of the net commands.
#ifndef TESTS_STORE_NETFIXTURE_H
#define TESTS_STORE_NETFIXTURE_H

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/netbas.h"
#include "store/file.h"

inline void fnclearrecord(Netdattype* d, const char* name) {
  std::memset(d, 0, sizeof *d);
  std::strcpy(d->netname, name);
  d->nettp = NOTP;
}

// Defines and builds a net of the given shape; the record is then the net's.
inline Boolean fnmakenet(Netbasclass& net, Netdattype& d, const char* name, Nettype tp, long32 nin,
                         const std::vector<long32>& hid, long32 nout, Boolean unipol = T,
                         Boolean outbin = F) {
  fnclearrecord(&d, name);
  d.nettp = tp;
  d.ninneu = nin;
  d.noutneu = nout;
  d.nhidlay = long32(hid.size());
  for (size_t k = 0; k < hid.size(); k++) d.nhidneu[k] = hid[k];
  d.unipol = unipol;
  d.outbin = outbin;
  net.fninit(&d);
  if (!net.fnbuild(&d)) return F;
  return net.fngetdat(&d);
}

// The first steps of the File Load command: head, define and build, fetch
// the record again; the body is read next.
inline Boolean fnbuildfromhead(Fileclass& f, Netbasclass& net, Netdattype& d, const char* name) {
  fnclearrecord(&d, name);
  if (!f.fnloadnethead(&d)) return F;
  net.fninit(&d);
  return net.fnbuild(&d) && net.fngetdat(&d) ? T : F;
}

// The load sequence of the File Load command: the steps above, the body,
// the training results handed to the net.
inline Boolean fnloadseq(Fileclass& f, Netbasclass& net, Netdattype& d, const char* name) {
  if (!fnbuildfromhead(f, net, d, name)) return F;
  if (!f.fnloadnet(&d)) return F;
  net.fnputtrainres(&d);
  net.fnsetlrnrte(d.lrnrte);
  net.fnseterrte(d.errte);
  return net.fngetdat(&d);
}

// Every neuron of the record's layers, in number order.
inline std::vector<Neurontype*> fnneurons(const Netdattype& d) {
  std::vector<Neurontype*> all;
  auto add = [&all](Neulisttype* l) {
    for (; l; l = l->next) all.push_back(l->neu);
  };
  add(d.inlist);
  for (long32 k = 0; k < d.nhidlay; k++) add(d.hidlist[k]);
  add(d.outlist);
  return all;
}

inline uint32_t fnbits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Everything the net file holds, with exact float bits: equal texts mean
// equal nets.
inline std::string fndescribe(const Netdattype& d) {
  std::ostringstream s;
  s << d.nettp << ' ' << d.unipol << d.inbin << d.outbin << ' ' << d.ninneu << ' ' << d.noutneu
    << ' ' << d.nhidlay << ':';
  for (long32 k = 0; k < d.nhidlay; k++) s << ' ' << d.nhidneu[k];
  s << " trained " << d.trained;
  if (d.trained && (d.nettp == PER || d.nettp == MULPER))
    s << ' ' << d.nit << ' ' << fnbits(d.lrnrte) << ' ' << fnbits(d.errte) << ' ' << fnbits(d.er);
  s << '\n';
  for (Neurontype* n : fnneurons(d)) {
    s << n->nr << ' ' << n->unipol << ' ' << n->func << ' ' << fnbits(n->thres) << " IN";
    for (auto* i = n->neuinlist; i; i = i->next) s << ' ' << i->prevneu->nr << '/' << fnbits(i->weight);
    s << " OUT";
    for (auto* o = n->neuoutlist; o; o = o->next) s << ' ' << o->nextneu->nr;
    s << '\n';
  }
  return s.str();
}

// A small deterministic generator for the tests' random shapes and values.
struct Randtype {
  uint64_t s;
  explicit Randtype(uint64_t seed) : s(seed * 2654435761u + 1) {}
  uint32_t next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t(s >> 33);
  }
  long32 below(long32 n) { return long32(next() % uint32_t(n)); }
  // Mostly ordinary weights, now and then a tiny negative, a large or an
  // integral one.
  float value() {
    switch (below(8)) {
      case 0: return -float(below(50)) * 1e-6f;  // rounds to zero at 4 decimals
      case 1: return float(below(2000000000)) / 7.0f - 1.4e8f;
      case 2: return float(below(2001) - 1000);
      default: return float(below(2000001) - 1000000) / 65536.0f;
    }
  }
};

#endif
