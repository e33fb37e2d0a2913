// The weight views' matrices, layout, colours, picture and files against
// hand-worked values on small nets.
#include "plots/weightcalc.h"
#include "plots/weightpic.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/netbas.h"
#include "tests/engine/enginetest.h"
#include "tests/common/tempdir.h"

using namespace weightcalc;
using namespace weightpic;

namespace {

Netdattype fnrec(Nettype tp, long32 nin, std::vector<long32> hid, long32 nout) {
  return fnrecord(tp, nin, hid, nout);
}

struct Net {
  Netbasclass net;
  explicit Net(Netdattype d) {
    fnfixrandomize(T, 1);
    net.fninit(&d);
    EXPECT_TRUE(net.fnbuild(&d));
    fnfixrandomize(F, 0);
  }
  ~Net() { net.fnreset(); }
};

// Sets the weights of a layer's neurons: per neuron its incoming weights in
// list order, then its threshold.
void fnset(Neulisttype* layer, std::vector<std::vector<float>> w) {
  size_t k = 0;
  for (; layer; layer = layer->next, k++) {
    size_t i = 0;
    for (auto* in = layer->neu->neuinlist; in; in = in->next) in->weight = w[k][i++];
    layer->neu->thres = w[k][i];
  }
}

// 2-2-1: hidden 3 = (0.5, -1; th 0.25), 4 = (2, 0; th -0.5); output 5 = (1, -2; th 0).
struct Mlp : Net {
  Mlp() : Net(fnrec(MULPER, 2, {2}, 1)) {
    fnset(net.hidlist[0], {{0.5f, -1.0f, 0.25f}, {2.0f, 0.0f, -0.5f}});
    fnset(net.outlist, {{1.0f, -2.0f, 0.0f}});
  }
};

const Viewtype VIEW200 = {200, 200, 8, 16, F, F};

TEST(WeightMatrices, MultilayerPerceptronOnePerLayerPair) {
  Mlp m;
  std::vector<Matrixtype> mats;
  ASSERT_TRUE(fnmatrices(&m.net, 0, &mats));
  ASSERT_EQ(mats.size(), 2u);
  EXPECT_EQ(mats[0].title, "Layer 1 -> 2");
  EXPECT_EQ(mats[0].nsend, 2);
  EXPECT_EQ(mats[0].nrecv, 2);
  EXPECT_EQ(mats[0].firstsend, 1);
  EXPECT_EQ(mats[0].firstrecv, 3);
  EXPECT_EQ(mats[0].w, (std::vector<float>{0.5f, -1.0f, 2.0f, 0.0f}));
  EXPECT_EQ(mats[0].th, (std::vector<float>{0.25f, -0.5f}));
  EXPECT_FLOAT_EQ(mats[0].maxabs, 2.0f);
  EXPECT_EQ(mats[1].w, (std::vector<float>{1.0f, -2.0f}));
  EXPECT_EQ(mats[1].firstrecv, 5);
  EXPECT_EQ(mats[0].piccols, 0);
  // A live view reads changed weights again.
  m.net.outlist->neu->neuinlist->weight = -3.0f;
  ASSERT_TRUE(fnreload(&m.net, &mats));
  EXPECT_FLOAT_EQ(mats[1].w[0], -3.0f);
  EXPECT_FLOAT_EQ(mats[1].maxabs, 3.0f);
}

TEST(WeightMatrices, HopfieldAndBamAndEmptyKinds) {
  Net hop(fnrec(HOP, 9, {}, 9));
  hop.net.outlist->next->neu->neuinlist->weight = 2.0f;  // neuron 2 from neuron 1 (not the input copy)
  std::vector<Matrixtype> mats;
  ASSERT_TRUE(fnmatrices(&hop.net, 0, &mats));
  ASSERT_EQ(mats.size(), 1u);
  EXPECT_EQ(mats[0].nsend, 9);
  EXPECT_EQ(mats[0].nrecv, 9);
  EXPECT_FALSE(mats[0].hasth);
  EXPECT_EQ(mats[0].piccols, 3);  // 9 neurons form a 3 x 3 picture
  EXPECT_FLOAT_EQ(mats[0].w[1 * 9 + 0], 2.0f);
  EXPECT_FLOAT_EQ(mats[0].maxabs, 2.0f);

  Net bam(fnrec(BAM, 3, {}, 2));
  ASSERT_TRUE(fnmatrices(&bam.net, 0, &mats));
  ASSERT_EQ(mats.size(), 1u);
  EXPECT_EQ(mats[0].title, "X -> Y");
  EXPECT_EQ(mats[0].nsend, 3);
  EXPECT_EQ(mats[0].nrecv, 2);

  Netdattype empty = fnrec(HAM, 0, {}, 0);  // a kind defined without sizes: no neurons
  Net none(empty);
  EXPECT_FALSE(fnmatrices(&none.net, 0, &mats));
  EXPECT_TRUE(mats.empty());
}

TEST(WeightMatrices, PrototypesOfTheCompetitiveKinds) {
  std::vector<Matrixtype> mats;
  // Hamming: the exemplars e_k = 2 w_k (unipolar: 0 and 1) over a 3 x 3 picture.
  Net ham(fnrec(HAM, 9, {}, 2));
  long32 k = 0;
  for (Neulisttype* e = ham.net.outlist; e; e = e->next, k++) {
    long32 i = 0;
    for (auto* in = e->neu->neuinlist; in; in = in->next, i++) in->weight = (i % 2 == k) ? 0.5f : -0.5f;
  }
  ASSERT_TRUE(fnmatrices(&ham.net, 0, &mats));
  ASSERT_EQ(mats.size(), 1u);
  EXPECT_EQ(mats[0].title, "Exemplars");
  EXPECT_EQ(mats[0].piccols, 3);
  EXPECT_FALSE(mats[0].hasth);
  EXPECT_EQ(std::vector<float>(mats[0].w.begin(), mats[0].w.begin() + 4), (std::vector<float>{1, 0, 1, 0}));
  EXPECT_EQ(std::vector<float>(mats[0].w.begin() + 9, mats[0].w.begin() + 13), (std::vector<float>{0, 1, 0, 1}));
  // ART1 as built: top-down patterns all 1, bottom-up weights 1 / (1 + n).
  Net art(fnrec(CARGROS, 9, {}, 2));
  ASSERT_TRUE(fnmatrices(&art.net, 0, &mats));
  ASSERT_EQ(mats.size(), 2u);
  EXPECT_EQ(mats[0].title, "Top-down patterns");
  EXPECT_EQ(mats[0].w, std::vector<float>(18, 1.0f));
  EXPECT_EQ(mats[1].title, "Bottom-up weights");
  EXPECT_EQ(mats[1].w, std::vector<float>(18, 0.1f));
  // Kohonen: the node weights, their fields in the map's grid of 3 columns.
  Netdattype d = fnrec(KOHONEN, 9, {}, 0);
  d.kindpar.rows = 2;
  d.kindpar.cols = 3;
  Net som(d);
  ASSERT_TRUE(fnmatrices(&som.net, 0, &mats));
  ASSERT_EQ(mats.size(), 1u);
  EXPECT_EQ(mats[0].nrecv, 6);
  EXPECT_EQ(mats[0].gridcols, 3);
  EXPECT_FLOAT_EQ(mats[0].w[4], som.net.outlist->neu->neuinlist->next->next->next->next->weight);
  Layouttype lay = fnlayout(mats, Viewtype{400, 400, 8, 16, T, F});
  EXPECT_EQ(lay.panels[0].draw, FIELDS);
  EXPECT_EQ(lay.panels[0].gcols, 3);
  // A map of 2 inputs, no picture: each node a field of one row, still in
  // the map's grid.
  Netdattype d2 = fnrec(KOHONEN, 2, {}, 0);
  d2.kindpar.rows = 2;
  d2.kindpar.cols = 3;
  Net som2(d2);
  ASSERT_TRUE(fnmatrices(&som2.net, 0, &mats));
  EXPECT_EQ(mats[0].piccols, 2);
  lay = fnlayout(mats, Viewtype{400, 400, 8, 16, T, F});
  EXPECT_EQ(lay.panels[0].draw, FIELDS);
  EXPECT_EQ(lay.panels[0].gcols, 3);
  EXPECT_EQ(lay.panels[0].picrows, 1);
  // The state: the input and the winner's one-hot output.
  const float in[9] = {1, 0, 1, 0, 1, 0, 1, 0, 1};
  std::vector<std::vector<float>> outs;
  ASSERT_TRUE(fnstate(&ham.net, in, &outs));
  EXPECT_EQ(outs[0], std::vector<float>(in, in + 9));
  EXPECT_EQ(outs[1], (std::vector<float>{1, 0}));  // the first exemplar is the input
}

TEST(WeightMatrices, ForwardPassOfOneInput) {
  Mlp m;
  const float in[2] = {1.0f, 0.0f};
  std::vector<std::vector<float>> outs;
  ASSERT_TRUE(fnstate(&m.net, in, &outs));
  ASSERT_EQ(outs.size(), 3u);
  EXPECT_EQ(outs[0], (std::vector<float>{1.0f, 0.0f}));
  // sigm(0.5 - 0.25), sigm(2 + 0.5), sigm(h3 - 2 h4)
  EXPECT_NEAR(outs[1][0], 0.5621765, 1e-6);
  EXPECT_NEAR(outs[1][1], 0.9241418, 1e-6);
  EXPECT_NEAR(outs[2][0], 0.2165124, 1e-6);
}

TEST(WeightPictureCols, GivenWidthOrSquareCount) {
  const struct { long32 n, given, cols; } cases[] = {
      {784, 0, 28}, {64, 0, 8}, {25, 0, 5}, {9, 0, 3}, {4, 0, 0}, {10, 0, 0},
      {12, 4, 4}, {12, 13, 0}, {64, 16, 16}, {2, 0, 0}};
  for (auto c : cases) EXPECT_EQ(fnpiccols(c.n, c.given), c.cols) << c.n << " " << c.given;
}

TEST(WeightColours, MapsAndSquares) {
  EXPECT_EQ(fnweightcolour(0.0f, 2.0f), fnrgb(255, 255, 255));
  EXPECT_EQ(fnweightcolour(1.0f, 2.0f), fnrgb(228, 143, 143));  // half way to rgb(200, 30, 30)
  EXPECT_EQ(fnweightcolour(-2.0f, 2.0f), fnrgb(30, 60, 200));
  EXPECT_EQ(fnweightcolour(-9.0f, 2.0f), fnrgb(30, 60, 200));   // beyond the largest: full
  EXPECT_EQ(fnweightcolour(1.0f, 0.0f), fnrgb(255, 255, 255));  // all weights 0
  EXPECT_EQ(fnsigncolour(0.5f), POSCOLOUR);
  EXPECT_EQ(fnsigncolour(-0.5f), NEGCOLOUR);
  EXPECT_EQ(fnoutcolour(0.25f, 0.0f, 1.0f), fnrgb(191, 191, 191));
  EXPECT_EQ(fnoutcolour(-1.0f, -1.0f, 1.0f), fnrgb(255, 255, 255));
  EXPECT_EQ(fnoutcolour(7.0f, 0.0f, 1.0f), fnrgb(0, 0, 0));
  // The area of the square follows |w|: (cell - 1) * sqrt(|w| / max).
  EXPECT_EQ(fnhintonside(1.0f, 4.0f, 11), 5);
  EXPECT_EQ(fnhintonside(-4.0f, 4.0f, 11), 10);
  EXPECT_EQ(fnhintonside(0.0f, 4.0f, 11), 0);
  EXPECT_EQ(fnhintonside(0.5f, 2.0f, 28), 14);  // 13.5 rounds up
}

TEST(WeightLayout, HintonPanelsSideBySide) {
  Mlp m;
  std::vector<Matrixtype> mats;
  ASSERT_TRUE(fnmatrices(&m.net, 0, &mats));
  // Details from 200 - 8 - 4 * 16 = 128; diagrams in 8 .. 128 - 8 - 36 = 84;
  // width 200 - 16 - 12 = 172, half each: 86; cells min(86 / 3, 76 / rows).
  Layouttype lay = fnlayout(mats, VIEW200);
  EXPECT_EQ(lay.detaily, 128);
  ASSERT_EQ(lay.panels.size(), 2u);
  const Paneltype& a = lay.panels[0];
  EXPECT_EQ(a.draw, HINTON);
  EXPECT_EQ(a.cell, 28);
  EXPECT_EQ(a.x, 8);
  EXPECT_EQ(a.y, 8);
  EXPECT_EQ(a.w, 84);
  EXPECT_EQ(a.h, 56);
  EXPECT_EQ(a.legendy, 68);
  EXPECT_EQ(lay.panels[1].x, 106);
  EXPECT_EQ(lay.panels[1].cell, 28);
  EXPECT_EQ(lay.panels[1].h, 28);
  // Hits: row 1, the threshold column; outside nothing.
  long32 r, c;
  EXPECT_TRUE(fnhit(a, 8 + 2 * 28 + 5, 8 + 28 + 1, &r, &c));
  EXPECT_EQ(r, 1);
  EXPECT_EQ(c, 2);
  EXPECT_FALSE(fnhit(a, 7, 8, &r, &c));
  EXPECT_FALSE(fnhit(a, 8 + 84, 8, &r, &c));
}

TEST(WeightLayout, LargeMatrixAnImageAndPicturesFields) {
  Net per(fnrec(PER, 784, {}, 100));
  std::vector<Matrixtype> mats;
  ASSERT_TRUE(fnmatrices(&per.net, 0, &mats));
  ASSERT_EQ(mats[0].piccols, 28);
  // 785 columns in 984 pixels: a pixel each; 100 rows in 676: 6 each.
  Layouttype lay = fnlayout(mats, Viewtype{1000, 800, 8, 16, F, F});
  EXPECT_EQ(lay.panels[0].draw, IMAGE);
  EXPECT_EQ(lay.panels[0].w, 785);
  EXPECT_EQ(lay.panels[0].h, 600);
  // Fields: 100 of 28 x 28, 10 x 10 of them with cells of 2 pixels.
  lay = fnlayout(mats, Viewtype{1000, 800, 8, 16, T, F});
  const Paneltype& p = lay.panels[0];
  EXPECT_EQ(p.draw, FIELDS);
  EXPECT_EQ(p.gcols, 10);
  EXPECT_EQ(p.fcell, 2);
  EXPECT_EQ(p.w, 10 * 56 + 9 * FGAP);
  Recttype f = fnfieldrect(p, 12);  // row 1, column 2 of the grid
  EXPECT_EQ(f.x, p.x + 2 * (56 + FGAP));
  EXPECT_EQ(f.y, p.y + 1 * (56 + FGAP));
  long32 r, c;
  EXPECT_TRUE(fnhit(p, f.x + 3, f.y + 55, &r, &c));
  EXPECT_EQ(r, 12);
  EXPECT_FALSE(fnhit(p, f.x + 56, f.y, &r, &c));  // the gap after it
}

TEST(WeightLayout, FieldGridWithTheLargestCells) {
  Net per(fnrec(PER, 9, {}, 4));
  std::vector<Matrixtype> mats;
  ASSERT_TRUE(fnmatrices(&per.net, 0, &mats));
  // 184 x 76 pixels: 1 column of 4 fields gives cells of 5, 2 columns 12,
  // 4 columns min(175 / 12, 76 / 3) = 14.
  Layouttype lay = fnlayout(mats, Viewtype{200, 200, 8, 16, T, F});
  EXPECT_EQ(lay.panels[0].gcols, 4);
  EXPECT_EQ(lay.panels[0].fcell, 14);
  EXPECT_EQ(lay.panels[0].w, 4 * 42 + 3 * FGAP);
  EXPECT_EQ(lay.panels[0].h, 42);
  // Each field in its own scale: neuron 1's largest weight 1 (0.5 half way),
  // neuron 2's weights all -2 (full blue).
  std::vector<float> one(10, 0.5f), two(10, -2.0f);
  one[0] = 1.0f;
  fnset(per.net.outlist, {one, two, std::vector<float>(10, 0.0f), std::vector<float>(10, 0.0f)});
  ASSERT_TRUE(fnreload(&per.net, &mats));
  Picturetype pic;
  fnpicture(mats, lay, Viewtype{200, 200, 8, 16, T, F}, Seltype(), Statetype(), &pic);
  std::vector<Colourtype> px;
  fnraster(pic, F, &px);
  const Paneltype& p = lay.panels[0];
  auto at = [&](int x, int y) { return px[(size_t)y * 200 + x]; };
  EXPECT_EQ(at(p.x, p.y), POSCOLOUR);
  EXPECT_EQ(at(p.x + 14, p.y), fnweightcolour(0.5f, 1.0f));
  EXPECT_EQ(at(p.x + 42 + FGAP, p.y), NEGCOLOUR);
  EXPECT_EQ(at(p.x + 42 + 1, p.y), BKCOLOUR);  // the gap between the fields
  // Each field framed, so that fields of zeros (white) keep their bounds.
  EXPECT_EQ(at(p.x + 2 * 42 + FGAP, p.y + 5), THCOLOUR);
  EXPECT_EQ(at(p.x + 2 * (42 + FGAP) - 1, p.y + 5), THCOLOUR);

  // With the state: the input as a picture left of the fields, in 136 x 76:
  // 2 columns of cells of 12 (1: 5, 3: 12, 4: 10); the fields from
  // 8 + 3 * 12 + 12 = 56; each field's output in a square of 36 / 6 in its corner.
  Viewtype sv{200, 200, 8, 16, T, T};
  lay = fnlayout(mats, sv);
  const Paneltype& q = lay.panels[0];
  EXPECT_EQ(q.gcols, 2);
  EXPECT_EQ(q.fcell, 12);
  EXPECT_EQ(q.inputx, 8);
  EXPECT_EQ(q.x, 56);
  Statetype st;
  st.on = T;
  st.outs = {{1, 0, 0, 0, 0, 0, 0, 0, 0}, {0.25f, 0, 0, 0}};
  fnpicture(mats, lay, sv, Seltype(), st, &pic);
  fnraster(pic, F, &px);
  EXPECT_EQ(at(8, 8), fnrgb(0, 0, 0));
  EXPECT_EQ(at(8 + 12, 8), fnrgb(255, 255, 255));
  EXPECT_EQ(at(56 + 36 - 6 + 2, 8 + 2), fnrgb(191, 191, 191));
}

TEST(WeightLayout, FieldsWithTheStateStayWithinTheirShare) {
  // 9 fields of 5 x 5 where the width limits the cells: the input's picture
  // beside the grid must not push the grid past the window (or the next panel).
  Net per(fnrec(PER, 25, {}, 9));
  Net art(fnrec(PER, 25, {}, 10));
  std::vector<Matrixtype> one, two;
  ASSERT_TRUE(fnmatrices(&per.net, 0, &one));
  ASSERT_TRUE(fnmatrices(&art.net, 0, &two));
  two.push_back(two[0]);  // two panels side by side, as ART1's two matrices
  struct Case {
    const std::vector<Matrixtype>* mats;
    Viewtype view;
  } cases[] = {{&one, {400, 600, 8, 16, T, T}}, {&two, {1432, 837, 8, 14, T, T}}};
  for (const Case& c : cases) {
    Layouttype lay = fnlayout(*c.mats, c.view);
    for (size_t k = 0; k < lay.panels.size(); k++) {
      const Paneltype& p = lay.panels[k];
      SCOPED_TRACE(testing::Message() << c.view.w << " x " << c.view.h << " panel " << k);
      ASSERT_EQ(p.draw, FIELDS);
      EXPECT_LE(p.inputx + (int)p.piccols * p.fcell + GAP, p.x);
      int right = k + 1 < lay.panels.size() ? lay.panels[k + 1].left - GAP : c.view.w - MARGIN;
      EXPECT_LE(p.x + p.w, right);
    }
  }
}

TEST(WeightLayout, SampleKeepsTheStrongestWeight) {
  const float v[4] = {0.1f, -0.5f, 0.2f, 0.3f};
  EXPECT_EQ(fnsample(v, 4, 2, 0), 1);
  EXPECT_EQ(fnsample(v, 4, 2, 1), 3);
  EXPECT_EQ(fnsample(v, 4, 8, 3), 1);
  EXPECT_EQ(fnsample(v, 0, 8, 3), -1);
}

// Pixels of the rasterised picture, worked out from the layout above.
TEST(WeightPicture, HintonPixels) {
  Mlp m;
  std::vector<Matrixtype> mats;
  ASSERT_TRUE(fnmatrices(&m.net, 0, &mats));
  Layouttype lay = fnlayout(mats, VIEW200);
  Picturetype pic;
  Seltype sel;
  sel.panel = -1;
  fnpicture(mats, lay, VIEW200, sel, Statetype(), &pic);
  std::vector<Colourtype> px;
  fnraster(pic, F, &px);
  auto at = [&](int x, int y) { return px[(size_t)y * 200 + x]; };
  // 0.5 of 2 in a cell of 28: side 14 at offset 6.
  EXPECT_EQ(at(14, 14), POSCOLOUR);
  EXPECT_EQ(at(27, 27), POSCOLOUR);
  EXPECT_EQ(at(13, 14), CELLCOLOUR);
  EXPECT_EQ(at(28, 28), CELLCOLOUR);
  // -1: side 19 at offset 4 in the second column.
  EXPECT_EQ(at(8 + 28 + 4, 12), NEGCOLOUR);
  EXPECT_EQ(at(8 + 28 + 3, 12), CELLCOLOUR);
  // Row 1: 2 is the largest (side 27); 0 draws nothing.
  EXPECT_EQ(at(8, 36), POSCOLOUR);
  EXPECT_EQ(at(8 + 28 + 13, 36 + 13), CELLCOLOUR);
  // The threshold column has its own background; -0.5 of 2 a blue square of 14.
  EXPECT_EQ(at(8 + 56 + 1, 8 + 1), THCOLOUR);
  EXPECT_EQ(at(8 + 56 + 6, 36 + 6), NEGCOLOUR);
  EXPECT_EQ(at(100, 100), BKCOLOUR);

  // Neuron 2 of the first pair chosen: a black frame around its row, a green
  // one around its column in the second pair (column 2 of 3: x 106 + 28).
  sel.panel = 0;
  sel.neuron = 1;
  fnpicture(mats, lay, VIEW200, sel, Statetype(), &pic);
  fnraster(pic, F, &px);
  EXPECT_EQ(at(7, 35), SELCOLOUR);
  EXPECT_EQ(at(8 + 84, 64), SELCOLOUR);
  EXPECT_EQ(at(106 + 28 - 1, 7), OUTSELCOLOUR);
  EXPECT_EQ(at(106 + 56, 8 + 28), OUTSELCOLOUR);
}

TEST(WeightPicture, StateStripsAndTexts) {
  Mlp m;
  std::vector<Matrixtype> mats;
  ASSERT_TRUE(fnmatrices(&m.net, 0, &mats));
  Viewtype v = VIEW200;
  v.state = T;
  Layouttype lay = fnlayout(mats, v);
  const Paneltype& p = lay.panels[0];
  // strip = max(4, min(12, min(86, 76) / 20)) + 2 = 6
  EXPECT_EQ(p.strip, 6);
  EXPECT_EQ(p.x, 14);
  Statetype st;
  st.on = T;
  st.outs = {{1.0f, 0.0f}, {0.25f, 1.0f}, {0.5f}};
  st.label = "training pattern 2";
  Seltype sel;
  Picturetype pic;
  fnpicture(mats, lay, v, sel, st, &pic);
  std::vector<Colourtype> px;
  fnraster(pic, F, &px);
  auto at = [&](int x, int y) { return px[(size_t)y * 200 + x]; };
  // Receivers left: hidden 1 at 0.25; senders above: input 1 black, input 2 white.
  EXPECT_EQ(at(p.x - 6, p.y + 1), fnrgb(191, 191, 191));
  EXPECT_EQ(at(p.x + 1, p.y - 6), fnrgb(0, 0, 0));
  EXPECT_EQ(at(p.x + p.cell + 1, p.y - 6), fnrgb(255, 255, 255));
  std::vector<std::string> lines = fndetail(mats, sel, st, 200);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Layer 1 -> 2, neuron 1 of 2 (net neuron 3): threshold 0.25, output 0.25");
  EXPECT_EQ(lines[1], "fan-in (2): 0.5 -1");
  EXPECT_EQ(lines[2], "fan-out (1): 1");
  EXPECT_EQ(lines[3], "outputs of training pattern 2");
  // Cut to the width, the numbers left out counted.
  Net hop(fnrec(HOP, 9, {}, 9));
  hop.net.outlist->next->neu->neuinlist->weight = 2.0f;
  std::vector<Matrixtype> hm;
  ASSERT_TRUE(fnmatrices(&hop.net, 0, &hm));
  Seltype two;
  two.neuron = 1;
  lines = fndetail(hm, two, Statetype(), 30);
  EXPECT_EQ(lines[1], "fan-in (9): 2 0 0 0 ... 5 more");
  EXPECT_EQ(lines[2], "fan-out (9): 0 0 0 ... 6 more");
  two.neuron = 0;  // its fan-out is its column of the same matrix
  EXPECT_EQ(fndetail(hm, two, Statetype(), 30)[2], "fan-out (9): 0 2 0 ... 6 more");
  sel.panel = 1;
  sel.neuron = 0;
  sel.col = 1;
  lines = fndetail(mats, sel, Statetype(), 200);
  EXPECT_EQ(lines[0], "Layer 2 -> 3, neuron 1 of 1 (net neuron 5): threshold 0; weight from neuron 2: -2");
  EXPECT_EQ(lines[2], "fan-out: none (last layer)");
  // A narrow window leaves out the net's neuron number first, then whole
  // parts: never a number cut in half.
  struct Cut {
    int maxchars;
    const char* line;
  } cuts[] = {{70, "Layer 2 -> 3, neuron 1 of 1: threshold 0; weight from neuron 2: -2"},
              {65, "Layer 2 -> 3, neuron 1 of 1: threshold 0"},
              {39, "Layer 2 -> 3, neuron 1 of 1"},
              {20, "Layer 2 -> 3, neuron"}};
  for (const Cut& c : cuts) EXPECT_EQ(fndetail(mats, sel, Statetype(), c.maxchars)[0], c.line);
  EXPECT_EQ(fnlegend(mats[0], HINTON, 0)[0], "Layer 1 -> 2: 2 x 2 + thresholds");
  EXPECT_EQ(fnlegend(mats[0], HINTON, 0)[1], "largest |w| 2");
  // A field legend that would run into the next panel leaves out the words
  // on the scale first, then the size.
  Matrixtype f = mats[0];
  f.piccols = 2;
  struct Leg {
    int maxchars;
    const char* line;
  } legs[] = {{0, "fields of 2 x 1, each in its own scale; largest |w| 2"},
              {40, "fields of 2 x 1; largest |w| 2"},
              {20, "largest |w| 2"}};
  for (const Leg& l : legs) EXPECT_EQ(fnlegend(f, FIELDS, l.maxchars)[1], l.line) << l.maxchars;
  f.gridcols = 3;  // a map's nodes share one scale
  EXPECT_EQ(fnlegend(f, FIELDS, 0)[1], "fields of 2 x 1 in one scale; largest |w| 2");
}

TEST(WeightFiles, CsvPngAndSvg) {
  Mlp m;
  std::vector<Matrixtype> mats;
  ASSERT_TRUE(fnmatrices(&m.net, 0, &mats));
  EXPECT_EQ(fncsv(mats[0]), "neuron,from 1,from 2,threshold\n1,0.5,-1,0.25\n2,2,0,-0.5\n");
  Tempdirtype dir;
  ASSERT_TRUE(dir.fnmake("weights"));
  std::string path = dir.path + "/w.png";
  std::vector<Colourtype> px = {fnrgb(1, 2, 3), fnrgb(250, 251, 252)};
  ASSERT_TRUE(fnwritepng(path.c_str(), 2, 1, px));
  std::ifstream f(path, std::ios::binary);
  std::string png((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\x02\0\0\0\x01", 8));
  uint32_t zlen = (uint8_t)png[33] << 24 | (uint8_t)png[34] << 16 | (uint8_t)png[35] << 8 | (uint8_t)png[36];
  ASSERT_EQ(png.substr(37, 4), "IDAT");
  unsigned char raw[16];
  uLongf rawlen = sizeof raw;
  ASSERT_EQ(uncompress(raw, &rawlen, reinterpret_cast<const Bytef*>(png.data() + 41), zlen), Z_OK);
  const unsigned char want[7] = {0, 1, 2, 3, 250, 251, 252};
  ASSERT_EQ(rawlen, 7u);
  EXPECT_EQ(std::memcmp(raw, want, 7), 0);
  EXPECT_FALSE(fnwritepng((dir.path + "/none/w.png").c_str(), 2, 1, px));
  EXPECT_FALSE(fnwritepng(path.c_str(), 3, 1, px));  // size and raster disagree

  Layouttype lay = fnlayout(mats, VIEW200);
  Picturetype pic;
  fnpicture(mats, lay, VIEW200, Seltype(), Statetype(), &pic);
  std::string svg = fnsvg(pic);
  EXPECT_NE(svg.find("width=\"200\" height=\"200\""), std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"14\" y=\"14\" width=\"14\" height=\"14\" fill=\"#c81e1e\"/>"), std::string::npos);
  // The first panel's legend ends before the second panel: without its "+ thresholds".
  EXPECT_NE(svg.find(">Layer 1 -&gt; 2: 2 x 2</text>"), std::string::npos) << svg;
  // A text's top at y: its baseline an ascent lower, without dominant-baseline,
  // which some renderers ignore (the text then lies over the diagram above it).
  Picturetype one;
  one.w = one.h = 50;
  one.items.push_back(Itemtype{TEXT, 5, 20, 0, 0, TEXTCOLOUR, "a", 0});
  std::string t = fnsvg(one);
  EXPECT_NE(t.find("<text x=\"5\" y=\"30\""), std::string::npos) << t;
  EXPECT_EQ(t.find("dominant-baseline"), std::string::npos);
  dir.fnremove();
}

}  // namespace
