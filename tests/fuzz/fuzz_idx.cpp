// The IDX reader on any two files: an image file and a label file cut from
// the bytes (the first byte says where). What it accepts is a training file
// the store reads back with the counts it reported.
#include <vector>

#include "interchange/idx.h"
#include "tests/fuzz/fuzzws.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  fnworkspace();
  size_t cut = 1 + (size_t(data[0]) * (size - 1)) / 256;
  fnputfile("images.idx", data + 1, cut - 1);
  fnputfile("labels.idx", data + cut, size - cut);
  Idxopttype opt;
  opt.binary = data[0] & 1;
  Netpattype p;
  memset(&p, 0, sizeof p);
  std::snprintf(p.fname, sizeof p.fname, "IDX");
  p.unipol = (data[0] >> 1) & 1;
  Fileclass fs;
  std::string why;
  if (!fnidxconvert(&fs, "images.idx", "labels.idx", opt, &p, &why)) {
    fncheck(!why.empty(), "a refusal says why");
    return 0;
  }
  Netpattype back;
  memset(&back, 0, sizeof back);
  std::snprintf(back.fname, sizeof back.fname, "IDX");
  fncheck(fs.fnfgetpatdim(&back) && back.ninneu == p.ninneu && back.noutneu == p.noutneu &&
              back.npat == p.npat,
          "the counts reported");
  std::vector<float> table(size_t(back.npat) * size_t(back.ninneu + back.noutneu) + 1);
  back.table = table.data();
  fncheck(fs.fnfgetpat(&back), "the file reads back");
  return 0;
}
