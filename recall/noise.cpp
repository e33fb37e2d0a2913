// Seeded flips of binary values.
#include "recall/noise.h"

// Each call advances the state by a fixed step and mixes a copy of it. The top 53 bits, scaled by
// 2^-53, stay below 1.
double fnnoiserandom(uint64_t* state) {
  uint64_t z = (*state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  return (double)(z >> 11) * (1.0 / 9007199254740992.0);  // 53 bits
}

long32 fnaddnoise(float* vals, long32 n, long32 percent, uint32_t seed, float lo, float hi) {
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  uint64_t state = seed;
  double p = percent / 100.0;
  long32 flipped = 0;
  for (long32 k = 0; k < n; k++) {
    // Drawn before the value is looked at, so a mid value does not shift the later flips.
    Boolean flip = fnnoiserandom(&state) < p ? T : F;
    if (!flip) continue;
    if (vals[k] == lo) vals[k] = hi;
    else if (vals[k] == hi) vals[k] = lo;
    else continue;
    flipped++;
  }
  return flipped;
}
