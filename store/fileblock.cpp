// The block between the store's buffer and the file.
#include "store/fileblock.h"

#include <cstring>
#include <new>

#include "wsys/files.h"

namespace {

const long32 DEFAULTSIZE = 65536;
long32 blocksize = DEFAULTSIZE;

}  // namespace

Fileblockclass::Fileblockclass() : fsize(0), flen(0), fpos(0) {}

Boolean Fileblockclass::fnreset() {
  flen = fpos = 0;
  // The block is reused from file to file and allocated anew only after a size change or a failed
  // allocation.
  if (!fdata || fsize != blocksize) {
    fdata.reset(new (std::nothrow) char[size_t(blocksize)]);
    fsize = fdata ? blocksize : 0;
  }
  return fdata ? T : F;
}

long32 Fileblockclass::fnread(int16 h, char* data, long32 len) {
  if (fpos >= flen) {
    long32 n = wsys::fnreadblock(h, fdata.get(), fsize);
    if (n <= 0) return n;
    flen = n;
    fpos = 0;
  }
  // A read may come back short: with 10 characters left and len 256 it returns 10, and the next
  // call refills.
  long32 k = flen - fpos < len ? flen - fpos : len;
  memcpy(data, fdata.get() + fpos, size_t(k));
  fpos += k;
  return k;
}

Boolean Fileblockclass::fnwrite(int16 h, const char* data, long32 len) {
  while (len > 0) {
    long32 k = fsize - flen < len ? fsize - flen : len;
    memcpy(fdata.get() + flen, data, size_t(k));
    flen += k;
    data += k;
    len -= k;
    // Flushing a full block at once leaves room for the next pass; without room k would be 0 and
    // the loop would not end.
    if (flen == fsize && !fnflush(h)) return F;
  }
  return T;
}

Boolean Fileblockclass::fnflush(int16 h) {
  long32 n = flen;
  // Emptied before the write, so a block that fails is dropped, not written again by a later
  // flush.
  flen = 0;
  return n == 0 || wsys::fnwriteblock(h, fdata.get(), n) == n ? T : F;
}

// At least the store's buffer, which goes into the block whole.
void Fileblockclass::fnsetsize(long32 n) { blocksize = n <= 0 ? DEFAULTSIZE : n < 256 ? 256 : n; }

long32 Fileblockclass::fngetsize() { return blocksize; }
