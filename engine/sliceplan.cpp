#include "engine/sliceplan.h"

namespace {

const double DECAY = 0.75;  // weight left to the older measurements each turn

long32 fnclamp(double n, long32 lo, long32 hi) {
  if (!(n >= lo)) return lo;  // also NaN
  if (n > hi) return hi;
  return (long32)n;
}

}  // namespace

void fnsliceplanbegin(Sliceplantype* plan, long32 npat, long32 work, int64_t targetus) {
  plan->npat = npat > 0 ? npat : 0;
  plan->targetus = targetus > 0 ? targetus : SLICEPLANUS;
  plan->n = 0;
  if (work < 1) work = 1;
  if ((int64_t)plan->npat * work > SLICEPLANFIRSTWORK) {
    const int64_t n = SLICEPLANFIRSTWORK / work;
    plan->n = n < 1 ? 1 : (long32)n;
  }
  plan->sumus = plan->sumpat = plan->seenpat = 0.0;
  plan->wholes = 0;
  plan->fixed = F;
}

void fnsliceplanfix(Sliceplantype* plan, long32 npat, long32 n) {
  fnsliceplanbegin(plan, npat, 1, 0);
  plan->n = n > 0 ? n : 0;
  plan->fixed = T;
}

long32 fnsliceplancount(const Sliceplantype* plan, long32 first) {
  const long32 left = plan->npat - (first > 0 ? first : 0);
  if (left <= 0) return 0;
  if (plan->n <= 0) return first > 0 ? left : 0;  // an epoch begun in slices ends in slices
  return plan->n < left ? plan->n : left;
}

Boolean fnsliceplantimed(Sliceplantype* plan) {
  if (plan->fixed) return F;
  if (plan->n > 0) return T;
  return (++plan->wholes & 63) == 0 ? T : F;
}

void fnsliceplandone(Sliceplantype* plan, long32 done, int64_t us) {
  if (plan->fixed || done <= 0 || plan->npat <= 0) return;
  if (us < 1) us = 1;
  const double target = (double)plan->targetus;
  plan->sumus = plan->sumus * DECAY + (double)us;
  plan->sumpat = plan->sumpat * DECAY + (double)done;
  plan->seenpat += done;
  const double uspat = plan->sumus / plan->sumpat;
  const double epochus = uspat * plan->npat;
  if (plan->n <= 0) {
    // Whole epochs: back to slices of this epoch's own cost when it grew.
    if (done >= plan->npat && (double)us > 1.5 * target)
      plan->n = fnclamp((double)done * target / (double)us, 1, plan->npat);
    return;
  }
  if (plan->seenpat >= plan->npat && epochus <= 0.75 * target) {
    plan->n = 0;
    return;
  }
  double next = target / uspat;
  // A slow slice (a busy machine) shrinks the next one from its own cost.
  if ((double)us > target) {
    const double own = (double)done * target / (double)us;
    if (own < next) next = own;
  }
  const double grown = 2.0 * plan->n;
  if (next > grown) next = grown;
  plan->n = fnclamp(next, 1, plan->npat);
}
