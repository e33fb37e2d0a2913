// The table window's readers on any bytes: dimensions, then the values into
// a table of that size. A file that reads must write, read and write again
// to the same file. The first byte chooses the folder.
#include <string>
#include <vector>

#include "tests/fuzz/fuzzws.h"

namespace {

int64_t fnvalues(const Netpattype& p) {
  return (int64_t(p.ninneu) * (p.asinp ? 2 : 1) + p.noutneu) * p.npat;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fnworkspace();
  Netpattype p;
  memset(&p, 0, sizeof p);
  strcpy(p.fname, "FUZZ");
  p.output = data[0] & 1;
  p.test = (data[0] >> 1) & 1;
  const char* path = p.output ? "OUTPUT/FUZZ.OUT" : p.test ? "INPUT/FUZZ.INP" : "PATTERN/FUZZ.PAT";
  fnputfile(path, data + 1, size - 1);
  Fileclass f;
  if (f.fnfgetpatdim(&p) && fnvalues(p) <= (1 << 20)) {
    std::vector<float> table(size_t(fnvalues(p)) + 1);
    p.table = table.data();
    // Written back unless the heading or the rows alone would be huge.
    int64_t width = int64_t(p.ninneu) * (p.asinp ? 2 : 1) + p.noutneu;
    if (f.fnfgetpat(&p) && p.npat <= (1 << 16) && width <= (1 << 16)) {
      Netpattype q = p;
      q.output = F;
      q.test = T;
      strcpy(q.fname, "ONE");
      fncheck(f.fnfputpat(&q), "a table read writes");
      std::vector<float> back(table.size());
      q.table = back.data();
      fncheck(f.fnfgetpat(&q), "a written table reads");
      strcpy(q.fname, "TWO");
      fncheck(f.fnfputpat(&q), "a table read back writes");
      fncheck(fnslurp("INPUT/ONE.INP") == fnslurp("INPUT/TWO.INP"), "write, read, write is identical");
    }
  }
  fncheck(f.hfile == -1 && wsys::fnopenfiles() == 0, "file left open");
  return 0;
}
