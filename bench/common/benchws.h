// The scratch workspace of a benchmark: a fresh folder below TMPDIR
// (default /tmp) with the four folders, the current folder from the first
// use on, removed at exit; and the MNIST-like values of the large files.
#ifndef BENCH_COMMON_BENCHWS_H
#define BENCH_COMMON_BENCHWS_H

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

struct Benchwstype {
  explicit Benchwstype(const char* prefix) {
    const char* t = getenv("TMPDIR");
    dir = std::string(t && *t ? t : "/tmp") + "/" + prefix + "XXXXXX";
    if (!mkdtemp(&dir[0]) || chdir(dir.c_str()) != 0) abort();
    for (const char* d : {"NET", "PATTERN", "INPUT", "OUTPUT"}) mkdir(d, 0777);
  }
  ~Benchwstype() {
    std::string cmd = "rm -rf " + dir;
    if (system(cmd.c_str()) != 0) abort();
  }
  std::string dir;
};

inline int64_t fnbenchsize(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 ? int64_t(st.st_size) : 0;
}

// An MNIST-like value in 0..1: mostly 0, else a grey level of 255.
inline float fnbenchgrey(uint64_t k) {
  uint64_t h = (k + 1) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  return h % 5 < 3 ? 0.0f : float((h >> 8) % 256) / 255.0f;
}

#endif
