// The slice planner of epochs trained in slices, driven by a test clock.
#include "engine/sliceplan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(Sliceplantest, HandWorkedSizes) {
  Sliceplantype p;
  // 60,000 patterns of 784 inputs: a first slice of 200,000 / 784 = 255.
  fnsliceplanbegin(&p, 60000, 784, 10000);
  EXPECT_EQ(p.n, 255);
  EXPECT_EQ(fnsliceplancount(&p, 0), 255);
  EXPECT_EQ(fnsliceplancount(&p, 59900), 100);  // clipped to the patterns left
  // 10 us a pattern: 1,000 would fit, but a slice at most doubles.
  fnsliceplandone(&p, 255, 2550);
  EXPECT_EQ(p.n, 510);
  // sums 2550 * 0.75 + 5100 and 255 * 0.75 + 510: still 10 us, 1,000 fit.
  fnsliceplandone(&p, 510, 5100);
  EXPECT_EQ(p.n, 1000);
  // A slice of 1,000 taking 40 ms (a busy machine): the next one from its
  // own cost, 250, not from the mean of 16.8 us (595).
  fnsliceplandone(&p, 1000, 40000);
  EXPECT_EQ(p.n, 250);
  // Small epochs train whole; so does a fixed plan of 0.
  fnsliceplanbegin(&p, 1000, 100, 0);
  EXPECT_EQ(p.n, 0);
  EXPECT_EQ(p.targetus, SLICEPLANUS);
  EXPECT_EQ(fnsliceplancount(&p, 0), 0);
  EXPECT_EQ(fnsliceplancount(&p, 400), 600);  // an epoch begun in slices ends in slices
  fnsliceplanfix(&p, 10, 3);
  fnsliceplandone(&p, 3, 1000000);
  EXPECT_EQ(p.n, 3);
  EXPECT_EQ(fnsliceplantimed(&p), F);
}

// Whole epochs are timed every 64th time only.
TEST(Sliceplantest, WholeEpochsTimedRarely) {
  Sliceplantype p;
  fnsliceplanbegin(&p, 4, 2, 0);
  int timed = 0;
  for (int k = 0; k < 640; k++) timed += fnsliceplantimed(&p);
  EXPECT_EQ(timed, 10);
}

// A test clock: a slice of n patterns takes overhead + n * uspat
// microseconds, times `load` while the clock's turn is in [loadfrom, loadto);
// a slice of fewer than `blind` patterns reads 0 (a hot cache and a coarse
// clock make the short last slice of an epoch look free).
struct Clocktype {
  double uspat, overhead;
  long32 blind;
  long loadfrom, loadto;
  double load;
  long turn;
  int64_t fnslice(long32 n) {
    const double f = turn >= loadfrom && turn < loadto ? load : 1.0;
    turn++;
    if (n < blind) return 0;
    return (int64_t)((overhead + n * uspat) * f);
  }
};

struct Runtype {
  int64_t maxus;     // the longest turn after the first epoch
  long over;         // turns after the first epoch over 12 ms
  long32 minn;       // the fewest patterns planned a slice (0: whole epochs came)
  long wholeturns;   // turns that ran a whole epoch
};

// Runs epochs as the training window does: the count of each turn from the
// plan, the clock's time reported back.
Runtype fnrun(Sliceplantype* p, Clocktype* clock, int epochs) {
  Runtype r = {0, 0, p->n, 0};
  for (int e = 0; e < epochs; e++) {
    long32 next = 0;
    do {
      const long32 count = fnsliceplancount(p, next);
      const long32 ran = count > 0 ? count : p->npat;
      const Boolean timed = fnsliceplantimed(p);
      const int64_t us = clock->fnslice(ran);
      if (timed) fnsliceplandone(p, ran, us);
      if (e > 0) r.maxus = std::max(r.maxus, us);
      if (e > 0 && us > 12000) r.over++;
      if (count == 0) r.wholeturns++;
      next = count > 0 ? next + count : p->npat;
      r.minn = std::min(r.minn, p->n);
    } while (next < p->npat);
  }
  return r;
}

// A 784-100-10 net on 60,000 patterns (about 4 us a pattern, an epoch of
// 240 ms) never falls back to whole epochs: not after the short last slice
// of an epoch, not when that slice reads as free, not after a busy spell;
// no turn after the first epoch takes more than 50 ms.
TEST(Sliceplantest, LargeEpochsStaySliced) {
  struct Case {
    const char* what;
    double uspat;
    long32 blind;
    double load;
    long over;  // turns over 12 ms: the first of a busy spell and the next few
  } cases[] = {
      {"steady", 4.1, 0, 1.0, 0},
      {"short last slice reads 0", 4.1, 300, 1.0, 0},
      {"a busy spell, 3 times slower", 3.9, 0, 3.0, 3},
      {"slow patterns, 2 ms each", 2000.0, 0, 1.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sliceplantype p;
    fnsliceplanbegin(&p, 60000, 784, SLICEPLANUS);
    Clocktype clock = {c.uspat, 30.0, c.blind, 500, 700, c.load, 0};
    Runtype r = fnrun(&p, &clock, 100);
    EXPECT_GT(r.minn, 0);
    EXPECT_EQ(r.wholeturns, 0);
    EXPECT_LE(r.maxus, 50000);
    EXPECT_LE(r.over, c.over) << r.maxus;
    if (c.uspat < 100) {
      EXPECT_GT(p.n, 2000) << "slices back to full size";
    }
  }
}

// Small epochs go to whole epochs after one epoch's worth of measurements,
// and come back to slices when their epochs grow.
TEST(Sliceplantest, SmallEpochsTrainWhole) {
  Sliceplantype p;
  // 300 patterns of 784 inputs: slices at first (235,200 inputs x patterns),
  // then whole epochs of 1.2 ms.
  fnsliceplanbegin(&p, 300, 784, SLICEPLANUS);
  ASSERT_GT(p.n, 0);
  Clocktype clock = {4.0, 10.0, 0, 0, 0, 1.0, 0};
  Runtype r = fnrun(&p, &clock, 5);
  EXPECT_EQ(p.n, 0);
  EXPECT_GT(r.wholeturns, 0);
  // 100 times slower from now on (120 ms an epoch): at most 64 whole epochs
  // pass before one is timed, then slices of about 10 ms.
  clock = {400.0, 10.0, 0, 0, 0, 1.0, 0};
  fnrun(&p, &clock, 64);
  EXPECT_GT(p.n, 0);
  r = fnrun(&p, &clock, 10);
  EXPECT_EQ(r.wholeturns, 0);
  EXPECT_LE(r.maxus, 15000);
}

}  // namespace
