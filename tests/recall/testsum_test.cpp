// The perceptron test summary on hand-worked cases.
#include <gtest/gtest.h>

#include "recall/testsum.h"

// Training: AND of two inputs. Test rows: (0,0) -> 0.1 (target 0, within,
// error 0.01), (1,1) -> 0.4 (target 1, off by 0.6: not within, 0.36),
// (0.5,0.5) -> no target, (1,0) -> 0.5 (target 0, exactly 0.5: within, 0.25).
// MSE = (0.01 + 0.36 + 0.25) / 3.
TEST(Testsum, WithinAndMeanSquaredError) {
  const float trin[] = {0, 0, 0, 1, 1, 0, 1, 1}, trout[] = {0, 0, 0, 1};
  const float in[] = {0, 0, 1, 1, 0.5f, 0.5f, 1, 0}, out[] = {0.1f, 0.4f, 0.9f, 0.5f};
  Testsumtype s = fntestsum(in, out, 4, 2, 1, trin, trout, 4);
  EXPECT_EQ(s.ntarget, 3);
  EXPECT_EQ(s.nwithin, 2);
  EXPECT_NEAR(s.mse, (0.01 + 0.36 + 0.25) / 3, 1e-6);
}

TEST(Testsum, EveryOutputCountsAndNoTargetGivesZero) {
  // Two outputs: one within and one off makes the pattern not within; MSE over 2 values.
  const float trin[] = {1}, trout[] = {1, 0};
  const float in[] = {1}, out[] = {0.9f, 0.7f};
  Testsumtype s = fntestsum(in, out, 1, 1, 2, trin, trout, 1);
  EXPECT_EQ(s.ntarget, 1);
  EXPECT_EQ(s.nwithin, 0);
  EXPECT_NEAR(s.mse, (0.01 + 0.49) / 2, 1e-6);
  const float other[] = {0};
  s = fntestsum(other, out, 1, 1, 2, trin, trout, 1);
  EXPECT_EQ(s.ntarget, 0);
  EXPECT_EQ(s.mse, 0.0);
}
