// Backing images at a scale factor of 2 (run with QT_SCALE_FACTOR=2): two
// device pixels per logical pixel, drawing in logical coordinates.
#include <QImage>

#include "fixture.h"
#include "wsys/qt/qtbridge.h"

using namespace wsys;

namespace {

const Colourtype BLACK = 0, RED = 0x0000ff, WHITE = 0xffffff;

class Scale2test : public Wsysqttest {
 protected:
  void SetUp() override {
    Wsysqttest::SetUp();
    win = fnchild("Canvas", WSOVERLAPPEDWINDOW, 0, 0, 300, 240);
    fndrain();
    img = fnqimage(win);
    ASSERT_NE(img, nullptr);
    if (img->devicePixelRatio() != 2.0) GTEST_SKIP() << "the screen's scale is not 2";
    dc = fngetdc(win);
    ASSERT_NE(dc, 0);
    Handle black = fngetstockobject(BLACKBRUSH);
    Recttype all = {0, 0, 300, 240};
    fnfillrect(dc, &all, black);
  }
  void TearDown() override {
    if (dc) fnreleasedc(win, dc);
    Wsysqttest::TearDown();
  }
  // The colour of a device pixel.
  Colourtype dev(int x, int y) {
    QRgb q = img->pixel(x, y);
    return fnrgb(qRed(q), qGreen(q), qBlue(q));
  }
  Handle win = 0, dc = 0;
  QImage* img = nullptr;
};

}  // namespace

TEST_F(Scale2test, TheImageHasTheDevicePixelsAndTheCallsLogicalOnes) {
  Recttype cr;
  fngetclientrect(win, &cr);
  EXPECT_EQ(img->width(), 2 * cr.right);
  EXPECT_EQ(img->height(), 2 * cr.bottom);
  Handle red = fncreatepen(PSSOLID, 1, fnrgb(255, 0, 0));
  fnselectobject(dc, red);
  fnmoveto(dc, 2, 5);
  fnlineto(dc, 12, 5);
  // One logical pixel: two device rows, end point excluded.
  for (int x = 4; x < 24; ++x) {
    EXPECT_EQ(dev(x, 10), RED) << x;
    EXPECT_EQ(dev(x, 11), RED) << x;
  }
  EXPECT_EQ(dev(24, 10), BLACK);
  EXPECT_EQ(dev(4, 12), BLACK);
  EXPECT_EQ(fngetwindowpixel(win, 11, 5), RED);
  EXPECT_EQ(fngetwindowpixel(win, 12, 5), BLACK);
  fnsetpixel(dc, 20, 20, WHITE);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(dev(40 + k % 2, 40 + k / 2), WHITE) << k;
  const Colourtype block[2] = {WHITE, RED};
  fnputpixels(dc, 30, 30, 2, 1, block);
  EXPECT_EQ(dev(60, 61), WHITE);
  EXPECT_EQ(dev(62, 60), RED);
  EXPECT_EQ(dev(63, 61), RED);
  EXPECT_EQ(dev(64, 60), BLACK);
  fnselectobject(dc, fngetstockobject(BLACKPEN));
  fndeleteobject(red);
}

// The plots erase a line by drawing it again in the background colour: at
// a scale of 2 too nothing of it may stay.
TEST_F(Scale2test, ALineDrawnAgainInBlackLeavesNothing) {
  Handle white = fncreatepen(PSSOLID, 1, WHITE), black = fncreatepen(PSSOLID, 1, BLACK);
  const int lines[][4] = {{10, 10, 200, 57}, {150, 5, 20, 190}, {30, 200, 31, 20}};
  for (const auto& l : lines) {
    fnselectobject(dc, white);
    fnmoveto(dc, l[0], l[1]);
    fnlineto(dc, l[2], l[3]);
  }
  auto fnlit = [this] {
    int n = 0;
    for (int y = 0; y < img->height(); ++y)
      for (int x = 0; x < img->width(); ++x)
        if (dev(x, y) != BLACK) n++;
    return n;
  };
  EXPECT_GT(fnlit(), 400) << "the lines are drawn, two device pixels wide";
  for (const auto& l : lines) {
    fnselectobject(dc, black);
    fnmoveto(dc, l[0], l[1]);
    fnlineto(dc, l[2], l[3]);
  }
  EXPECT_EQ(fnlit(), 0);
  fnselectobject(dc, fngetstockobject(BLACKPEN));
  fndeleteobject(white);
  fndeleteobject(black);
}

TEST_F(Scale2test, TextIsDrawnAtTheDevicesDensity) {
  fnsettextcolor(dc, fnrgb(0, 255, 0));
  fnsetbkcolor(dc, BLACK);
  Textmetrictype tm;
  ASSERT_TRUE(fngettextmetrics(dc, &tm));
  fntextout(dc, 10, 10, "Nr", 2);
  // Smooth edges: device pixels between the background and the text colour.
  int mid = 0, full = 0;
  for (int y = 20; y < 20 + 2 * tm.tmheight; ++y)
    for (int x = 20; x < 20 + 4 * tm.tmavecharwidth; ++x) {
      Colourtype c = dev(x, y);
      if (c == fnrgb(0, 255, 0)) full++;
      else if (c != BLACK) mid++;
    }
  EXPECT_GT(full, 0);
  EXPECT_GT(mid, 0);
}
