// Net Weights and the weight windows through the controller, with the
// scripted dialog library, in a fresh workspace holding the sample nets
// XOR (2-3-1, trained) and LETTERS (Hopfield, 25). Drawings are checked in
// the windows' backing images against the sample net's known weights.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dialog.h"
#include "panels/script.h"
#include "plots/weightcalc.h"
#include "plots/weightpic.h"
#include "plots/weightwnd.h"
#include "table/table.h"
#include "tests/netcmds/deskfixture.h"
#include "tests/plots/wndpixels.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/input.h"
#include "wsys/qt/menu.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/window.h"
#include "wsys/queue.h"

using namespace weightcalc;

namespace {

typedef std::vector<int> Ints;

int64_t clockms = 0;
int64_t fnclock() { return clockms; }

class Weightwnd : public Deskfixture {
 protected:
  void SetUp() override {
    Deskfixture::SetUp();
    const std::filesystem::path ex = TALVEN_EXAMPLES;
    for (const char* f : {"NET/XOR.NET", "PATTERN/XOR.PAT", "INPUT/XOR.INP", "NET/LETTERS.NET",
                          "PATTERN/LETTERS.PAT"})
      std::filesystem::copy_file(ex / f, dir / f);
  }
  void TearDown() override {
    for (long32 k = maindialog.wgtwndlist.fnnel(); k > 0; k--) fnclose(fnwindow(0));
    maindialog.fncloseallMDI();
    fnpump();
    maindialog.fnemptynetlist();
    fnexpectscriptdone();
    fnunscript();
    Deskfixture::TearDown();
  }
  static void fnpump() {
    wsys::Msgtype m;
    for (int i = 0; i < 20; i++) {
      wsys::fnpumpevents(F);
      while (wsys::fnpeek(&m)) wsys::fndispatch(&m);
    }
  }
  static Weightwndclass* fnwindow(long32 k) {
    if (k >= maindialog.wgtwndlist.fnnel()) return nullptr;
    return maindialog.wgtwndlist.fnnrget(maindialog.wgtwndlist.numlist[k]);
  }
  static void fnclose(Weightwndclass* w) {
    EXPECT_TRUE(maindialog.fnhandlewgtcom(w->fngethwnd(), wsys::WMCLOSE, 0, 0));
    fnpump();
  }
  static long32 fnload(const char* name) {
    fnscriptdialog<Netdattype>("fnloaddlg", T, [=](Netdattype* d) { std::strcpy(d->netname, name); });
    maindialog.fnhandlecom(CMLOAD, 0);
    long32 nr = maindialog.fncheckname(name);
    EXPECT_NE(nr, 0);
    return nr;
  }
  // Net Weights, the net chosen in its dialog; the new window or null.
  static Weightwndclass* fnopen(long32 nr) {
    long32 before = maindialog.wgtwndlist.fnnel();
    fnscriptdialog<Listdattype>("fnweightsnetdlg", T, [=](Listdattype* l) { l->chosennr = nr; });
    maindialog.fnhandlecom(CMWEIGHTS, 0);
    fnpump();
    return maindialog.wgtwndlist.fnnel() > before ? fnwindow(before) : nullptr;
  }
  static void fnsend(Weightwndclass* w, uint16_t msg, uint16_t wprm, int32_t lprm = 0) {
    maindialog.fnhandlewgtcom(w->fngethwnd(), msg, wprm, lprm);
    fnpump();
  }
  // The colour at the centre of cell (r, c) of panel k.
  static wsys::Colourtype fncentre(Weightwndclass* w, size_t k, long32 r, long32 c) {
    const Paneltype& p = w->lay.panels[k];
    return wsys::fngetwindowpixel(w->fngethwnd(), p.x + (int)c * p.cell + p.cell / 2,
                                  p.y + (int)r * p.cell + p.cell / 2);
  }
};

TEST_F(Weightwnd, OpensFromTheNetMenuWithTheNetFilesWeights) {
  long32 nr = fnload("XOR");
  EXPECT_TRUE(wsys::fngetmenustate(maindialog.fngetwnddat()->hmenu, CMWEIGHTS) == wsys::MFENABLED);
  Weightwndclass* w = fnopen(nr);
  ASSERT_NE(w, nullptr);
  char title[81];
  wsys::fngetwindowtext(w->fngethwnd(), title, sizeof title);
  EXPECT_STREQ(title, "Weights of net XOR");
  ASSERT_EQ(w->lay.panels.size(), 2u);
  ASSERT_EQ(w->lay.panels[0].draw, HINTON);
  // NET/XOR.NET: hidden 3 = (-5.7441, -5.7876; th -1.6661), 4 = (-1.9958,
  // -2.0722; 1.4543); output 6 = (-6.3178, -0.0886, 5.4227; 2.1659).
  EXPECT_EQ(fncentre(w, 0, 0, 0), NEGCOLOUR);
  EXPECT_EQ(fncentre(w, 0, 1, 2), POSCOLOUR);
  EXPECT_EQ(fncentre(w, 1, 0, 0), NEGCOLOUR);
  EXPECT_EQ(fncentre(w, 1, 0, 2), POSCOLOUR);
  EXPECT_EQ(fncentre(w, 1, 0, 3), POSCOLOUR);
  // -0.0886 of 6.3178: a square of (cell - 1) * sqrt(0.014) pixels, less than a fifth of the cell.
  const Paneltype& p = w->lay.panels[1];
  long32 blue = wndpixels::fncount(w->fngethwnd(), p.x + p.cell, p.y, p.x + 2 * p.cell, p.y + p.cell,
                                   NEGCOLOUR);
  int side = fnhintonside(-0.0886f, 6.3178f, p.cell);
  EXPECT_EQ(blue, side * side);
  EXPECT_LT(side, p.cell / 5 + 1);
  // Net Delete is refused while the window shows the net.
  fnscriptdialog<Listdattype>("fndelnetdlg", T, [=](Listdattype* l) { l->chosennr = nr; });
  fnscriptdialog<Listdattype>("fndelnetdlg", F);
  maindialog.fnhandlecom(CMDELNET, 0);
  EXPECT_EQ(fnscriptmessages(), Ints{61});
  EXPECT_NE(maindialog.fncheckname("XOR"), 0);
}

TEST_F(Weightwnd, KeysAndClicksChooseNeuronsAndLayers) {
  Weightwndclass* w = fnopen(fnload("XOR"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->sel.panel, 0);
  EXPECT_EQ(w->sel.neuron, 0);
  struct Keytype {
    uint16_t key;
    long32 panel, neuron;
  } keys[] = {{wsys::KEYDOWN, 0, 1},  {wsys::KEYRIGHT, 0, 2}, {wsys::KEYDOWN, 0, 2},
              {wsys::KEYHOME, 0, 0},  {wsys::KEYUP, 0, 0},    {wsys::KEYEND, 0, 2},
              {wsys::KEYNEXT, 1, 0},  {wsys::KEYNEXT, 1, 0},  {wsys::KEYPRIOR, 0, 0}};
  for (const Keytype& k : keys) {
    fnsend(w, wsys::WMKEYDOWN, k.key);
    EXPECT_EQ(w->sel.panel, k.panel) << k.key;
    EXPECT_EQ(w->sel.neuron, k.neuron) << k.key;
  }
  // A click on the second weight of hidden neuron 3 chooses it and the weight.
  const Paneltype& p = w->lay.panels[0];
  int x = p.x + p.cell + 1, y = p.y + 2 * p.cell + 1;
  fnsend(w, wsys::WMLBUTTONDOWN, 0, x | y << 16);
  EXPECT_EQ(w->sel.neuron, 2);
  EXPECT_EQ(w->sel.col, 1);
  std::vector<std::string> lines = weightpic::fndetail(w->mats, w->sel, w->state, 200);
  EXPECT_EQ(lines[0], "Layer 1 -> 2, neuron 3 of 3 (net neuron 5): threshold -3.838; weight from neuron 2: -2.769");
  EXPECT_EQ(lines[2], "fan-out (1): 5.423");
  // Its row is framed in black, its column in the output layer in green.
  Recttype r = fnrowrect(p, 2);
  EXPECT_EQ(wsys::fngetwindowpixel(w->fngethwnd(), r.x - 1, r.y - 1), weightpic::SELCOLOUR);
  const Paneltype& q = w->lay.panels[1];
  Recttype c = fncolrect(q, 2);
  EXPECT_EQ(wsys::fngetwindowpixel(w->fngethwnd(), c.x - 1, q.y + 1), weightpic::OUTSELCOLOUR);
  // A click outside every diagram changes nothing.
  fnsend(w, wsys::WMLBUTTONDOWN, 0, 1 | 1 << 16);
  EXPECT_EQ(w->sel.neuron, 2);
}

TEST_F(Weightwnd, AnyClientSizeAndChangedWeightsOnActivation) {
  long32 nr = fnload("XOR");
  Weightwndclass* w = fnopen(nr);
  ASSERT_NE(w, nullptr);
  for (auto sz : {std::pair<int, int>{20, 10}, {1, 1}, {1400, 900}}) {
    wndpixels::fnresize(maindialog.fngethclientwnd(), w->fngethwnd(), sz.first, sz.second);
    fnpump();
    fnsend(w, wsys::WMKEYDOWN, wsys::KEYEND);
    fnsend(w, wsys::WMLBUTTONDOWN, 0, 5 | 5 << 16);
  }
  EXPECT_EQ(w->lay.panels[0].draw, HINTON);
  EXPECT_EQ(w->lay.panels[0].cell, MAXCELL);
  // A weight changed behind the window's back shows when it is activated.
  Netbasclass* net = maindialog.fngetnet(nr);
  net->outlist->neu->neuinlist->weight = 1.5f;
  maindialog.fnhandlewgtcom(w->fngethwnd(), wsys::WMMDIACTIVATE, 1, 0);
  EXPECT_FLOAT_EQ(w->mats[1].w[0], 1.5f);
  EXPECT_EQ(fncentre(w, 1, 0, 0), POSCOLOUR);
}

TEST_F(Weightwnd, StateOfOnePatternIsTheEnginesForwardPass) {
  Weightwndclass* w = fnopen(fnload("XOR"));
  ASSERT_NE(w, nullptr);
  Handle menu = maindialog.fngetwnddat()->hwgtmenu;
  fnsend(w, wsys::WMCOMMAND, WGTSTATE);
  ASSERT_TRUE(w->state.on);
  EXPECT_TRUE(wsys::fngetmenustate(menu, WGTSTATE) & wsys::MFCHECKED);
  // The outputs talven-cli eval XOR gives: 0 0 -> 0.100835621, 0 1 -> 0.854034007.
  ASSERT_EQ(w->state.outs.size(), 3u);
  EXPECT_NEAR(w->state.outs[2][0], 0.1008356, 1e-6);
  EXPECT_EQ(w->state.label, "training pattern 1 of 4");
  fnsend(w, wsys::WMCHAR, '+');
  EXPECT_NEAR(w->state.outs[2][0], 0.8540340, 1e-6);
  EXPECT_EQ(w->state.outs[0], (std::vector<float>{0.0f, 1.0f}));
  // The senders' strip above the first diagram: input 2 is 1, black.
  const Paneltype& p = w->lay.panels[0];
  Recttype c = fncolrect(p, 1);
  EXPECT_EQ(wsys::fngetwindowpixel(w->fngethwnd(), c.x + c.w / 2, p.y - p.strip / 2 - 1), wsys::fnrgb(0, 0, 0));
  fnsend(w, wsys::WMCHAR, '-');
  fnsend(w, wsys::WMCHAR, '-');
  EXPECT_EQ(w->patnr, 3);  // round to the last
  fnsend(w, wsys::WMCOMMAND, WGTINPUTFILE);
  EXPECT_EQ(w->state.label, "input pattern 1 of 4");
  fnsend(w, wsys::WMCOMMAND, WGTSTATE);
  EXPECT_FALSE(w->state.on);
  EXPECT_EQ(w->lay.panels[0].strip, 0);
}

TEST_F(Weightwnd, HopfieldWeightsAsReceptiveFieldsOrHinton) {
  Weightwndclass* w = fnopen(fnload("LETTERS"));
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->mats.size(), 1u);
  EXPECT_EQ(w->mats[0].piccols, 5);
  EXPECT_EQ(w->lay.panels[0].draw, FIELDS);
  // Three letters learned: weights in -3..3, each neuron 3 from itself, -1
  // from neuron 2 (NET/LETTERS.NET: "26 0 HLIM 0.0000 IN 26 3.0000 27 -1.0000").
  EXPECT_FLOAT_EQ(w->mats[0].maxabs, 3.0f);
  for (long32 k = 0; k < 25; k++) EXPECT_EQ(w->mats[0].w[(size_t)k * 25 + k], 3.0f);
  Recttype f = fnfieldrect(w->lay.panels[0], 0);
  EXPECT_EQ(wsys::fngetwindowpixel(w->fngethwnd(), f.x, f.y), POSCOLOUR);
  EXPECT_EQ(wsys::fngetwindowpixel(w->fngethwnd(), f.x + w->lay.panels[0].fcell, f.y),
            fnweightcolour(-1.0f, 3.0f));
  // Down goes a row of the field grid.
  fnsend(w, wsys::WMKEYDOWN, wsys::KEYDOWN);
  EXPECT_EQ(w->sel.neuron, w->lay.panels[0].gcols);
  fnsend(w, wsys::WMCOMMAND, WGTFIELDS);
  EXPECT_EQ(w->lay.panels[0].draw, HINTON);
  EXPECT_FALSE(wsys::fngetmenustate(maindialog.fngetwnddat()->hwgtmenu, WGTFIELDS) & wsys::MFCHECKED);
}

TEST_F(Weightwnd, FieldsTakeThePictureWidthOfPatternPictures) {
  long32 nr = fnload("LETTERS");
  // Pattern View of the training file, its pictures one column narrower (4).
  fnscriptdialog<Netpattype>("fnpatviewdlg", T, [](Netpattype* p) {
    std::strcpy(p->fname, "LETTERS");
    p->test = p->output = F;
  });
  maindialog.fnhandlecom(CMPATVIEW, 0);
  fnpump();
  ASSERT_EQ(maindialog.tablelist.fnnel(), 1);
  Handle tab = maindialog.tablelist.fnnrget(maindialog.tablelist.numlist[0])->fngethwnd();
  maindialog.fnhandletabcom(tab, wsys::WMCOMMAND, TABPICTURES, 0);
  maindialog.fnhandletabcom(tab, wsys::WMCHAR, '-', 0);
  fnpump();
  EXPECT_EQ(fnpicturecols("LETTERS"), 4);
  Weightwndclass* w = fnopen(nr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->mats[0].piccols, 4);
  EXPECT_EQ(w->lay.panels[0].picrows, 7);  // 25 values in rows of 4
  maindialog.fnhandletabcom(tab, wsys::WMCHAR, '+', 0);  // the width kept for the run: back to 5
  EXPECT_EQ(fnpicturecols("LETTERS"), 5);
}

TEST_F(Weightwnd, FieldsTakeTheWidthPatternPicturesFirstShows) {
  // PAIRS: 6 inputs, no square; its pictures show 3 columns without a + or -.
  const std::filesystem::path ex = TALVEN_EXAMPLES;
  for (const char* f : {"NET/PAIRS.NET", "PATTERN/PAIRS.PAT"}) std::filesystem::copy_file(ex / f, dir / f);
  long32 nr = fnload("PAIRS");
  EXPECT_EQ(fnpicturecols("PAIRS"), 0);
  fnscriptdialog<Netpattype>("fnpatviewdlg", T, [](Netpattype* p) {
    std::strcpy(p->fname, "PAIRS");
    p->test = p->output = F;
  });
  maindialog.fnhandlecom(CMPATVIEW, 0);
  fnpump();
  ASSERT_EQ(maindialog.tablelist.fnnel(), 1);
  Handle tab = maindialog.tablelist.fnnrget(maindialog.tablelist.numlist[0])->fngethwnd();
  maindialog.fnhandletabcom(tab, wsys::WMCOMMAND, TABPICTURES, 0);
  fnpump();
  EXPECT_EQ(fnpicturecols("PAIRS"), 3);
  Weightwndclass* w = fnopen(nr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->mats[0].piccols, 3);
  EXPECT_EQ(w->lay.panels[0].draw, FIELDS);
}

TEST_F(Weightwnd, SavesPicturesAndTheChosenPairAsCsv) {
  Weightwndclass* w = fnopen(fnload("XOR"));
  ASSERT_NE(w, nullptr);
  fnsend(w, wsys::WMKEYDOWN, wsys::KEYNEXT);
  for (uint16_t cmd : {WGTPNG, WGTSVG, WGTCSV}) fnsend(w, wsys::WMCOMMAND, cmd);
  EXPECT_TRUE(fnexists("OUTPUT/XOR-WEIGHTS.PNG"));
  EXPECT_NE(fnreadfile("OUTPUT/XOR-WEIGHTS.SVG").find("Layer 2 -&gt; 3: 3 x 1 + thresholds"), std::string::npos);
  EXPECT_EQ(fnreadfile("OUTPUT/XOR-W2.CSV"),
            "neuron,from 1,from 2,from 3,threshold\n1,-6.3178,-0.0886,5.4227,2.1659\n");
  long32 boxes = 0;
  for (const auto& b : wsys::fnmsgboxrecords()) boxes += b.beep ? 0 : 1;
  EXPECT_EQ(boxes, 3);  // where each file went
  wsys::fnmsgboxclear();
}

TEST_F(Weightwnd, FollowsATrainingAtMostFiftyTimesASecondSuspendAndStepApply) {
  long32 nr = fnload("XOR");
  Weightwndclass* w = fnopen(nr);
  ASSERT_NE(w, nullptr);
  Netbasclass* net = maindialog.fngetnet(nr);
  // Pacing on a clock of the test's: a refresh at once when forced, then
  // none within the interval (20 ms at least, 40 times the refresh's cost);
  // a step left over is drawn by the flush once its time has come, or at
  // once when the scheduler ends.
  wsys::fnsetclockhook(fnclock);
  clockms = 1000;
  long32 n0 = w->nrefresh;
  maindialog.fnfollowweights(net, T);
  EXPECT_EQ(w->nrefresh, n0 + 1);
  const int64_t iv = w->interval;
  EXPECT_GE(iv, (int64_t)Weightwndclass::REFRESHMS);
  clockms = 1000 + iv - 1;
  maindialog.fnfollowweights(net, F);
  maindialog.fnfollowweights(nullptr, T);  // no net: nothing
  maindialog.fnflushweights(F);
  EXPECT_EQ(w->nrefresh, n0 + 1);
  clockms = 1000 + iv;
  maindialog.fnflushweights(F);
  EXPECT_EQ(w->nrefresh, n0 + 2);
  maindialog.fnflushweights(T);
  EXPECT_EQ(w->nrefresh, n0 + 2);  // nothing was left
  maindialog.fnfollowweights(net, F);
  EXPECT_EQ(w->nrefresh, n0 + 2);
  maindialog.fnflushweights(T);
  EXPECT_EQ(w->nrefresh, n0 + 3);
  // A second of steps 1 ms apart: 50 refreshes at the most.
  for (int k = 0; k < 1000; k++) {
    clockms++;
    maindialog.fnfollowweights(net, F);
  }
  EXPECT_LE(w->nrefresh - (n0 + 3), 50);
  EXPECT_GE(w->nrefresh - (n0 + 3), 1);
  wsys::fnsetclockhook(nullptr);
  // Net Train: the window's Suspend and Step reach the training window.
  fnscriptdialog<Listdattype>("fntraindlg", T, [=](Listdattype* l) { l->chosennr = nr; });
  fnscriptbutton(6);  // train again
  fnscriptdialog<Trcntrltype>("fntrainperdat", T, [](Trcntrltype* t) {
    t->errte = 0.01f;
    t->graphics = F;
  });
  maindialog.fnhandlecom(CMTRAIN, 0);
  ASSERT_EQ(maindialog.trainwndlist.fnnel(), 1);
  Trainwndclass* t = maindialog.trainwndlist.fnnrget(maindialog.trainwndlist.numlist[0]);
  maindialog.fnhandlewgtcom(w->fngethwnd(), wsys::WMCOMMAND, CMTRSUSPEND, 0);
  EXPECT_EQ(t->suspend, T);
  // The window's menu shows it: Suspend training checked, Step enabled.
  Handle wm = maindialog.fngetwnddat()->hwgtmenu;
  EXPECT_TRUE(wsys::fngetmenustate(wm, CMTRSUSPEND) & wsys::MFCHECKED);
  EXPECT_FALSE(wsys::fngetmenustate(wm, CMTRSTEP) & wsys::MFGRAYED);
  long32 nit = t->nit;
  maindialog.fnhandlewgtcom(w->fngethwnd(), wsys::WMCOMMAND, CMTRSTEP, 0);
  EXPECT_EQ(t->stepreq, T);
  maindialog.fnhandlewgtcom(w->fngethwnd(), wsys::WMCOMMAND, CMTRSUSPEND, 0);
  EXPECT_EQ(t->suspend, F);
  EXPECT_FALSE(wsys::fngetmenustate(wm, CMTRSUSPEND) & wsys::MFCHECKED);
  EXPECT_TRUE(wsys::fngetmenustate(wm, CMTRSTEP) & wsys::MFGRAYED);
  // The training runs to its end; the window shows the net's last weights.
  fnpump();
  EXPECT_GT(t->nit, nit);
  EXPECT_TRUE(t->finished);
  std::vector<Matrixtype> now;
  ASSERT_TRUE(fnmatrices(net, 0, &now));
  EXPECT_EQ(w->mats[0].w, now[0].w);
  EXPECT_EQ(w->mats[1].th, now[1].th);
  EXPECT_GT(w->nrefresh, n0 + 2);
  wsys::fnmsgboxclear();  // "Training of net XOR completed!"
}

TEST_F(Weightwnd, RefusalsAndTheWindowList) {
  const struct {
    const char* name;
    std::function<void()> script;
    Ints msgs;
  } cases[] = {
      {"cancelled", [] { fnscriptdialog<Listdattype>("fnweightsnetdlg", F); }, Ints{}},
      {"nothing chosen", [] { fnscriptdialog<Listdattype>("fnweightsnetdlg", T, [](Listdattype* l) { l->chosennr = 0; }); },
       Ints{}},
  };
  fnload("XOR");
  for (const auto& c : cases) {
    fnscriptclear();
    c.script();
    maindialog.fnhandlecom(CMWEIGHTS, 0);
    EXPECT_EQ(fnscriptmessages(), c.msgs) << c.name;
    EXPECT_EQ(maindialog.wgtwndlist.fnnel(), 0) << c.name;
  }
  // A kind defined without sizes has no connections: message 60, no window.
  Netdattype& nd = maindialog.netdat;
  std::memset(&nd, 0, sizeof nd);
  std::strcpy(nd.netname, "HAM");
  nd.nettp = HAM;
  ASSERT_TRUE(maindialog.fndefnet(&nd));
  ASSERT_TRUE(maindialog.fnbuildnet(&nd));
  long32 ham = nd.netnr;
  fnscriptclear();
  EXPECT_EQ(fnopen(ham), nullptr);
  EXPECT_EQ(fnscriptmessages(), Ints{60});
  // Two windows of one net; Close All closes both without a question.
  long32 nr = maindialog.fncheckname("XOR");
  ASSERT_NE(fnopen(nr), nullptr);
  ASSERT_NE(fnopen(nr), nullptr);
  EXPECT_EQ(maindialog.wgtwndlist.fnnel(), 2);
  EXPECT_TRUE(maindialog.fncloseallMDI());
  EXPECT_EQ(maindialog.wgtwndlist.fnnel(), 0);
  EXPECT_TRUE(fnscriptquestions().empty());
}

}  // namespace
