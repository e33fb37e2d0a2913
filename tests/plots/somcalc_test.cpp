// The arithmetic of the ART1 and Kohonen windows on hand-worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/kinds/kindrun.h"
#include "plots/somcalc.h"

using namespace somcalc;

// A 2 x 2 grid in the plane: nodes (0,0) (1,0) / (0,1) (1,2).
TEST(Somcalc, UmatrixMeansTheDistancesToTheSideNeighbours) {
  const std::vector<float> w = {0, 0, 1, 0, 0, 1, 1, 2};
  std::vector<float> u;
  fnumatrix(w, 2, 2, 2, &u);
  ASSERT_EQ(u.size(), 4u);
  // node 0: to 1 is 1, to 2 is 1; node 1: to 0 is 1, to 3 is 2; node 2: to 0 is 1, to 3 is sqrt 2;
  // node 3: to 1 is 2, to 2 is sqrt 2.
  EXPECT_FLOAT_EQ(u[0], 1.0f);
  EXPECT_FLOAT_EQ(u[1], 1.5f);
  EXPECT_FLOAT_EQ(u[2], float((1 + std::sqrt(2.0)) / 2));
  EXPECT_FLOAT_EQ(u[3], float((2 + std::sqrt(2.0)) / 2));
  fnumatrix({5, 5}, 2, 1, 1, &u);  // one node: no neighbours
  EXPECT_EQ(u, std::vector<float>{0.0f});
}

TEST(Somcalc, FramesPixelsGreysAndPictureShapes) {
  const float pts[] = {0, 0, 2, 1};
  Frametype f = fnframe(pts, 2, 2, {1, 3});
  EXPECT_FLOAT_EQ(f.x0, -0.1f);  // 0..2 widened by a twentieth of 2
  EXPECT_FLOAT_EQ(f.x1, 2.1f);
  EXPECT_FLOAT_EQ(f.y0, -0.15f);  // 0..3
  EXPECT_FLOAT_EQ(f.y1, 3.15f);
  f = fnframe(nullptr, 0, 2, {0.5f, 0.5f});  // a single point: a range of 1 about it
  EXPECT_FLOAT_EQ(f.x0, 0.0f);
  EXPECT_FLOAT_EQ(f.x1, 1.0f);
  struct Case {
    float v, a, b;
    int p0, p1, want;
  } cases[] = {{0, 0, 1, 10, 110, 10}, {1, 0, 1, 10, 110, 110}, {0.25f, 0, 1, 100, 0, 75}, {3, 3, 3, 7, 9, 7}};
  for (const Case& c : cases) EXPECT_EQ(fnpixel(c.v, c.a, c.b, c.p0, c.p1), c.want);
  EXPECT_EQ(fngrey(0, 0, 2), 255);
  EXPECT_EQ(fngrey(1, 0, 2), 128);
  EXPECT_EQ(fngrey(5, 0, 2), 0);
  EXPECT_EQ(fnpiccols(25), 5);
  EXPECT_EQ(fnpiccols(24), 24);
  EXPECT_EQ(fnpiccols(1), 1);
}

// A recall view's lines start right of the picture and of the heading
// "input p", whichever is wider (chx 8): a 2 x 2 picture under a heading of
// 7 characters, a 5 x 5 one wider than it, a row of 50 values.
TEST(Somcalc, RecallLinesClearThePictureAndTheHeading) {
  struct Case {
    long32 pc;
    int cell, headw, want;
  } cases[] = {{2, 12, 56, 8 + 56 + 8}, {5, 12, 56, 8 + 60 + 8}, {50, 8, 64, 8 + 400 + 8}};
  for (const Case& c : cases) EXPECT_EQ(fnrecalltextx(8, c.pc, c.cell, c.headw), c.want) << c.pc;
}

TEST(Somcalc, PrototypeLabelsNeverTouch) {
  // 200 categories of 5 x 5 pictures in 940 pixels, characters 7 wide:
  // "200: 12" (49 pixels) and a character's gap set the pitch, not the picture.
  EXPECT_EQ(fnprotopercol(200, 940, 20, 49, 7), 16);
  EXPECT_GE(940 / fnprotopercol(200, 940, 20, 49, 7), 49 + 7);
  EXPECT_EQ(fnprotopercol(10, 940, 20, 14, 7), 10);  // few: one row
  EXPECT_EQ(fnprotopercol(200, 30, 20, 49, 7), 1);   // too narrow: one a row
}

// Hits of a built map: every input on the node whose weights it equals.
TEST(Somcalc, HitsCountTheInputsEachNodeWins) {
  Netdattype d;
  std::memset(&d, 0, sizeof d);
  std::strcpy(d.netname, "K");
  d.nettp = KOHONEN;
  d.ninneu = 2;
  d.unipol = T;
  fnkinddefaults(&d.kindpar);
  d.kindpar.rows = 1;
  d.kindpar.cols = 2;
  Netbasclass net;
  net.fninit(&d);
  ASSERT_EQ(net.fnbuild(&d), T);
  const float w[2][2] = {{0, 0}, {1, 1}};
  long32 j = 0;
  for (Neulisttype* e = net.outlist; e; e = e->next, j++) {
    e->neu->neuinlist->weight = w[j][0];
    e->neu->neuinlist->next->weight = w[j][1];
  }
  const float pats[] = {0.1f, 0, 0.9f, 1, 1, 0.8f, 0.4f, 0.4f};
  std::vector<long32> hits;
  fnhits(&net, pats, 4, &hits);
  EXPECT_EQ(hits, (std::vector<long32>{2, 2}));
  std::vector<float> wts;
  fnweights(&net, &wts);
  EXPECT_EQ(wts, (std::vector<float>{0, 0, 1, 1}));
  net.fnreset();
}
