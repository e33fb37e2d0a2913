// The seed of a build given no --seed: from a clock of nanoseconds and the
// process, so that builds started in the same second (a sweep) differ.
#ifndef CLI_CLSEED_H
#define CLI_CLSEED_H

#include <cstdint>

#include "base/talven.h"

// 0..65535 from a time in nanoseconds and a process id, mixed so that each
// bit of either input changes about half the bits of the seed.
long32 fnmixseed(uint64_t nanos, uint64_t pid);
// fnmixseed of the real-time clock now and this process.
long32 fnfreshseed();

#endif
