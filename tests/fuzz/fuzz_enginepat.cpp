// The engine's pattern reader (training and input files) on any bytes. The
// first three bytes choose the net: kind and flags, inputs, outputs.
#include "engine/netbas.h"
#include "tests/fuzz/fuzzws.h"

namespace {

void fnrelease(Netdattype& d) {
  Memclass::fnsysfree(reinterpret_cast<char*>(d.inpat));
  Memclass::fnsysfree(reinterpret_cast<char*>(d.outpat));
  d.inpat = d.outpat = nullptr;
}

// Touches the last element of each array, so the sanitizer checks its size.
void fntouch(const Netdattype& d, long32 nin, long32 nout, long32 inrows) {
  // Rows without values need no array and may be none; others must be some.
  fncheck(d.npat >= 1 || (nin == 0 && nout == 0), "patterns loaded");
  fncheck((nin == 0) == (d.inpat == nullptr), "input array");
  fncheck((nout == 0) == (d.outpat == nullptr), "output array");
  if (d.inpat) d.inpat[int64_t(d.npat) * nin * inrows - 1] = 0;
  if (d.outpat) d.outpat[int64_t(d.npat) * nout - 1] = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  fnworkspace();
  static const Nettype kinds[] = {HOP, BAM, PER, MULPER};
  Netdattype d;
  memset(&d, 0, sizeof d);
  strcpy(d.netname, "FUZZ");
  d.nettp = kinds[data[0] & 3];
  d.inbin = (data[0] >> 2) & 1;
  d.outbin = (data[0] >> 3) & 1;
  d.unipol = (data[0] >> 4) & 1;
  d.ninneu = data[1] % 70;
  d.noutneu = data[2] % 70;
  fnputfile("PATTERN/FUZZ.PAT", data + 3, size - 3);
  fnputfile("INPUT/FUZZ.INP", data + 3, size - 3);
  long32 live = Memclass::fnlivealloc();
  Fileclass f;
  if (f.fnloadtrainpat(&d)) {
    fntouch(d, d.nettp == HOP ? 0 : d.ninneu, d.noutneu, 1);
    fnrelease(d);
  } else {
    fncheck(!d.inpat && !d.outpat && d.npat == 0, "failed training load releases");
  }
  if (f.fnloadinppat(&d)) {
    fntouch(d, d.ninneu, d.noutneu, d.nettp == BAM ? 2 : 1);
    fnrelease(d);
  } else {
    fncheck(!d.inpat && !d.outpat && d.npat == 0, "failed input load releases");
  }
  fncheck(Memclass::fnlivealloc() == live, "arrays leaked");
  fncheck(f.hfile == -1 && wsys::fnopenfiles() == 0, "file left open");
  return 0;
}
