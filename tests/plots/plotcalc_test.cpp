// The plot arithmetic against hand-worked values.
#include "plots/plotcalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/netbas.h"

using namespace plotcalc;

namespace {

const int CHX = 8, CHY = 16;  // a character cell for the hand-worked cases

struct Gridcase {
  const char* name;
  int cx, cy;
  Celltype cells[4];
  int plszx, plszy;
  Boolean twocols, tworows, pltxt;
};

TEST(PlotGrid, CellsColumnsRowsAndTextFlag) {
  const Gridcase cases[] = {
      // two columns need 26*chx = 208 and a second cell; h = cy - chy
      {"two by two", 640, 480, {ERPL1, ERPL2, LNPL, LNPL}, 320, 232, T, T, T},
      {"one cell", 640, 480, {ERPL1, NOPL, NOPL, NOPL}, 640, 464, F, F, T},
      {"just below 26 chx", 207, 480, {ERPL1, ERPL2, LNPL, NOPL}, 207, 232, F, T, T},
      {"exactly 26 chx", 208, 480, {ERPL1, ERPL2, NOPL, NOPL}, 104, 464 + 16, T, F, F},
      // rows: h >= 16*chy = 256
      {"h just below 16 chy", 640, 271, {ERPL2, LNPL, LNPL, NOPL}, 320, 255, T, F, T},
      {"h exactly 16 chy", 640, 272, {ERPL2, LNPL, LNPL, NOPL}, 320, 128 + 8, T, T, F},
      // too small for texts: plszy grows by chy with one row
      {"narrow", 100, 300, {LNPL, NOPL, NOPL, NOPL}, 100, 284 + 16, F, F, F},
      {"low", 640, 170, {LNPL, NOPL, NOPL, NOPL}, 640, 154 + 16, F, F, F},
      {"exactly 10 chy high", 640, 176, {LNPL, NOPL, NOPL, NOPL}, 640, 160, F, F, T},
  };
  for (const Gridcase& c : cases) {
    Gridtype g = fngrid(c.cx, c.cy, CHX, CHY, c.cells);
    EXPECT_EQ(g.plszx, c.plszx) << c.name;
    EXPECT_EQ(g.plszy, c.plszy) << c.name;
    EXPECT_EQ(g.twocols, c.twocols) << c.name;
    EXPECT_EQ(g.tworows, c.tworows) << c.name;
    EXPECT_EQ(g.pltxt, c.pltxt) << c.name;
  }
}

TEST(PlotGrid, CornersOnlyForShownCells) {
  Celltype cells[4] = {ERPL1, ERPL2, LNPL, LNPL};
  Gridtype g = fngrid(640, 480, CHX, CHY, cells);
  int x, y;
  EXPECT_TRUE(fncellcorner(g, 0, &x, &y)); EXPECT_EQ(x, 0); EXPECT_EQ(y, 0);
  EXPECT_TRUE(fncellcorner(g, 1, &x, &y)); EXPECT_EQ(x, 320); EXPECT_EQ(y, 0);
  EXPECT_TRUE(fncellcorner(g, 2, &x, &y)); EXPECT_EQ(x, 0); EXPECT_EQ(y, 232);
  EXPECT_TRUE(fncellcorner(g, 3, &x, &y)); EXPECT_EQ(x, 320); EXPECT_EQ(y, 232);
  g = fngrid(207, 480, CHX, CHY, cells);  // one column, two rows
  EXPECT_TRUE(fncellcorner(g, 0, &x, &y));
  EXPECT_FALSE(fncellcorner(g, 1, &x, &y));
  EXPECT_TRUE(fncellcorner(g, 2, &x, &y)); EXPECT_EQ(y, 232);
  EXPECT_FALSE(fncellcorner(g, 3, &x, &y));
}

TEST(PlotGeometry, ErrorAndLinePlotAreas) {
  // axdif = 12 for chy 16
  ASSERT_EQ(fnaxdif(CHY), 12);
  Areatype e = fnergeom(320, 232, CHX, CHY, T);
  EXPECT_EQ(e.st.x, 72);
  EXPECT_EQ(e.st.y, 20 + 12);
  EXPECT_EQ(e.szx, 320 - 72 - 6);
  EXPECT_EQ(e.szy, 232 - 32 - 12 - 24);
  e = fnergeom(100, 300, CHX, CHY, F);
  EXPECT_EQ(e.st.x, 8);
  EXPECT_EQ(e.st.y, 4);
  EXPECT_EQ(e.szx, 100 - 8 - 6);
  EXPECT_EQ(e.szy, 300 - 4 - 12);
  Areatype l = fnlngeom(320, 232, CHX, CHY, T);
  EXPECT_EQ(l.st.x, 24 + 12);
  EXPECT_EQ(l.st.y, 24);
  EXPECT_EQ(l.szx, 320 - 36 - 24);
  EXPECT_EQ(l.szy, 232 - 24 - 24 - 12);
  l = fnlngeom(100, 300, CHX, CHY, F);
  EXPECT_EQ(l.st.x, 6);
  EXPECT_EQ(l.st.y, 6);
  EXPECT_EQ(l.szx, 100 - 6 - 6);
  EXPECT_EQ(l.szy, 300 - 6 - 6);
}

TEST(PlotScale, TopIsBiggestBottomIsRequiredError) {
  EXPECT_EQ(fnery(1.0f, 1.0f, 0.0f, 10, 100), 10);
  EXPECT_EQ(fnery(0.0f, 1.0f, 0.0f, 10, 100), 110);
  EXPECT_EQ(fnery(0.5f, 1.0f, 0.0f, 10, 100), 60);
  EXPECT_EQ(fnery(0.333f, 1.0f, 0.0f, 10, 100), 76);  // 76.7 truncated
  // no height: everything on the bottom line, no division by zero
  EXPECT_EQ(fnery(0.1f, 0.1f, 0.1f, 10, 100), 110);
  EXPECT_EQ(fnery(0.1f, 0.1f, 0.2f, 10, 100), 110);
  EXPECT_EQ(fnclampval(0.05f, 0.1f, 1.0f), 0.1f);
  EXPECT_EQ(fnclampval(3.0f, 0.1f, 1.0f), 1.0f);
  EXPECT_EQ(fnclampval(0.5f, 0.1f, 1.0f), 0.5f);
}

TEST(PlotRing, WrapsAndReadsShownValuesOldestFirst) {
  static Ringtype r;
  fnringstart(&r, 100.0f);
  for (int i = 1; i <= 1100; i++) fnringput(&r, (float)i);
  // 1101 values written into 1050 places: index 0 was overwritten by 1049
  EXPECT_EQ(r.npl, 1101 - 1050);
  EXPECT_EQ(fnringage(&r, 0), 1100.0f);
  EXPECT_EQ(fnringage(&r, 1049), 51.0f);
  r.npler = 3;
  EXPECT_EQ(fnringshown(&r, 1), 1098.0f);
  EXPECT_EQ(fnringshown(&r, 3), 1100.0f);
}

TEST(PlotRing, CompactionOfA200PixelPlotKeepsEverySecondValue) {
  static Ringtype r;
  const int erszx = 200;
  fnringstart(&r, 0.0f);
  int compactions = 0, lastat = 0, gap = 0;
  for (int rec = 1; rec <= 600; rec++) {
    fnringput(&r, (float)rec);
    if (r.npler > erszx) {
      if (compactions == 0) {
        EXPECT_EQ(rec, 201);
        fncompact(&r, erszx);
        ASSERT_EQ(r.npler, 100);
        for (int k = 1; k <= 100; k++) EXPECT_EQ(fnringshown(&r, k), (float)(1 + 2 * k)) << k;
        EXPECT_EQ(fnringage(&r, 100), 1.0f);  // the previous point of the first segment
      } else {
        fncompact(&r, erszx);
        gap = rec - lastat;
      }
      lastat = rec;
      compactions++;
    }
  }
  EXPECT_EQ(compactions, 4);  // at 201, 302, 403, 504
  EXPECT_EQ(gap, 101);  // recordings between compactions
}

TEST(PlotRing, CompactionAcrossTheRingEndAndOnWideOrTinyPlots) {
  static Ringtype r;
  fnringstart(&r, 0.0f);
  for (int i = 1; i <= 1040; i++) fnringput(&r, (float)i);
  r.npler = 20;
  fnringput(&r, 1041.0f);
  for (int i = 1042; i <= 1060; i++) fnringput(&r, (float)i);  // wraps
  fncompact(&r, 30);
  EXPECT_EQ(r.npler, 15);
  for (int d = 0; d <= 15; d++) EXPECT_EQ(fnringage(&r, d), (float)(1060 - 2 * d));
  // a plot wider than the ring shows at most MAXSHOWN values
  EXPECT_EQ(fnshownmax(5000), MAXSHOWN);
  EXPECT_EQ(fnshownmax(-40), 2);
  fncompact(&r, 5000);
  EXPECT_EQ(r.npler, MAXSHOWN / 2);
}

struct Linecase {
  const char* name;
  float w1, w2, th, min, max;
  float x1, y1, x2, y2;
};

TEST(DecisionLine, SegmentByCase) {
  const Linecase cases[] = {
      {"both zero", 0, 0, 1, 0, 1, 0, 0, 0, 0},
      {"vertical", 2, 0, 1, 0, 1, 0.5f, 0, 0.5f, 1},
      {"vertical outside", 1, 0, 3, -1, 1, 3, -1, 3, 1},
      {"horizontal", 0, 4, 1, 0, 1, 0, 0.25f, 1, 0.25f},
      // x + 2y = 1: y(0) = 0.5, y(1) = 0 -> x at those heights 0 and 1
      {"slanted", 1, 2, 1, 0, 1, 0, 0.5f, 1, 0},
      // x - y = 0 over [-1,1]: a = 1, b = 0
      {"diagonal", 1, -1, 0, -1, 1, -1, -1, 1, 1},
      // 4x + y = 2 over [0,1]: y(0) = 2 clamps to 1, x = 0.25; y(1) = -2 clamps to 0, x = 0.5
      {"steep clamped", 4, 1, 2, 0, 1, 0.25f, 1, 0.5f, 0},
  };
  for (const Linecase& c : cases) {
    Segtype s = fndeclnseg(c.w1, c.w2, c.th, c.min, c.max);
    EXPECT_FLOAT_EQ(s.x1, c.x1) << c.name;
    EXPECT_FLOAT_EQ(s.y1, c.y1) << c.name;
    EXPECT_FLOAT_EQ(s.x2, c.x2) << c.name;
    EXPECT_FLOAT_EQ(s.y2, c.y2) << c.name;
  }
}

TEST(DecisionLine, PixelsAndPatternMarkers) {
  Pointtype p = fnlnpix(0.0f, 0.5f, 36, 24, 260, 172, 0.0f, 1.0f);
  EXPECT_EQ(p.x, 36);
  EXPECT_EQ(p.y, 24 + 86);
  p = fnlnpix(1.0f, -1.0f, 10, 20, 100, 50, -1.0f, 1.0f);
  EXPECT_EQ(p.x, 110);
  EXPECT_EQ(p.y, 70);
  p = fnlnpix(1e30f, 0.0f, 10, 20, 100, 50, 0.0f, 1.0f);  // far outside: bounded
  EXPECT_EQ(p.x, 30000);
  Pointtype o = fnpatoff(1.0f, 0.0f, 260, 172, 0.0f, 1.0f);
  EXPECT_EQ(o.x, 260);
  EXPECT_EQ(o.y, 172);
  o = fnpatoff(0.0f, 0.0f, 101, 51, -1.0f, 1.0f);
  EXPECT_EQ(o.x, 50);
  EXPECT_EQ(o.y, 25);
  EXPECT_TRUE(fnpathigh(0.9f, 0.0f, 1.0f));
  EXPECT_FALSE(fnpathigh(0.5f, 0.0f, 1.0f));
  EXPECT_TRUE(fnpathigh(0.1f, -1.0f, 1.0f));
  EXPECT_FALSE(fnpathigh(-0.1f, -1.0f, 1.0f));
}

TEST(PlotText, LabelFormats) {
  char buf[81];
  fnfmtvalue(9.5f, buf, sizeof buf);
  EXPECT_STREQ(buf, "9.5000");
  fnfmtvalue(10.0f, buf, sizeof buf);
  EXPECT_STREQ(buf, "10.000");
  fnfmtvalue(100.0f, buf, sizeof buf);
  EXPECT_STREQ(buf, "   100");
  fnfmtvalue(0.25f, buf, sizeof buf);
  EXPECT_STREQ(buf, "0.2500");
  fnfmterror(0.0123f, buf, sizeof buf);
  EXPECT_STREQ(buf, "Error: 0.0123");
  EXPECT_EQ(fnfmterror(12.5f, buf, sizeof buf), 13);
  EXPECT_STREQ(buf, "Error: 12.500");
  fnfmterror(1e38f, buf, 16);  // bounded by the buffer
  EXPECT_EQ(std::strlen(buf), 15u);
}

TEST(PlotText, CentredAndStatusPositions) {
  Pointtype p = fncentretext(640, 480, CHX, CHY, 8);
  EXPECT_EQ(p.x, 288);
  EXPECT_EQ(p.y, 232);
  EXPECT_EQ(fnstatusleft(640, CHX, 14), 104);
  EXPECT_EQ(fnstatusleft(200, CHX, 14), -1);
  EXPECT_EQ(fnstatusright(640, CHX, 13), 320 + 108);
  EXPECT_EQ(fnstatusright(200, CHX, 13), -1);
  EXPECT_EQ(fnstatusy(480, CHY), 460);
}

}  // namespace

// ---- readable axes, markers, region map, pacing ----------------------------

uint32_t fnrgbof(int r, int g, int b) { return (uint32_t)r | (uint32_t)g << 8 | (uint32_t)b << 16; }

TEST(Plotcalc, AxisLabelsTakeTheDigitsTheirRangeNeeds) {
  const struct {
    float v, other;
    const char* want;
  } cases[] = {{0.5f, 0.001f, "0.5"},       {0.001f, 0.5f, "0.001"},  {0.2534f, 0.25f, "0.253"},
               {0.25f, 0.2534f, "0.25"},    {1e-5f, 1.2e-5f, "1e-5"}, {1.2e-5f, 1e-5f, "1.2e-5"},
               {150.0f, 0.1f, "1.5e2"},    {0.0f, 0.5f, "0"}};
  for (const auto& c : cases) {
    char buf[32];
    int n = fnfmtaxis(c.v, c.other, buf, sizeof buf);
    EXPECT_STREQ(buf, c.want) << c.v;
    EXPECT_EQ(n, (int)std::strlen(c.want));
  }
  // A label wider than its room keeps its first characters and loses digits.
  const struct {
    float v, other;
    int size;
    const char* want;
  } narrow[] = {{1.0003e-5f, 1e-5f, 8, "1e-5"}, {1.0003e-5f, 1e-5f, 10, "1.0003e-5"},
                {0.2534f, 0.25f, 4, "0.3"}, {0.2534f, 0.25f, 1, ""}};
  for (const auto& c : narrow) {
    char buf[32];
    int n = fnfmtaxis(c.v, c.other, buf, c.size);
    EXPECT_STREQ(buf, c.want) << c.v << " in " << c.size;
    EXPECT_EQ(n, (int)std::strlen(c.want));
  }
}

TEST(Plotcalc, ErrorScaleStaysTheRightWayUpLinearAndLogarithmic) {
  Scaletype s = fnerscale(0.5f, 0.1f, F);
  EXPECT_EQ(s.top, 0.5f);
  EXPECT_EQ(s.bottom, 0.1f);
  s = fnerscale(0.1f, 0.5f, F);  // the required error raised above the recordings
  EXPECT_EQ(s.top, 0.5f);
  EXPECT_EQ(s.bottom, 0.1f);
  s = fnerscale(0.2f, 0.2f, F);
  EXPECT_EQ(s.top, 0.4f);
  // Linear: 100 pixels from 1 (y0) to 0.5 (y0 + 100); 0.75 in the middle.
  s = fnerscale(1.0f, 0.5f, F);
  EXPECT_EQ(fnerpix(1.0f, s, 10, 100), 10);
  EXPECT_EQ(fnerpix(0.75f, s, 10, 100), 60);
  EXPECT_EQ(fnerpix(0.5f, s, 10, 100), 110);
  EXPECT_EQ(fnerpix(0.25f, s, 10, 100), 110) << "clamped";
  EXPECT_EQ(fnerpix(2.0f, s, 10, 100), 10) << "clamped";
  // Logarithmic over 1 .. 0.001: each decade a third of the height.
  s = fnerscale(1.0f, 0.001f, T);
  EXPECT_EQ(fnerpix(0.1f, s, 0, 300), 100);
  EXPECT_EQ(fnerpix(0.01f, s, 0, 300), 200);
  s = fnerscale(1.0f, 0.0f, T);
  EXPECT_FLOAT_EQ(s.bottom, 1e-6f) << "a bottom of 0 on a log axis";
}

// A required error raised above recorded values: the bottom follows the
// lowest shown value, the top stays the larger of the two.
TEST(Plotcalc, ErrorScaleCoversTheLowestShownValue) {
  Ringtype r;
  fnringstart(&r, 0.5f);
  for (float v : {0.2f, 0.004f, 0.03f}) fnringput(&r, v);
  EXPECT_EQ(fnringlow(&r), 0.004f);
  r.npler = 1;  // only ages 0 (0.03) and 1 (0.004) shown
  EXPECT_EQ(fnringlow(&r), 0.004f);
  r.npler = 0;
  EXPECT_EQ(fnringlow(&r), 0.03f);
  const struct {
    float biger, errte, low;
    Boolean logaxis;
    float top, bottom;
  } cases[] = {
      {0.5f, 0.0001f, 0.004f, F, 0.5f, 0.0001f},  // the required error below all: unchanged
      {0.5f, 0.009f, 0.004f, F, 0.5f, 0.004f},    // raised above the lowest value
      {0.5f, 0.9f, 0.004f, F, 0.9f, 0.004f},      // raised above the top too
      {0.5f, 0.009f, 0.0f, F, 0.5f, 0.0f},
      {0.5f, 0.009f, 0.004f, T, 0.5f, 0.004f},
      {0.5f, 0.009f, 0.0f, T, 0.5f, 0.5f / 1e6f},  // log: 0 stands for top/10^6
      {0.5f, 0.009f, INFINITY, F, 0.5f, 0.009f},   // nothing shown
      {0.2f, 0.2f, 0.2f, F, 0.4f, 0.2f},
  };
  for (const auto& c : cases) {
    Scaletype s = fnshownscale(c.biger, c.errte, c.low, c.logaxis);
    EXPECT_EQ(s.top, c.top) << c.errte << " " << c.low;
    EXPECT_FLOAT_EQ(s.bottom, c.bottom) << c.errte << " " << c.low;
  }
  // Required error 0.375 over values down to 0.25, 124 pixels: 0.25 on the
  // bottom line, the required error in the middle.
  Scaletype s = fnshownscale(0.5f, 0.375f, 0.25f, F);
  EXPECT_EQ(fnerpix(0.25f, s, 0, 124), 124);
  EXPECT_EQ(fnerpix(0.375f, s, 0, 124), 62);
  EXPECT_EQ(fnerpix(0.3125f, s, 0, 124), 93);
  s = fnshownscale(0.5f, 0.009f, 0.004f, F);
  char top[16], bottom[16];
  fnfmtaxis(s.top, s.bottom, top, sizeof top);
  fnfmtaxis(s.bottom, s.top, bottom, sizeof bottom);
  EXPECT_STREQ(top, "0.5");
  EXPECT_STREQ(bottom, "0.004");
}

TEST(Plotcalc, MarkersGrowWithTheWindow) {
  EXPECT_EQ(fnmarkhalf(400, 400, F), 0);
  EXPECT_EQ(fnmarkhalf(400, 400, T), 3);  // a side of 7 pixels
  EXPECT_EQ(fnmarkhalf(800, 500, T), 4);
  EXPECT_EQ(fnmarkhalf(100, 100, T), 1);
  EXPECT_EQ(fnmarkhalf(5000, 5000, T), 6);
}

TEST(Plotcalc, RegionMapColoursTheNeuronOutputAcrossItsLine) {
  EXPECT_EQ(fnregioncolour(0.0f, 0.0f, 1.0f), REGIONLOW);
  EXPECT_EQ(fnregioncolour(1.0f, 0.0f, 1.0f), REGIONHIGH);
  EXPECT_EQ(fnregioncolour(-3.0f, -1.0f, 1.0f), REGIONLOW);
  // Halfway: red (20+110)/2 = 65, green 30, blue (100+20)/2 = 60.
  EXPECT_EQ(fnregioncolour(0.5f, 0.0f, 1.0f), fnrgbof(65, 30, 60));
  // The line x = 0.5 of a hard limiter over a 4 x 2 map of [0, 1]^2: pixel
  // centres x = 0.125, 0.375 (low) and 0.625, 0.875 (high).
  Regiontype r = {1.0f, 0.0f, 0.5f, HLIM, T, 0.0f, 1.0f};
  uint32_t map[8];
  fnregionmap(r, 4, 2, map);
  for (int j = 0; j < 2; j++)
    for (int i = 0; i < 4; i++) EXPECT_EQ(map[j * 4 + i], i < 2 ? REGIONLOW : REGIONHIGH) << i << "," << j;
  // A sigmoid on the line y = x: 0.5 on it, higher below-right (x > y).
  Regiontype g = {1.0f, -1.0f, 0.0f, SIGM, T, 0.0f, 1.0f};
  EXPECT_FLOAT_EQ(fnregionout(g, 0.3f, 0.3f), 0.5f);
  EXPECT_NEAR(fnregionout(g, 1.0f, 0.0f), 0.7310586f, 1e-6f);  // 1/(1+e^-1)
  EXPECT_NEAR(fnregionout(g, 0.0f, 1.0f), 0.2689414f, 1e-6f);
}

TEST(Plotcalc, PacedEpochsFollowTheirInterval) {
  EXPECT_EQ(fnpaceinterval(0), 0);
  EXPECT_EQ(fnpaceinterval(1), 1);
  EXPECT_EQ(fnpaceinterval(2), 10);
  EXPECT_EQ(fnpaceinterval(3), 100);
  EXPECT_EQ(fnpaceinterval(4), 1000);
  EXPECT_EQ(fnpaceinterval(9), 0);
  EXPECT_EQ(fnnextdue(100, 105, 10), 110) << "on time";
  EXPECT_EQ(fnnextdue(100, 250, 10), 260) << "after a pause: no burst";
}
