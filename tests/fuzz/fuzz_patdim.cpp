// The dimension reader of pattern files on any bytes: what it accepts must
// be counts a table can be allocated for.
#include "tests/fuzz/fuzzws.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fnworkspace();
  fnputfile("PATTERN/FUZZ.PAT", data, size);
  Netpattype p;
  memset(&p, 0, sizeof p);
  strcpy(p.fname, "FUZZ");
  Fileclass f;
  if (f.fnfgetpatdim(&p)) {
    fncheck(p.ninneu >= 0 && p.noutneu >= 0 && p.npat >= 0, "counts");
    int64_t n = (int64_t(p.ninneu) * (p.asinp ? 2 : 1) + p.noutneu) * p.npat;
    fncheck(n <= INT32_MAX && 2 * n - 1 <= int64_t(size), "values the file can hold");
    fncheck(p.asinp <= T && p.inbin <= T && p.outbin <= T && p.unipol <= T, "flags");
  }
  fncheck(f.hfile == -1 && wsys::fnopenfiles() == 0, "file left open");
  return 0;
}
