// The fuzz targets' workspace: a fresh current directory (in memory when
// /dev/shm exists) with the four folders, made once per process.
#ifndef TESTS_FUZZ_FUZZWS_H
#define TESTS_FUZZ_FUZZWS_H

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "store/file.h"
#include "wsys/files.h"

// Moves the process into a new directory on the first call, so that the relative paths given to
// the other helpers resolve there. Later calls return at once, and files stay from one input to
// the next until overwritten.
inline void fnworkspace() {
  static bool made = false;
  if (made) return;
  char tmpl[] = "/dev/shm/talvenfuzzXXXXXX";
  char tmpl2[] = "/tmp/talvenfuzzXXXXXX";
  char* dir = mkdtemp(tmpl);
  // A failed mkdtemp may have changed its template, so the second try has its own.
  if (!dir) dir = mkdtemp(tmpl2);
  if (!dir || chdir(dir) != 0) abort();
  for (const char* d : {"NET", "PATTERN", "INPUT", "OUTPUT"}) mkdir(d, 0777);
  made = true;
}

inline void fnputfile(const char* path, const uint8_t* data, size_t size) {
  FILE* fp = fopen(path, "wb");
  if (!fp) abort();
  if (size && fwrite(data, 1, size, fp) != size) abort();
  fclose(fp);
}

inline std::string fnslurp(const char* path) {
  std::string s;
  FILE* fp = fopen(path, "rb");
  if (!fp) return s;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, fp)) > 0) s.append(buf, n);
  fclose(fp);
  return s;
}

// Aborts instead of returning, because a fuzzer takes a crash as its finding and keeps the input.
inline void fncheck(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "fuzz invariant broken: %s\n", what);
    abort();
  }
}

#endif
