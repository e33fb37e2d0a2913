// The summary of a perceptron test.
#include "recall/testsum.h"

#include <cmath>
#include <cstring>

// Finds a target for each test row by scanning the training rows in order, then sums squared
// errors over the rows that found one.
Testsumtype fntestsum(const float* in, const float* out, long32 npat, long32 nin, long32 nout,
                      const float* trin, const float* trout, long32 ntr) {
  Testsumtype s;
  double sum = 0.0;
  for (long32 p = 0; p < npat; p++) {
    const float* row = in + (size_t)p * nin;
    const float* target = nullptr;
    for (long32 t = 0; t < ntr && !target; t++)
      if (std::memcmp(row, trin + (size_t)t * nin, (size_t)nin * sizeof(float)) == 0)
        target = trout + (size_t)t * nout;
    if (!target) continue;
    s.ntarget++;
    Boolean within = T;
    for (long32 k = 0; k < nout; k++) {
      double d = (double)out[(size_t)p * nout + k] - target[k];
      sum += d * d;
      // A difference of exactly 0.5 still counts as within: against target 1, output 0.5 passes
      // and 0.4 does not.
      if (std::fabs(d) > 0.5) within = F;
    }
    if (within) s.nwithin++;
  }
  if (s.ntarget > 0 && nout > 0) s.mse = sum / ((double)s.ntarget * nout);
  return s;
}
