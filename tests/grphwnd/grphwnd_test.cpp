// Net View and the graph windows through the controller, with the scripted
// dialog library, in a fresh workspace holding the trained sample XOR net
// (2-3-1). Drawings are checked in the windows' backing images.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialog.h"
#include "panels/script.h"
#include "plots/grphwnd.h"
#include "plots/plotcalc.h"
#include "tests/netcmds/deskfixture.h"
#include "tests/plots/plotcells.h"
#include "tests/plots/wndpixels.h"
#include "wsys/qt/app.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/menu.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/window.h"
#include "wsys/queue.h"

using namespace plotcalc;

namespace {

// Drives the graph windows end to end: a test queues answers for the dialogs, sends a menu command
// to maindialog, pumps the window messages, and compares the window's fields and pixels with
// values worked out from the net. Answers must be queued before the command, since the dialogs
// open while it runs. The fixture notes the number of live engine blocks before a net is loaded,
// and its teardown closes everything and expects that number again. Two tests skip the command and
// create a window on the stack from settings of their own.
typedef std::vector<int> Ints;

const wsys::Colourtype BLACK = wsys::fnrgb(0, 0, 0);
const wsys::Colourtype WHITE = wsys::fnrgb(255, 255, 255);
const wsys::Colourtype GREEN = wsys::fnrgb(0, 255, 0);
const wsys::Colourtype YELLOW = wsys::fnrgb(255, 255, 0);
const wsys::Colourtype RED = wsys::fnrgb(255, 0, 0);

// The sample net's weights and thresholds (examples/NET/XOR.NET).
struct Neuronvaltype {
  float w1, w2, th;
};
// Each row is the line w1*x + w2*y = th over the two inputs. Neuron 1 meets the left edge at
// -1.6661 / -5.7876 = 0.29; neuron 2 would meet it at 1.4543 / -2.0722 = -0.70, outside the
// square, so no test looks for its line.
const Neuronvaltype XORHID[3] = {{-5.7441f, -5.7876f, -1.6661f},
                                 {-1.9958f, -2.0722f, 1.4543f},
                                 {-2.7908f, -2.7693f, -3.8375f}};
const Neuronvaltype XOROUT1 = {-6.3178f, 5.4227f, 2.1659f};  // over hidden neurons 1, 3

// Pattern i lies at (XORIN[2 * i], XORIN[2 * i + 1]) and has the target XORTARGET[i]: pattern 1 is
// the point (0, 1) with target 1.
const float XORIN[8] = {0, 0, 0, 1, 1, 0, 1, 1};
const float XORTARGET[4] = {0, 1, 1, 0};

// Each entry of lines is a triple counted from 1: the two neurons of layer nlay that give the
// axes, then the neuron of the next layer whose line is drawn. With nlay 1, {1, 3, 1} is output
// neuron 1 over hidden neurons 1 and 3.
Celldattype fncell(Celltype kind, long32 nlay = 0, std::vector<std::vector<long32>> lines = {},
                   Boolean pat = F) {
  return fnplotcell(kind, 1, nlay, lines, pat);
}

class Grphwnd : public Deskfixture {
 protected:
  void SetUp() override {
    Deskfixture::SetUp();
    const std::filesystem::path ex = TALVEN_EXAMPLES;
    std::filesystem::copy_file(ex / "NET" / "XOR.NET", dir / "NET" / "XOR.NET");
    std::filesystem::copy_file(ex / "PATTERN" / "XOR.PAT", dir / "PATTERN" / "XOR.PAT");
    // Taken before any net is loaded, so the comparison in the teardown covers the blocks of nets,
    // patterns and views alike.
    base = Memclass::fnlivealloc();
  }
  // The order matters: windows close while their nets still exist, then the nets go, and only then
  // are the blocks counted. A test that causes message boxes has to clear their records itself, or
  // the check here fails.
  void TearDown() override {
    fnclosegraphs();
    maindialog.fnemptynetlist();
    EXPECT_EQ(Memclass::fnlivealloc(), base) << "engine blocks left behind";
    fnexpectscriptdone();
    EXPECT_TRUE(wsys::fnmsgboxrecords().empty()) << "no box of its own but a saved picture's";
    fnunscript();
    Deskfixture::TearDown();
  }

  // Closes every graph window as its close request does.
  static void fnclosegraphs() {
    Grphwndclass* w;
    // The first entry is closed again and again, because each close takes it off the list and the
    // next one moves up. The bound of 200 ends the loop if a close leaves its entry in place. An
    // object without a window also stops it, and fnempty then drops what is left.
    for (int i = 0; i < 200 && (w = fnwindow(0)) && w->fngethwnd(); i++) fnclosewnd(w);
    maindialog.grphwndlist.fnempty();
    fnpump();
  }
  // The close takes the window off the controller's list, so callers must treat w as gone
  // afterwards.
  static void fnclosewnd(Grphwndclass* w) {
    EXPECT_TRUE(maindialog.fnhandlegrphcom(w->fngethwnd(), wsys::WMCLOSE, 0, 0));
    fnpump();
  }
  // Dispatching a message can cause further events and messages, so the two queues are emptied in
  // turn for a fixed 20 rounds. Tests call this before they look at pixels, since drawing happens
  // in here.
  static void fnpump() {
    wsys::Msgtype m;
    for (int i = 0; i < 20; i++) {
      wsys::fnpumpevents(F);
      while (wsys::fnpeek(&m)) wsys::fndispatch(&m);
    }
  }
  // The k-th graph window of the list (0-based), null when none.
  static Grphwndclass* fnwindow(long32 k) {
    if (k >= maindialog.grphwndlist.fnnel()) return nullptr;
    // numlist turns the position k into the number under which the list knows the window; fnnrget
    // takes that number, not the position.
    return maindialog.grphwndlist.fnnrget(maindialog.grphwndlist.numlist[k]);
  }

  // Loads the sample net through File Load.
  static long32 fnloadxor() {
    fnscriptdialog<Netdattype>("fnloaddlg", T, [](Netdattype* d) { std::strcpy(d->netname, "XOR"); });
    maindialog.fnhandlecom(CMLOAD, 0);
    // A net number of 0 means that no net has this name, so the check also catches a load that
    // failed.
    long32 nr = maindialog.fncheckname("XOR");
    EXPECT_NE(nr, 0);
    return nr;
  }
  // Answers of Net View for a graph window of the net with these cells;
  // the preset of the view dialog and the plot settings as the controller
  // filled them are kept.
  struct Seentype {
    // Neither of the presets the tests expect, 0 and -1, so a dialog that was never reached shows
    // up in the comparison.
    long32 chosennr = -99;
    Boolean view = F;
    Trcntrltype trc;
  };
  // Queues both dialogs in the order in which the command opens them. The name and the cells are
  // copied into the answers, but seen is kept as a pointer and must live until the command has
  // run. The net number is looked up only when the dialog opens.
  static void fnscriptgraph(const char* name, std::vector<Celldattype> cells, Seentype* seen) {
    std::string n = name;
    fnscriptdialog<Listdattype>("fnviewdlg", T, [=](Listdattype* l) {
      seen->chosennr = l->chosennr;
      seen->view = l->view;
      l->chosennr = maindialog.fncheckname(n.c_str());
      l->view = F;
    });
    fnscriptdialog<Trcntrltype>("fntrgraphdatdlg", T, [=](Trcntrltype* t) {
      // The settings are noted before the cells are replaced, so that tests see what the
      // controller filled in. Entries beyond the given cells become NOPL, as all four are read.
      seen->trc = *t;
      for (int k = 0; k < 4; k++) t->celldat[k] = k < (int)cells.size() ? cells[k] : fncell(NOPL);
    });
  }
  // The standard graph: the input layer's three lines with the patterns in
  // entry 1, the hidden layer's line in entry 3, nothing elsewhere.
  static Grphwndclass* fnopenxor(Seentype* seen) {
    fnscriptgraph("XOR",
                  {fncell(LNPL, 0, {{1, 2, 1}, {1, 2, 2}, {1, 2, 3}}, T), fncell(NOPL),
                   fncell(LNPL, 1, {{1, 3, 1}}, F), fncell(NOPL)},
                  seen);
    long32 before = maindialog.grphwndlist.fnnel();
    maindialog.fnhandlecom(CMVIEW, 0);
    fnpump();
    EXPECT_EQ(maindialog.grphwndlist.fnnel(), before + 1);
    // The new window is taken to be the last of the list, at the position that was the count
    // before, so this works with other windows open. If none was opened, the position is past the
    // end and the result is null.
    return fnwindow(before);
  }

  static wsys::Colourtype fnpix(Grphwndclass* w, int x, int y) {
    return wsys::fngetwindowpixel(w->hwnd, x, y);
  }
  static bool fnnear(Grphwndclass* w, int x, int y, wsys::Colourtype c, int d = 1) {
    return wndpixels::fnnear(w->hwnd, x, y, c, d);
  }
  static long32 fncount(Grphwndclass* w, int x0, int y0, int x1, int y1, wsys::Colourtype c) {
    return wndpixels::fncount(w->hwnd, x0, y0, x1, y1, c);
  }
  static void fnresize(Grphwndclass* w, int cx, int cy) {
    wndpixels::fnresize(maindialog.fngethclientwnd(), w->hwnd, cx, cy);
    fnpump();
  }
  // T when every sampled point of the line w1*x + w2*y = th inside [0, 1]^2
  // lies on a white pixel (within one pixel) of the plot area at (xl, yl).
  static void fnexpectline(Grphwndclass* w, Neuronvaltype v, Pointtype o, const char* what) {
    // Counts the samples really looked at, so that a line wholly outside the square fails instead
    // of passing unchecked. For XOROUT1, x = 0 gives y = 2.1659 / 5.4227 = 0.40 and is checked; x
    // = 0.5 gives 0.982 and is skipped. The division needs w2 other than 0.
    int hits = 0;
    for (int i = 0; i <= 20; i++) {
      float x = i / 20.0f;
      float y = (v.th - v.w1 * x) / v.w2;
      if (y < 0.02f || y > 0.98f) continue;
      Pointtype p = fnlnpix(x, y, o.x, o.y, w->lnszx, w->lnszy, 0.0f, 1.0f);
      EXPECT_TRUE(fnnear(w, p.x, p.y, WHITE)) << what << " at x = " << x;
      hits++;
    }
    EXPECT_GT(hits, 0) << what << " crosses the square";
  }

  long32 base = 0;
};

// ---- the view dialog ---------------------------------------------------------

TEST_F(Grphwnd, StructureViewShowsTheChosenNetAndOpensNoWindow) {
  long32 nr = fnloadxor();
  long32 shown = 0;
  long32 preset = -99;
  Boolean view = F;
  fnscriptdialog<Listdattype>("fnviewdlg", T, [&](Listdattype* l) {
    preset = l->chosennr;
    view = l->view;
    l->chosennr = nr;
    // T leads on to the structure dialog; F would lead to the plot settings and a graph window.
    l->view = T;
  });
  fnscriptdialog<Netdattype>("fnvwstructdlg", T, [&](Netdattype* d) {
    shown = d->netnr;
    EXPECT_STREQ(d->netname, "XOR");
    EXPECT_EQ(d->nhidlay, 1);
    EXPECT_NE(d->outlist, nullptr) << "the layer lists come with the record";
  });
  maindialog.fnhandlecom(CMVIEW, 0);
  EXPECT_EQ(preset, 0);
  EXPECT_EQ(view, T);
  EXPECT_EQ(shown, nr);
  EXPECT_EQ(fnscriptmessages(), Ints{});
  EXPECT_EQ(maindialog.grphwndlist.fnnel(), 0);
  // The child windows are counted as well as the list, since a window could be created without
  // being entered there.
  Handle kids[4];
  EXPECT_EQ(wsys::fnmdichildren(maindialog.fngethclientwnd(), kids, 4), 0);
}

// A result of F does not mean the same for each dialog. From the view and structure dialogs it is
// an error and brings a message, while from the plot settings it is the user's cancel and stays
// silent. In the view dialog, cancelling is a chosen number of 0.
TEST_F(Grphwnd, EachFailureOfTheCommandGivesItsMessage) {
  struct Case {
    const char* what;
    std::function<void()> script;
    Ints msgs;
  };
  long32 nr = fnloadxor();
  const Case cases[] = {
      {"dialog fails", [] { fnscriptdialog<Listdattype>("fnviewdlg", F); }, Ints{18}},
      {"cancelled", [] { fnscriptdialog<Listdattype>("fnviewdlg", T, [](Listdattype* l) { l->chosennr = 0; }); },
       Ints{}},
      {"no such net",
       [] { fnscriptdialog<Listdattype>("fnviewdlg", T, [](Listdattype* l) { l->chosennr = 77; }); },
       Ints{11}},
      {"structure fails",
       [nr] {
         fnscriptdialog<Listdattype>("fnviewdlg", T, [nr](Listdattype* l) { l->chosennr = nr; });
         fnscriptdialog<Netdattype>("fnvwstructdlg", F);
       },
       Ints{40}},
      {"settings cancelled",
       [nr] {
         fnscriptdialog<Listdattype>("fnviewdlg", T, [nr](Listdattype* l) {
           l->chosennr = nr;
           l->view = F;
         });
         fnscriptdialog<Trcntrltype>("fntrgraphdatdlg", F);
       },
       Ints{}},
  };
  for (const Case& c : cases) {
    // Starts each case with an empty script, so that neither answers nor messages of the case
    // before count in this one.
    fnscriptclear();
    c.script();
    maindialog.fnhandlecom(CMVIEW, 0);
    EXPECT_EQ(fnscriptmessages(), c.msgs) << c.what;
    EXPECT_EQ(maindialog.grphwndlist.fnnel(), 0) << c.what;
    // Where two dialogs are queued, this proves that the command went on to the second one.
    EXPECT_EQ(fnscriptleft(), 0) << c.what;
  }
}

TEST_F(Grphwnd, WithoutATrainingPatternFileNoWindowAndNoNumberStayTaken) {
  fnloadxor();
  std::filesystem::remove("PATTERN/XOR.PAT");
  // Counted with the net loaded but no patterns, so the comparison below shows that the failed
  // opening released whatever it had taken.
  long32 before = Memclass::fnlivealloc();
  Seentype seen;
  fnscriptgraph("XOR", {fncell(LNPL, 0, {{1, 2, 1}})}, &seen);
  maindialog.fnhandlecom(CMVIEW, 0);
  EXPECT_EQ(fnscriptmessages(), Ints{21});
  EXPECT_EQ(maindialog.grphwndlist.fnnel(), 0);
  EXPECT_EQ(Memclass::fnlivealloc(), before);
  // The number was given back: with the file there, the list holds the new window only.
  std::filesystem::copy_file(std::string(TALVEN_EXAMPLES) + "/PATTERN/XOR.PAT", "PATTERN/XOR.PAT");
  Grphwndclass* w = fnopenxor(&seen);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(maindialog.grphwndlist.fnnel(), 1);
}

TEST_F(Grphwnd, AFullGraphListPresetsTheChoiceToMinusOne) {
  long32 nr = fnloadxor();
  // Fills the list with objects that have no window, which is enough here because the limit goes
  // by the number of entries.
  for (int i = 0; i < 99; i++) ASSERT_NE(maindialog.grphwndlist.fnnew(), 0);
  long32 preset = -99;
  auto note = [&](Listdattype* l) {
    preset = l->chosennr;
    l->chosennr = 0;
  };
  fnscriptdialog<Listdattype>("fnviewdlg", T, note);
  maindialog.fnhandlecom(CMVIEW, 0);
  EXPECT_EQ(preset, 0) << "99 windows: one more may open";
  ASSERT_NE(maindialog.grphwndlist.fnnew(), 0);
  fnscriptdialog<Listdattype>("fnviewdlg", T, note);
  maindialog.fnhandlecom(CMVIEW, 0);
  EXPECT_EQ(preset, -1) << "100 windows";
  // A dialog that asks for a graph all the same is refused; the list stays.
  fnscriptdialog<Listdattype>("fnviewdlg", T, [nr](Listdattype* l) {
    l->chosennr = nr;
    l->view = F;
  });
  fnscriptdialog<Trcntrltype>("fntrgraphdatdlg", T);
  maindialog.fnhandlecom(CMVIEW, 0);
  EXPECT_EQ(fnscriptmessages(), Ints{15});
  EXPECT_EQ(maindialog.grphwndlist.fnnel(), 100);
  maindialog.grphwndlist.fnempty();  // objects without windows
}

// ---- the graph window ----------------------------------------------------------

TEST_F(Grphwnd, TheControllerFillsTheSettingsAndTheWindowTakesTheGraphMenu) {
  fnloadxor();
  Seentype seen;
  Grphwndclass* w = fnopenxor(&seen);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(fnscriptmessages(), Ints{});
  EXPECT_EQ(seen.chosennr, 0);
  EXPECT_EQ(seen.trc.hinst, maindialog.fngethappinst());
  EXPECT_EQ(seen.trc.ninneu, 2);
  EXPECT_EQ(seen.trc.noutneu, 1);
  EXPECT_EQ(seen.trc.nhidlay, 1);
  EXPECT_EQ(seen.trc.nhidneu[0], 3);
  EXPECT_STREQ(w->caption, "Train Results for Net XOR");
  char title[81];
  wsys::fngetwindowtext(w->hwnd, title, sizeof title);
  EXPECT_STREQ(title, "Train Results for Net XOR");
  EXPECT_EQ(wsys::fngetmenu(maindialog.fngethappwnd()), maindialog.fngetwnddat()->hgrmenu);
  // The whole name has to match: a name cut short and a longer one that begins the same are both
  // refused.
  EXPECT_TRUE(w->fncomp("XOR"));
  EXPECT_FALSE(w->fncomp("XO"));
  EXPECT_FALSE(w->fncomp("XOR2"));
  // Entries 1 and 3 become cells 1 and 2.
  EXPECT_EQ(w->cell1, LNPL);
  EXPECT_EQ(w->cell2, LNPL);
  EXPECT_EQ(w->cell3, NOPL);
  EXPECT_EQ(w->min, 0);
  EXPECT_EQ(w->max, 1);
  // The lines as read from the net.
  ASSERT_EQ(w->lnplot[0].nln, 3);
  // lnprm holds three floats for each line, w1, w2 and th, so line i begins at 3 * i and the third
  // line's threshold is at index 8.
  for (int i = 0; i < 3; i++) {
    EXPECT_FLOAT_EQ(w->lnplot[0].lnprm[3 * i], XORHID[i].w1);
    EXPECT_FLOAT_EQ(w->lnplot[0].lnprm[3 * i + 1], XORHID[i].w2);
    EXPECT_FLOAT_EQ(w->lnplot[0].lnprm[3 * i + 2], XORHID[i].th);
  }
  ASSERT_EQ(w->lnplot[1].nln, 1);
  EXPECT_FLOAT_EQ(w->lnplot[1].lnprm[0], XOROUT1.w1);
  EXPECT_FLOAT_EQ(w->lnplot[1].lnprm[1], XOROUT1.w2);
  EXPECT_FLOAT_EQ(w->lnplot[1].lnprm[2], XOROUT1.th);
  // Closing gives the frame its menu back.
  fnclosewnd(w);
  EXPECT_EQ(maindialog.grphwndlist.fnnel(), 0);
  EXPECT_EQ(wsys::fngetmenu(maindialog.fngethappwnd()), maindialog.fngetwnddat()->hmenu);
}

TEST_F(Grphwnd, DrawsTheDecisionLinesAndPatternsWhereTheFormulasPutThem) {
  fnloadxor();
  Seentype seen;
  Grphwndclass* w = fnopenxor(&seen);
  ASSERT_NE(w, nullptr);
  // The size is given in character cells, not pixels, so that the layout expected below does not
  // hang on the font in use.
  fnresize(w, 90 * w->chsz.x, 30 * w->chsz.y);
  ASSERT_EQ(w->pltxt, T);
  // A wide window: both plots side by side in one row, the client height
  // less one text line.
  ASSERT_EQ(w->lnplot[0].plln, T);
  ASSERT_EQ(w->lnplot[1].plln, T);
  EXPECT_EQ(w->plszx, w->clientsz.x / 2);
  EXPECT_EQ(w->plszy, w->clientsz.y - w->chsz.y);
  // An origin is the top left corner of the plot area within the window: the corner of the cell
  // plus pllnst. The second cell starts plszx further right.
  Pointtype o1 = w->fnplotorigin(0), o2 = w->fnplotorigin(1);
  EXPECT_EQ(o1.x, w->pllnst.x);
  EXPECT_EQ(o2.x, w->plszx + w->pllnst.x);
  EXPECT_EQ(o2.y, w->pllnst.y);
  // The hidden neurons' lines over the inputs (neuron 2's line passes below
  // the square), the output neuron's line over hidden neurons 1 and 3.
  fnexpectline(w, XORHID[0], o1, "hidden line 1");
  fnexpectline(w, XORHID[2], o1, "hidden line 3");
  fnexpectline(w, XOROUT1, o2, "output line");
  // The patterns: squares whose edge is yellow for the high targets.
  const int r = fnmarkhalf(w->clientsz.x, w->clientsz.y, w->pltxt);
  ASSERT_GE(r, 1);
  for (int i = 0; i < 4; i++) {
    // fnpatoff gives an offset from the plot origin, which has to be added below, while fnlnpix in
    // fnexpectline is handed the origin and gives window coordinates.
    Pointtype d = fnpatoff(XORIN[2 * i], XORIN[2 * i + 1], w->lnszx, w->lnszy, 0.0f, 1.0f);
    wsys::Colourtype c = XORTARGET[i] > 0.5f ? YELLOW : GREEN;
    int x = o1.x + d.x, y = o1.y + d.y;
    // Two opposite corners at the distance r from the centre pin down both the place and the size
    // of the marker.
    EXPECT_EQ(fnpix(w, x - r, y - r), c) << "pattern " << i;
    EXPECT_EQ(fnpix(w, x + r, y + r), c) << "pattern " << i;
  }
  EXPECT_EQ(fncount(w, o2.x, o2.y, o2.x + w->lnszx, o2.y + w->lnszy, YELLOW), 0)
      << "no patterns in the hidden layer's plot";
  // The axes, red, one axis spacing left of the area.
  EXPECT_EQ(fnpix(w, o1.x - w->axdif, o1.y + w->lnszy / 2), RED);
  EXPECT_EQ(fnpix(w, o2.x - w->axdif, o2.y + w->lnszy / 2), RED);
  // Nowhere near the lines: black.
  EXPECT_EQ(fnpix(w, o1.x + w->lnszx - 2, o1.y + 2), BLACK);
}

TEST_F(Grphwnd, TheWindowKeepsShowingTheNetAsItWasWhenOpened) {
  fnloadxor();
  Seentype seen;
  Grphwndclass* w = fnopenxor(&seen);
  ASSERT_NE(w, nullptr);
  fnresize(w, 90 * w->chsz.x, 30 * w->chsz.y);
  Netdattype nd;
  nd.netnr = maindialog.fncheckname("XOR");
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  // These writes go through the list pointers that came with the record, to the first input weight
  // and the threshold of hidden neuron 1. Had the window read them again, its line would become
  // one with w1 = 0 and th = 0.5.
  nd.hidlist[0]->neu->neuinlist->weight = 0.0f;
  nd.hidlist[0]->neu->thres = 0.5f;
  // Forces the window to draw again. Without it the image from before the change would still be
  // there, and the line check would pass whatever the drawing code reads.
  wsys::fninvalidaterect(w->hwnd, T);
  fnpump();
  EXPECT_FLOAT_EQ(w->lnplot[0].lnprm[0], XORHID[0].w1);
  fnexpectline(w, XORHID[0], w->fnplotorigin(0), "old line");
}

TEST_F(Grphwnd, ARegionMapLiesBehindTheLinesAndIsSavedWithThePicture) {
  fnloadxor();
  Seentype seen;
  Celldattype map = fncell(LNPL, 0, {{1, 2, 1}, {1, 2, 2}}, T);
  // Set after fncell, which has no argument for it. The map belongs to the first line of the cell,
  // hidden neuron 1, as the expected colours below are worked out from that neuron alone.
  map.regions = T;
  fnscriptgraph("XOR", {map}, &seen);
  long32 before = maindialog.grphwndlist.fnnel();
  maindialog.fnhandlecom(CMVIEW, 0);
  fnpump();
  Grphwndclass* w = fnwindow(before);
  ASSERT_NE(w, nullptr);
  fnresize(w, 60 * w->chsz.x, 30 * w->chsz.y);
  EXPECT_EQ(w->lnplot[0].regions, T);
  const Pointtype o = w->fnplotorigin(0);
  // Hidden neuron 1 (sigmoid): its output at each pixel centre, as a colour.
  const Regiontype r = {XORHID[0].w1, XORHID[0].w2, XORHID[0].th, SIGM, T, 0.0f, 1.0f};
  int checked = 0;
  for (int j : {3, w->lnszy / 2, w->lnszy - 4})
    for (int i : {3, w->lnszx / 3, 2 * w->lnszx / 3, w->lnszx - 4}) {
      wsys::Colourtype c = fnpix(w, o.x + i, o.y + j);
      if (c == WHITE || c == YELLOW || c == GREEN || c == BLACK) continue;  // lines and markers
      // Half a pixel is added to reach the pixel's centre, and y is turned round because rows
      // count downwards while the axis grows upwards. In an area 100 pixels wide and high, i = 3
      // and j = 3 give x = 0.035 and y = 0.965.
      float x = (i + 0.5f) / w->lnszx, y = 1.0f - (j + 0.5f) / w->lnszy;
      EXPECT_EQ(c, fnregioncolour(fnregionout(r, x, y), 0.0f, 1.0f)) << i << "," << j;
      checked++;
    }
  // Of the 3 * 4 = 12 sampled points, those under a line or marker are skipped. More than 6 have
  // to remain, or the loop could pass with hardly a colour compared.
  EXPECT_GT(checked, 6);
  fnexpectline(w, XORHID[0], o, "line 1 over the map");
  // Saved as PNG and SVG from the graph menu's commands.
  for (uint16_t c : {157, 158}) {
    // The box that names the saved file opens while the command runs, so its answer has to be
    // waiting.
    wsys::fnmsgboxanswer(wsys::IDOK);
    maindialog.fnhandlecom(c, 0);
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "OUTPUT" / "XOR.PNG"));
  EXPECT_TRUE(std::filesystem::exists(dir / "OUTPUT" / "XOR.SVG"));
  EXPECT_GT(std::filesystem::file_size(dir / "OUTPUT" / "XOR.SVG"), 1000u);
  // The only boxes of a graph window: where its pictures went.
  std::vector<std::string> boxes;
  for (const auto& b : wsys::fnmsgboxrecords())
    if (!b.beep) boxes.push_back(b.text + " | " + b.caption);
  EXPECT_EQ(boxes, (std::vector<std::string>{"Saved as OUTPUT/XOR.PNG. | Talven Graph Message!",
                                             "Saved as OUTPUT/XOR.SVG. | Talven Graph Message!"}));
  // The teardown expects no box records, so the two that were wanted here are removed.
  wsys::fnmsgboxclear();
}

TEST_F(Grphwnd, ACellOfAnotherKindTakesASlotButIsNeverDrawn) {
  fnloadxor();
  Seentype seen;
  // The first cell still takes its half of the window although nothing is drawn in it, so the line
  // plot has to appear on the right and its settings in slot 2.
  fnscriptgraph("XOR", {fncell(ERPL1), fncell(LNPL, 0, {{1, 2, 1}}, T)}, &seen);
  maindialog.fnhandlecom(CMVIEW, 0);
  fnpump();
  Grphwndclass* w = fnwindow(0);
  ASSERT_NE(w, nullptr);
  fnresize(w, 90 * w->chsz.x, 30 * w->chsz.y);
  EXPECT_EQ(w->cell1, ERPL1);
  EXPECT_EQ(w->cell2, LNPL);
  EXPECT_EQ(w->lnplot[0].plln, F);
  EXPECT_EQ(w->lnplot[1].plln, T);
  EXPECT_EQ(w->lnplot[1].nln, 1) << "the line plot's settings went to slot 2";
  // The axes are red, so a count of 0 over the left half shows that not even an empty plot was
  // drawn there.
  EXPECT_EQ(fncount(w, 0, 0, w->plszx, w->clientsz.y, RED), 0) << "cell 1 stays empty";
  EXPECT_GT(fncount(w, w->plszx, 0, w->clientsz.x, w->clientsz.y, RED), 0);
}

TEST_F(Grphwnd, NumbersOutsideTheNetDrawNothingAndReadNothingOutside) {
  // Settings no dialog would let through, for nets of every shape.
  struct Case {
    const char* name;
    Nettype tp;
    long32 nin, nout;
    std::vector<long32> hid;
  };
  // A net without an input layer, one without any neurons, and a 2-2-1 net, so that the same bad
  // settings meet missing layers as well as small ones.
  const Case cases[] = {{"H", HOP, 0, 4, {}}, {"E", HAM, 0, 0, {}}, {"M", MULPER, 2, 1, {2}}};
  for (const Case& c : cases) {
    Netdattype nd;
    std::memset(&nd, 0, sizeof nd);
    std::strcpy(nd.netname, c.name);
    nd.nettp = c.tp;
    nd.ninneu = c.nin;
    nd.noutneu = c.nout;
    nd.nhidlay = (long32)c.hid.size();
    for (size_t k = 0; k < c.hid.size(); k++) nd.nhidneu[k] = c.hid[k];
    ASSERT_TRUE(maindialog.fndefnet(&nd)) << c.name;
    ASSERT_TRUE(maindialog.fnbuildnet(&nd)) << c.name;
    Netbasclass* net = maindialog.fngetnet(nd.netnr);
    ASSERT_NE(net, nullptr);
    auto trc = std::make_unique<Trcntrltype>();
    std::memset(trc.get(), 0, sizeof *trc);
    // Neurons count from 1, so 0 and -3 lie below the range and 99 above it. The lines are kept in
    // the count, but their parameters must all be 0.
    trc->celldat[0] = fncell(LNPL, 0, {{0, 99, 1}, {1, 1, 99}, {-3, 2, 1}}, T);
    trc->celldat[0].in1 = 99;
    trc->celldat[1] = fncell(LNPL, 7, {{1, 2, 1}}, T);
    trc->celldat[2] = fncell(LNPL, -1, {}, F);
    trc->celldat[3] = fncell(LNPL, 0, {}, F);
    // One more than the limit. The count has to become 0 and not be cut to MAXDECLN, as the check
    // after the loop shows.
    trc->celldat[3].nln = MAXDECLN + 1;
    nd.inpat = nd.outpat = nullptr;  // no patterns to view
    nd.npat = 0;
    // The window draws the patterns its net holds for viewing. This hands over an empty set before
    // the window is created, so plpat must be F even in the cells that ask for patterns.
    net->fnputviewpat(&nd);
    Grphwndclass w;
    ASSERT_TRUE(w.fncreatgrwin(maindialog.fngetwnddat(), trc.get(), net)) << c.name;
    fnpump();
    for (int k = 0; k < 4; k++) {
      EXPECT_EQ(w.lnplot[k].plpat, F) << c.name << " cell " << k + 1;
      // A slot with no lines passes this loop without a check, which is why the counts of slots 2
      // and 4 are tested on their own below.
      for (int i = 0; i < 3 * w.lnplot[k].nln; i++)
        EXPECT_EQ(w.lnplot[k].lnprm[i], 0.0f) << c.name << " cell " << k + 1;
    }
    EXPECT_EQ(w.lnplot[1].nln, 0) << "layer past the net";
    EXPECT_EQ(w.lnplot[3].nln, 0) << "too many lines";
    // This window lives on the stack and is not in the controller's list, so the fixture's
    // teardown would not close it. It has to be closed before w goes out of scope.
    w.fnclose();
    fnpump();
  }
}

TEST_F(Grphwnd, TwoViewsShareThePatternsUntilTheLastOneCloses) {
  long32 nr = fnloadxor();
  // Counts the net alone, since patterns are loaded only when a view opens. The last close has to
  // bring the count back to this.
  long32 loaded = Memclass::fnlivealloc();
  Seentype seen;
  Grphwndclass* a = fnopenxor(&seen);
  Grphwndclass* b = fnopenxor(&seen);
  ASSERT_TRUE(a && b);
  EXPECT_GT(Memclass::fnlivealloc(), loaded) << "the patterns are held";
  fnresize(b, 90 * b->chsz.x, 30 * b->chsz.y);
  fnclosewnd(a);
  EXPECT_EQ(maindialog.grphwndlist.fnnel(), 1);
  EXPECT_GT(Memclass::fnlivealloc(), loaded) << "the other view still holds them";
  // Makes the second window draw after the first has closed. The pattern at (0, 1) has target 1,
  // so its yellow marker shows that the shared arrays are still there to be read.
  wsys::fninvalidaterect(b->hwnd, T);
  fnpump();
  Pointtype o = b->fnplotorigin(0);
  Pointtype d = fnpatoff(0, 1, b->lnszx, b->lnszy, 0.0f, 1.0f);
  EXPECT_EQ(fnpix(b, o.x + d.x, o.y + d.y), YELLOW);
  EXPECT_EQ(fnscriptmessages(), Ints{});
  fnclosewnd(b);
  EXPECT_EQ(maindialog.grphwndlist.fnnel(), 0);
  EXPECT_EQ(Memclass::fnlivealloc(), loaded) << "the last view released them";
  Netdattype nd;
  // The record is fetched after the last close, to see that the net no longer points to the
  // patterns that were released.
  nd.netnr = nr;
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  EXPECT_EQ(nd.inpat, nullptr);
}

TEST_F(Grphwnd, AViewOfANetInTrainingOutlivesTheTrainingsPatterns) {
  long32 nr = fnloadxor();
  long32 loaded = Memclass::fnlivealloc();
  // The net trains on patterns of its own (as Net Train hands them over).
  Netdattype nd;
  nd.netnr = nr;
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  // The first call reads the pattern arrays into nd, the second hands them to the net, and from
  // then on the net counts as being in training.
  ASSERT_TRUE(maindialog.fnloadtrainpat(&nd));
  ASSERT_TRUE(maindialog.fnputtrainpat(&nd));
  ASSERT_TRUE(maindialog.fnistraining(nr));
  Seentype seen;
  Grphwndclass* w = fnopenxor(&seen);
  ASSERT_NE(w, nullptr);
  fnresize(w, 90 * w->chsz.x, 30 * w->chsz.y);
  // The training ends and releases its patterns; the window still draws its own.
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  // Ends the training, and the training's arrays go with it. A window that had borrowed them
  // instead of holding its own would now draw from released memory.
  ASSERT_TRUE(maindialog.fnputtrainres(&nd));
  wsys::fninvalidaterect(w->hwnd, T);
  fnpump();
  Pointtype o = w->fnplotorigin(0);
  for (int i = 0; i < 4; i++) {
    Pointtype d = fnpatoff(XORIN[2 * i], XORIN[2 * i + 1], w->lnszx, w->lnszy, 0.0f, 1.0f);
    const int r = fnmarkhalf(w->clientsz.x, w->clientsz.y, w->pltxt);
    EXPECT_EQ(fnpix(w, o.x + d.x + r, o.y + d.y - r), XORTARGET[i] > 0.5f ? YELLOW : GREEN);
  }
  fnclosewnd(w);
  EXPECT_EQ(Memclass::fnlivealloc(), loaded) << "training and view blocks both released";
}

TEST_F(Grphwnd, DeletingANetOnShowIsRefusedUntilItsWindowCloses) {
  long32 nr = fnloadxor();
  Seentype seen;
  Grphwndclass* w = fnopenxor(&seen);
  ASSERT_NE(w, nullptr);
  auto choose = [nr](Listdattype* l) { l->chosennr = nr; };
  // One command uses both answers: after the refusal with message 43 the dialog opens again, and
  // the second answer, F, is what ends it.
  fnscriptdialog<Listdattype>("fndelnetdlg", T, choose);
  fnscriptdialog<Listdattype>("fndelnetdlg", F);  // the user gives up
  maindialog.fnhandlecom(CMDELNET, 0);
  EXPECT_EQ(fnscriptmessages(), Ints{43});
  EXPECT_EQ(maindialog.fncheckname("XOR"), nr);
  fnclosewnd(w);
  fnscriptclear();
  fnscriptdialog<Listdattype>("fndelnetdlg", T, choose);
  maindialog.fnhandlecom(CMDELNET, 0);
  EXPECT_EQ(fnscriptmessages(), Ints{});
  EXPECT_EQ(maindialog.fncheckname("XOR"), 0);
}

TEST_F(Grphwnd, CloseAllClosesEveryGraphWindowAndReleasesTheViews) {
  fnloadxor();
  // Taken with the net loaded and no view open. The net stays after the command, so this is the
  // count to return to, not base.
  long32 loaded = Memclass::fnlivealloc();
  Seentype seen;
  ASSERT_NE(fnopenxor(&seen), nullptr);
  ASSERT_NE(fnopenxor(&seen), nullptr);
  maindialog.fnhandlecom(CMCLOSEALL, 0);
  fnpump();
  EXPECT_EQ(maindialog.grphwndlist.fnnel(), 0);
  Handle kids[4];
  EXPECT_EQ(wsys::fnmdichildren(maindialog.fngethclientwnd(), kids, 4), 0);
  EXPECT_EQ(Memclass::fnlivealloc(), loaded);
  EXPECT_EQ(wsys::fngetmenu(maindialog.fngethappwnd()), maindialog.fngetwnddat()->hmenu);
  EXPECT_EQ(fnscriptmessages(), Ints{});
}

TEST_F(Grphwnd, CloseActiveAndTheShutdownQueryCloseWithoutAsking) {
  fnloadxor();
  Seentype seen;
  Grphwndclass* a = fnopenxor(&seen);
  Grphwndclass* b = fnopenxor(&seen);
  ASSERT_TRUE(a && b);
  Handle hb = b->fngethwnd();
  // The command is sent with the handle of the window it is meant for, through the same entry that
  // takes the close request. Window b goes this way, which leaves a for the shutdown query below.
  EXPECT_TRUE(maindialog.fnhandlegrphcom(hb, wsys::WMCOMMAND, CMCLOSEACTIVE, 0));
  fnpump();
  EXPECT_EQ(maindialog.grphwndlist.fnnel(), 1);
  EXPECT_TRUE(maindialog.fnhandlegrphcom(a->fngethwnd(), wsys::WMQUERYENDSESSION, 0, 0));
  fnpump();
  EXPECT_EQ(maindialog.grphwndlist.fnnel(), 0);
  EXPECT_TRUE(fnscriptquestions().empty());
}

}  // namespace

TEST_F(Grphwnd, NetsWithoutAndWithTheMostHiddenLayersOpenDrawAndClose) {
  struct Case {
    const char* name;
    Nettype tp;
    long32 nhid;
  };
  // The plain two-layer net has no hidden layer at all, and the last case fills nhidneu to its
  // end, so a step past either limit would show here.
  const Case cases[] = {{"P0", PER, 0}, {"M1", MULPER, 1}, {"MMAX", MULPER, MAXHIDLAY}};
  for (const Case& c : cases) {
    Netdattype nd;
    std::memset(&nd, 0, sizeof nd);
    std::strcpy(nd.netname, c.name);
    nd.nettp = c.tp;
    nd.ninneu = 2;
    nd.noutneu = 2;
    nd.nhidlay = c.nhid;
    // With two neurons in every layer, the numbers 1 and 2 used in the lines below are valid
    // wherever the layer itself exists.
    for (long32 k = 0; k < c.nhid; k++) nd.nhidneu[k] = 2;
    ASSERT_TRUE(maindialog.fndefnet(&nd)) << c.name;
    ASSERT_TRUE(maindialog.fnbuildnet(&nd)) << c.name;
    Netbasclass* net = maindialog.fngetnet(nd.netnr);
    ASSERT_NE(net, nullptr);
    auto trc = std::make_unique<Trcntrltype>();
    std::memset(trc.get(), 0, sizeof *trc);
    // The input layer, the first and the last hidden layer, one past it.
    trc->celldat[0] = fncell(LNPL, 0, {{1, 2, 1}, {1, 2, 2}}, F);
    trc->celldat[1] = fncell(LNPL, c.nhid > 0 ? 1 : 0, {{1, 2, 1}}, F);
    // Layer nhid is the last one with a layer after it, the outputs. Without hidden layers it is
    // 0, the inputs leading straight to the outputs. Layer nhid + 1 is the output layer itself,
    // which leads nowhere, so the fourth cell must end up with no lines.
    trc->celldat[2] = fncell(LNPL, c.nhid, {{1, 2, 2}}, F);
    trc->celldat[3] = fncell(LNPL, c.nhid + 1, {{1, 2, 1}}, F);
    nd.inpat = nd.outpat = nullptr;
    nd.npat = 0;
    net->fnputviewpat(&nd);
    Grphwndclass w;
    ASSERT_TRUE(w.fncreatgrwin(maindialog.fngetwnddat(), trc.get(), net)) << c.name;
    fnpump();
    EXPECT_EQ(w.lnplot[0].nln, 2) << c.name;
    EXPECT_EQ(w.lnplot[2].nln, 1) << c.name;
    EXPECT_EQ(w.lnplot[3].nln, 0) << c.name << ": a layer past the net";
    // First a size with hardly any room for four plots, then a large one, so that the layout has
    // to cope with tiny areas and recover from them.
    fnresize(&w, 40, 30);
    fnresize(&w, 900, 700);
    fnpump();
    w.fnclose();
    fnpump();
    // The nets are removed only after the window that shows one of them has closed, and each round
    // starts with an empty list.
    maindialog.fnemptynetlist();
  }
}
