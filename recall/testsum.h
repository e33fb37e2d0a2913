// The summary of a perceptron test: the test inputs that also stand in the
// net's training file carry that pattern's target; over those, how many
// patterns have every output within 0.5 of the target, and the mean
// squared error (over all their output values).
#ifndef RECALL_TESTSUM_H
#define RECALL_TESTSUM_H

#include "base/talven.h"

struct Testsumtype {
  long32 ntarget = 0;  // test patterns with a target
  long32 nwithin = 0;  // of those, with every output within 0.5
  double mse = 0.0;    // 0 when ntarget is 0
};

// in: npat rows of nin values, out: npat rows of nout results; trin, trout:
// ntr training rows. A test row takes the target of the first training
// row whose inputs it equals exactly.
Testsumtype fntestsum(const float* in, const float* out, long32 npat, long32 nin, long32 nout,
                      const float* trin, const float* trout, long32 ntr);

#endif
