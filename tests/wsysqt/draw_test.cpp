// Drawing into backing images: lines, rectangles, pixels, text and its
// metrics, icons, stock objects, the paint bracket, scrolling, saving.
#include <unistd.h>

#include <QImage>
#include <QWidget>
#include <cstdio>

#include "fixture.h"
#include "wsys/qt/qtbridge.h"

using namespace wsys;

namespace {

// Red sits in the low byte, so fnrgb(255, 0, 0) equals 0x0000ff. The canvas starts out black,
// which is why a BLACK expectation below often means that the pixel was not touched.
const Colourtype BLACK = 0, WHITE = 0xffffff;
const Colourtype RED = 0x0000ff, GREEN = 0x00ff00, GREY = 0xc0c0c0;

class Drawtest : public Wsysqttest {
 protected:
  void SetUp() override {
    Wsysqttest::SetUp();
    win = fnchild("Canvas", WSOVERLAPPEDWINDOW, 0, 0, 300, 240);
    // Takes away the messages caused by creating the window, so that later counts see what the
    // test itself provoked.
    fndrain();
    dc = fngetdc(win);
    ASSERT_NE(dc, 0);
  }
  void TearDown() override {
    // A test may destroy the window itself, and then there is no DC left to release.
    if (fniswindow(win)) fnreleasedc(win, dc);
    Wsysqttest::TearDown();
  }
  Colourtype px(int x, int y) { return fngetwindowpixel(win, x, y); }
  Handle win = 0, dc = 0;
};

}  // namespace

TEST_F(Drawtest, LinesExcludeTheirEndPointAndMoveThePosition) {
  Handle red = fncreatepen(PSSOLID, 1, fnrgb(255, 0, 0));
  ASSERT_NE(red, 0);
  Handle old = fnselectobject(dc, red);
  // Selecting returns the object it replaces, here the pen a fresh DC starts with. The test keeps
  // that handle to put it back before deleting the red pen.
  EXPECT_EQ(old, fngetstockobject(BLACKPEN));
  fnmoveto(dc, 2, 5);
  fnlineto(dc, 12, 5);
  for (int x = 2; x < 12; ++x) EXPECT_EQ(px(x, 5), RED) << x;
  // The line from x = 2 to x = 12 paints the ten pixels 2 to 11. Pixel 12 stays black until the
  // next line, which starts there.
  EXPECT_EQ(px(12, 5), BLACK);
  EXPECT_EQ(px(1, 5), BLACK);
  // From there on, down a diagonal: (12, 5) .. (16, 9) without (17, 10).
  fnlineto(dc, 17, 10);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(px(12 + i, 5 + i), RED) << i;
  EXPECT_EQ(px(17, 10), BLACK);
  // A line outside the image is clipped, not a fault.
  fnmoveto(dc, -50, -50);
  EXPECT_TRUE(fnlineto(dc, 5000, -50));
  EXPECT_EQ(fnselectobject(dc, old), red);
  EXPECT_TRUE(fndeleteobject(red));
  EXPECT_FALSE(fndeleteobject(red));
}

TEST_F(Drawtest, RectangleOutlinesWithPenAndFillsWithBrush) {
  Handle pen = fncreatepen(PSSOLID, 1, fnrgb(255, 0, 0));
  Handle brush = fncreatesolidbrush(fnrgb(0, 255, 0));
  fnselectobject(dc, pen);
  fnselectobject(dc, brush);
  // Right and bottom are exclusive: the outline runs along columns 10 and 19 and rows 20 and 29,
  // and the brush fills 11 to 18 by 21 to 28.
  ASSERT_TRUE(fnrectangle(dc, 10, 20, 20, 30));
  EXPECT_EQ(px(10, 20), RED);
  EXPECT_EQ(px(19, 20), RED);
  EXPECT_EQ(px(19, 29), RED);
  EXPECT_EQ(px(10, 29), RED);
  EXPECT_EQ(px(15, 29), RED);
  EXPECT_EQ(px(11, 21), GREEN);
  EXPECT_EQ(px(18, 28), GREEN);
  EXPECT_EQ(px(20, 25), BLACK);
  EXPECT_EQ(px(15, 30), BLACK);
  // With the null pen the brush covers left..right-2, top..bottom-2.
  fnselectobject(dc, fngetstockobject(NULLPEN));
  fnselectobject(dc, fngetstockobject(WHITEBRUSH));
  // Columns 40 to 42 are filled. Column 43, where a visible pen would have drawn the right edge,
  // stays black.
  ASSERT_TRUE(fnrectangle(dc, 40, 40, 44, 44));
  EXPECT_EQ(px(40, 40), WHITE);
  EXPECT_EQ(px(42, 42), WHITE);
  EXPECT_EQ(px(43, 42), BLACK);
  // The null brush leaves the inside alone.
  fnselectobject(dc, fngetstockobject(WHITEPEN));
  fnselectobject(dc, fngetstockobject(NULLBRUSH));
  ASSERT_TRUE(fnrectangle(dc, 60, 60, 70, 70));
  EXPECT_EQ(px(60, 60), WHITE);
  EXPECT_EQ(px(65, 65), BLACK);
  // Filling uses no pen and gives up no edge to one: columns 100 to 102 and rows 100 to 101 turn
  // grey.
  Recttype r{100, 100, 103, 102};
  ASSERT_TRUE(fnfillrect(dc, &r, fngetstockobject(LTGRAYBRUSH)));
  EXPECT_EQ(px(102, 101), GREY);
  EXPECT_EQ(px(103, 101), BLACK);
  fnselectobject(dc, fngetstockobject(BLACKPEN));
  fnselectobject(dc, fngetstockobject(WHITEBRUSH));
  fndeleteobject(pen);
  fndeleteobject(brush);
}

TEST_F(Drawtest, PixelsAndStockObjects) {
  EXPECT_TRUE(fnsetpixel(dc, 3, 4, fnrgb(1, 2, 3)));
  EXPECT_EQ(fngetpixel(dc, 3, 4), fnrgb(1, 2, 3));
  EXPECT_EQ(px(3, 4), fnrgb(1, 2, 3));
  // Reading outside the image gives an error value, whereas writing outside still reports success.
  EXPECT_EQ(fngetpixel(dc, -1, 0), CLRINVALID);
  EXPECT_TRUE(fnsetpixel(dc, 10000, 5, WHITE));  // outside: nothing
  // Stock objects are shared and survive deletion.
  EXPECT_EQ(fngetstockobject(BLACKBRUSH), fngetstockobject(BLACKBRUSH));
  EXPECT_NE(fngetstockobject(BLACKBRUSH), fngetstockobject(WHITEBRUSH));
  // Deleting a stock object reports success but does nothing to it, as the following select shows.
  EXPECT_TRUE(fndeleteobject(fngetstockobject(WHITEPEN)));
  EXPECT_NE(fnselectobject(dc, fngetstockobject(WHITEPEN)), 0);
  EXPECT_EQ(fngetstockobject(99), 0);
  EXPECT_EQ(fncreatepen(4, 1, 0), 0);
  // A deleted pen still selected falls back to the default black pen.
  Handle red = fncreatepen(PSSOLID, 1, fnrgb(255, 0, 0));
  fnselectobject(dc, fngetstockobject(WHITEBRUSH));
  // The canvas is black already, so the pixel is made white first; otherwise a black line could
  // not be told from no line.
  fnsetpixel(dc, 50, 50, WHITE);
  fnselectobject(dc, red);
  fndeleteobject(red);
  fnmoveto(dc, 50, 50);
  EXPECT_TRUE(fnlineto(dc, 51, 50));
  EXPECT_EQ(px(50, 50), BLACK);
  // Unknown handles fail.
  EXPECT_EQ(fnselectobject(0, fngetstockobject(WHITEPEN)), 0);
  EXPECT_FALSE(fnlineto(60000, 1, 1));
  EXPECT_FALSE(fnreleasedc(frame, dc));  // not a DC of that window
}

// A block of pixels lands where it lies inside the image; the rest of it is
// clipped at every edge and nothing beside it changes.
TEST_F(Drawtest, PixelBlocksAreClippedAtEveryEdge) {
  Recttype cr;
  fngetclientrect(win, &cr);
  const int iw = cr.right, ih = cr.bottom;
  const int bw = 5, bh = 4;
  Colourtype block[bw * bh];
  // Each pixel gets its own red value, 10 to 29, so a block shifted by a column or a row cannot
  // pass.
  for (int k = 0; k < bw * bh; k++) block[k] = fnrgb(10 + k, 20, 30);
  // The positions cut three columns at the left or leave two at the right; those in ys cut two
  // rows at the top or leave one at the bottom. The others are flush with the edge or fully
  // inside.
  const int xs[] = {-3, 0, 40, iw - 2};
  const int ys[] = {-2, 0, 30, ih - 1};
  for (int x : xs)
    for (int y : ys) {
      Handle white = fngetstockobject(WHITEBRUSH);
      Recttype all = {0, 0, iw, ih};
      // Repainting in white, a colour the block does not contain, removes the previous round's
      // block.
      fnfillrect(dc, &all, white);
      EXPECT_TRUE(fnputpixels(dc, x, y, bw, bh, block));
      // The scan goes one pixel past the block on each side to catch spilling.
      for (int py = y - 1; py <= y + bh; py++)
        for (int px0 = x - 1; px0 <= x + bw; px0++) {
          if (px0 < 0 || py < 0 || px0 >= iw || py >= ih) continue;
          const bool in = px0 >= x && px0 < x + bw && py >= y && py < y + bh;
          // The block is stored row by row. At x = -3, y = -2, image pixel (0, 0) must show
          // block[2 * 5 + 3], which is entry 13.
          EXPECT_EQ(fngetpixel(dc, px0, py), in ? block[(py - y) * bw + px0 - x] : WHITE)
              << x << "," << y << " at " << px0 << "," << py;
        }
    }
}

TEST_F(Drawtest, OpaqueTextFillsItsCellsInTheFixedFont) {
  Textmetrictype tm;
  ASSERT_TRUE(fngettextmetrics(dc, &tm));
  EXPECT_GT(tm.tmavecharwidth, 3);
  EXPECT_GT(tm.tmheight, 6);
  EXPECT_EQ(tm.tmheight, tm.tmascent + tm.tmdescent);
  EXPECT_GE(tm.tmexternalleading, 0);
  EXPECT_GE(tm.tmmaxcharwidth, tm.tmavecharwidth);

  fnsettextcolor(dc, fnrgb(0, 255, 0));
  // The call returns the previous colour, so this also checks that a DC starts with a white
  // background colour.
  EXPECT_EQ(fnsetbkcolor(dc, fnrgb(255, 255, 255)), WHITE);
  const int x = 20, y = 30, len = 4;
  ASSERT_TRUE(fntextout(dc, x, y, "H  H", len));
  int w = len * tm.tmavecharwidth;
  // The cells of the two blanks are background; the letters have green.
  EXPECT_EQ(px(x + tm.tmavecharwidth + 1, y + 1), WHITE);
  EXPECT_EQ(px(x + w - 1, y + tm.tmheight - 1), WHITE);
  EXPECT_EQ(px(x + w, y), BLACK);
  EXPECT_EQ(px(x, y + tm.tmheight), BLACK);
  // Counts the pixels of the first cell, which holds an "H"; its exact shape is left to the font.
  int green = 0, other = 0;
  for (int yy = y; yy < y + tm.tmheight; ++yy)
    for (int xx = x; xx < x + tm.tmavecharwidth; ++xx) {
      Colourtype c = px(xx, yy);
      green += c == GREEN;
      other += c != GREEN && c != WHITE;
    }
  EXPECT_GT(green, 4);
  EXPECT_EQ(other, 0);  // no antialiasing: only the two colours
  // Transparent text leaves the background as it was.
  fnsetbkmode(dc, TRANSPARENT);
  // In opaque mode this blank would paint a white cell, so a black pixel proves that the mode took
  // effect.
  fntextout(dc, 100, 100, " ", -1);
  EXPECT_EQ(px(101, 101), BLACK);
  // The same text gives the same pixels wherever it is drawn (fixed cells).
  fnsetbkmode(dc, OPAQUE);
  fntextout(dc, 20, 120, "H", 1);
  fntextout(dc, 20 + 5 * tm.tmavecharwidth, 120, "H", 1);
  for (int yy = 0; yy < tm.tmheight; ++yy)
    for (int xx = 0; xx < tm.tmavecharwidth; ++xx)
      EXPECT_EQ(px(20 + xx, 120 + yy), px(20 + 5 * tm.tmavecharwidth + xx, 120 + yy));
  EXPECT_FALSE(fntextout(dc, 0, 0, nullptr, 1));
}

TEST_F(Drawtest, MetricsAreTheSameOnEveryWindow) {
  Textmetrictype a, b;
  Handle cdc = fngetdc(client);
  ASSERT_NE(cdc, 0);
  ASSERT_TRUE(fngettextmetrics(dc, &a));
  ASSERT_TRUE(fngettextmetrics(cdc, &b));
  EXPECT_EQ(a.tmavecharwidth, b.tmavecharwidth);
  EXPECT_EQ(a.tmheight, b.tmheight);
  EXPECT_TRUE(fnreleasedc(client, cdc));
  EXPECT_TRUE(fndrain().empty());  // measuring on the client paints nothing
}

TEST_F(Drawtest, ExclamationIconAndBitmaps) {
  Handle icon = fnloadsysicon(ICONEXCLAMATION);
  ASSERT_NE(icon, 0);
  // Loading the same system icon twice gives the same handle, not a second copy.
  EXPECT_EQ(fnloadsysicon(ICONEXCLAMATION), icon);
  int w, h;
  ASSERT_TRUE(fngetbitmapsize(icon, &w, &h));
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 32);
  ASSERT_TRUE(fndrawicon(dc, 50, 60, icon));
  EXPECT_EQ(px(50 + 15, 60 + 20), fnrgb(0, 0, 0));      // the "!"
  EXPECT_EQ(px(50 + 12, 60 + 20), fnrgb(255, 255, 0));  // the triangle
  EXPECT_EQ(px(50, 60), BLACK);                         // transparent corner
  EXPECT_TRUE(fndestroyicon(icon));
  EXPECT_NE(fnloadicon("WinIcon"), 0);
  EXPECT_NE(fnloadicon("TabIcon"), 0);
  EXPECT_EQ(fnloadicon("Nosuch"), 0);
  Handle c8 = fnloadbitmap("Caret8"), c16 = fnloadbitmap("Caret16");
  ASSERT_TRUE(fngetbitmapsize(c8, &w, &h));
  // Packs both sizes into one number: 802 is 8 wide and 2 high, 1604 is 16 by 4.
  EXPECT_EQ(w * 100 + h, 802);
  ASSERT_TRUE(fngetbitmapsize(c16, &w, &h));
  EXPECT_EQ(w * 100 + h, 1604);
  EXPECT_TRUE(fndeleteobject(c8));
  EXPECT_FALSE(fngetbitmapsize(c8, &w, &h));
  EXPECT_NE(fnloadsysicon(ICONQUESTION), 0);
}

TEST_F(Drawtest, PaintBracketFillsTheClassBackgroundAndValidates) {
  fnsetpixel(dc, 5, 5, WHITE);
  fnreleasedc(win, dc);
  // The DC is given back before the paint bracket opens its own. A new one is fetched at the end
  // because TearDown releases dc while the window exists.
  dc = 0;
  fninvalidaterect(win, T);
  auto paints = fnonly(fndrain(), WMPAINT, win);
  ASSERT_EQ(paints.size(), 1u);  // one paint, synthesised when idle
  fninvalidaterect(win, T);
  Handle pdc = fnbeginpaint(win);
  ASSERT_NE(pdc, 0);
  // The white pixel set at the start has gone, which shows that beginning the paint erased with
  // the class background.
  EXPECT_EQ(px(5, 5), BLACK);
  EXPECT_TRUE(fnendpaint(win, pdc));
  EXPECT_TRUE(fnonly(fndrain(), WMPAINT, win).empty());
  // The busy window's class paints white.
  Handle busy = fnmdicreate(client, "Suspwnd", "busy", 0, 0, 100, 80, WSCAPTION);
  pdc = fnbeginpaint(busy);
  EXPECT_EQ(fngetwindowpixel(busy, 3, 3), WHITE);
  fnendpaint(busy, pdc);
  dc = fngetdc(win);
}

TEST_F(Drawtest, UpdateWindowPaintsAtOnceWhenInvalid) {
  fndrain();
  // An empty paint bracket makes the window valid, so the first update below has nothing to send.
  fnendpaint(win, fnbeginpaint(win));  // valid now
  sent.clear();
  EXPECT_TRUE(fnupdatewindow(win));
  EXPECT_TRUE(sent.empty());
  fninvalidaterect(win, T);
  EXPECT_TRUE(fnupdatewindow(win));
  // The paint goes straight to the window procedure, not through the queue, and leaves no second
  // one waiting.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].msg, WMPAINT);
  EXPECT_TRUE(fnonly(fndrain(), WMPAINT, win).empty());
}

TEST_F(Drawtest, ScrollWindowMovesPixelsAndInvalidates) {
  fnsetpixel(dc, 30, 40, WHITE);
  // Draining first means that the single paint counted below comes from the scroll.
  fndrain();
  ASSERT_TRUE(fnscrollwindow(win, -8, -16));
  // The offsets are added to the position: (30, 40) moves by (-8, -16) to (22, 24), and the
  // uncovered place shows the background.
  EXPECT_EQ(px(22, 24), WHITE);
  EXPECT_EQ(px(30, 40), BLACK);
  EXPECT_EQ(fnonly(fndrain(), WMPAINT, win).size(), 1u);
}

TEST_F(Drawtest, ResizeKeepsPixelsAndInvalidates) {
  fnsetpixel(dc, 7, 7, WHITE);
  fndrain();
  fnmovewindow(win, 0, 0, 360, 300, F);
  EXPECT_EQ(px(7, 7), WHITE);
  Recttype r;
  fngetclientrect(win, &r);
  // The backing image follows the client area, which is why its size is compared with the client
  // rectangle and not with the 360 by 300 passed in.
  EXPECT_EQ(fnqimage(win)->width(), r.right);
  EXPECT_EQ(fnqimage(win)->height(), r.bottom);
  EXPECT_EQ(px(r.right - 1, r.bottom - 1), BLACK);
  EXPECT_EQ(fnonly(fndrain(), WMPAINT, win).size(), 1u);
}

TEST_F(Drawtest, CanvasShowsTheImageAndSavesIt) {
  fnsetpixel(dc, 9, 9, fnrgb(0, 0, 255));
  fnreleasedc(win, dc);
  dc = fngetdc(win);
  QImage shown = fnqcanvas(win)->grab().toImage();
  // QImage keeps blue in the low byte, the reverse of Colourtype, so blue reads 0x0000ff here. The
  // mask drops the alpha byte.
  EXPECT_EQ(shown.pixel(9, 9) & 0xffffff, 0x0000ffu);
  char path[] = "/tmp/wsysqtXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // mkstemp both creates and opens the file. Saving goes by path, so the descriptor is not needed.
  close(fd);
  ASSERT_TRUE(fnsavewindowpng(win, path));
  QImage saved(path);
  EXPECT_EQ(saved.pixel(9, 9) & 0xffffff, 0x0000ffu);
  ASSERT_TRUE(fnsavewindowpng(frame, path));
  EXPECT_FALSE(QImage(path).isNull());
  remove(path);
  EXPECT_FALSE(fnsavewindowpng(60000, path));
}

TEST_F(Drawtest, DcOfADestroyedWindowFails) {
  fnmdidestroy(client, win);
  // The DC handle outlives its window here, and drawing through it must fail instead of reaching
  // the old image. TearDown then skips the release.
  EXPECT_FALSE(fnlineto(dc, 3, 3));
  EXPECT_FALSE(fntextout(dc, 0, 0, "x", 1));
  EXPECT_EQ(fngetdc(win), 0);
}
