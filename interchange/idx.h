// Import of IDX files, the format of the MNIST and Fashion-MNIST sets: an
// image file (magic 0x00000803: unsigned bytes, count, rows, columns) and a
// label file (0x00000801: unsigned bytes, count) into a training file of
// rows x columns inputs and one-hot outputs, one per label. The images are
// read a block at a time. Qt-free.
#ifndef INTERCHANGE_IDX_H
#define INTERCHANGE_IDX_H

#include <string>

#include "base/talven.h"
#include "store/file.h"

struct Idxopttype {
  Boolean binary = F;     // F: grey levels scaled to the range; T: thresholded to its two levels
  long32 threshold = 128; // binary: a byte of at least this is the high level (1 .. 255)
  long32 count = 0;       // the first count images; 0: all
  long32 noutneu = 0;     // outputs; 0: the largest label + 1
  Boolean inbin = F;      // the columns marked binary (inputs only when thresholded)
  Boolean outbin = F;
};

// The head of an IDX file of unsigned bytes: its dimensions' sizes.
struct Idxheadtype {
  int ndims = 0;
  long32 dims[3] = {0, 0, 0};
};
// The head at data (size bytes, at least 4 + 4 * dims) of a file of want
// dimensions; F with the reason (what the magic says, a short head).
Boolean fnidxhead(const unsigned char* data, size_t size, int want, Idxheadtype* head, std::string* why);

// Checks both files (heads, sizes, labels within the outputs) and sets
// netpat's counts and flags (a training file, its columns binary as opt
// marks them); then writes it (replaced only when written whole).
Boolean fnidxscan(const char* images, const char* labels, const Idxopttype& opt, Netpattype* netpat,
                  std::string* why);
Boolean fnidxconvert(Fileclass* fs, const char* images, const char* labels, const Idxopttype& opt,
                     Netpattype* netpat, std::string* why);

#endif
