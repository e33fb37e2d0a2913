// The net file head reader on any bytes.
#include "tests/fuzz/fuzzws.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fnworkspace();
  fnputfile("NET/FUZZ.NET", data, size);
  Fileclass f;
  Netdattype d;
  memset(&d, 0, sizeof d);
  strcpy(d.netname, "FUZZ");
  d.nettp = NOTP;
  if (f.fnloadnethead(&d)) {
    // What the head reader refuses; any other count is the builder's to refuse.
    fncheck(d.nettp >= HOP && d.nettp <= KOHONEN, "kind");
    fncheck(d.nhidlay <= MAXHIDLAY, "hidden layer count");
    for (long32 k = 0; k < d.nhidlay; k++) fncheck(d.nhidneu[k] >= 1, "hidden layer size");
    bool empty = d.nettp == HAM || d.nettp == CARGROS || d.nettp == KOHONEN;
    fncheck(empty || (d.ninneu >= 1 && d.noutneu >= 1), "layer sizes");
  }
  fncheck(f.hfile == -1 && wsys::fnopenfiles() == 0, "file left open");
  return 0;
}
