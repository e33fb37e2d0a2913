// Pattern tables and the pattern commands through the controller, with the
// scripted dialog library and message boxes: records, files on disk and the
// table windows' backing images.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QWidget>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dialog.h"
#include "app/winproc.h"
#include "table/table.h"
#include "wsys/files.h"
#include "wsys/qt/app.h"
#include "panels/qtpanels.h"
#include "panels/script.h"
#include "store/fileblock.h"
#include "tests/netcmds/deskfixture.h"
#include "wsys/qt/caret.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/input.h"
#include "wsys/qt/menu.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/qtbridge.h"
#include "wsys/qt/scroll.h"
#include "wsys/qt/window.h"
#include "wsys/queue.h"

namespace {

typedef std::vector<int> Ints;

const wsys::Colourtype RED = wsys::fnrgb(255, 0, 0);
const wsys::Colourtype GREEN = wsys::fnrgb(0, 255, 0);
const wsys::Colourtype BLACK = wsys::fnrgb(0, 0, 0);

const char* const ANDPAT =
    "2 1 F F T T 4\n"
    "    I1      I2    O1\n"
    "   0.000   0.000   0\n"
    "   0.000   1.000   0\n"
    "   1.000   0.000   0\n"
    "   1.000   1.000   1\n";

class Tabletest : public Deskfixture {
 protected:
  void TearDown() override {
    fnexpectscriptdone();
    fnpump();
    fndropall();
    maindialog.fnemptynetlist();
    fnunscript();
    Fileblockclass::fnsetsize(0);
    Deskfixture::TearDown();
  }

  static void fnpump() {
    for (int i = 0; i < 20; i++) fnpumpmessages(0);
  }
  // Closes every table without questions.
  static void fndropall() {
    while (maindialog.tablelist.fnnel() > 0) {
      Tableclass* t;
      long32 nr = maindialog.tablelist.fngetnext(&t);
      if (t) t->fnclose(T);
      maindialog.tablelist.fndel(nr);
    }
    fnpump();
  }
  static void fncommand(uint16_t cmd) {
    maindialog.fnhandlecom(cmd, 0);
    fnpump();
  }
  // The k-th open table (0-based, in list order); null when there is none.
  static Tableclass* fntable(long32 k) {
    long32 n = maindialog.tablelist.fnnel();
    Tableclass* t = nullptr;
    for (long32 i = 0; i < n && i <= k; i++) maindialog.tablelist.fngetnext(&t);
    return k < n ? t : nullptr;
  }
  static long32 fnntables() { return maindialog.tablelist.fnnel(); }

  static void fnscriptopen(const char* fn, const char* name, Boolean test = F, Boolean output = F) {
    fnscriptdialog<Netpattype>(fn, T, [=](Netpattype* p) {
      std::strcpy(p->fname, name);
      p->test = test;
      p->output = output;
    });
  }
  // Pattern New of a free file.
  static void fnscriptnewfree(const char* name, long32 nin, long32 nout, Boolean inbin,
                              Boolean outbin, Boolean unipol, Boolean test = F) {
    fnscriptdialog<Netpattype>("fnpattypedlg", T, [=](Netpattype* p) {
      p->owned = F;
      p->test = test;
    });
    fnscriptdialog<Netpattype>("fnpatdatdlg", T, [=](Netpattype* p) {
      std::strcpy(p->fname, name);
      p->ninneu = nin;
      p->noutneu = nout;
      p->inbin = inbin;
      p->outbin = outbin;
      p->unipol = unipol;
    });
  }
  static Tableclass* fnnewfree(const char* name, long32 nin, long32 nout, Boolean inbin,
                               Boolean outbin, Boolean unipol, Boolean test = F) {
    fnscriptnewfree(name, nin, nout, inbin, outbin, unipol, test);
    fncommand(CMPATNEW);
    return fntable(fnntables() - 1);
  }

  static void fnsend(Tableclass* t, uint16_t msg, uint16_t wprm, int32_t lprm) {
    wsys::fnsend(t->fngethwnd(), msg, wprm, lprm);
  }
  static void fntype(Tableclass* t, const char* text) {
    for (const char* c = text; *c; c++) fnsend(t, wsys::WMCHAR, (uint8_t)*c, 1);
  }
  static void fnenter(Tableclass* t) { fnsend(t, wsys::WMCHAR, 13, 1); }
  static void fnback(Tableclass* t) { fnsend(t, wsys::WMCHAR, 8, 1); }
  static void fnkey(Tableclass* t, uint16_t key) { fnsend(t, wsys::WMKEYDOWN, key, 1); }
  // Types each value and Enter.
  static void fnenterall(Tableclass* t, std::vector<const char*> vals) {
    for (const char* v : vals) {
      fntype(t, v);
      fnenter(t);
    }
  }

  static std::vector<std::string> fnboxes() {
    std::vector<std::string> out;
    for (const auto& r : wsys::fnmsgboxrecords())
      if (!r.beep) out.push_back(r.caption + "|" + r.text);
    return out;
  }
  static QImage fnimage(Tableclass* t) {
    fnpump();
    QImage* img = wsys::fnqimage(t->fngethwnd());
    return img ? img->copy() : QImage();
  }
  static wsys::Colourtype fnpixel(Tableclass* t, int x, int y) {
    return wsys::fngetwindowpixel(t->fngethwnd(), x, y);
  }
  // T when some pixel of the rectangle (pixels) has the colour.
  static bool fnhascolour(Tableclass* t, int x0, int y0, int x1, int y1, wsys::Colourtype c) {
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++)
        if (fnpixel(t, x, y) == c) return true;
    return false;
  }
};

// ---------------------------------------------------------------- layout and view

TEST_F(Tabletest, ViewOpensAReadOnlyTableOfTheFile) {
  fnwritefile("PATTERN/AND.PAT", ANDPAT);
  fnscriptopen("fnpatviewdlg", "AND");
  fncommand(CMPATVIEW);
  ASSERT_EQ(fnntables(), 1);
  Tableclass* t = fntable(0);
  char title[81];
  wsys::fngetwindowtext(t->fngethwnd(), title, sizeof title);
  EXPECT_STREQ(title, "Train Patterns for Net AND");
  EXPECT_STREQ(wsys::fngetclassname(t->fngethwnd()), "Table");
  EXPECT_EQ(t->ncol, 2);
  EXPECT_STREQ(t->head[0], "Input");
  EXPECT_STREQ(t->head[1], "Output");
  EXPECT_EQ(t->patsz, 3);
  EXPECT_EQ(t->maxpat, 10);
  EXPECT_EQ(t->maxtabpl.x, 3);
  EXPECT_EQ(t->maxtabpl.y, 4);
  EXPECT_EQ(t->tabpl.x, 0);
  EXPECT_FLOAT_EQ(t->netpat.table[3 * 3 + 2], 1.0f);
  // The sheet is smaller than the window: the window shrank to it, on whole
  // characters, but not below the width its whole title needs.
  wsys::Recttype cr;
  wsys::fngetclientrect(t->fngethwnd(), &cr);
  EXPECT_GE(cr.right, t->maxtablesz.x);
  EXPECT_GE(cr.right, (int)std::strlen(title) * t->chsz.x);
  EXPECT_EQ(t->tablesz.x, t->maxtablesz.x);
  EXPECT_EQ(cr.bottom, t->maxtablesz.y);
  EXPECT_EQ(t->maxtablesz.y, (4 + 2 * 4) * t->chsz.y);
  EXPECT_EQ(cr.right % t->chsz.x, 0);
  // The table's menu while it is active.
  EXPECT_EQ(wsys::fngetmenu(maindialog.fngethappwnd()), maindialog.fngetwnddat()->htabmenu);
  // A view table takes no keys and has no caret.
  fntype(t, "5");
  EXPECT_EQ(t->bufpos, 0);
  EXPECT_NE(wsys::fngetcaretowner(), t->fngethwnd());
  // Black background, red grid, green text.
  fnimage(t);
  int cw = t->chsz.x, ch = t->chsz.y;
  EXPECT_EQ(fnpixel(t, 0, 0), RED);                 // the row-number head's frame
  EXPECT_EQ(fnpixel(t, 1, 1), RED);                 // and its inner frame
  EXPECT_EQ(fnpixel(t, 3, 3 * ch), BLACK);          // inside the head
  EXPECT_TRUE(fnhascolour(t, cw, ch, 3 * cw, 2 * ch + ch, GREEN));  // "Nr"
  // The value of row 4, output column: "1" in green.
  int x0 = (int)(4 + t->len[0]) * cw, y0 = (4 + 3 * 2) * ch;
  EXPECT_TRUE(fnhascolour(t, x0, y0, x0 + t->subcollen[1] * cw, y0 + 2 * ch, GREEN));
  // The end of the data: a second line at the foot of row 4, none in row 3.
  EXPECT_EQ(fnpixel(t, x0 + 2, y0 + 2 * ch - 2), RED);
  EXPECT_EQ(fnpixel(t, x0 + 2, y0 - 2), BLACK);
}

TEST_F(Tabletest, GroupsAndColumnWidthsFollowTheFile) {
  struct Casetype {
    long32 nin, nout;
    Boolean asinp, output, inbin, outbin;
    int ncol;
    const char* heads;
    int sub0;
  } cases[] = {
      {3, 2, T, T, F, T, 3, "Input|Ass. input|Output|", 8},
      {0, 5, F, F, F, T, 1, "Output|", 4},
      {0, 1, F, F, F, T, 1, "Output|", 8},   // 1 binary value: "Output" plus two
      {100, 0, F, F, F, F, 1, "Input|", 8},  // 100 real values
      {4, 1, T, F, T, T, 2, "Input|Output|", 4},  // associated inputs only in result files
  };
  for (const Casetype& c : cases) {
    Netpattype p;
    std::memset(&p, 0, sizeof p);
    std::strcpy(p.fname, "L");
    p.ninneu = c.nin;
    p.noutneu = c.nout;
    p.asinp = c.asinp;
    p.output = c.output;
    p.inbin = c.inbin;
    p.outbin = c.outbin;
    p.view = T;
    Tableclass t;
    ASSERT_TRUE(t.fncreattablewin(maindialog.fngetwnddat(), &p));
    std::string heads;
    for (int k = 0; k < t.ncol; k++) heads += std::string(t.head[k]) + "|";
    EXPECT_EQ(t.ncol, c.ncol) << heads;
    EXPECT_EQ(heads, c.heads);
    EXPECT_EQ(t.subcollen[0], c.sub0) << heads;
    EXPECT_EQ(t.len[0], t.subcollen[0] * t.nsubcol[0]);
    EXPECT_STREQ(t.caption, c.output ? "Result Patterns for Net L" : "Train Patterns for Net L");
    EXPECT_TRUE(t.fnclose(F));
  }
}

TEST_F(Tabletest, ScrollingMovesThePixelsAndClampsToTheSheet) {
  // 60 rows of 30 real values: larger than the window both ways.
  std::string text = "30 0 F F F T 60\n";
  for (int k = 1; k <= 30; k++) text += "I" + std::to_string(k) + " ";
  text += "\n";
  for (int r = 0; r < 60; r++) {
    for (int k = 0; k < 30; k++) text += (r + k) % 2 ? "0.5 " : "1 ";
    text += "\n";
  }
  fnwritefile("PATTERN/BIG.PAT", text);
  fnscriptopen("fnpatviewdlg", "BIG");
  fncommand(CMPATVIEW);
  ASSERT_EQ(fnntables(), 1);
  Tableclass* t = fntable(0);
  Handle h = t->fngethwnd();
  int ch = t->chsz.y, cw = t->chsz.x;
  int vmax = t->maxtablesz.y / ch - t->chtablesz.y;
  EXPECT_EQ(t->vscrollbar.fngetmax(), vmax);
  EXPECT_GT(t->hscrollbar.fngetmax(), 0);
  QImage before = fnimage(t);
  fnsend(t, wsys::WMVSCROLL, wsys::SBLINEDOWN, 0);
  QImage after = fnimage(t);
  EXPECT_EQ(t->vscrollbar.fngetpos(), 1);
  EXPECT_EQ(wsys::fngetscrollpos(h, wsys::SBVERT), 1);
  // The values and their row numbers move up one line; the heading rows stay.
  int x0 = t->nrheadlen * cw, y0 = t->nrheadsz * ch, w = before.width();
  int rows = before.height() - y0 - ch;
  EXPECT_EQ(after.copy(0, y0, w, rows), before.copy(0, y0 + ch, w, rows));
  EXPECT_EQ(after.copy(0, 0, w, y0), before.copy(0, 0, w, y0));
  // The row-number head stays whole: its lower frame line at 4 character rows.
  EXPECT_EQ(fnpixel(t, 0, y0 - 1), RED);
  fnsend(t, wsys::WMVSCROLL, wsys::SBBOTTOM, 0);
  EXPECT_EQ(t->vscrollbar.fngetpos(), vmax);
  fnsend(t, wsys::WMVSCROLL, wsys::SBPAGEDOWN, 0);
  EXPECT_EQ(t->vscrollbar.fngetpos(), vmax);
  fnsend(t, wsys::WMVSCROLL, wsys::SBTHUMBTRACK, 7);
  EXPECT_EQ(t->vscrollbar.fngetpos(), 7);
  fnsend(t, wsys::WMVSCROLL, wsys::SBTOP, 0);
  EXPECT_EQ(t->vscrollbar.fngetpos(), 0);
  // Horizontal: tracking does nothing, the released thumb moves.
  before = fnimage(t);
  fnsend(t, wsys::WMHSCROLL, wsys::SBTHUMBTRACK, 3);
  EXPECT_EQ(t->hscrollbar.fngetpos(), 0);
  fnsend(t, wsys::WMHSCROLL, wsys::SBTHUMBPOSITION, 3);
  EXPECT_EQ(t->hscrollbar.fngetpos(), 3);
  after = fnimage(t);
  // The values and headings move left; the row numbers stay.
  int cols = w - x0 - 3 * cw;
  EXPECT_EQ(after.copy(x0, 0, cols, before.height()), before.copy(x0 + 3 * cw, 0, cols, before.height()));
  EXPECT_EQ(after.copy(0, 0, x0, before.height()), before.copy(0, 0, x0, before.height()));
  fnsend(t, wsys::WMHSCROLL, wsys::SBLINELEFT, 0);
  fnsend(t, wsys::WMHSCROLL, wsys::SBLEFT, 0);
  EXPECT_EQ(t->hscrollbar.fngetpos(), 0);
  fnsend(t, wsys::WMHSCROLL, wsys::SBLINELEFT, 0);
  EXPECT_EQ(t->hscrollbar.fngetpos(), 0);
  // A size between characters snaps to whole characters.
  wsys::Recttype wr, cr;
  wsys::fngetwindowrect(h, &wr);
  wsys::fngetclientrect(h, &cr);
  wsys::fnmovewindow(h, t->wpos.x, t->wpos.y, wr.right - wr.left - cr.right + 20 * cw + 3,
                     wr.bottom - wr.top - cr.bottom + 10 * ch + ch - 2, T);
  fnpump();
  wsys::fngetclientrect(h, &cr);
  EXPECT_EQ(cr.right, 20 * cw);
  EXPECT_EQ(cr.bottom, 11 * ch);
  EXPECT_EQ(t->clientsz.x, 20 * cw);
  EXPECT_EQ(t->clientsz.y, 11 * ch);
  EXPECT_EQ(t->vscrollbar.fngetmax(), t->maxtablesz.y / ch - 11);
}

// A new table is as wide as its title needs and grows with its rows while
// it shows the whole sheet, never past the frame.
TEST_F(Tabletest, ANewTableFitsItsTitleAndGrowsWithItsRows) {
  Tableclass* t = fnnewfree("GROW", 1, 1, T, T, T);
  ASSERT_NE(t, nullptr);
  Handle h = t->fngethwnd();
  int ch = t->chsz.y;
  wsys::Recttype cr, mr;
  wsys::fngetclientrect(h, &cr);
  EXPECT_GE(cr.right, (int)std::strlen(t->caption) * t->chsz.x);
  EXPECT_GE(cr.bottom, (t->nrheadsz + 3 * t->subheadsz) * ch) << "a few rows high";
  wsys::fngetclientrect(maindialog.fngethclientwnd(), &mr);
  int before = cr.bottom;
  for (int r = 0; r < 6; r++) fnenterall(t, {"1", "0"});
  fnpump();
  wsys::fngetclientrect(h, &cr);
  EXPECT_EQ(t->maxtabpl.y, 6);
  EXPECT_GT(cr.bottom, before);
  EXPECT_EQ(cr.bottom, std::min(t->maxtablesz.y, cr.bottom)) << "not taller than the sheet";
  EXPECT_EQ(t->clientsz.y, t->maxtablesz.y) << "it still shows the whole sheet";
  // Far more rows than the frame holds: the window stops at the frame.
  for (int r = 0; r < 60; r++) fnenterall(t, {"1", "0"});
  fnpump();
  wsys::Recttype wr;
  wsys::fngetwindowrect(h, &wr);
  int x = 0, y = 0;
  wsys::fnclienttoscreen(maindialog.fngethclientwnd(), &x, &y);
  EXPECT_LE(wr.bottom - y, mr.bottom);
  EXPECT_LT(t->clientsz.y, t->maxtablesz.y);
}

// The keyboard moves as in a spreadsheet: Up and Down a row, Page Up and
// Page Down a page of rows, Ctrl+Home and Ctrl+End to the first and last
// row; Left and Right past the ends of a cell's text to the next cell. A
// view table scrolls with the same keys.
TEST_F(Tabletest, SpreadsheetKeys) {
  std::string text = "2 0 F T T T 50\nI1 I2\n";
  for (int r = 0; r < 50; r++) text += r % 2 ? "1 0\n" : "0 1\n";
  fnwritefile("PATTERN/KEYS.PAT", text);
  fnscriptopen("fnpateditdlg", "KEYS");
  fncommand(CMPATEDIT);
  ASSERT_EQ(fnntables(), 1);
  Tableclass* t = fntable(0);
  auto fnctrl = [&](uint16_t key) {
    fnsend(t, wsys::WMKEYDOWN, wsys::KEYCONTROL, 1);
    fnkey(t, key);
    fnsend(t, wsys::WMKEYUP, wsys::KEYCONTROL, 1);
  };
  long32 page = std::max(1, (t->chtablesz.y - t->nrheadsz) / t->subheadsz);
  struct Steptype {
    std::function<void()> key;
    int x, y;
  } steps[] = {
      {[&] { fnkey(t, wsys::KEYUP); }, 1, 1},
      {[&] { fnkey(t, wsys::KEYDOWN); }, 1, 2},
      // " 1" fills the cell: the cursor on its last place moves on to the next cell.
      {[&] { fnkey(t, wsys::KEYRIGHT); }, 2, 2},
      {[&] { fnkey(t, wsys::KEYLEFT); fnkey(t, wsys::KEYLEFT); }, 1, 2},
      {[&] { fnkey(t, wsys::KEYNEXT); }, 1, 2 + (int)page},
      {[&] { fnkey(t, wsys::KEYPRIOR); }, 1, 2},
      {[&] { fnctrl(wsys::KEYEND); }, 1, 51},  // the empty row after the last pattern
      {[&] { fnctrl(wsys::KEYHOME); }, 1, 1},
      {[&] { fnkey(t, wsys::KEYHOME); }, 1, 1},  // Home alone stays in the cell
  };
  for (size_t k = 0; k < sizeof steps / sizeof steps[0]; k++) {
    steps[k].key();
    EXPECT_EQ(t->tabpl.x, steps[k].x) << "step " << k;
    EXPECT_EQ(t->tabpl.y, steps[k].y) << "step " << k;
  }
  // Ctrl+End scrolled the last row into view below the fixed headings.
  fnctrl(wsys::KEYEND);
  EXPECT_GT(t->vscrollbar.fngetpos(), 0);
  EXPECT_GE(t->locpos.y, t->nrheadsz * t->chsz.y);
  EXPECT_LE(t->locpos.y + t->chsz.y, t->clientsz.y);
  EXPECT_EQ(t->maxtabpl.y, 50) << "moving changes no data";
  EXPECT_TRUE(t->saved);
  maindialog.fncloseallMDI();
  fnscriptopen("fnpatviewdlg", "KEYS");
  fncommand(CMPATVIEW);
  Tableclass* v = fntable(0);
  int vpage = v->chtablesz.y;
  fnsend(v, wsys::WMKEYDOWN, wsys::KEYNEXT, 1);
  EXPECT_EQ(v->vscrollbar.fngetpos(), std::min(vpage, v->vscrollbar.fngetmax()));
  fnsend(v, wsys::WMKEYDOWN, wsys::KEYCONTROL, 1);
  fnsend(v, wsys::WMKEYDOWN, wsys::KEYEND, 1);
  fnsend(v, wsys::WMKEYUP, wsys::KEYCONTROL, 1);
  EXPECT_EQ(v->vscrollbar.fngetpos(), v->vscrollbar.fngetmax());
  fnsend(v, wsys::WMKEYDOWN, wsys::KEYUP, 1);
  EXPECT_EQ(v->vscrollbar.fngetpos(), v->vscrollbar.fngetmax() - 1);
}

// The picture view: each pattern's binary groups as grids; a click in an
// edit table flips a value, which is saved like a typed one.
TEST_F(Tabletest, PicturesOfTheSampleLettersAndAClickThatFlips) {
  const char* const letters[3] = {
      "1 1 1 1 1 -1 -1 1 -1 -1 -1 -1 1 -1 -1 -1 -1 1 -1 -1 -1 -1 1 -1 -1",   // T
      "1 -1 -1 -1 -1 1 -1 -1 -1 -1 1 -1 -1 -1 -1 1 -1 -1 -1 -1 1 1 1 1 1",   // L
      "1 -1 -1 -1 1 -1 1 -1 1 -1 -1 -1 1 -1 -1 -1 1 -1 1 -1 1 -1 -1 -1 1"};  // X
  std::string text = "0 25 F T T F 3\nheadings\n";
  for (const char* l : letters) text += std::string(l) + "\n";
  fnwritefile("PATTERN/LET.PAT", text);
  fnscriptopen("fnpateditdlg", "LET");
  fncommand(CMPATEDIT);
  ASSERT_EQ(fnntables(), 1);
  Tableclass* t = fntable(0);
  fnsend(t, wsys::WMCOMMAND, TABPICTURES, 0);
  ASSERT_TRUE(t->pictures);
  EXPECT_EQ(t->piccols[0], 5) << "the nearest square";
  EXPECT_EQ(wsys::fngetmenustate(maindialog.fngetwnddat()->htabmenu, TABPICTURES) & wsys::MFCHECKED,
            wsys::MFCHECKED);
  fnimage(t);
  const wsys::Colourtype white = wsys::fnrgb(255, 255, 255);
  auto fncentre = [t](long32 r, long32 k, int* x, int* y) {
    Bitmaptype b = t->fnpicture(r, 0);
    *x = b.x + (int)(k % b.cols) * b.cell + b.cell / 2;
    *y = b.y + (int)(k / b.cols) * b.cell + b.cell / 2;
  };
  for (long32 r = 1; r <= 3; r++) {
    std::istringstream vals(letters[r - 1]);
    for (long32 k = 0; k < 25; k++) {
      int v, x, y;
      vals >> v;
      fncentre(r, k, &x, &y);
      EXPECT_EQ(fnpixel(t, x, y), v > 0 ? BLACK : white) << "letter " << r << " cell " << k;
    }
  }
  // L's corner cell (row 2, value 1) is flipped by a click, and saved.
  int x, y;
  fncentre(2, 0, &x, &y);
  fnsend(t, wsys::WMLBUTTONDOWN, 0, x | (y << 16));
  EXPECT_EQ(t->netpat.table[25], -1.0f);
  EXPECT_FALSE(t->saved);
  fnimage(t);
  EXPECT_EQ(fnpixel(t, x, y), white);
  maindialog.fnhandlecom(CMTABSAVE, 0);
  EXPECT_TRUE(t->saved);
  std::istringstream file(fnreadfile("PATTERN/LET.PAT"));
  std::string line;
  for (int k = 0; k < 4; k++) std::getline(file, line);
  EXPECT_EQ(std::istringstream(line) >> x ? x : 99, -1) << line;
  // '+' widens the grids; the columns are kept for the file while Talven runs.
  fnsend(t, wsys::WMCHAR, '+', 1);
  EXPECT_EQ(t->piccols[0], 6);
  fnsend(t, wsys::WMCOMMAND, TABPICTURES, 0);
  EXPECT_FALSE(t->pictures);
  EXPECT_EQ(t->tabpl.x, 1);
  maindialog.fncloseallMDI();
  fnscriptopen("fnpatviewdlg", "LET");
  fncommand(CMPATVIEW);
  t = fntable(0);
  fnsend(t, wsys::WMCOMMAND, TABPICTURES, 0);
  EXPECT_EQ(t->piccols[0], 6);
  // A view table is not changed by a click.
  fnsend(t, wsys::WMLBUTTONDOWN, 0, x | (y << 16));
  EXPECT_TRUE(t->saved);
}

// A file without binary groups has no pictures.
TEST_F(Tabletest, NoPicturesOfContinuousValues) {
  Tableclass* t = fnnewfree("REAL", 2, 1, F, F, T);
  fnsend(t, wsys::WMCOMMAND, TABPICTURES, 0);
  EXPECT_FALSE(t->pictures);
}

// ---------------------------------------------------------------- editing

TEST_F(Tabletest, NewTableTakesValuesAndSavesCompleteRows) {
  Tableclass* t = fnnewfree("NEWP", 2, 1, T, T, T);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->maxpat, 10);
  EXPECT_EQ(t->tabpl.x, 1);
  EXPECT_EQ(t->maxtabpl.x, 0);
  EXPECT_EQ(wsys::fngetcaretowner(), t->fngethwnd());
  // The header and one empty row.
  EXPECT_EQ(t->maxtablesz.y, (4 + 2) * t->chsz.y);
  fnenterall(t, {"1", "0", "1", "0", "0"});
  EXPECT_EQ(t->maxtabpl.x, 2);
  EXPECT_EQ(t->maxtabpl.y, 2);
  EXPECT_EQ(t->maxtablesz.y, (4 + 2 * 2) * t->chsz.y);
  EXPECT_FALSE(t->saved);
  // Only the complete row is written.
  maindialog.fnhandlecom(CMTABSAVE, 0);
  fnpump();
  EXPECT_TRUE(t->saved);
  EXPECT_TRUE(fnboxes().empty());
  Netpattype p;
  std::memset(&p, 0, sizeof p);
  std::strcpy(p.fname, "NEWP");
  ASSERT_TRUE(maindialog.fnfgetpatdim(&p));
  EXPECT_EQ(p.npat, 1);
  EXPECT_EQ(p.ninneu, 2);
  EXPECT_EQ(p.noutneu, 1);
  // The values show in green in the first row.
  int y0 = 4 * t->chsz.y;
  EXPECT_TRUE(fnhascolour(t, 4 * t->chsz.x, y0, 8 * t->chsz.x, y0 + 2 * t->chsz.y, GREEN));
  // A saved table closes without a question.
  fncommand(CMCLOSEACTIVE);
  EXPECT_EQ(fnntables(), 0);
  EXPECT_TRUE(fnboxes().empty());
}

TEST_F(Tabletest, TheCellEditorInsertsOverwritesAndMoves) {
  Tableclass* t = fnnewfree("ED", 1, 1, F, T, F);
  ASSERT_NE(t, nullptr);
  fntype(t, "0.25");
  EXPECT_STREQ(std::string(t->buf, t->bufpos).c_str(), "0.25");
  fnkey(t, wsys::KEYHOME);
  EXPECT_EQ(t->nowpos, 0);
  fntype(t, "-");
  EXPECT_STREQ(std::string(t->buf, t->bufpos).c_str(), "-0.25");
  fnkey(t, wsys::KEYEND);
  fnback(t);
  fnback(t);
  fntype(t, "5");
  EXPECT_STREQ(std::string(t->buf, t->bufpos).c_str(), "-0.5");
  fnenter(t);
  EXPECT_FLOAT_EQ(t->netpat.table[0], -0.5f);
  // A binary cell: a third character is ignored in insert mode...
  fntype(t, "111");
  EXPECT_EQ(t->bufpos, 2);
  // ... and replaces the last one in overwrite mode.
  fnkey(t, wsys::KEYINSERT);
  fntype(t, "9");
  EXPECT_STREQ(std::string(t->buf, t->bufpos).c_str(), "19");
  fnkey(t, wsys::KEYHOME);
  fnkey(t, wsys::KEYDELETE);
  fnkey(t, wsys::KEYDELETE);
  EXPECT_EQ(t->bufpos, 0);
  fnkey(t, wsys::KEYINSERT);
  fntype(t, "-1");
  fnenter(t);
  EXPECT_EQ(t->maxtabpl.y, 1);
  EXPECT_EQ(t->maxtabpl.x, 2);
  EXPECT_EQ(t->tabpl.y, 2);
  // Back over the row: Shift+Tab to the previous value, loaded for editing.
  fnsend(t, wsys::WMKEYDOWN, wsys::KEYSHIFT, 1);
  fnsend(t, wsys::WMCHAR, 9, 1);
  fnsend(t, wsys::WMKEYUP, wsys::KEYSHIFT, 1);
  EXPECT_EQ(t->tabpl.y, 1);
  EXPECT_EQ(t->tabpl.x, 2);
  EXPECT_STREQ(std::string(t->buf, t->bufpos).c_str(), "-1");
  // Tab never leaves the append cell.
  fnenter(t);
  fnsend(t, wsys::WMCHAR, 9, 1);
  EXPECT_EQ(t->tabpl.y, 2);
  EXPECT_EQ(t->tabpl.x, 1);
}

TEST_F(Tabletest, AWrongValueGetsTheTablesBoxAndStaysInItsCell) {
  Tableclass* t = fnnewfree("BAD", 1, 1, F, T, T);
  ASSERT_NE(t, nullptr);
  fntype(t, "5.");
  fnenter(t);
  ASSERT_EQ(fnboxes(), std::vector<std::string>{"Talven Table Error!|Value not valid in table BAD!\n"
                                                "Allowed: a number from 0 to 1."});
  for (const auto& r : wsys::fnmsgboxrecords())
    if (!r.beep) {
      EXPECT_EQ(r.style & wsys::MBICONMASK, wsys::MBICONEXCLAMATION);
    }
  EXPECT_EQ(t->tabpl.x, 1);
  EXPECT_EQ(t->maxtabpl.x, 0);
  EXPECT_STREQ(std::string(t->buf, t->bufpos).c_str(), "5.");
  // A click elsewhere is ignored while the value is wrong.
  fnsend(t, wsys::WMLBUTTONDOWN, 0, 1 | (1 << 16));
  EXPECT_EQ(t->tabpl.x, 1);
  fnback(t);
  fnback(t);
  fntype(t, "1");
  fnenter(t);
  EXPECT_EQ(t->tabpl.x, 2);
  EXPECT_EQ(t->maxtabpl.x, 1);
}

TEST(Tablevalues, BinaryAndRealValuesAreCheckedAgainstTheRange) {
  struct Casetype {
    Boolean unipol, test, real;
    const char* text;
    bool ok;
    float val;
  } cases[] = {
      {T, F, F, "1", true, 1},      {T, F, F, "0", true, 0},     {T, F, F, "-1", false, 0},
      {F, F, F, "-1", true, -1},    {F, F, F, "0", false, 0},    {F, T, F, "0", true, 0},
      {F, T, F, "-0", false, 0},    {T, F, F, " 1", true, 1},    {T, F, F, "1 ", true, 1},
      {T, F, F, "1 0", false, 0},   {T, F, F, "  ", false, 0},   {T, F, F, "", false, 0},
      {F, F, F, "1-", false, 0},    {F, F, F, "--1", false, 0},  {T, F, F, "x", false, 0},
      {T, F, F, "2", false, 0},     {F, F, T, "0.25", true, 0.25f}, {F, F, T, ".5", true, 0.5f},
      {F, F, T, "-.5", true, -0.5f}, {F, F, T, "1", true, 1},    {F, F, T, "5.", false, 0},
      {F, F, T, "1.2.3", false, 0}, {F, F, T, "1-", false, 0},   {F, F, T, "2", false, 0},
      {F, F, T, "-0.0", false, 0},  {T, F, T, "-0.5", false, 0}, {T, F, T, " 0.5", true, 0.5f},
      {F, F, T, "-1.000", true, -1}, {F, F, T, ".", false, 0},   {F, F, T, "1.5", false, 0},
  };
  for (const Casetype& c : cases) {
    Tableclass t;
    t.min = c.unipol ? 0.0f : -1.0f;
    t.max = 1.0f;
    t.netpat.test = c.test;
    float v = 99.0f;
    Boolean ok = c.real ? t.fnatof(&v, c.text) : t.fnatoi(&v, c.text);
    EXPECT_EQ(ok != F, c.ok) << "\"" << c.text << "\" unipol " << c.unipol << " test " << c.test;
    if (c.ok && ok) {
      EXPECT_FLOAT_EQ(v, c.val) << c.text;
    }
  }
}

// The invalid-value box says what the cell takes.
TEST_F(Tabletest, TheInvalidValueBoxGivesTheAllowedValues) {
  struct Casetype {
    Boolean bin, unipol, test;
    const char* allowed;
  } cases[] = {{F, T, F, "a number from 0 to 1"}, {F, F, T, "a number from -1 to 1"},
               {T, T, F, "0 or 1"},               {T, F, F, "-1 or 1"},
               {T, T, T, "0, 0.5 or 1"},          {T, F, T, "-1, 0 or 1"}};
  for (const Casetype& c : cases) {
    Tableclass* t = fnnewfree("V", 1, c.test ? 0 : 1, c.bin, c.bin, c.unipol, c.test);
    ASSERT_NE(t, nullptr);
    wsys::fnmsgboxclear();
    fntype(t, "7");
    fnenter(t);
    ASSERT_EQ(fnboxes().size(), 1u);
    EXPECT_EQ(fnboxes()[0], std::string("Talven Table Error!|Value not valid in table V!\nAllowed: ") +
                                c.allowed + ".");
    t->saved = T;
    fncommand(CMCLOSEACTIVE);
    ASSERT_EQ(fnntables(), 0);
  }
}

// Escape drops the edit of the cell; no control character enters a cell.
TEST_F(Tabletest, EscapeCancelsTheEditAndControlCharactersStayOut) {
  Tableclass* t = fnnewfree("ESC", 2, 1, F, T, T);
  ASSERT_NE(t, nullptr);
  fnenterall(t, {"0.25"});
  fntype(t, "0.7");
  fnsend(t, wsys::WMCHAR, wsys::KEYESCAPE, 1);
  EXPECT_EQ(t->bufpos, 0) << "the append cell is empty again";
  for (uint16_t c : {1, 7, 27, 31, 127}) fnsend(t, wsys::WMCHAR, c, 1);
  EXPECT_EQ(t->bufpos, 0);
  fntype(t, "1");
  fnsend(t, wsys::WMCHAR, 2, 1);
  EXPECT_STREQ(std::string(t->buf, t->bufpos).c_str(), "1");
  fnenter(t);
  EXPECT_TRUE(fnboxes().empty());
  EXPECT_EQ(t->maxtabpl.x, 2);
  // A stored value comes back on Escape.
  fnsend(t, wsys::WMLBUTTONDOWN, 0,
         int32_t(t->nrheadlen * t->chsz.x + 2) | (int32_t(t->nrheadsz * t->chsz.y + 2) << 16));
  ASSERT_EQ(t->tabpl.x, 1);
  fnback(t);
  fntype(t, "9");
  fnsend(t, wsys::WMCHAR, wsys::KEYESCAPE, 1);
  EXPECT_STREQ(std::string(t->buf, t->bufpos).c_str(), "0.2500");
  fnenter(t);
  EXPECT_TRUE(fnboxes().empty());
  EXPECT_FLOAT_EQ(t->netpat.table[0], 0.25f);
}

// A typed value is kept as the file keeps it, and shown so.
TEST_F(Tabletest, ACellShowsTheValueTheFileKeeps) {
  Tableclass* t = fnnewfree("FOUR", 0, 1, F, F, T);
  ASSERT_NE(t, nullptr);
  fnenterall(t, {"0.1234", "0.9996"});
  EXPECT_EQ(t->netpat.table[0], 0.123f);
  EXPECT_EQ(t->netpat.table[1], 1.0f);
  fnsend(t, wsys::WMCHAR, 8, 1);  // back to the last value: its text as shown
  EXPECT_STREQ(std::string(t->buf, t->bufpos).c_str(), "1.0000");
  fnenter(t);
  maindialog.fnhandlecom(CMTABSAVE, 0);
  EXPECT_TRUE(t->saved);
  t->saved = F;
  fnsend(t, wsys::WMCHAR, 8, 1);
  fnenter(t);
  maindialog.fnhandlecom(CMTABSAVE, 0);
  fncommand(CMCLOSEACTIVE);
  fnscriptopen("fnpateditdlg", "FOUR");
  fncommand(CMPATEDIT);
  ASSERT_EQ(fnntables(), 1);
  EXPECT_EQ(fntable(0)->netpat.table[0], 0.123f);
  EXPECT_EQ(fntable(0)->netpat.table[1], 1.0f);
}

// The mid value 0.5 of a unipolar binary input file is shown, typed and
// saved as 0.5; 0 and 1 are written as before.
TEST_F(Tabletest, TheMidValueOfABinaryInputFileIsKept) {
  fnwritefile("INPUT/MID.INP", "3 0 F T F T 1\n  I1  I2  I3\n  0.5   1   0\n");
  fnscriptopen("fnpateditdlg", "MID", T);
  fncommand(CMPATEDIT);
  ASSERT_EQ(fnntables(), 1);
  Tableclass* t = fntable(0);
  EXPECT_EQ(t->netpat.table[0], 0.5f);
  fnsend(t, wsys::WMLBUTTONDOWN, 0,
         int32_t(t->nrheadlen * t->chsz.x + 2) | (int32_t(t->nrheadsz * t->chsz.y + 2) << 16));
  EXPECT_STREQ(std::string(t->buf, t->bufpos).c_str(), "0.5");
  // A new row: 0.3 is refused, the mid value taken.
  fnsend(t, wsys::WMLBUTTONDOWN, 0, int32_t(2) | (int32_t(t->maxtablesz.y - 2) << 16));
  ASSERT_EQ(t->tabpl.y, 2);
  fnenterall(t, {"0.3"});
  EXPECT_EQ(fnboxes().size(), 1u);
  fnsend(t, wsys::WMCHAR, wsys::KEYESCAPE, 1);
  fnenterall(t, {"0.5", "0", "1"});
  EXPECT_EQ(fnboxes().size(), 1u);
  maindialog.fnhandlecom(CMTABSAVE, 0);
  ASSERT_TRUE(t->saved);
  std::string text = fnreadfile("INPUT/MID.INP");
  EXPECT_NE(text.find("\n  0.5   1   0\n  0.5   0   1\n"), std::string::npos) << text;
  fncommand(CMCLOSEACTIVE);
  fnscriptopen("fnpateditdlg", "MID", T);
  fncommand(CMPATEDIT);
  ASSERT_EQ(fnntables(), 1);
  EXPECT_EQ(fntable(0)->netpat.table[3], 0.5f);
}

TEST_F(Tabletest, CompletingTheTenthRowGrowsTheStorageThroughTfile) {
  Tableclass* t = fnnewfree("GROW", 0, 1, F, T, T);
  ASSERT_NE(t, nullptr);
  for (int r = 0; r < 10; r++) fnenterall(t, {r % 2 ? "1" : "0"});
  EXPECT_EQ(t->maxpat, 20);
  EXPECT_EQ(t->maxtabpl.y, 10);
  EXPECT_EQ(t->tabpl.y, 11);
  EXPECT_EQ(t->maxtablesz.y, (4 + 2 * 11) * t->chsz.y);
  EXPECT_FALSE(fnexists(t->tmppath));
  EXPECT_TRUE(fnboxes().empty());
  for (int r = 0; r < 10; r++) EXPECT_FLOAT_EQ(t->netpat.table[r], r % 2 ? 1.0f : 0.0f) << r;
  // Backspace on the append cell moves back to the last value; emptied,
  // Backspace takes it out of the data and the sheet loses its empty row.
  fnback(t);
  EXPECT_EQ(t->tabpl.y, 10);
  EXPECT_EQ(t->maxtabpl.y, 10);
  fnkey(t, wsys::KEYHOME);
  fnkey(t, wsys::KEYDELETE);
  fnkey(t, wsys::KEYDELETE);
  fnback(t);
  EXPECT_EQ(t->maxtabpl.y, 9);
  EXPECT_EQ(t->tabpl.y, 9);
  EXPECT_EQ(t->maxtablesz.y, (4 + 2 * 10) * t->chsz.y);
  // Saved with 9 patterns, then a file of 25 patterns opens with room for 30.
  maindialog.fnhandlecom(CMTABSAVE, 0);
  fncommand(CMCLOSEACTIVE);
  EXPECT_EQ(fnntables(), 0);
  std::string text = "0 1 F F T T 25\n    O1\n";
  for (int r = 0; r < 25; r++) text += " 1\n";
  fnwritefile("PATTERN/P25.PAT", text);
  fnscriptopen("fnpateditdlg", "P25");
  fncommand(CMPATEDIT);
  ASSERT_EQ(fnntables(), 1);
  EXPECT_EQ(fntable(0)->maxpat, 30);
}

TEST_F(Tabletest, AFailedGrowthKeepsTheValuesAndStopsAppending) {
  Tableclass* t = fnnewfree("FULL", 0, 1, F, T, T);
  ASSERT_NE(t, nullptr);
  std::string tmp = t->tmppath;
  std::filesystem::create_directory(tmp);  // the temporary file cannot be written
  for (int r = 0; r < 10; r++) fnenterall(t, {"1"});
  ASSERT_EQ(fnboxes().size(), 1u);
  EXPECT_EQ(fnboxes()[0],
            "Talven Table Error!|Could not temporary save patterns in table FULL.\n"
            "No further patterns can be entered!\n\n" + tmp + ": cannot be written: a folder, not a file");
  EXPECT_EQ(t->maxpat, 10);
  EXPECT_EQ(t->tabpl.y, 10);
  EXPECT_STREQ(t->netpat.fname, "FULL");
  fnenterall(t, {"0"});
  EXPECT_EQ(t->tabpl.y, 10);
  EXPECT_EQ(t->maxtabpl.y, 10);
  std::filesystem::remove(tmp);
  maindialog.fnhandlecom(CMTABSAVE, 0);
  Netpattype p;
  std::memset(&p, 0, sizeof p);
  std::strcpy(p.fname, "FULL");
  ASSERT_TRUE(maindialog.fnfgetpatdim(&p));
  EXPECT_EQ(p.npat, 10);
}

namespace {

// Runs once in the middle of a table's growth, while its file is written.
std::function<void()> midgrowth;
void fnmidgrowthhook(Boolean wait) {
  wsys::fnpumpevents(wait);
  if (!midgrowth) return;
  std::function<void()> act = midgrowth;
  midgrowth = nullptr;
  act();
}

}  // namespace

// Two tables growing at once each park their values in a file of their own.
TEST_F(Tabletest, TwoTablesGrowingAtOnceKeepTheirOwnValues) {
  Tableclass* a = fnnewfree("A", 0, 1, F, T, T);
  Tableclass* b = fnnewfree("B", 0, 1, F, T, T);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_STRNE(a->tmppath, b->tmppath);
  for (int r = 0; r < 9; r++) fnenterall(a, {"1"});
  for (int r = 0; r < 9; r++) fnenterall(b, {"0"});
  // B completes its tenth row while A's tenth row is being parked.
  midgrowth = [&]() { fnenterall(b, {"0"}); };
  wsys::fnsetpumphook(fnmidgrowthhook);
  fnenterall(a, {"1"});
  wsys::fnsetpumphook(wsys::fnpumpevents);
  EXPECT_FALSE(midgrowth) << "the growth let messages run";
  EXPECT_TRUE(fnboxes().empty());
  EXPECT_EQ(a->maxpat, 20);
  EXPECT_EQ(b->maxpat, 20);
  for (int r = 0; r < 10; r++) {
    EXPECT_EQ(a->netpat.table[r], 1.0f) << r;
    EXPECT_EQ(b->netpat.table[r], 0.0f) << r;
  }
  EXPECT_FALSE(fnexists(a->tmppath));
  EXPECT_FALSE(fnexists(b->tmppath));
}

// A pattern file named TFILE is a pattern file like any other: its table
// saves into PATTERN, and another table's growth leaves it alone.
TEST_F(Tabletest, APatternFileNamedTfileIsNotTheTemporaryFile) {
  Tableclass* t = fnnewfree("TFILE", 0, 1, F, T, T);
  ASSERT_NE(t, nullptr);
  fnenterall(t, {"1"});
  maindialog.fnhandlecom(CMTABSAVE, 0);
  ASSERT_TRUE(fnexists("PATTERN/TFILE.PAT"));
  EXPECT_FALSE(fnexists("TFILE"));
  Tableclass* g = fnnewfree("GROW", 0, 1, F, T, T);
  ASSERT_NE(g, nullptr);
  for (int r = 0; r < 10; r++) fnenterall(g, {"0"});
  EXPECT_EQ(g->maxpat, 20);
  Netpattype p;
  std::memset(&p, 0, sizeof p);
  std::strcpy(p.fname, "TFILE");
  ASSERT_TRUE(maindialog.fnfgetpatdim(&p));
  EXPECT_EQ(p.npat, 1);
}

// Table messages 8 (no memory for the grown storage) and 9 (the parked
// values cannot be read back): the values stay, appending stops, and no
// temporary file is left behind.
TEST_F(Tabletest, AGrowthThatCannotAllocateOrReadBackKeepsTheValues) {
  struct Casetype {
    Boolean alloc;  // T: the allocation fails, F: the read back
    const char* box;
    const char* reason;  // beneath the box, after the temporary file's name
  } cases[] = {
      {T, "Talven Table Warning!|Could not allocate further memory for table M.\n"
          "No further patterns can be entered!", nullptr},
      {F, "Talven Table Error!|Could not load temporary saved patterns for table M.\n"
          "No further patterns can be entered!", "reading failed: input/output error"},
  };
  for (const Casetype& c : cases) {
    Tableclass* t = fnnewfree("M", 0, 1, F, T, T);
    ASSERT_NE(t, nullptr);
    for (int r = 0; r < 9; r++) fnenterall(t, {r % 2 ? "1" : "0"});
    wsys::fnmsgboxclear();
    if (c.alloc) fntableallocfault(1);
    else wsys::fnsetreadfault(1);
    fnenterall(t, {"1"});
    fntableallocfault(0);
    wsys::fnsetreadfault(0);
    ASSERT_EQ(fnboxes().size(), 1u);
    EXPECT_EQ(fnboxes()[0], std::string(c.box) + (c.reason ? "\n\n" + std::string(t->tmppath) + ": " + c.reason : ""));
    EXPECT_EQ(t->maxpat, 10);
    for (int r = 0; r < 10; r++) EXPECT_EQ(t->netpat.table[r], r % 2 || r == 9 ? 1.0f : 0.0f) << r;
    EXPECT_FALSE(fnexists(t->tmppath));
    for (const auto& e : std::filesystem::directory_iterator("."))
      EXPECT_EQ(e.path().filename().string().rfind("TFILE", 0), std::string::npos)
          << e.path().filename().string();
    t->saved = T;  // nothing to ask at the close
    fncommand(CMCLOSEACTIVE);
    EXPECT_EQ(fnntables(), 0);
  }
}

TEST_F(Tabletest, ClosingAChangedTableAsks) {
  fnwritefile("PATTERN/AND.PAT", ANDPAT);
  auto fnedit = [this]() {
    fnscriptopen("fnpateditdlg", "AND");
    fncommand(CMPATEDIT);
    Tableclass* t = fntable(0);
    // The first value: 0.000 -> 0.500.
    fnkey(t, wsys::KEYHOME);
    fnkey(t, wsys::KEYDELETE);
    fnkey(t, wsys::KEYDELETE);
    fnkey(t, wsys::KEYDELETE);
    fntype(t, "0.5");
    return t;
  };
  const std::string question =
      "Talven Table Warning!|Patterns in table AND have been changed!\nSave before closing?";
  Tableclass* t = fnedit();
  ASSERT_NE(t, nullptr);
  wsys::fnmsgboxanswer(wsys::IDCANCEL);
  fncommand(CMCLOSEACTIVE);
  EXPECT_EQ(fnboxes(), std::vector<std::string>{question});
  EXPECT_EQ(fnntables(), 1);
  wsys::fnmsgboxclear();
  wsys::fnmsgboxanswer(wsys::IDNO);
  wsys::fnpost(t->fngethwnd(), wsys::WMCLOSE, 0, 0);
  fnpump();
  EXPECT_EQ(fnntables(), 0);
  EXPECT_EQ(fnreadfile("PATTERN/AND.PAT"), ANDPAT);
  // Yes saves the value being typed.
  t = fnedit();
  wsys::fnmsgboxclear();
  wsys::fnmsgboxanswer(wsys::IDYES);
  fncommand(CMCLOSEACTIVE);
  EXPECT_EQ(fnntables(), 0);
  Netpattype p;
  std::memset(&p, 0, sizeof p);
  std::strcpy(p.fname, "AND");
  ASSERT_TRUE(maindialog.fnfgetpatdim(&p));
  EXPECT_EQ(p.npat, 4);
  float vals[12];
  p.table = vals;
  ASSERT_TRUE(maindialog.fnfgetpat(&p));
  EXPECT_FLOAT_EQ(vals[0], 0.5f);
  EXPECT_FLOAT_EQ(vals[11], 1.0f);
}

TEST_F(Tabletest, AFailedSaveKeepsTheOldFileAndTheTable) {
  fnwritefile("PATTERN/AND.PAT", ANDPAT);
  fnscriptopen("fnpateditdlg", "AND");
  fncommand(CMPATEDIT);
  Tableclass* t = fntable(0);
  ASSERT_NE(t, nullptr);
  fnkey(t, wsys::KEYHOME);
  fnkey(t, wsys::KEYDELETE);
  fntype(t, "1");
  EXPECT_FALSE(t->saved);
  // The folder cannot take the file any more.
  std::filesystem::rename("PATTERN", "PATTERN.OFF");
  maindialog.fnhandlecom(CMTABSAVE, 0);
  const std::string failed = "Talven Table Error!|Could not save patterns in table AND!\n\n"
                             "PATTERN/AND.PAT: cannot be written: no such file or directory";
  EXPECT_EQ(fnboxes(), std::vector<std::string>{failed});
  EXPECT_FALSE(t->saved);
  wsys::fnmsgboxclear();
  wsys::fnmsgboxanswer(wsys::IDYES);
  fncommand(CMCLOSEACTIVE);
  ASSERT_EQ(fnboxes().size(), 2u);
  EXPECT_EQ(fnboxes()[1], failed);
  EXPECT_EQ(fnntables(), 1);  // still open: closing would lose the values
  std::filesystem::rename("PATTERN.OFF", "PATTERN");
  EXPECT_EQ(fnreadfile("PATTERN/AND.PAT"), ANDPAT);
  wsys::fnmsgboxclear();
  wsys::fnmsgboxanswer(wsys::IDYES);
  fncommand(CMCLOSEACTIVE);
  EXPECT_EQ(fnntables(), 0);
  EXPECT_NE(fnreadfile("PATTERN/AND.PAT"), ANDPAT);
}

TEST_F(Tabletest, ClickingMovesToTheCellOrToTheAppendCell) {
  fnwritefile("PATTERN/AND.PAT", ANDPAT);
  fnscriptopen("fnpateditdlg", "AND");
  fncommand(CMPATEDIT);
  Tableclass* t = fntable(0);
  ASSERT_NE(t, nullptr);
  int cw = t->chsz.x, ch = t->chsz.y;
  auto click = [&](int xch, int ych) {
    fnsend(t, wsys::WMLBUTTONDOWN, 0, (xch * cw + 1) | (ych * ch + 1) << 16);
  };
  click(4 + t->subcollen[0] + 1, 4 + 2 * 2);  // row 3, second input
  EXPECT_EQ(t->tabpl.x, 2);
  EXPECT_EQ(t->tabpl.y, 3);
  EXPECT_STREQ(std::string(t->buf, t->bufpos).c_str(), "0.0000");
  click(1, 1);  // header and row numbers: the first value of row 1
  EXPECT_EQ(t->tabpl.x, 1);
  EXPECT_EQ(t->tabpl.y, 1);
  click(4 + t->subcollen[0] * 2 + 1, 4 + 2 * 4 + 1);  // the empty row, its output
  EXPECT_EQ(t->tabpl.x, 1);
  EXPECT_EQ(t->tabpl.y, 5);
  EXPECT_EQ(t->bufpos, 0);
}

// ---------------------------------------------------------------- pattern commands

TEST_F(Tabletest, NewPatternsForALoadedNetTakeItsSizes) {
  fnscriptdialog<Netdattype>("fnnetinfdlg", T, [](Netdattype* d) {
    std::strcpy(d->netname, "HOPA");
    d->nettp = HOP;
  });
  fnscriptdialog<Netdattype>("fnnetheaddatdlg", T, [](Netdattype* d) { d->noutneu = 5; });
  maindialog.fnhandlecom(CMBUILD, 0);
  ASSERT_EQ(maindialog.fnnumnet(), 1);
  for (Boolean test : {F, T}) {
    fnscriptdialog<Netpattype>("fnpattypedlg", T, [test](Netpattype* p) {
      EXPECT_TRUE(p->owned);
      p->owned = T;
      p->test = test;
    });
    fnscriptdialog<Listdattype>("fnpatnetdlg", T, [](Listdattype* l) {
      l->chosennr = maindialog.fncheckname("HOPA");
    });
    fncommand(CMPATNEW);
  }
  ASSERT_EQ(fnntables(), 2);
  Tableclass* tr = fntable(0);
  Tableclass* te = fntable(1);
  EXPECT_EQ(tr->netpat.ninneu, 0);
  EXPECT_EQ(tr->netpat.noutneu, 5);
  EXPECT_EQ(tr->ncol, 1);
  EXPECT_STREQ(tr->head[0], "Output");
  EXPECT_EQ(te->netpat.ninneu, 5);
  EXPECT_EQ(te->netpat.noutneu, 0);
  EXPECT_STREQ(te->head[0], "Input");
  char title[81];
  wsys::fngetwindowtext(te->fngethwnd(), title, sizeof title);
  EXPECT_STREQ(title, "Test Patterns for Net HOPA");
  // The same file again: message 14, the net dialog again (cancelled).
  fnscriptdialog<Netpattype>("fnpattypedlg", T, [](Netpattype* p) { p->test = F; });
  fnscriptdialog<Listdattype>("fnpatnetdlg", T, [](Listdattype* l) {
    l->chosennr = maindialog.fncheckname("HOPA");
  });
  fncommand(CMPATNEW);
  EXPECT_EQ(fnscriptmessages(), Ints{14});
  EXPECT_EQ(fnntables(), 2);
}

TEST_F(Tabletest, NewFreeFileAsksBeforeReplacingOne) {
  fnwritefile("PATTERN/AND.PAT", ANDPAT);
  fnscriptnewfree("AND", 2, 1, F, T, T);
  fnscriptbutton(7);  // No: the sizes dialog again, cancelled
  fncommand(CMPATNEW);
  EXPECT_EQ(fnscriptquestions(), Ints{3});
  EXPECT_EQ(fnntables(), 0);
  fnscriptclear();
  fnscriptnewfree("AND", 2, 1, F, T, T);
  fnscriptbutton(6);
  fncommand(CMPATNEW);
  EXPECT_EQ(fnntables(), 1);
  EXPECT_EQ(fnreadfile("PATTERN/AND.PAT"), ANDPAT);  // nothing written before a save
}

// Each message after a pattern file that cannot be opened says what the
// store (or the table) found in it.
TEST_F(Tabletest, UnreadableFilesNameTheirReasonBeneathTheMessage) {
  fnwritefile("PATTERN/BROKEN.PAT", "two 1 F F T T 4\n");
  fnwritefile("PATTERN/BADVAL.PAT", "2 1 F F T T 2\n I1 I2 O1\n 0.5 0.5 1\n 7 0 1\n");
  // 85,000 patterns of 794 values, more than a table holds; the file is
  // sparse, of the size such a file would have.
  fnwritefile("PATTERN/HUGE.PAT", "793 1 F F F T 85000\n");
  std::filesystem::resize_file("PATTERN/HUGE.PAT", 135000000);
  struct Casetype {
    const char* name;
    int msg;
    const char* note;
    const char* box;  // the table's own message before it, if any
  };
  const Casetype cases[] = {
      {"NONE", 19, "PATTERN/NONE.PAT: cannot be read: no such file or directory", nullptr},
      {"BROKEN", 19, "PATTERN/BROKEN.PAT, line 1: the number of inputs: \"two\" is not a whole number",
       nullptr},
      {"BADVAL", 17, "",  // the reason went with the table's message
       "Talven Table Error!|Could not load patterns for table BADVAL!\n\n"
       "PATTERN/BADVAL.PAT, line 4: pattern 2, value 1: 7 is outside 0 to 1"},
      {"HUGE", 17, "PATTERN/HUGE.PAT: the file has 67490000 values and a table holds at most 2^26 (67108864)",
       nullptr},
  };
  for (const Casetype& c : cases) {
    fnscriptclear();
    wsys::fnmsgboxclear();
    fnscriptopen("fnpatviewdlg", c.name);
    fncommand(CMPATVIEW);
    ASSERT_EQ(fnscriptmessages(), Ints{c.msg}) << c.name;
    EXPECT_EQ(fnscriptcalls().back().s1, c.note);
    EXPECT_EQ(fnboxes(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << c.name;
  }
  EXPECT_EQ(fnntables(), 0);
}

TEST_F(Tabletest, EditAndViewRefuseOpenAndUnreadableFiles) {
  fnwritefile("PATTERN/AND.PAT", ANDPAT);
  fnwritefile("INPUT/AND.INP", "2 0 F F F T 1\n  I1  I2\n 1 0\n");
  fnscriptopen("fnpateditdlg", "AND");
  fncommand(CMPATEDIT);
  ASSERT_EQ(fnntables(), 1);
  // Open already: message 14 and the dialog again (failing: message 18).
  fnscriptopen("fnpatviewdlg", "AND");
  fncommand(CMPATVIEW);
  EXPECT_EQ(fnscriptmessages(), (Ints{14, 18}));
  // The test file of the same name is another file.
  fnscriptclear();
  fnscriptopen("fnpatviewdlg", "AND", T);
  fncommand(CMPATVIEW);
  EXPECT_EQ(fnntables(), 2);
  EXPECT_TRUE(fnscriptmessages().empty());
  // Missing and broken files: message 19.
  fnwritefile("PATTERN/BROKEN.PAT", "two 1 F F T T 4\n");
  for (const char* name : {"NONE", "BROKEN"}) {
    fnscriptclear();
    fnscriptopen("fnpateditdlg", name);
    fncommand(CMPATEDIT);
    EXPECT_EQ(fnscriptmessages(), Ints{19}) << name;
  }
  // A file whose values do not load: the table's message 1, then 17.
  fnwritefile("PATTERN/BADVAL.PAT", "2 1 F F T T 2\n I1 I2 O1\n 0.5 0.5 1\n 7 0 1\n");
  fnscriptclear();
  fnscriptopen("fnpateditdlg", "BADVAL");
  fncommand(CMPATEDIT);
  EXPECT_EQ(fnscriptmessages(), Ints{17});
  EXPECT_EQ(fnboxes(), std::vector<std::string>{"Talven Table Error!|Could not load patterns for table BADVAL!\n\n"
                                                "PATTERN/BADVAL.PAT, line 4: pattern 2, value 1: 7 is outside 0 to 1"});
  EXPECT_EQ(fnntables(), 2);
  // A cancelled dialog (empty name) ends quietly.
  fnscriptclear();
  fnscriptopen("fnpateditdlg", "");
  fncommand(CMPATEDIT);
  EXPECT_TRUE(fnscriptmessages().empty());
}

TEST_F(Tabletest, CopyAsksAboutTheTargetAndAnOpenSource) {
  fnwritefile("PATTERN/AND.PAT", ANDPAT);
  auto fnscriptcopy = [](const char* from, const char* to) {
    fnscriptdialog<Netpattype>("fnpatcopydlg", T, [=](Netpattype* p) {
      std::strcpy(p->fname, from);
      std::strcpy(p->fnewname, to);
    });
  };
  fnscriptcopy("AND", "AND2");
  fncommand(CMPATCOPY);
  EXPECT_EQ(fnreadfile("PATTERN/AND2.PAT"), ANDPAT);
  EXPECT_TRUE(fnscriptquestions().empty());
  // The target exists: question 11; Cancel leaves it.
  fnwritefile("PATTERN/AND2.PAT", "old");
  fnscriptclear();
  fnscriptcopy("AND", "AND2");
  fnscriptbutton(2);
  fncommand(CMPATCOPY);
  EXPECT_EQ(fnscriptquestions(), Ints{11});
  EXPECT_EQ(fnscriptcalls().back().s1, "train");
  EXPECT_EQ(fnscriptcalls().back().s2, "AND2");
  EXPECT_EQ(fnreadfile("PATTERN/AND2.PAT"), "old");
  // The source is open: question 10, Yes copies the file as it is on disk.
  fnscriptopen("fnpateditdlg", "AND");
  fncommand(CMPATEDIT);
  fnscriptclear();
  fnscriptcopy("AND", "AND3");
  fnscriptbutton(6);
  fncommand(CMPATCOPY);
  EXPECT_EQ(fnscriptquestions(), Ints{10});
  EXPECT_EQ(fnscriptcalls().back().s1, "Train");
  EXPECT_EQ(fnreadfile("PATTERN/AND3.PAT"), ANDPAT);
  // A missing source: message 36.
  fnscriptclear();
  fnscriptcopy("NONE", "AND4");
  fncommand(CMPATCOPY);
  EXPECT_EQ(fnscriptmessages(), Ints{36});
  EXPECT_FALSE(fnexists("PATTERN/AND4.PAT"));
}

TEST_F(Tabletest, DeleteClosesAnOpenTableFirst) {
  fnwritefile("PATTERN/AND.PAT", ANDPAT);
  fnwritefile("INPUT/AND.INP", "2 0 F F F T 1\n  I1  I2\n 1 0\n");
  auto fnscriptdel = [](const char* name, Boolean test) {
    fnscriptdialog<Netpattype>("fnpatdeldlg", T, [=](Netpattype* p) {
      std::strcpy(p->fname, name);
      p->test = test;
    });
  };
  // Not open: question 9; Cancel keeps the file, Yes deletes it.
  fnscriptdel("AND", T);
  fnscriptbutton(2);
  fncommand(CMPATDEL);
  EXPECT_EQ(fnscriptquestions(), Ints{9});
  EXPECT_EQ(fnscriptcalls().back().s1, "test");
  EXPECT_TRUE(fnexists("INPUT/AND.INP"));
  fnscriptdel("AND", T);
  fnscriptbutton(6);
  fncommand(CMPATDEL);
  EXPECT_FALSE(fnexists("INPUT/AND.INP"));
  EXPECT_TRUE(fnexists("PATTERN/AND.PAT"));
  // Open and changed: question 8, Yes closes it without its own question.
  fnscriptopen("fnpateditdlg", "AND");
  fncommand(CMPATEDIT);
  ASSERT_EQ(fnntables(), 1);
  fnkey(fntable(0), wsys::KEYDELETE);
  EXPECT_FALSE(fntable(0)->saved);
  fnscriptclear();
  fnscriptdel("AND", F);
  fnscriptbutton(6);
  fncommand(CMPATDEL);
  EXPECT_EQ(fnscriptquestions(), Ints{8});
  EXPECT_EQ(fnntables(), 0);
  EXPECT_TRUE(fnboxes().empty());
  EXPECT_FALSE(fnexists("PATTERN/AND.PAT"));
  // A file that is not there: message 35.
  fnscriptclear();
  fnscriptdel("AND", F);
  fnscriptbutton(6);
  fncommand(CMPATDEL);
  EXPECT_EQ(fnscriptmessages(), Ints{35});
}


TEST_F(Tabletest, MessagesDispatchedWhileSavingLeaveTheValuesAlone) {
  std::string text = "5 0 F F F T 40\n I1 I2 I3 I4 I5\n";
  for (int r = 0; r < 40; r++) text += " 0.5000 0.2500 1.0000 0.0000 0.7500\n";
  fnwritefile("INPUT/LONG.INP", text);
  Fileblockclass::fnsetsize(256);  // the file is written in several blocks
  fnscriptopen("fnpateditdlg", "LONG", T);
  fncommand(CMPATEDIT);
  Tableclass* t = fntable(0);
  ASSERT_NE(t, nullptr);
  fnkey(t, wsys::KEYDELETE);
  EXPECT_FALSE(t->saved);
  // The file store lets these run while it writes: Enter, a click and a
  // close request must wait (the close is refused, the click is dropped,
  // the key runs when the file is written).
  Handle h = t->fngethwnd();
  wsys::fnpost(h, wsys::WMCHAR, 13, 1);
  wsys::fnpost(h, wsys::WMLBUTTONDOWN, 0, 1 | (200 << 16));
  wsys::fnpost(h, wsys::WMCLOSE, 0, 0);
  maindialog.fnhandlecom(CMTABSAVE, 0);
  EXPECT_EQ(wsys::fnqueued(), 0) << "the save let the messages run";
  EXPECT_TRUE(t->saved);
  EXPECT_EQ(t->tabpl.x, 2);
  EXPECT_EQ(t->tabpl.y, 1);
  EXPECT_FLOAT_EQ(t->netpat.table[0], 0.5f);
  EXPECT_EQ(fnntables(), 1);
  EXPECT_TRUE(fnboxes().empty());
}

TEST_F(Tabletest, KeysTypedWhileTheStorageGrowsAreKept) {
  Tableclass* t = fnnewfree("FAST", 0, 1, F, T, T);
  ASSERT_NE(t, nullptr);
  // Typed faster than the table takes them: the tenth row grows the storage
  // through the file store, which lets the keys still waiting run meanwhile.
  Handle h = t->fngethwnd();
  for (int r = 0; r < 25; r++) {
    wsys::fnpost(h, wsys::WMCHAR, r % 2 ? '1' : '0', 1);
    wsys::fnpost(h, wsys::WMCHAR, 13, 1);
  }
  fnpump();
  EXPECT_EQ(t->maxtabpl.y, 25);
  EXPECT_EQ(t->tabpl.y, 26);
  EXPECT_EQ(t->maxpat, 30);
  for (int r = 0; r < 25; r++) EXPECT_FLOAT_EQ(t->netpat.table[r], r % 2 ? 1.0f : 0.0f) << r;
  EXPECT_TRUE(fnboxes().empty());
}


TEST_F(Tabletest, KeysOfTheCanvasReachTheCellEditor) {
  Tableclass* t = fnnewfree("KEYS", 1, 0, F, F, F, T);
  ASSERT_NE(t, nullptr);
  QWidget* canvas = wsys::fnqcanvas(t->fngethwnd());
  ASSERT_NE(canvas, nullptr);
  // '.' and '-' are no Delete and Insert keys.
  // (Pumped after each key: the queue puts a key's character behind the
  // keys already waiting.)
  QTest::keyClicks(canvas, ".5");
  fnpump();
  QTest::keyClick(canvas, Qt::Key_Home);
  fnpump();
  QTest::keyClicks(canvas, "-");
  fnpump();
  EXPECT_TRUE(t->insert);
  EXPECT_STREQ(std::string(t->buf, t->bufpos).c_str(), "-.5");
  QTest::keyClick(canvas, Qt::Key_Return);
  fnpump();
  EXPECT_FLOAT_EQ(t->netpat.table[0], -0.5f);
  EXPECT_EQ(t->maxtabpl.y, 1);
  EXPECT_EQ(t->tabpl.y, 2);
  QTest::keyPress(canvas, Qt::Key_Shift);
  QTest::keyClick(canvas, Qt::Key_Backtab, Qt::ShiftModifier);
  QTest::keyRelease(canvas, Qt::Key_Shift);
  fnpump();
  EXPECT_EQ(t->tabpl.y, 1);
  EXPECT_STREQ(std::string(t->buf, t->bufpos).c_str(), "-0.500");
  EXPECT_FALSE(t->shift);
}


TEST_F(Tabletest, MaximisedAndRestoredTablesSettle) {
  fnwritefile("PATTERN/AND.PAT", ANDPAT);
  fnscriptopen("fnpatviewdlg", "AND");
  fncommand(CMPATVIEW);
  Tableclass* t = fntable(0);
  ASSERT_NE(t, nullptr);
  Handle h = t->fngethwnd();
  // A moved table keeps its place when it is sized again.
  wsys::Recttype wr;
  wsys::fngetwindowrect(h, &wr);
  wsys::fnmovewindow(h, 37, 21, wr.right - wr.left, wr.bottom - wr.top, T);
  fnpump();
  EXPECT_EQ(t->wpos.x, 37);
  EXPECT_EQ(t->wpos.y, 21);
  for (int show : {wsys::SWSHOWMAXIMIZED, wsys::SWRESTORE, wsys::SWSHOWMINIMIZED, wsys::SWRESTORE}) {
    wsys::fnshowwindow(h, show);
    fnpump();
    EXPECT_EQ(wsys::fnqueued(), 0) << show;
    EXPECT_EQ(t->clientsz.x % t->chsz.x, 0) << show;
    EXPECT_EQ(t->clientsz.y % t->chsz.y, 0) << show;
  }
  wsys::fnshowwindow(h, wsys::SWSHOWMAXIMIZED);
  fnpump();
  EXPECT_TRUE(wsys::fniszoomed(h));
  EXPECT_EQ(t->tablesz.x, t->maxtablesz.x);
}


TEST_F(Tabletest, PatternViewThroughTheQtDialogs) {
  fnwritefile("PATTERN/AND.PAT", ANDPAT);
  const Panelsimpltype* prev = fnsetpanels(fnqtpanels());
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    auto* list = dlg->findChild<QListWidget*>("namelist");
    ASSERT_NE(list, nullptr);
    list->setCurrentRow(0);
    QTest::mouseClick(dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
  });
  fncommand(CMPATVIEW);
  fnsetpanels(prev);
  ASSERT_EQ(fnntables(), 1);
  EXPECT_TRUE(fntable(0)->netpat.view);
  EXPECT_STREQ(fntable(0)->netpat.fname, "AND");
}


TEST_F(Tabletest, TheEndOfDataLineMovesToTheEmptyRow) {
  Tableclass* t = fnnewfree("LINE", 0, 2, F, T, T);
  ASSERT_NE(t, nullptr);
  int cw = t->chsz.x, ch = t->chsz.y;
  int x = (4 + 2) * cw;  // inside the first value column
  auto foot = [&](int row) { return (4 + 2 * row) * ch - 2; };  // second line of a row's foot
  // A new table's window fits its one row; make room for more.
  wsys::Recttype wr;
  wsys::fngetwindowrect(t->fngethwnd(), &wr);
  wsys::fnmovewindow(t->fngethwnd(), t->wpos.x, t->wpos.y, wr.right - wr.left, 20 * ch, T);
  fnpump();
  ASSERT_GE(t->clientsz.y, 12 * ch);
  fnenterall(t, {"1"});
  fnpump();
  EXPECT_EQ(fnpixel(t, x, foot(1)), RED);  // row 1 incomplete: it ends the data
  fnenterall(t, {"0"});
  fnpump();
  EXPECT_EQ(fnpixel(t, x, foot(1)), BLACK);
  EXPECT_EQ(fnpixel(t, x, foot(2)), RED);  // now the empty row does
  // The caret stands in the new row's first cell.
  int cx, cy;
  ASSERT_TRUE(wsys::fngetcaretpos(&cx, &cy));
  EXPECT_EQ(cy, t->locpos.y + ch);
  EXPECT_GT(cy, (4 + 2) * ch);
}


TEST_F(Tabletest, AResultFileOpensReadOnlyAlsoForEditing) {
  fnwritefile("OUTPUT/AND.OUT", ANDPAT);
  fnwritefile("PATTERN/AND.PAT", ANDPAT);
  fnscriptopen("fnpateditdlg", "AND", F, T);
  fncommand(CMPATEDIT);
  ASSERT_EQ(fnntables(), 1);
  Tableclass* t = fntable(0);
  EXPECT_TRUE(t->netpat.view);
  EXPECT_TRUE(t->fncomp(T, F, "AND"));
  EXPECT_FALSE(t->fncomp(F, F, "AND"));
  char title[81];
  wsys::fngetwindowtext(t->fngethwnd(), title, sizeof title);
  EXPECT_STREQ(title, "Result Patterns for Net AND");
}

// A bipolar net's output of exactly the threshold is the mid value 0: a
// result file holding it opens in Pattern View as it does after Test.
TEST_F(Tabletest, PatternViewOpensAResultHoldingTheMidValue) {
  fnwritefile("OUTPUT/BIP.OUT",
              "2 1 F F T F 2\n"
              "    I1      I2    O1\n"
              "  -1.000   1.000  -1\n"
              "   1.000   1.000   0\n");
  fnscriptopen("fnpatviewdlg", "BIP", F, T);
  fncommand(CMPATVIEW);
  EXPECT_EQ(fnscriptmessages(), Ints{});
  ASSERT_EQ(fnntables(), 1);
  EXPECT_TRUE(fntable(0)->fncomp(T, F, "BIP"));
}

}  // namespace

TEST_F(Tabletest, APatternOfTheMostValuesIsLaidOutScrolledAndEdited) {
  std::string text = "9999 0 F F F T 1\n";
  for (int c = 0; c < 9999; c++) text += " I" + std::to_string(c + 1);
  text += "\n";
  for (int c = 0; c < 9999; c++) text += c % 2 ? " 1.000" : " 0.000";
  text += "\n";
  fnwritefile("INPUT/WIDE.INP", text);
  fnscriptopen("fnpateditdlg", "WIDE", T);
  fncommand(CMPATEDIT);
  Tableclass* t = fntable(0);
  ASSERT_NE(t, nullptr);
  // 9999 columns of 8 characters: wider than a 16-bit count.
  EXPECT_EQ(t->maxtablesz.x, (4 + 9999 * 8) * t->chsz.x);
  EXPECT_GT(t->hscrollbar.fngetmax(), 9999 * 8 - 200);
  // A click in the last cell, scrolled to the far right, edits that value.
  fnsend(t, wsys::WMHSCROLL, wsys::SBRIGHT, 0);
  fnimage(t);
  long32 right = t->hscrollbar.fngetpos();
  int x = int((4 + 9998 * 8 + 2 - right) * t->chsz.x);
  fnsend(t, wsys::WMLBUTTONDOWN, 0, (x & 0xffff) | ((5 * t->chsz.y) << 16));
  EXPECT_EQ(t->tabpl.x, 9999);
  EXPECT_EQ(t->tabpl.y, 1);
  fnkey(t, wsys::KEYHOME);
  for (int i = 0; i < 6; i++) fnkey(t, wsys::KEYDELETE);
  fnenterall(t, {"0.5"});
  EXPECT_FLOAT_EQ(t->netpat.table[9998], 0.5f);
  EXPECT_FLOAT_EQ(t->netpat.table[9997], 1.0f);
  fnimage(t);
  EXPECT_TRUE(fnboxes().empty());
}

TEST_F(Tabletest, TheNumberColumnHoldsTheHighestRowNumber) {
  std::string text = "1 0 F F F T 9998\n I1\n";
  for (int r = 0; r < 9998; r++) text += " 0.500\n";
  fnwritefile("INPUT/TALL.INP", text);
  fnscriptopen("fnpateditdlg", "TALL", T);
  fncommand(CMPATEDIT);
  Tableclass* t = fntable(0);
  ASSERT_NE(t, nullptr);
  // Rows 1 to 9999 (the empty one): four digits and a blank.
  EXPECT_EQ(t->nrheadlen, 5);
  EXPECT_EQ(t->maxtablesz.x, (5 + 8) * t->chsz.x);
  // The empty row filled, row 10000 comes and the column widens.
  fnsend(t, wsys::WMVSCROLL, wsys::SBBOTTOM, 0);
  fnsend(t, wsys::WMLBUTTONDOWN, 0, (6 * t->chsz.x) | ((t->clientsz.y - 4) << 16));
  EXPECT_EQ(t->tabpl.y, 9999);
  fnenterall(t, {"1"});
  EXPECT_EQ(t->maxtabpl.y, 9999);
  EXPECT_EQ(t->nrheadlen, 6);
  EXPECT_EQ(t->maxtablesz.x, (6 + 8) * t->chsz.x);
  EXPECT_FLOAT_EQ(t->netpat.table[9998], 1.0f);
  // A click on the value of row 10000 still finds its cell.
  fnsend(t, wsys::WMHSCROLL, wsys::SBLEFT, 0);
  fnsend(t, wsys::WMVSCROLL, wsys::SBBOTTOM, 0);
  fnsend(t, wsys::WMLBUTTONDOWN, 0, (7 * t->chsz.x) | ((t->clientsz.y - 4) << 16));
  EXPECT_EQ(t->tabpl.x, 1);
  EXPECT_EQ(t->tabpl.y, 10000);
  fnimage(t);
  EXPECT_TRUE(fnboxes().empty());
}

TEST_F(Tabletest, AFileOfTenOrTwentyPatternsTakesMore) {
  for (int n : {10, 20}) {
    std::string text = "1 0 F F F T " + std::to_string(n) + "\n I1\n";
    for (int r = 0; r < n; r++) text += " 0.500\n";
    fnwritefile("INPUT/FULL.INP", text);
    fnscriptopen("fnpateditdlg", "FULL", T);
    fncommand(CMPATEDIT);
    Tableclass* t = fntable(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->maxpat, n + 10);
    // A click on the empty row goes to it; a value there makes a new pattern.
    fnsend(t, wsys::WMVSCROLL, wsys::SBBOTTOM, 0);
    fnsend(t, wsys::WMLBUTTONDOWN, 0, (6 * t->chsz.x) | ((t->clientsz.y - 4) << 16));
    EXPECT_EQ(t->tabpl.y, n + 1) << n;
    fnenterall(t, {"1", "0"});
    EXPECT_EQ(t->maxtabpl.y, n + 2) << n;
    EXPECT_FLOAT_EQ(t->netpat.table[n], 1.0f) << n;
    maindialog.fnhandlecom(CMTABSAVE, 0);
    fncommand(CMCLOSEACTIVE);
    EXPECT_EQ(fnntables(), 0);
    EXPECT_EQ(fnreadfile("INPUT/FULL.INP").substr(0, 14), "1 0 F F F T " + std::to_string(n + 2)) << n;
  }
  EXPECT_TRUE(fnboxes().empty());
}

// A value typed into the empty cell after the last one, without Enter, is
// part of what Save and the question on closing write: the table never
// counts as saved while a value it shows is missing from the file.
TEST_F(Tabletest, SaveTakesTheValueBeingTypedIntoTheEmptyCell) {
  for (Boolean close : {F, T}) {
    const char* name = close ? "TYPEDB" : "TYPEDA";
    Tableclass* t = fnnewfree(name, 1, 1, T, T, T);
    ASSERT_NE(t, nullptr);
    fnenterall(t, {"1", "0", "0"});
    fntype(t, "1");  // the second pattern's output, not yet entered
    if (close) {
      wsys::fnmsgboxanswer(wsys::IDYES);
      fncommand(CMCLOSEACTIVE);
      EXPECT_EQ(fnntables(), 0);
    } else {
      maindialog.fnhandlecom(CMTABSAVE, 0);
      EXPECT_TRUE(t->saved);
      fncommand(CMCLOSEACTIVE);
      EXPECT_EQ(fnntables(), 0) << "saved: closed without a question";
    }
    fnscriptopen("fnpateditdlg", name);
    fncommand(CMPATEDIT);
    ASSERT_EQ(fnntables(), 1) << name;
    Tableclass* back = fntable(0);
    EXPECT_EQ(back->netpat.npat, 2) << name;
    if (back->netpat.npat == 2) {
      EXPECT_EQ(back->netpat.table[2], 0.0f);
      EXPECT_EQ(back->netpat.table[3], 1.0f);
    }
    fncommand(CMCLOSEACTIVE);
    wsys::fnmsgboxclear();
  }
}

// The value under the cursor, flipped in the picture view, is saved as
// flipped: the cell's text from before the pictures does not come back.
TEST_F(Tabletest, AFlipOfTheValueUnderTheCursorIsSavedAsFlipped) {
  fnwritefile("PATTERN/TWO.PAT", "0 4 F T T F 1\nheadings\n1 -1 -1 1\n");
  for (Boolean close : {F, T}) {
    fnscriptopen("fnpateditdlg", "TWO");
    fncommand(CMPATEDIT);
    ASSERT_EQ(fnntables(), 1);
    Tableclass* t = fntable(0);
    ASSERT_EQ(t->tabpl.x, 1);
    ASSERT_EQ(t->tabpl.y, 1);
    fnsend(t, wsys::WMCOMMAND, TABPICTURES, 0);
    ASSERT_TRUE(t->pictures);
    Bitmaptype b = t->fnpicture(1, 0);
    const float was = t->netpat.table[0];
    fnsend(t, wsys::WMLBUTTONDOWN, 0, (b.x + b.cell / 2) | ((b.y + b.cell / 2) << 16));
    ASSERT_EQ(t->netpat.table[0], -was);
    if (close) {
      wsys::fnmsgboxanswer(wsys::IDYES);
      fncommand(CMCLOSEACTIVE);
      ASSERT_EQ(fnntables(), 0);
    } else {
      maindialog.fnhandlecom(CMTABSAVE, 0);
      EXPECT_TRUE(t->saved);
      EXPECT_EQ(t->netpat.table[0], -was);
      maindialog.fncloseallMDI();
    }
    std::istringstream file(fnreadfile("PATTERN/TWO.PAT"));
    std::string line;
    for (int k = 0; k < 3; k++) std::getline(file, line);
    int first = 99;
    std::istringstream(line) >> first;
    EXPECT_EQ((float)first, -was) << (close ? "closing: " : "save: ") << line;
    wsys::fnmsgboxclear();
  }
}

// ---------------------------------------------------------------- as a spreadsheet

// Keys as a user types them, through the window layer: a Qt key event on
// the table's canvas, pumped after each.
struct Keystroketype {
  const char* text;  // typed as they are; null: the key below
  int key;
  Qt::KeyboardModifiers mods;
};
const Keystroketype TAB = {nullptr, Qt::Key_Tab, Qt::NoModifier};
const Keystroketype RET = {nullptr, Qt::Key_Return, Qt::NoModifier};
const Keystroketype SDOWN = {nullptr, Qt::Key_Down, Qt::ShiftModifier};
const Keystroketype SRIGHT = {nullptr, Qt::Key_Right, Qt::ShiftModifier};
const Keystroketype DOWN = {nullptr, Qt::Key_Down, Qt::NoModifier};
const Keystroketype CTRLC = {nullptr, Qt::Key_C, Qt::ControlModifier};
const Keystroketype CTRLV = {nullptr, Qt::Key_V, Qt::ControlModifier};
const Keystroketype CTRLZ = {nullptr, Qt::Key_Z, Qt::ControlModifier};
const Keystroketype CTRLY = {nullptr, Qt::Key_Y, Qt::ControlModifier};
const Keystroketype CTRLEND = {nullptr, Qt::Key_End, Qt::ControlModifier};
Keystroketype fntext(const char* t) { return Keystroketype{t, 0, Qt::NoModifier}; }

class Sheettest : public Tabletest {
 protected:
  static void fnkeys(Tableclass* t, const std::vector<Keystroketype>& keys) {
    QWidget* canvas = wsys::fnqcanvas(t->fngethwnd());
    ASSERT_NE(canvas, nullptr);
    for (const Keystroketype& k : keys) {
      if (k.text) QTest::keyClicks(canvas, k.text);
      else QTest::keyClick(canvas, Qt::Key(k.key), k.mods);
      fnpump();
    }
  }
  static Tableclass* fnopenand() {
    fnwritefile("PATTERN/AND.PAT", ANDPAT);
    fnscriptopen("fnpateditdlg", "AND");
    fncommand(CMPATEDIT);
    return fntable(0);
  }
  // The data as rows of the values the table holds.
  static std::vector<std::vector<float>> fnrows(Tableclass* t) {
    std::vector<std::vector<float>> rows;
    for (long32 r = 1; r <= t->maxtabpl.y; r++) {
      std::vector<float> row;
      for (long32 c = 1; c <= (r < t->maxtabpl.y ? t->patsz : t->maxtabpl.x); c++)
        row.push_back(t->netpat.table[(r - 1) * t->patsz + c - 1]);
      rows.push_back(row);
    }
    return rows;
  }
  static std::string fnclip() { return QGuiApplication::clipboard()->text().toStdString(); }
  static void fnsetclip(const char* text) { QGuiApplication::clipboard()->setText(text); }
};

typedef std::vector<std::vector<float>> Rowstype;

// Key sequences and the cells they leave: Tab and Return commit and move on,
// the first character typed into a loaded cell replaces its text.
TEST_F(Sheettest, KeySequencesGiveTheirCells) {
  struct Casetype {
    bool andfile;  // the AND file, else a new table of 2 real inputs and 1 binary output
    std::vector<Keystroketype> keys;
    Rowstype rows;
    int x, y;  // the current cell afterwards
  } cases[] = {
      {false, {fntext("0.5"), TAB, fntext("0.25"), TAB, fntext("1"), RET}, {{0.5f, 0.25f, 1}}, 1, 2},
      {false, {fntext("0.5"), RET, fntext("0.25"), TAB}, {{0.5f, 0.25f}}, 3, 1},
      // Tab on the empty cell after the last one has nothing to commit.
      {false, {TAB}, {{}}, 1, 1},
      {true, {fntext("1"), TAB, fntext(".5"), RET}, {{1, 0.5f, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}}, 3, 1},
      {true, {DOWN, fntext("0.25"), DOWN}, {{0, 0, 0}, {0.25f, 1, 0}, {1, 0, 0}, {1, 1, 1}}, 1, 3},
      {true, {CTRLEND, fntext("1"), TAB, fntext("1"), TAB, fntext("0"), TAB},
       {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}, {1, 1, 0}}, 1, 6},
  };
  for (size_t k = 0; k < sizeof cases / sizeof cases[0]; k++) {
    SCOPED_TRACE("case " + std::to_string(k));
    const Casetype& c = cases[k];
    Tableclass* t = c.andfile ? fnopenand() : fnnewfree("KEYS", 2, 1, F, T, T);
    ASSERT_NE(t, nullptr);
    fnkeys(t, c.keys);
    EXPECT_EQ(fnrows(t), c.rows);
    EXPECT_EQ(t->tabpl.x, c.x);
    EXPECT_EQ(t->tabpl.y, c.y);
    EXPECT_TRUE(fnboxes().empty());
    fndropall();
  }
}

// Shift+arrows select a block, Ctrl+C copies it as tab-separated text, which
// a spreadsheet pastes; the frame marks the current cell.
TEST_F(Sheettest, ShiftArrowsSelectAndCtrlCCopies) {
  Tableclass* t = fnopenand();
  ASSERT_NE(t, nullptr);
  fnkeys(t, {DOWN, SDOWN, SRIGHT, SRIGHT, CTRLC});
  Tpointtype a, b;
  ASSERT_TRUE(t->fnselection(&a, &b));
  EXPECT_EQ(std::vector<int>({a.x, a.y, b.x, b.y}), std::vector<int>({1, 2, 3, 3}));
  EXPECT_EQ(fnclip(), "0.0000\t1.0000\t0\n1.0000\t0.0000\t0\n");
  // Selected cells have the selection's background; the current one a yellow frame.
  QImage img = fnimage(t);
  auto fncell = [t](long32 c, long32 r) {
    int x = (int)(t->nrheadlen + (c - 1) * t->subcollen[0]) * t->chsz.x;
    int y = (int)(t->nrheadsz + (r - 1) * t->subheadsz) * t->chsz.y;
    return QPoint(x, y);
  };
  const wsys::Colourtype yellow = wsys::fnrgb(255, 255, 0), selbg = wsys::fnrgb(0, 0, 128);
  QPoint p = fncell(1, 2);
  EXPECT_EQ(fnpixel(t, p.x() + t->chsz.x / 2, p.y() + t->chsz.y / 4), selbg);
  p = fncell(3, 3);
  int w = t->subcollen[1] * t->chsz.x;
  EXPECT_TRUE(fnhascolour(t, p.x() + 1, p.y() + 1, p.x() + w - 2, p.y() + 3, yellow));
  EXPECT_FALSE(fnhascolour(t, fncell(1, 1).x(), fncell(1, 1).y(), fncell(1, 1).x() + w, fncell(1, 1).y() + 4, yellow));
  // An arrow alone ends the selection; the copy is then the current cell.
  fnkeys(t, {DOWN, CTRLC});
  EXPECT_FALSE(t->fnselection(&a, &b));
  EXPECT_EQ(fnclip(), "1\n");
  EXPECT_FALSE(fnhascolour(t, 0, 0, t->clientsz.x, t->clientsz.y, selbg));
}

// Clipboard text and the values it leaves: checked as typed values are, the
// whole text or nothing, growing the table past its last row.
TEST_F(Sheettest, PastedTextGivesValuesOrNamesTheRefusedCell) {
  const Rowstype AND = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}};
  struct Casetype {
    int x, y;  // the cursor
    const char* text;
    Rowstype rows;  // afterwards: AND when refused
    const char* refused;  // part of the message, or null
  } cases[] = {
      {1, 5, "1\t0\t1\n0\t0\t0\n", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}, {1, 0, 1}, {0, 0, 0}}, nullptr},
      {1, 1, "0.5\t.25\r\n", {{0.5f, 0.25f, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}}, nullptr},
      // A spreadsheet's value with more decimals is kept as the file keeps it.
      {2, 2, " 0.12345 \t1\t\n", {{0, 0, 0}, {0, 0.123f, 1}, {1, 0, 0}, {1, 1, 1}}, nullptr},
      {1, 5, "1\t0\t2\n", AND, "row 5, column 3 (Output 1): \"2\" is not valid.\nAllowed: 0 or 1."},
      {1, 2, "1\tx\n", AND, "row 2, column 2 (Input 2): \"x\""},
      {2, 1, "1\t1\t1\n", AND, "row 1, column 4 lies beyond the last column (3)"},
      {2, 4, "1\t1\n1\t1\n", AND, "row 5, column 1 (Input 1) would stay empty"},
      {1, 4, "1\t1\t1\n1\n", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}, {1}}, nullptr},
  };
  for (size_t k = 0; k < sizeof cases / sizeof cases[0]; k++) {
    const Casetype& c = cases[k];
    SCOPED_TRACE("case " + std::to_string(k) + ": " + c.text);
    Tableclass* t = fnopenand();
    ASSERT_NE(t, nullptr);
    fnsend(t, wsys::WMLBUTTONDOWN, 0, 0);  // a click puts the cursor on (1, 1)
    fnsend(t, wsys::WMLBUTTONUP, 0, 0);
    for (int i = 1; i < c.y; i++) fnkeys(t, {DOWN});
    for (int i = 1; i < c.x; i++) fnkeys(t, {TAB});
    ASSERT_EQ(t->tabpl.x, c.x);
    ASSERT_EQ(t->tabpl.y, c.y);
    fnsetclip(c.text);
    wsys::fnmsgboxclear();
    fnkeys(t, {CTRLV});
    EXPECT_EQ(fnrows(t), c.rows);
    std::vector<std::string> boxes = fnboxes();
    if (c.refused) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find(c.refused), std::string::npos) << boxes[0];
      EXPECT_TRUE(t->saved);
    } else {
      EXPECT_TRUE(boxes.empty()) << boxes[0];
    }
    fndropall();
  }
}

// Many rows pasted grow the storage and the sheet in one go, and are saved.
TEST_F(Sheettest, APasteOfManyRowsGrowsTheTable) {
  Tableclass* t = fnopenand();
  ASSERT_NE(t, nullptr);
  std::string text;
  for (int r = 0; r < 25; r++) text += r % 2 ? "1\t1\t1\n" : "0\t1\t0\n";
  fnkeys(t, {CTRLEND});
  fnsetclip(text.c_str());
  fnkeys(t, {CTRLV});
  EXPECT_EQ(t->maxtabpl.y, 29);
  EXPECT_EQ(t->maxtabpl.x, 3);
  EXPECT_EQ(t->maxpat, 30);
  EXPECT_EQ(t->maxtablesz.y, (t->nrheadsz + 30 * t->subheadsz) * t->chsz.y) << "29 rows and the empty one";
  maindialog.fnhandlecom(CMTABSAVE, 0);
  std::string file = fnreadfile("PATTERN/AND.PAT");
  EXPECT_EQ(file.substr(0, file.find('\n')), "2 1 F F T T 29");
}

// Ctrl+Z and Ctrl+Y undo and redo typing, pasting, row growth and flips in
// the pictures, back to the last save: undone, the table is the file as saved.
TEST_F(Sheettest, UndoGoesBackToTheFileAsSaved) {
  Tableclass* t = fnopenand();
  ASSERT_NE(t, nullptr);
  const Rowstype AND = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}};
  fnkeys(t, {fntext("1"), TAB});
  fnsetclip("1\t1\t0\n0\t0\t1\n");
  fnkeys(t, {CTRLEND, CTRLV});
  fnsend(t, wsys::WMCOMMAND, TABPICTURES, 0);
  ASSERT_TRUE(t->pictures);
  Bitmaptype pic = t->fnpicture(6, 1);
  fnsend(t, wsys::WMLBUTTONDOWN, 0, (pic.x + pic.cell / 2) | ((pic.y + pic.cell / 2) << 16));
  const Rowstype done = {{1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}, {1, 1, 0}, {0, 0, 0}};
  EXPECT_EQ(fnrows(t), done);
  fnkeys(t, {CTRLZ});  // the flip, in the pictures
  EXPECT_FLOAT_EQ(t->netpat.table[5 * 3 + 2], 1.0f);
  fnsend(t, wsys::WMCOMMAND, TABPICTURES, 0);
  fnkeys(t, {CTRLZ});  // the paste and its rows
  EXPECT_EQ(t->maxtabpl.y, 4);
  EXPECT_EQ(t->maxtablesz.y, (t->nrheadsz + 5 * t->subheadsz) * t->chsz.y);
  EXPECT_FALSE(t->saved);
  maindialog.fnhandlecom(TABUNDO, 0);  // the typed value, from the Edit menu
  EXPECT_EQ(fnrows(t), AND);
  EXPECT_TRUE(t->saved) << "back at the file as saved";
  EXPECT_EQ(wsys::fngetmenustate(maindialog.fngetwnddat()->htabmenu, TABUNDO) & wsys::MFGRAYED,
            wsys::MFGRAYED);
  fnkeys(t, {CTRLY, CTRLY, CTRLY});
  EXPECT_EQ(fnrows(t), done);
  fnkeys(t, {CTRLZ});
  maindialog.fnhandlecom(CMTABSAVE, 0);
  // After a save nothing before it is undone.
  wsys::fnmsgboxclear();
  fnkeys(t, {CTRLZ});
  const Rowstype saved = {{1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}, {1, 1, 0}, {0, 0, 1}};
  EXPECT_EQ(fnrows(t), saved);
  EXPECT_TRUE(t->saved);
  // Typing not yet entered is what Ctrl+Z drops first.
  fnkeys(t, {fntext("0.5"), CTRLZ});
  EXPECT_NE(std::string(t->buf, t->bufpos), "0.5");
  EXPECT_EQ(fnrows(t), saved);
  EXPECT_TRUE(t->saved);
}

// A drag with the mouse selects the block between press and release.
TEST_F(Sheettest, AMouseDragSelectsABlock) {
  Tableclass* t = fnopenand();
  ASSERT_NE(t, nullptr);
  QWidget* canvas = wsys::fnqcanvas(t->fngethwnd());
  auto fnat = [t](long32 c, long32 r) {
    int x = (int)(t->nrheadlen + (c - 1) * t->subcollen[0]) * t->chsz.x + t->chsz.x;
    int y = (int)(t->nrheadsz + (r - 1) * t->subheadsz) * t->chsz.y + t->chsz.y;
    return QPoint(x, y);
  };
  QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, fnat(2, 1));
  fnpump();
  QTest::mouseMove(canvas, fnat(2, 2));
  fnpump();
  QTest::mouseMove(canvas, fnat(3, 3));
  fnpump();
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, fnat(3, 3));
  fnpump();
  Tpointtype a, b;
  ASSERT_TRUE(t->fnselection(&a, &b));
  EXPECT_EQ(std::vector<int>({a.x, a.y, b.x, b.y}), std::vector<int>({2, 1, 3, 3}));
  fnkeys(t, {CTRLC});
  EXPECT_EQ(fnclip(), "0.0000\t0\n1.0000\t0\n0.0000\t0\n");
  // Moving without the button selects nothing more.
  QTest::mouseMove(canvas, fnat(1, 4));
  fnpump();
  EXPECT_EQ(t->tabpl.y, 3);
}

// Another writer rewrote the table's file after the table read it: saving
// asks, and the answers do what they say.
TEST_F(Sheettest, AFileChangedOutsideIsNotSavedOverUnasked) {
  const std::string other = "2 1 F F T T 5\n I1 I2 O1\n 1 1 1\n 1 1 1\n 1 1 1\n 1 1 1\n 1 1 1\n";
  const std::string question = "PATTERN/AND.PAT was changed outside Talven since table AND read it";
  struct Casetype {
    bool close;  // closing (Yes to save), else Pattern > Save
    int answer;
    bool ours;   // the file holds the table's values afterwards
    bool open;   // the table is still open
  } cases[] = {
      {false, wsys::IDYES, true, true},   {false, wsys::IDNO, false, false},
      {false, wsys::IDCANCEL, false, true}, {true, wsys::IDYES, true, false},
      {true, wsys::IDNO, false, false},   {true, wsys::IDCANCEL, false, true},
  };
  for (size_t k = 0; k < sizeof cases / sizeof cases[0]; k++) {
    const Casetype& c = cases[k];
    SCOPED_TRACE("case " + std::to_string(k));
    Tableclass* t = fnopenand();
    ASSERT_NE(t, nullptr);
    fnkeys(t, {CTRLEND, fntext("1"), TAB, fntext("1"), TAB, fntext("1"), TAB});
    fnwritefile("PATTERN/AND.PAT", other);
    wsys::fnmsgboxclear();
    if (c.close) wsys::fnmsgboxanswer(wsys::IDYES);  // save before closing?
    wsys::fnmsgboxanswer(c.answer);
    fncommand(c.close ? CMCLOSEACTIVE : CMTABSAVE);
    std::vector<std::string> boxes = fnboxes();
    ASSERT_EQ(boxes.size(), c.close ? 2u : 1u);
    EXPECT_NE(boxes.back().find(question), std::string::npos) << boxes.back();
    std::string file = fnreadfile("PATTERN/AND.PAT");
    if (c.ours) {
      EXPECT_EQ(file.substr(0, file.find('\n')), "2 1 F F T T 5");
      EXPECT_NE(file.find("   0.000   0.000   0\n"), std::string::npos) << file;
    } else {
      EXPECT_EQ(file, other);
    }
    EXPECT_EQ(fnntables(), c.open ? 1 : 0);
    // Saved once, the table's own save is no change from outside.
    if (c.open && c.ours) {
      fnkeys(t, {fntext("0"), TAB});
      wsys::fnmsgboxclear();
      fncommand(CMTABSAVE);
      EXPECT_TRUE(fnboxes().empty());
      EXPECT_TRUE(t->saved);
    }
    fndropall();
  }
}

// A paste that needs more storage than can be had pastes nothing; Backspace
// taking the last value out of the data is undone like any other step.
TEST_F(Sheettest, APasteWithoutMemoryPastesNothingAndBackspaceIsUndone) {
  Tableclass* t = fnopenand();
  ASSERT_NE(t, nullptr);
  std::string text;
  for (int r = 0; r < 12; r++) text += "1\t1\t1\n";
  fnkeys(t, {CTRLEND});
  fnsetclip(text.c_str());
  fntableallocfault(1);
  fnkeys(t, {CTRLV});
  fntableallocfault(0);
  std::vector<std::string> boxes = fnboxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Could not allocate further memory for table AND"), std::string::npos);
  EXPECT_EQ(t->maxtabpl.y, 4);
  EXPECT_EQ(t->maxpat, 10);
  EXPECT_TRUE(t->saved);
  // Back from the empty row to the last value; emptied, Backspace takes it out.
  const Keystroketype BACK = {nullptr, Qt::Key_Backspace, Qt::NoModifier};
  const Keystroketype HOME = {nullptr, Qt::Key_Home, Qt::NoModifier};
  const Keystroketype DEL = {nullptr, Qt::Key_Delete, Qt::NoModifier};
  fnkeys(t, {BACK, HOME, DEL, DEL, BACK});
  EXPECT_EQ(t->maxtabpl.x, 2);
  EXPECT_EQ(t->maxtablesz.y, (t->nrheadsz + 4 * t->subheadsz) * t->chsz.y);
  fnkeys(t, {CTRLZ});
  EXPECT_EQ(t->maxtabpl.x, 3);
  EXPECT_EQ(t->maxtabpl.y, 4);
  EXPECT_EQ(t->maxtablesz.y, (t->nrheadsz + 5 * t->subheadsz) * t->chsz.y);
  EXPECT_TRUE(t->saved);
}
