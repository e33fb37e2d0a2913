// The CSV reader on any bytes, for the shapes a file can have: what it
// accepts is npat rows of the width, every value one the pattern files
// take, and written out and read again it gives the same rows.
#include <vector>

#include "interchange/csv.h"
#include "tests/fuzz/fuzzws.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The first byte chooses the shape and flags.
  uint8_t c = data[0];
  Netpattype p;
  memset(&p, 0, sizeof p);
  p.ninneu = c & 3;
  p.noutneu = (c >> 2) & 3;
  p.unipol = (c >> 4) & 1;
  p.inbin = (c >> 5) & 1;
  p.outbin = (c >> 6) & 1;
  p.test = (c >> 7) & 1;
  std::vector<float> table;
  long32 npat = -1;
  std::string why;
  Fileclass fs;
  if (!fncsvparse(text, &p, &table, &npat, &why)) {
    fncheck(!why.empty(), "a refusal says why");
    return 0;
  }
  long32 width = p.ninneu + p.noutneu;
  fncheck(npat >= 0 && table.size() == size_t(npat) * size_t(width), "rows of the width");
  float min = p.unipol ? 0.0f : -1.0f;
  for (size_t k = 0; k < table.size(); k++) {
    Boolean bin = long32(k % size_t(width)) < p.ninneu ? p.inbin : p.outbin;
    fncheck(Fileclass::fnvalueok(table[k], min, 1.0f, bin, p.test), "values the files take");
  }
  // Written with three decimals: read again, the same text.
  p.npat = npat;
  p.table = table.empty() ? nullptr : table.data();
  std::string out;
  if (fncsvformat(&fs, &p, &out)) {
    std::vector<float> again;
    long32 n2 = -1;
    fncheck(fncsvparse(out, &p, &again, &n2, &why) && n2 == npat, "its own output is read");
    std::string out2;
    p.table = again.empty() ? nullptr : again.data();
    fncheck(fncsvformat(&fs, &p, &out2) && out2 == out, "the same text again");
  }
  return 0;
}
