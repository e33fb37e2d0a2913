// Seeded noise on binary values.
#include <gtest/gtest.h>

#include <vector>

#include "recall/noise.h"

// Applies the noise to two copies of one vector with the same seed, then compares with the
// untouched original, so the returned count must match the values really changed.
TEST(Noise, PercentSeedAndLevels) {
  struct Casetype {
    float lo, hi;
    long32 percent;
  } cases[] = {{-1, 1, 0}, {-1, 1, 100}, {0, 1, 0}, {0, 1, 100}, {-1, 1, 30}, {0, 1, 50}};
  for (const Casetype& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << " " << c.percent);
    float mid = (c.lo + c.hi) / 2;
    std::vector<float> v;
    // Every fifth value is mid, which leaves 320 of the 400 able to flip.
    for (int k = 0; k < 400; k++) v.push_back(k % 5 == 4 ? mid : (k % 2 ? c.hi : c.lo));
    std::vector<float> a = v, b = v;
    long32 na = fnaddnoise(a.data(), 400, c.percent, 77, c.lo, c.hi);
    long32 nb = fnaddnoise(b.data(), 400, c.percent, 77, c.lo, c.hi);
    EXPECT_EQ(a, b);  // the same seed gives the same flips
    EXPECT_EQ(na, nb);
    long32 changed = 0;
    for (int k = 0; k < 400; k++) {
      if (v[k] == mid) {
        EXPECT_EQ(a[k], mid);  // mid values stay
      } else if (a[k] != v[k]) {
        // The sum of the levels minus one level gives the other: 0 + 1 - 0 = 1.
        EXPECT_EQ(a[k], c.lo + c.hi - v[k]);
      }
      changed += a[k] != v[k];
    }
    EXPECT_EQ(changed, na);
    if (c.percent == 0 || c.percent == 100) {
      EXPECT_EQ(na, c.percent == 0 ? 0 : 320);
    } else {
      // For 30 percent, 320 * 30 / 100 = 96, so 56 to 136 flips pass.
      EXPECT_NEAR(na, 320 * c.percent / 100, 40);
    }
  }
}

TEST(Noise, AnotherSeedFlipsOtherValues) {
  // Both vectors start equal, so only the seeds can make them differ.
  std::vector<float> a(100, 1.0f), b(100, 1.0f);
  fnaddnoise(a.data(), 100, 50, 1, -1, 1);
  fnaddnoise(b.data(), 100, 50, 2, -1, 1);
  EXPECT_NE(a, b);
}
