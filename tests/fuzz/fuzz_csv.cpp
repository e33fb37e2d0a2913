// The CSV reader on any bytes, for the shapes a file can have: what it
// accepts is npat rows of the width, every value one the pattern files
// take, and written out and read again it gives the same rows. With a class
// column the outputs are one-hot over the classes found; scaled inputs lie
// in the value range. The same for FANN data files.
#include <vector>

#include "interchange/csv.h"
#include "tests/fuzz/fuzzws.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  // The first byte chooses the shape and flags, the second the class column,
  // the scaling and the separator.
  uint8_t c = data[0], d = data[1];
  Netpattype p;
  memset(&p, 0, sizeof p);
  p.ninneu = c & 3;
  p.noutneu = (c >> 2) & 3;
  p.unipol = (c >> 4) & 1;
  p.inbin = (c >> 5) & 1;
  p.outbin = (c >> 6) & 1;
  p.test = (c >> 7) & 1;
  Csvimporttype imp;
  imp.opt.classcol = d & 3;
  imp.opt.scale = Csvscaletype(((d >> 2) & 3) % 3);
  const char seps[4] = {0, ',', ';', '\t'};
  imp.opt.sep = seps[(d >> 4) & 3];
  // Bit 6: a FANN data file instead (its counts are its own).
  imp.opt.fann = (d >> 6) & 1;
  if (imp.opt.fann) {
    imp.opt.classcol = 0;
    p.test = F;
  }
  if (imp.opt.classcol) p.noutneu = 0;
  std::vector<float> table;
  std::string why;
  Fileclass fs;
  if (!fncsvparsewith(text, &p, &imp, &table, &why)) {
    fncheck(!why.empty(), "a refusal says why");
    return 0;
  }
  long32 npat = imp.npat;
  long32 width = p.ninneu + p.noutneu;
  fncheck(npat > 0 && table.size() == size_t(npat) * size_t(width), "rows of the width");
  float min = p.unipol ? 0.0f : -1.0f;
  for (size_t k = 0; k < table.size(); k++) {
    Boolean bin = long32(k % size_t(width)) < p.ninneu ? p.inbin : p.outbin;
    fncheck(Fileclass::fnvalueok(table[k], min, 1.0f, bin, p.test), "values the files take");
  }
  if (imp.opt.classcol && !p.test) {
    fncheck(size_t(p.noutneu) == imp.scaling.classes.size(), "an output per class");
    for (long32 i = 0; i < npat; i++) {
      long32 high = 0;
      for (long32 o = 0; o < p.noutneu; o++) high += table[size_t(i) * width + p.ninneu + o] == 1.0f;
      fncheck(high == 1, "one high output");
    }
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
