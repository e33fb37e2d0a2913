// The lines of the Hamming and ART1 recall views on the hand-worked cases.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/kinds/art1.h"
#include "engine/kinds/kindrun.h"
#include "recall/kindrecall.h"

namespace {

// Builds a small net of one kind for each test and resets it at the end. The tests set weights or
// teach a category, then compare the winner and the text lines of fnkindrecall with hand-worked
// values.
struct Kindnet {
  Netbasclass net;
  Kindnet(Nettype tp, long32 nin, long32 nout, float rho) {
    Netdattype d;
    std::memset(&d, 0, sizeof d);
    std::strcpy(d.netname, "K");
    d.nettp = tp;
    d.ninneu = nin;
    d.noutneu = nout;
    // The defaults come first, so that they cannot overwrite the rho given here.
    fnkinddefaults(&d.kindpar);
    d.kindpar.rho = rho;
    net.fninit(&d);
    // ASSERT_EQ cannot be used in a constructor, so a failed build is reported but the test runs
    // on.
    EXPECT_EQ(net.fnbuild(&d), T);
  }
  ~Kindnet() { net.fnreset(); }
};

}  // namespace

TEST(Kindrecall, HammingScoresStepsAndTies) {
  Kindnet k(HAM, 4, 2, 0);
  // The exemplars (1,-1,-1,-1) and (-1,-1,-1,1) as weights e/2.
  const float e[2][4] = {{1, -1, -1, -1}, {-1, -1, -1, 1}};
  long32 j = 0;
  for (Neulisttype* l = k.net.outlist; l; l = l->next, j++) {
    long32 i = 0;
    // i and j index e, so the net may have at most 2 outputs with 4 incoming connections each.
    for (auto* in = l->neu->neuinlist; in; in = in->next, i++) in->weight = e[j][i] / 2;
  }
  Kindrecalltype r;
  const float x1[] = {1, 1, -1, -1};
  ASSERT_EQ(fnkindrecall(&k.net, x1, &r), T);
  EXPECT_EQ(r.winner, 1);
  // x1 differs from the exemplars in 1 and 3 places: 4 - 1 = 3, 4 - 3 = 1. Each step takes a
  // quarter of the other score, not below 0: 3 - 0.25 = 2.75, 1 - 0.75 = 0.25.
  EXPECT_EQ(r.lines, (std::vector<std::string>{"scores (n - distance): 3 1", "MAXNET step 1: 2.75 0.25",
                                               "MAXNET step 2: 2.6875 0", "winner: exemplar 1"}));
  const float x2[] = {1, -1, -1, 1};
  fnkindrecall(&k.net, x2, &r);
  // x2 is at distance 1 from both, so the scores tie at 3.
  EXPECT_EQ(r.winner, 0);
  EXPECT_EQ(r.lines.back(), "the highest score is shared: MAXNET cannot part it, no winner");
}

TEST(Kindrecall, Art1ResetThenResonance) {
  Kindnet k(CARGROS, 4, 3, 0.6f);
  Boolean ch;
  const float s1[] = {0, 0, 0, 1};
  fnart1search(&k.net, s1, T, &ch, nullptr);  // category 1 learns (0,0,0,1)
  Kindrecalltype r;
  const float s2[] = {0, 0, 1, 1};
  ASSERT_EQ(fnkindrecall(&k.net, s2, &r), T);
  EXPECT_EQ(r.winner, 2);
  // Category 1 shares one of the two 1s of s2: 1/2 = 0.5.
  EXPECT_EQ(r.lines, (std::vector<std::string>{"|s| = 2 ones, vigilance 0.6",
                                               "category 1: y = 1, match 0.5 < 0.6: reset",
                                               "category 2: y = 0.4, match 1 >= 0.6: resonance",
                                               "placed in category 2"}));
  const float none[] = {0, 0, 0, 0};
  fnkindrecall(&k.net, none, &r);
  EXPECT_EQ(r.lines.back(), "no 1s: not placed");
}
