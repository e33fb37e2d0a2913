// Patterns per slice of an epoch trained in slices, so that one scheduler
// turn takes about a target time and the program's events run between turns.
// The caller times what it ran and reports it; the plan keeps a cost per
// pattern over the last slices, weighted by their patterns, so that the short
// last slice of an epoch cannot make a whole epoch look cheap. Any training
// method that trains an epoch pattern range by pattern range can use it.
#ifndef ENGINE_SLICEPLAN_H
#define ENGINE_SLICEPLAN_H

#include <cstdint>

#include "base/talven.h"

const int64_t SLICEPLANUS = 10000;        // the time a slice aims at
const int64_t SLICEPLANFIRSTWORK = 200000; // inputs x patterns of a first slice

struct Sliceplantype {
  long32 npat;       // patterns of an epoch
  int64_t targetus;  // the time a slice aims at
  long32 n;          // patterns of the next slice; 0 = whole epochs
  double sumus;      // decayed sums of the measured times and patterns
  double sumpat;
  double seenpat;    // patterns measured since the plan began
  unsigned wholes;   // whole epochs run (every 64th is timed)
  Boolean fixed;     // n stays as set
};

// A plan for epochs of npat patterns of `work` inputs each: slices of about
// SLICEPLANFIRSTWORK inputs x patterns when an epoch is larger, else whole
// epochs. targetus <= 0 takes SLICEPLANUS.
void fnsliceplanbegin(Sliceplantype* plan, long32 npat, long32 work, int64_t targetus);
// A plan held at n patterns per slice (0 whole epochs) whatever is measured.
void fnsliceplanfix(Sliceplantype* plan, long32 npat, long32 n);
// Patterns of the slice that begins at pattern `first` of the epoch: the
// planned count, clipped to the patterns left; 0 when first is 0 and whole
// epochs are planned.
long32 fnsliceplancount(const Sliceplantype* plan, long32 first);
// T when the turn about to run is to be timed: every slice, every 64th whole
// epoch (a net's epoch does not suddenly grow; reading the clock costs a
// small net's epoch a few per cent).
Boolean fnsliceplantimed(Sliceplantype* plan);
// Reports that `done` patterns (a slice, or a whole epoch) took us
// microseconds, and plans the next slice: shrunk at once after a slice over
// the target, grown at most twofold a turn, whole epochs once an epoch at the
// measured cost takes at most three quarters of the target and a whole
// epoch's worth of patterns has been measured; slices again after a whole
// epoch over one and a half times the target.
void fnsliceplandone(Sliceplantype* plan, long32 done, int64_t us);

#endif
