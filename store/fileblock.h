// The large block between the store's 256-character buffer and the file:
// the platform is read and written a block at a time.
#ifndef STORE_FILEBLOCK_H
#define STORE_FILEBLOCK_H

#include <memory>

#include "base/talven.h"

class Fileblockclass {
 public:
  Fileblockclass();
  Fileblockclass(const Fileblockclass&) = delete;
  Fileblockclass& operator=(const Fileblockclass&) = delete;

  // Empties the block for the next file; F when it cannot be had.
  Boolean fnreset();
  // Reading: nothing waits, so the next fnread reads the file.
  Boolean fnempty() const { return fpos >= flen ? T : F; }
  // Up to len characters, the block refilled from file h when empty: the
  // count, 0 at the end of the file, -1 on an error.
  long32 fnread(int16 h, char* data, long32 len);
  // Writing: appending len characters fills the block, so it goes to the file.
  Boolean fnfills(long32 len) const { return flen + len >= fsize ? T : F; }
  // Appends len characters; each block that fills is written to file h.
  // F when such a write fails (the block is then empty).
  Boolean fnwrite(int16 h, const char* data, long32 len);
  // Writes what waits to file h; F when that fails.
  Boolean fnflush(int16 h);

  // Block size of files opened from now on (tests; at least 256); 0
  // restores the default.
  static void fnsetsize(long32 n);
  static long32 fngetsize();

 private:
  std::unique_ptr<char[]> fdata;
  long32 fsize;  // block size of the current file
  long32 flen;   // reading: valid characters; writing: characters waiting
  long32 fpos;   // reading: next character to deliver
};

#endif
