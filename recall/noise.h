// Noise on binary patterns: each value flipped independently with a chosen
// probability, from a seeded generator that gives the same flips for the
// same seed on every machine.
#ifndef RECALL_NOISE_H
#define RECALL_NOISE_H

#include "base/talven.h"

// What the noise dialog asks for: the source file (kind by test and
// output, as the pattern commands), the name of the noisy input file, the
// percentage of values to flip and the seed. The controller keeps it
// between calls, so the dialog shows the last seed again.
struct Noisedattype {
  char fname[9];
  Boolean test;
  Boolean output;
  char newname[9];
  long32 percent;  // 0 .. 100
  uint32_t seed;
};

// The generator (splitmix64): the next value in [0, 1).
double fnnoiserandom(uint64_t* state);

// Flips each of the n values with probability percent / 100 (0 to 100):
// lo becomes hi and hi lo; any other value (a mid value) stays. One random
// draw per value whatever it holds. Returns the number of values flipped.
long32 fnaddnoise(float* vals, long32 n, long32 percent, uint32_t seed, float lo, float hi);

#endif
