// The whole load sequence on any bytes: head, build, body. A net that
// loads must save, load again and save to the same file.
#include <string>
#include <vector>

#include "engine/netbas.h"
#include "tests/store/netfixture.h"
#include "tests/fuzz/fuzzws.h"

namespace {

// Connections the engine would build; big nets only slow the fuzzer down.
int64_t fnconnections(const Netdattype& d) {
  switch (d.nettp) {
    case HOP: return int64_t(d.noutneu) * d.noutneu + d.noutneu;
    case BAM: return 2 * int64_t(d.ninneu) * d.noutneu + d.ninneu;
    case PER: return int64_t(d.ninneu) * d.noutneu;
    case MULPER: {
      int64_t c = 0, prev = d.ninneu;
      for (long32 k = 0; k < d.nhidlay; k++) {
        c += prev * d.nhidneu[k];
        prev = d.nhidneu[k];
      }
      return c + prev * d.noutneu;
    }
    default: return 0;
  }
}

// The load sequence of the net commands, for nets small enough to fuzz fast.
Boolean fnload(Fileclass& f, Netbasclass& net, Netdattype& d, const char* name) {
  fnclearrecord(&d, name);
  if (!f.fnloadnethead(&d) || fnconnections(d) > 20000) return F;
  return fnloadseq(f, net, d, name);
}

// A value too large to be written with its decimals and read back.
bool fnhuge(float v) { return !(v > -1e30f && v < 1e30f); }

bool fnhashuge(const Netdattype& d) {
  if (fnhuge(d.lrnrte) || fnhuge(d.errte) || fnhuge(d.er)) return true;
  std::vector<Neulisttype*> layers = {d.inlist, d.outlist};
  for (long32 k = 0; k < d.nhidlay; k++) layers.push_back(d.hidlist[k]);
  for (Neulisttype* l : layers)
    for (; l; l = l->next) {
      if (fnhuge(l->neu->thres)) return true;
      for (auto* i = l->neu->neuinlist; i; i = i->next)
        if (fnhuge(i->weight)) return true;
    }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fnworkspace();
  fnputfile("NET/FUZZ.NET", data, size);
  Fileclass f;
  Netbasclass net;
  Netdattype d;
  if (fnload(f, net, d, "FUZZ")) {
    // Connections may name any neuron: the net evaluates all the same.
    if (d.ninneu > 0 && d.noutneu > 0) {
      std::vector<float> in(size_t(d.ninneu), 1.0f), out(size_t(d.noutneu));
      net.fneval(in.data(), out.data());
    }
    strcpy(d.netname, "ONE");
    if (f.fnsavenet(&d)) {
      Netbasclass net2;
      Netdattype d2;
      fncheck(fnload(f, net2, d2, "ONE"), "a saved net loads");
      strcpy(d2.netname, "TWO");
      fncheck(f.fnsavenet(&d2), "a loaded net saves");
      fncheck(fnslurp("NET/ONE.NET") == fnslurp("NET/TWO.NET"), "save, load, save is identical");
    } else {
      fncheck(fnhashuge(d), "a loaded net saves unless a value is too large");
    }
  }
  fncheck(f.hfile == -1 && wsys::fnopenfiles() == 0, "file left open");
  return 0;
}
