/*
 * Reduces the clock and the process id to a 16-bit seed: fnfreshseed reads both, fnmixseed is pure
 * arithmetic, so equal inputs give equal seeds.
 */
#include "cli/clseed.h"

#include <time.h>
#include <unistd.h>

long32 fnmixseed(uint64_t nanos, uint64_t pid) {
  // The finaliser of splitmix64 over both inputs.
  uint64_t z = nanos ^ (pid * 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return long32(z & 0xffffu);
}

long32 fnfreshseed() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  uint64_t nanos = uint64_t(ts.tv_sec) * 1000000000ULL + uint64_t(ts.tv_nsec);
  return fnmixseed(nanos, uint64_t(getpid()));
}
