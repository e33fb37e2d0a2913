// Training windows and the training scheduler through the controller, with
// the scripted dialog library and message boxes, on the offscreen platform.
// Plots are checked in the windows' backing images.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/dialog.h"
#include "app/winproc.h"
#include "engine/trainrun.h"
#include "panels/script.h"
#include "panels/traindlgs.h"
#include "plots/plotcalc.h"
#include "plots/trainwnd.h"
#include "tests/plots/maininit.h"
#include "tests/plots/plotcells.h"
#include "tests/plots/wndpixels.h"
#include "wsys/qt/app.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/menu.h"
#include "wsys/qt/metrics.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/window.h"
#include "wsys/queue.h"

#include <QFile>
#include <QImage>
#include <QXmlStreamReader>
#include <fstream>
#include <sstream>

using namespace plotcalc;

namespace {

const wsys::Colourtype BLACK = wsys::fnrgb(0, 0, 0);
const wsys::Colourtype WHITE = wsys::fnrgb(255, 255, 255);
const wsys::Colourtype GREEN = wsys::fnrgb(0, 255, 0);
const wsys::Colourtype YELLOW = wsys::fnrgb(255, 255, 0);

const std::vector<float> XORIN = {0, 0, 0, 1, 1, 0, 1, 1};
const std::vector<float> XOROUT = {0, 1, 1, 0};

// ---- cells ---------------------------------------------------------------

Celldattype fnerpl(Celltype kind, long32 rate = 1) {
  Celldattype c;
  std::memset(&c, 0, sizeof c);
  c.cell = kind;
  c.updtrate = rate;
  return c;
}

// A line plot of layer nlay with lines (x, y, neuron) and, with pat, the
// patterns (1, 2, 1).
Celldattype fnlnpl(long32 nlay, std::vector<std::vector<long32>> lines, Boolean pat,
                   long32 rate = 1) {
  return fnplotcell(LNPL, rate, nlay, lines, pat);
}

// ---- the scheduler's pump, observed --------------------------------------

// Every pump of the scheduler (and of the tests) calls this hook. It notes
// which window took a step (its iteration count grew) and lets the test act.
struct Probetype {
  std::map<Trainwndclass*, long32> lastnit;
  std::vector<Trainwndclass*> served;
  std::function<void()> onstep;  // after each observed step
  long32 calls = 0;
  long32 maxcalls = 200000;      // a runaway scheduler is stopped
  int64_t until = 0;             // > 0: the scheduler stops at this time of the test clock
} probe;

// The scheduler's clock in these tests: one millisecond per pump, and the
// scheduler's sleeps pass at once, adding their time.
int64_t faketime = 0;
long32 waitedms = 0, nwaits = 0;
int64_t fnfakeclock() { return faketime; }
void fnfakewait(long32 ms) {
  faketime += ms;
  waitedms += ms;
  nwaits++;
}

void fnprobehook(Boolean wait) {
  wsys::fnpumpevents(wait);
  faketime++;
  if (++probe.calls > probe.maxcalls) maindialog.train = F;
  if (probe.until > 0 && faketime >= probe.until) maindialog.train = F;
  Trainwndclass* wnds[NUMLISTMAX];
  long32 n = maindialog.trainwndlist.fnnel();
  for (long32 k = 0; k < n && k < NUMLISTMAX; k++) maindialog.trainwndlist.fngetnext(&wnds[k]);
  if (n > NUMLISTMAX) n = NUMLISTMAX;
  std::vector<Trainwndclass*> stepped;
  for (long32 k = 0; k < n; k++) {
    if (!wnds[k]) continue;  // a broken list
    auto it = probe.lastnit.find(wnds[k]);
    if (it != probe.lastnit.end() && wnds[k]->nit > it->second) stepped.push_back(wnds[k]);
    probe.lastnit[wnds[k]] = wnds[k]->nit;
  }
  for (Trainwndclass* w : stepped) {
    probe.served.push_back(w);
    if (probe.onstep) probe.onstep();
  }
}

// T while a command 133 posted by fnperceptrainwnd waits in the queue.
bool schedpending = false;

// Counts the command 133 reaching the frame; a test command runs an action
// as a menu command would, dispatched from the pump.
int nschedule = 0;
const uint16_t CMTESTACTION = 60000;
std::function<void()> testaction;
// The end of the program (10203) is only counted, with the depth of
// schedulers running when it arrived.
int schedulerdepth = 0;
std::vector<int> endappdepths;
long32 fncountproc(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  if (msg == wsys::WMCOMMAND && wprm == CMTESTACTION) {
    if (testaction) testaction();
    return 0;
  }
  if (msg == wsys::WMCOMMAND && wprm == CMENDAPP) {
    endappdepths.push_back(schedulerdepth);
    return 0;
  }
  if (msg == wsys::WMCOMMAND && wprm == CMSCHEDULE) {
    nschedule++;
    schedulerdepth++;
    long32 r = FNWINPROC(hwnd, msg, wprm, lprm);
    schedulerdepth--;
    return r;
  }
  return FNWINPROC(hwnd, msg, wprm, lprm);
}

// ---- fixture ---------------------------------------------------------------

// The windows of fnopen close when their training ends (the tests of that
// path), or stay with their last plots.
Boolean closeend = T;

class Trainwnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fninitmainonce(); }
  void SetUp() override {
    fnscriptpanels(T);
    wsys::fnmsgboxscript(T);
    fnfixrandomize(T, 4711);
    probe = Probetype();
    closeend = T;
    nschedule = 0;
    schedpending = false;
    endappdepths.clear();
    wsys::fnsetpumphook(fnprobehook);
    faketime = 0;
    waitedms = nwaits = 0;
    wsys::fnsetclockhook(fnfakeclock);
    wsys::fnsetwaithook(fnfakewait);
    wsys::fnsetwndproc(maindialog.fngethappwnd(), fncountproc);
  }
  void TearDown() override {
    probe.onstep = nullptr;
    Trainwndclass* wnds[NUMLISTMAX];
    long32 n = maindialog.trainwndlist.fnnel();
    for (long32 k = 0; k < n; k++) maindialog.trainwndlist.fngetnext(&wnds[k]);
    for (long32 k = 0; k < n; k++) wnds[k]->fnclose(T);
    maindialog.trainwndlist.fnempty();
    fnpump();
    maindialog.train = F;
    maindialog.fnemptynetlist();
    wsys::fnsetwndproc(maindialog.fngethappwnd(), FNWINPROC);
    wsys::fnsetpumphook(wsys::fnpumpevents);
    wsys::fnsetclockhook(nullptr);
    wsys::fnsetwaithook(wsys::fnwaitevents);
    EXPECT_FALSE(fnscriptmismatch());
    EXPECT_EQ(fnscriptleft(), 0) << "dialog answers left over";
    fnscriptpanels(F);
    wsys::fnmsgboxscript(F);
    fnfixrandomize(F, 0);
  }

  // Builds a net in the registry and gives it its training patterns, as Net
  // Train does before the plot settings; the net's number.
  static long32 fnnet(const char* name, Nettype tp, long32 nin, std::vector<long32> hid,
                      long32 nout, Boolean unipol, const std::vector<float>& in,
                      const std::vector<float>& out) {
    Netdattype& nd = maindialog.netdat;
    std::memset(&nd, 0, sizeof nd);
    std::strcpy(nd.netname, name);
    nd.nettp = tp;
    nd.ninneu = nin;
    nd.noutneu = nout;
    nd.nhidlay = (long32)hid.size();
    for (size_t k = 0; k < hid.size(); k++) nd.nhidneu[k] = hid[k];
    nd.unipol = unipol;
    EXPECT_TRUE(maindialog.fndefnet(&nd));
    EXPECT_TRUE(maindialog.fnbuildnet(&nd));
    EXPECT_TRUE(maindialog.fngetnetdat(&nd));
    nd.saved = T;  // as if just saved: a trained end must mark it changed
    EXPECT_TRUE(maindialog.fnsetsave(&nd));
    fnpats(nd.netnr, in, out);
    return nd.netnr;
  }
  // Gives net nr its training patterns.
  static void fnpats(long32 nr, const std::vector<float>& in, const std::vector<float>& out) {
    Netdattype& nd = maindialog.netdat;
    nd.netnr = nr;
    EXPECT_TRUE(maindialog.fngetnetdat(&nd));
    nd.npat = (long32)(out.size() / (nd.noutneu > 0 ? nd.noutneu : 1));
    nd.inpat = (float*)Memclass::fnsysalloc((long32)(in.size() * sizeof(float)));
    nd.outpat = (float*)Memclass::fnsysalloc((long32)(out.size() * sizeof(float)));
    std::memcpy(nd.inpat, in.data(), in.size() * sizeof(float));
    std::memcpy(nd.outpat, out.data(), out.size() * sizeof(float));
    EXPECT_TRUE(maindialog.fnputtrainpat(&nd));
  }
  static long32 fnxor(const char* name) {
    return fnnet(name, MULPER, 2, {2}, 1, T, XORIN, XOROUT);
  }

  // Plot settings as the controller and the dialog leave them, then
  // fnperceptrainwnd for net nr. The new window (null when none).
  static Trainwndclass* fnopen(long32 nr, std::vector<Celldattype> cells, float errte,
                               float lrnrte, Boolean graphics = T, Boolean* result = nullptr,
                               const Netdattype* was = nullptr,
                               const std::function<void(Trcntrltype*)>& more = nullptr) {
    maindialog.netdat.netnr = nr;
    EXPECT_TRUE(maindialog.fngetnetdat(&maindialog.netdat));
    if (was) maindialog.netdat = *was;  // the record Net Train read before the patterns
    Trcntrltype& tc = maindialog.trcntrl;
    std::memset(&tc, 0, sizeof tc);
    tc.ninneu = maindialog.netdat.ninneu;
    tc.noutneu = maindialog.netdat.noutneu;
    tc.nhidlay = maindialog.netdat.nhidlay;
    for (long32 k = 0; k < tc.nhidlay; k++) tc.nhidneu[k] = maindialog.netdat.nhidneu[k];
    tc.errte = errte;
    tc.lrnrte = lrnrte;
    tc.graphics = graphics;
    tc.closeend = closeend;
    for (int k = 0; k < 4; k++) tc.celldat[k] = k < (int)cells.size() ? cells[k] : fnerpl(NOPL);
    if (more) more(&tc);
    long32 before = maindialog.trainwndlist.fnnel();
    Boolean ok = maindialog.fnperceptrainwnd();
    if (before == 0 && maindialog.trainwndlist.fnnel() == 1) schedpending = true;
    if (result) *result = ok;
    if (maindialog.trainwndlist.fnnel() == before) return nullptr;
    Trainwndclass* w = maindialog.trainwndlist.fnnrget(maindialog.trainwndlist.numlist[before]);
    return w;
  }

  // Dispatches every waiting message (a posted 133 runs the scheduler).
  static void fnpump() {
    for (int i = 0; i < 50; i++) fnpumpmessages(0);
  }
  // Dispatches every waiting message but the scheduler's command: for tests
  // that take the steps themselves.
  static void fnpumpnosched() {
    wsys::Msgtype m;
    for (int i = 0; i < 50; i++) {
      while (wsys::fnpeek(&m)) {
        if (m.msg == wsys::WMCOMMAND && m.wprm == CMSCHEDULE) {
          schedpending = false;
          continue;
        }
        fnprocessmsg(&m, 0);
      }
    }
  }
  // Runs the scheduler until stop() holds after a step (or the probe's limit).
  static void fnschedule(std::function<bool()> stop, std::function<void()> each = nullptr) {
    probe.onstep = [=]() {
      if (each) each();
      if (stop()) maindialog.train = F;
    };
    if (!schedpending) wsys::fnpost(maindialog.fngethappwnd(), wsys::WMCOMMAND, CMSCHEDULE, 0);
    schedpending = false;
    fnpump();
    probe.onstep = nullptr;
  }

  static std::vector<std::string> fnboxtexts() {
    std::vector<std::string> t;
    for (const auto& r : wsys::fnmsgboxrecords())
      if (!r.beep) t.push_back(r.text);
    return t;
  }
  static wsys::Colourtype fnpix(Trainwndclass* w, int x, int y) {
    return wsys::fngetwindowpixel(w->hwnd, x, y);
  }
  // T when the window shows text at (x, y) as a reference drawing of it in
  // the window's font, green on black, in the window ref.
  static bool fnsametext(Trainwndclass* w, Handle ref, int x, int y, const char* text) {
    int len = (int)std::strlen(text);
    Handle dc = wsys::fngetdc(ref);
    wsys::fnselectobject(dc, w->hfont);
    wsys::fnsetbkmode(dc, wsys::OPAQUE);
    wsys::fnsetbkcolor(dc, BLACK);
    wsys::fnsettextcolor(dc, GREEN);
    wsys::fntextout(dc, 0, 0, text, len);
    wsys::fnreleasedc(ref, dc);
    for (int dy = 0; dy < w->chsz.y; dy++)
      for (int dx = 0; dx < len * w->chsz.x; dx++)
        if (wsys::fngetwindowpixel(ref, dx, dy) != fnpix(w, x + dx, y + dy)) return false;
    return true;
  }
  // T when a pixel of colour c lies within d pixels of (x, y).
  static bool fnnear(Trainwndclass* w, int x, int y, wsys::Colourtype c, int d = 1) {
    return wndpixels::fnnear(w->hwnd, x, y, c, d);
  }
  static long32 fncount(Trainwndclass* w, int x0, int y0, int x1, int y1, wsys::Colourtype c) {
    return wndpixels::fncount(w->hwnd, x0, y0, x1, y1, c);
  }
  // Resizes a window's client area and lets its size and paint messages through.
  static void fnresize(Trainwndclass* w, int cx, int cy) {
    wndpixels::fnresize(maindialog.fngethclientwnd(), w->hwnd, cx, cy);
    fnpumpnosched();
  }
};

// ---- creation and the first epoch -----------------------------------------

TEST_F(Trainwnd, CreationRunsTheFirstEpochAndPlacesTheChild) {
  long32 nr = fnxor("XOR");
  Trainwndclass* w = fnopen(nr, {fnerpl(ERPL1), fnerpl(ERPL2)}, 0.001f, 0.5f);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->nit, 1);
  EXPECT_GT(w->er, 0.001f);
  EXPECT_STREQ(w->caption, "Training Net XOR");
  EXPECT_EQ(w->active, T);
  EXPECT_EQ(w->training, T);
  EXPECT_EQ(wsys::fngetmenu(maindialog.fngethappwnd()), maindialog.fngetwnddat()->htrmenu);
  char title[81];
  wsys::fngetwindowtext(w->hwnd, title, sizeof title);
  EXPECT_STREQ(title, "Training Net XOR");
  // Net in training, scheduler posted once.
  EXPECT_TRUE(maindialog.fnistraining(nr));
}

TEST_F(Trainwnd, TheChildTakesFourFifthsOfTheFrameAtItsCentre) {
  Trainwndclass* w = fnopen(fnxor("XOR"), {}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  wsys::Recttype fr, cr;
  wsys::fngetwindowrect(maindialog.fngethappwnd(), &fr);
  wsys::fngetwindowrect(w->hwnd, &cr);
  double fw = fr.right - fr.left, fh = fr.bottom - fr.top;
  int x = cr.left, y = cr.top;
  wsys::fnscreentoclient(maindialog.fngethclientwnd(), &x, &y);
  EXPECT_EQ(x, (int)(fr.left + fw * 0.2 / 2.0));
  EXPECT_EQ(y, (int)(fr.top + fh * 0.1 / 2.0));
  EXPECT_EQ(cr.right - cr.left, (int)(fw * 0.8));
  EXPECT_EQ(cr.bottom - cr.top, (int)(fh * 0.8));
}

TEST_F(Trainwnd, FirstEpochAlreadyGoodEnoughTrainsTheNetWithoutAWindow) {
  long32 nr = fnxor("EASY");
  maindialog.fnmenudisable(CMSAVE);
  Boolean ok = F;
  Trainwndclass* w = fnopen(nr, {fnerpl(ERPL1)}, 100.0f, 0.5f, T, &ok);
  EXPECT_EQ(w, nullptr);
  EXPECT_TRUE(ok) << "Net Train succeeds";
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 0);
  Handle kids[8];
  EXPECT_EQ(wsys::fnmdichildren(maindialog.fngethclientwnd(), kids, 8), 0);
  EXPECT_TRUE(fnscriptmessages().empty()) << "no numbered failure message";
  ASSERT_EQ(fnboxtexts(), std::vector<std::string>{"Training of net EASY completed!"});
  EXPECT_EQ(wsys::fnmsgboxrecords().back().caption, "Talven Training Message!");
  Netdattype nd;
  nd.netnr = nr;
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  EXPECT_EQ(nd.trained, T);
  EXPECT_EQ(nd.nit, 1);
  EXPECT_LE(nd.er, 100.0f);
  EXPECT_GT(nd.er, 0.0f);
  EXPECT_EQ(nd.saved, F);
  EXPECT_FALSE(maindialog.fnistraining(nr));
  EXPECT_EQ(nd.inpat, nullptr) << "patterns given back";
  int st = wsys::fngetmenustate(maindialog.fngetwnddat()->hmenu, CMSAVE);
  EXPECT_EQ(st & wsys::MFGRAYED, 0) << "&Save follows";
  EXPECT_EQ(nschedule, 0);
  fnpump();
  EXPECT_EQ(nschedule, 0) << "no scheduler for a net trained at once";
}

TEST_F(Trainwnd, ConvergesAndReportsOnceActiveThenClosesAndMarksTheNetChanged) {
  long32 nr = fnxor("XOR");
  Trainwndclass* w = fnopen(nr, {fnerpl(ERPL1), fnerpl(ERPL2), fnlnpl(0, {{1, 2, 1}, {1, 2, 2}}, T)},
                            0.02f, 0.9f);
  ASSERT_NE(w, nullptr);
  probe.maxcalls = 2000000;
  fnpump();  // the scheduler runs until the list is empty
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 0);
  ASSERT_EQ(fnboxtexts(), std::vector<std::string>{"Training of net XOR completed!"});
  Netdattype nd;
  nd.netnr = nr;
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  EXPECT_EQ(nd.trained, T);
  EXPECT_LE(nd.er, 0.02f);
  EXPECT_GT(nd.nit, 1);
  EXPECT_EQ(nd.saved, F);
  EXPECT_EQ(maindialog.train, F);
  EXPECT_EQ(wsys::fngetmenu(maindialog.fngethappwnd()), maindialog.fngetwnddat()->hmenu)
      << "the frame's menu is back";
}

// ---- the scheduler ----------------------------------------------------------

TEST_F(Trainwnd, PositionsAreServedInTurnAndAFinishedOneLeavesItsPlace) {
  // Nets first: building pumps the queue (and would start the scheduler).
  long32 na = fnxor("A"), nb = fnxor("B"), nc = fnxor("C");
  Trainwndclass* a = fnopen(na, {}, 0.0f, 0.5f);
  Trainwndclass* b = fnopen(nb, {}, 0.0f, 0.5f);
  Trainwndclass* c = fnopen(nc, {}, 0.0f, 0.5f);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(nschedule, 0);
  int n = 0;
  fnschedule([&]() { return ++n == 6; });
  ASSERT_EQ(probe.served, (std::vector<Trainwndclass*>{a, b, c, a, b, c}));
  EXPECT_EQ(nschedule, 1) << "one scheduler for three windows";
  // B stops (activated, Stop answered Yes): its next turn closes it, and
  // the turn after it goes to the new position 2, C.
  wsys::fnmdiactivate(maindialog.fngethclientwnd(), b->hwnd);
  fnpumpnosched();
  ASSERT_EQ(b->active, T);
  wsys::fnmsgboxanswer(wsys::IDYES);
  b->fncommand(144);
  probe.served.clear();
  n = 0;
  fnschedule([&]() { return ++n == 4; });
  // turns: A, B (reports and closes: no step), C (position 2), A
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 2);
  EXPECT_EQ(probe.served, (std::vector<Trainwndclass*>{a, c, a, c}));
}

TEST_F(Trainwnd, ASecondTrainingJoinsTheRunningLoop) {
  long32 nra = fnxor("A"), nrb = fnxor("B");
  Trainwndclass* a = fnopen(nra, {fnerpl(ERPL2)}, 0.0f, 0.5f);
  ASSERT_NE(a, nullptr);
  Trainwndclass* b = nullptr;
  testaction = [&]() { b = fnopen(nrb, {fnerpl(ERPL1)}, 0.0f, 0.5f); };  // Net Train meanwhile
  int n = 0;
  fnschedule([&]() { return ++n == 7; },
             [&]() {
               if (n == 1) wsys::fnpost(maindialog.fngethappwnd(), wsys::WMCOMMAND, CMTESTACTION, 0);
             });
  testaction = nullptr;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(nschedule, 1) << "no second loop";
  // a, a (b opens here), then both in turn
  EXPECT_EQ(probe.served, (std::vector<Trainwndclass*>{a, a, b, a, b, a, b}));
}

TEST_F(Trainwnd, ProgramSuspendStopsEveryStepAndResumes) {
  long32 na = fnxor("A"), nb = fnxor("B");
  Trainwndclass* a = fnopen(na, {}, 0.0f, 0.5f);
  Trainwndclass* b = fnopen(nb, {}, 0.0f, 0.5f);
  ASSERT_TRUE(a && b);
  int n = 0;
  fnschedule([&]() { return false; },
             [&]() {
               if (++n == 3) wsys::fnpost(maindialog.fngethappwnd(), wsys::WMCOMMAND, CMSUSPEND, 0);
             });
  EXPECT_EQ(maindialog.fnsuspend(), T);
  EXPECT_EQ(maindialog.train, F);
  long32 ia = a->nit, ib = b->nit;
  fnpump();
  fnpump();
  EXPECT_EQ(a->nit, ia);
  EXPECT_EQ(b->nit, ib);
  // Suspend again ends the suspension and restarts the loop.
  probe.served.clear();
  n = 0;
  probe.onstep = [&]() {
    if (++n == 4) maindialog.train = F;
  };
  wsys::fnpost(maindialog.fngethappwnd(), wsys::WMCOMMAND, CMSUSPEND, 0);
  fnpump();
  probe.onstep = nullptr;
  EXPECT_EQ(maindialog.fnsuspend(), F);
  EXPECT_EQ(probe.served.size(), 4u);
  EXPECT_EQ(nschedule, 2);
}

TEST_F(Trainwnd, WindowSuspendHoldsItsStepsAndChecksTheMenuItem) {
  long32 na = fnxor("A"), nb = fnxor("B");
  Trainwndclass* a = fnopen(na, {}, 0.0f, 0.5f);
  Trainwndclass* b = fnopen(nb, {}, 0.0f, 0.5f);
  ASSERT_TRUE(a && b);
  Handle trmenu = maindialog.fngetwnddat()->htrmenu;
  EXPECT_TRUE(b->fncommand(145));
  EXPECT_TRUE(wsys::fngetmenustate(trmenu, 145) & wsys::MFCHECKED);
  int n = 0;
  fnschedule([&]() { return ++n == 5; });
  EXPECT_EQ(probe.served, (std::vector<Trainwndclass*>{a, a, a, a, a}));
  EXPECT_EQ(b->nit, 1);
  // Activating A shows its own state; B's again shows the check.
  wsys::fnmdiactivate(maindialog.fngethclientwnd(), a->hwnd);
  fnpumpnosched();
  EXPECT_FALSE(wsys::fngetmenustate(trmenu, 145) & wsys::MFCHECKED);
  wsys::fnmdiactivate(maindialog.fngethclientwnd(), b->hwnd);
  fnpumpnosched();
  EXPECT_TRUE(wsys::fngetmenustate(trmenu, 145) & wsys::MFCHECKED);
  EXPECT_TRUE(b->fncommand(145));
  EXPECT_FALSE(wsys::fngetmenustate(trmenu, 145) & wsys::MFCHECKED);
  probe.served.clear();
  n = 0;
  fnschedule([&]() { return ++n == 4; });
  EXPECT_EQ(probe.served, (std::vector<Trainwndclass*>{a, b, a, b}));
}

TEST_F(Trainwnd, IterationLimitEndsWithBox2AndAnUntrainedNet) {
  long32 nr = fnxor("LIMIT");
  Trainwndclass* w = fnopen(nr, {fnerpl(ERPL2)}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  w->fntestsetnit(MAXIT - 3);
  probe.maxcalls = 100000;
  fnpump();  // three steps, the end, the report
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 0);
  ASSERT_EQ(fnboxtexts(), std::vector<std::string>{
                              "Max number of iterations reached.\nNet LIMIT is not properly trained!"});
  EXPECT_EQ(wsys::fnmsgboxrecords().back().style & wsys::MBICONMASK, (unsigned)wsys::MBICONEXCLAMATION);
  Netdattype nd;
  nd.netnr = nr;
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  EXPECT_EQ(nd.trained, F);
  EXPECT_EQ(nd.nit, MAXIT);
  EXPECT_EQ(nd.saved, F) << "an untrained end changed the weights too";
}

TEST_F(Trainwnd, EndWhileInactiveShowsStopAndWaitsForActivation) {
  long32 na = fnxor("A"), nb = fnxor("B");
  Trainwndclass* a = fnopen(na, {fnerpl(ERPL1)}, 0.0f, 0.5f);
  Trainwndclass* b = fnopen(nb, {}, 0.0f, 0.5f);
  ASSERT_TRUE(a && b);
  fnpumpnosched();
  ASSERT_EQ(a->active, F);
  a->fntestsetnit(MAXIT - 1);
  int n = 0;
  fnschedule([&]() { return ++n == 8; });
  EXPECT_EQ(a->training, F);
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 2) << "waits while inactive";
  EXPECT_TRUE(fnboxtexts().empty());
  // "STOP" in black on white, centred.
  int cx = a->clientsz.x, cy = a->clientsz.y, chx = a->chsz.x, chy = a->chsz.y;
  EXPECT_EQ(fnpix(a, 0, 0), WHITE);
  EXPECT_EQ(fnpix(a, cx - 1, cy - 1), WHITE);
  Pointtype p = fncentretext(cx, cy, chx, chy, 4);
  EXPECT_GT(fncount(a, p.x, p.y, p.x + 4 * chx, p.y + chy, BLACK), 10);
  EXPECT_EQ(fncount(a, 0, 0, cx, p.y, BLACK), 0);
  EXPECT_EQ(fncount(a, 0, 0, cx, cy, WHITE) + fncount(a, 0, 0, cx, cy, BLACK), (long32)cx * cy);
  // Activation: the next turn reports and closes it.
  n = 0;
  bool asked = false;
  Handle ha = a->hwnd;
  fnschedule([&]() { return maindialog.trainwndlist.fnnel() == 1 && ++n == 2; },
             [&]() {
               if (!asked) wsys::fnmdiactivate(maindialog.fngethclientwnd(), ha);
               asked = true;
             });
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 1);
  EXPECT_EQ(fnboxtexts(), std::vector<std::string>{
                              "Max number of iterations reached.\nNet A is not properly trained!"});
}

// A trained net trained again and stopped comes back as it was: trained,
// with its weights, epochs, rates, error and saved state.
TEST_F(Trainwnd, AStoppedRetrainingGivesTheTrainedNetBackAsItWas) {
  long32 nr = fnxor("XOR");
  ASSERT_EQ(fnopen(nr, {}, 10.0f, 0.25f), nullptr) << "met at once: no window";
  wsys::fnmsgboxclear();
  Netdattype nd;
  nd.netnr = nr;
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  ASSERT_EQ(nd.trained, T);
  nd.saved = T;
  ASSERT_TRUE(maindialog.fnsetsave(&nd));
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  auto fnweights = [nr] {
    Netdattype d;
    d.netnr = nr;
    EXPECT_TRUE(maindialog.fngetnetdat(&d));
    std::vector<float> v;
    for (Neulisttype* l : {d.inlist, d.hidlist[0], d.outlist})
      for (; l; l = l->next) {
        v.push_back(l->neu->thres);
        for (auto* c = l->neu->neuinlist; c; c = c->next) v.push_back(c->weight);
      }
    return v;
  };
  const std::vector<float> weights = fnweights();
  fnpats(nr, XORIN, XOROUT);
  Trainwndclass* w = fnopen(nr, {}, 0.0f, 0.9f, T, nullptr, &nd);
  ASSERT_NE(w, nullptr);
  int n = 0;
  fnschedule([&]() { return ++n == 3; });
  ASSERT_NE(fnweights(), weights) << "the retraining changed the weights";
  wsys::fnmsgboxanswer(wsys::IDYES);
  EXPECT_TRUE(w->fncommand(144));
  ASSERT_EQ(fnboxtexts().size(), 1u);
  EXPECT_NE(fnboxtexts()[0].find("goes back to its trained state"), std::string::npos) << fnboxtexts()[0];
  wsys::fnmdiactivate(maindialog.fngethclientwnd(), w->hwnd);
  fnschedule([&]() { return maindialog.trainwndlist.fnnel() == 0; });
  Netdattype after;
  after.netnr = nr;
  ASSERT_TRUE(maindialog.fngetnetdat(&after));
  EXPECT_EQ(after.trained, T);
  EXPECT_EQ(after.nit, nd.nit);
  EXPECT_EQ(after.er, nd.er);
  EXPECT_EQ(after.errte, 10.0f);
  EXPECT_EQ(after.lrnrte, 0.25f);
  EXPECT_EQ(after.saved, T);
  EXPECT_EQ(fnweights(), weights);
  EXPECT_EQ(maindialog.fnistraining(nr), F);
}

// Window > Close Active (Ctrl+W) on a running training asks as Stop does;
// Yes closes the window at once, No keeps it training.
TEST_F(Trainwnd, CloseActiveAsksThenClosesARunningTraining) {
  long32 nr = fnxor("XOR");
  Trainwndclass* w = fnopen(nr, {}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  wsys::fnmdiactivate(maindialog.fngethclientwnd(), w->hwnd);
  const std::pair<int, long32> steps[] = {{wsys::IDNO, 1}, {wsys::IDYES, 0}};
  for (auto [answer, left] : steps) {
    wsys::fnmsgboxanswer(answer);
    wsys::fnpost(maindialog.fngethappwnd(), wsys::WMCOMMAND, 143, 0);
    fnpumpnosched();
    EXPECT_EQ(maindialog.trainwndlist.fnnel(), left) << answer;
  }
  EXPECT_EQ(fnboxtexts().size(), 2u) << "asked each time";
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 0);
  EXPECT_EQ(maindialog.fnistraining(nr), F);
}

TEST_F(Trainwnd, StopAnsweredNoKeepsTrainingYesEndsWithoutABox) {
  long32 nr = fnxor("XOR");
  Trainwndclass* w = fnopen(nr, {}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  wsys::fnmsgboxanswer(wsys::IDNO);
  EXPECT_TRUE(w->fncommand(144));
  EXPECT_EQ(w->training, T);
  ASSERT_EQ(fnboxtexts(), std::vector<std::string>{
                              "Training of net XOR interrupted.\nEnd training?\nThe net keeps the weights reached so far and stays untrained."});
  EXPECT_EQ(wsys::fnmsgboxrecords().back().style & wsys::MBBUTTONMASK, (unsigned)wsys::MBYESNO);
  // The close request asks the same; Yes ends the training.
  wsys::fnmsgboxanswer(wsys::IDYES);
  EXPECT_TRUE(w->fnhandlecom(wsys::WMCLOSE, 0, 0));
  EXPECT_EQ(w->training, F);
  EXPECT_EQ(w->trained, F);
  wsys::fnmsgboxclear();
  fnpump();
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 0);
  EXPECT_TRUE(fnboxtexts().empty()) << "stopped: no final box";
  Netdattype nd;
  nd.netnr = nr;
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  EXPECT_EQ(nd.trained, F);
  EXPECT_EQ(nd.saved, F) << "the weights of a stopped training can still be saved";
  EXPECT_FALSE(maindialog.fnistraining(nr));
}

// Exit while a net trains: the window asks (box 3, Yes), the net is offered
// for saving, and the end of the program goes back to the main loop instead
// of running in the pump. Nothing closes before the end itself.
TEST_F(Trainwnd, ExitDuringTrainingLeavesTheSchedulerFirst) {
  long32 nr = fnxor("XOR");
  Trainwndclass* w = fnopen(nr, {}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  wsys::fnmsgboxanswer(wsys::IDYES);
  fnscriptbutton(7);  // do not save XOR
  int n = 0;
  fnschedule([&]() { return false; },
             [&]() {
               if (++n == 2) wsys::fnpost(maindialog.fngethappwnd(), wsys::WMCOMMAND, CMEXIT, 0);
             });
  EXPECT_EQ(fnboxtexts(), std::vector<std::string>{
                              "Training of net XOR interrupted.\nEnd training?\nThe net keeps the weights reached so far and stays untrained."});
  EXPECT_EQ(fnscriptquestions(), std::vector<int>{7}) << "a training net is unsaved at its end";
  EXPECT_EQ(endappdepths, std::vector<int>{0}) << "10203 reached the frame outside the scheduler";
  EXPECT_EQ(maindialog.train, F);
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 1) << "closed by the end, not by the questions";
}

// An exit that the user takes back keeps the training running: No at box 3
// (nothing else is asked), or Cancel at the net question after box 3's Yes.
TEST_F(Trainwnd, AnExitTakenBackKeepsTheTraining) {
  struct Casetype {
    int box3;
    std::vector<int> buttons, questions;
  } cases[] = {{wsys::IDNO, {}, {}}, {wsys::IDYES, {2}, {7}}};
  for (const Casetype& c : cases) {
    long32 nr = fnxor("XOR");
    Trainwndclass* w = fnopen(nr, {}, 0.0f, 0.5f);
    ASSERT_NE(w, nullptr);
    fnscriptclear();
    wsys::fnmsgboxclear();
    wsys::fnmsgboxanswer(c.box3);
    for (int b : c.buttons) fnscriptbutton(b);
    int n = 0;
    long32 nitatexit = 0;
    fnschedule([&]() { return n >= 6; },
               [&]() {
                 if (++n == 2) {
                   nitatexit = w->nit;
                   wsys::fnpost(maindialog.fngethappwnd(), wsys::WMCOMMAND, CMEXIT, 0);
                 }
               });
    EXPECT_EQ(fnboxtexts(), std::vector<std::string>{
                                "Training of net XOR interrupted.\nEnd training?\nThe net keeps the weights reached so far and stays untrained."});
    EXPECT_EQ(fnscriptquestions(), c.questions);
    EXPECT_TRUE(endappdepths.empty());
    ASSERT_EQ(maindialog.trainwndlist.fnnel(), 1);
    EXPECT_TRUE(w->training);
    EXPECT_GT(w->nit, nitatexit) << "the training went on after the answer";
    EXPECT_TRUE(maindialog.fnistraining(nr));
    w->fnclose(T);
    maindialog.trainwndlist.fnempty();
    maindialog.fnemptynetlist();
    schedpending = false;
  }
}

// Window Close All as the user gives it: a running training asks box 3; No
// keeps it, Yes ends it, marks the net changed and enables Save.
TEST_F(Trainwnd, CloseAllAsksARunningTrainingFirst) {
  Trainwndclass* w = fnopen(fnxor("XOR"), {}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  Handle h = w->hwnd;
  const Wnddattype* wd = maindialog.fngetwnddat();
  maindialog.fnsetsavemenu();
  EXPECT_EQ(wsys::fngetmenustate(wd->hmenu, CMSAVE) & wsys::MFGRAYED, (unsigned)wsys::MFGRAYED);
  wsys::fnmsgboxanswer(wsys::IDNO);
  wsys::fnpost(maindialog.fngethappwnd(), wsys::WMCOMMAND, CMCLOSEALL, 0);
  fnpumpnosched();
  EXPECT_TRUE(wsys::fniswindow(h));
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 1);
  wsys::fnmsgboxanswer(wsys::IDYES);
  wsys::fnpost(maindialog.fngethappwnd(), wsys::WMCOMMAND, CMCLOSEALL, 0);
  fnpumpnosched();
  EXPECT_FALSE(wsys::fniswindow(h));
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 0);
  EXPECT_EQ(fnboxtexts().size(), 2u);
  EXPECT_EQ(wsys::fngetmenustate(wd->hmenu, CMSAVE) & wsys::MFGRAYED, 0u)
      << "the stopped net's weights can be saved";
}

// A rate changed during training is used from the next epoch on: the window's
// net stays equal, bit for bit, to a twin net trained epoch by epoch.
TEST_F(Trainwnd, RatesChangedDuringTrainingTakeEffectFromTheNextEpoch) {
  fnfixrandomize(T, 99);
  long32 nr = fnxor("WND");
  fnfixrandomize(T, 99);
  long32 twin = fnxor("TWIN");
  Netbasclass* tnet = maindialog.fngetnet(twin);
  tnet->fnsetlrnrte(0.5f);
  tnet->fnseterrte(0.0f);
  Trainwndclass* w = fnopen(nr, {fnerpl(ERPL1), fnerpl(ERPL2)}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  auto epoch = [&]() {
    Netdattype d;
    tnet->fngetdat(&d);
    d.nit = 1;
    tnet->fntrain(&d);
    return d.er;
  };
  float ter = epoch();  // the window's first epoch
  EXPECT_EQ(ter, w->er);
  for (int i = 0; i < 5; i++) w->fntrainses(), ter = epoch();
  fnscriptdialog<float>("fnlrnrte", T, [](float* r) { *r = 2.5f; });
  EXPECT_TRUE(w->fncommand(147));
  EXPECT_EQ(w->lrnrte, 2.5f);
  tnet->fnsetlrnrte(2.5f);
  fnscriptdialog<float>("fnerrte", T, [](float* r) { *r = 0.001f; });
  EXPECT_TRUE(w->fncommand(146));
  EXPECT_EQ(w->errte, 0.001f);
  tnet->fnseterrte(0.001f);
  for (int i = 0; i < 5; i++) w->fntrainses(), ter = epoch();
  EXPECT_EQ(w->er, ter);
  Netdattype a, b;
  maindialog.fngetnet(nr)->fngetdat(&a);
  tnet->fngetdat(&b);
  Neurontype* na = a.outlist->neu;
  Neurontype* nb = b.outlist->neu;
  EXPECT_EQ(na->thres, nb->thres);
  for (auto *ia = na->neuinlist, *ib = nb->neuinlist; ia && ib; ia = ia->next, ib = ib->next)
    EXPECT_EQ(ia->weight, ib->weight);
  // A cancelled rate dialog changes nothing.
  fnscriptdialog<float>("fnlrnrte", F, [](float* r) { *r = 7.0f; });
  EXPECT_TRUE(w->fncommand(147));
  EXPECT_EQ(w->lrnrte, 2.5f);
  EXPECT_EQ(w->fncommand(148), F);
}

// ---- cells, error plots and line plots in the backing image --------------

TEST_F(Trainwnd, WithoutGraphicsTheWindowShowsTrainingOrTrng) {
  Trainwndclass* w = fnopen(fnxor("XOR"), {fnerpl(ERPL1)}, 0.0f, 0.5f, F);
  ASSERT_NE(w, nullptr);
  fnpumpnosched();
  EXPECT_EQ(w->pltxt, T);
  auto textbox = [&](int len) {
    Pointtype p = fncentretext(w->clientsz.x, w->clientsz.y, w->chsz.x, w->chsz.y, len);
    long32 in = fncount(w, p.x, p.y, p.x + len * w->chsz.x, p.y + w->chsz.y, GREEN);
    long32 all = fncount(w, 0, 0, w->clientsz.x, w->clientsz.y, GREEN);
    EXPECT_GT(in, 10);
    EXPECT_EQ(in, all) << "nothing else is drawn";
    return in;
  };
  long32 big = textbox(8);  // "TRAINING"
  fnresize(w, 10 * w->chsz.x, 8 * w->chsz.y);
  EXPECT_EQ(w->pltxt, F);
  long32 small = textbox(4);  // "TRNG"
  EXPECT_LT(small, big);
}

TEST_F(Trainwnd, PackedCellsTakeTheLeftAndRightHalves) {
  Trainwndclass* w =
      fnopen(fnxor("XOR"), {fnerpl(NOPL), fnerpl(ERPL2), fnerpl(NOPL), fnlnpl(0, {{1, 2, 1}}, F)},
             0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->cell1, ERPL2);
  EXPECT_EQ(w->cell2, LNPL);
  EXPECT_EQ(w->cell3, NOPL);
  fnresize(w, 40 * w->chsz.x, 30 * w->chsz.y);
  EXPECT_EQ(w->plszx, w->clientsz.x / 2);
  EXPECT_EQ(w->plszy, w->clientsz.y - w->chsz.y);
  EXPECT_EQ(w->erplot2.pl, T);
  EXPECT_EQ(w->lnplot1.plln, T);
  EXPECT_EQ(w->lnplot1.xlndif, w->clientsz.x / 2);
  // Just below 26 characters: only the left column; plot 2 keeps recording.
  fnresize(w, 26 * w->chsz.x - 1, 30 * w->chsz.y);
  EXPECT_EQ(w->lnplot1.plln, F);
  EXPECT_EQ(w->erplot2.pl, T);
}

TEST_F(Trainwnd, ErrorPlot1CurveAndRestart) {
  Trainwndclass* w = fnopen(fnxor("XOR"), {fnerpl(ERPL1, 3)}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  fnresize(w, 30 * w->chsz.x, 20 * w->chsz.y);
  ASSERT_EQ(w->pltxt, T);
  const int x0 = w->erplot1.xdif + w->plst.x, y0 = w->erplot1.ydif + w->plst.y;
  const int width = w->erszx;
  ASSERT_GT(width, 20);
  // Update rate 3: recordings on steps 3, 6, 9, ...
  for (int s = 1; s <= 8; s++) {
    w->fntrainses();
    EXPECT_EQ(w->erplot1.erpl.npler, s / 3) << "after step " << s;
  }
  for (int s = 9; s <= 3 * 10; s++) w->fntrainses();
  ASSERT_EQ(w->erplot1.erpl.npler, 10);
  // The curve's points: value k at (x0 + k, y(value k)), drawn as the start of segment k + 1.
  for (int k = 1; k < 10; k++) {
    int y = fnery(fnringshown(&w->erplot1.erpl, k), w->erplot1.biger, w->errte, y0, w->erszy);
    EXPECT_EQ(fnpix(w, x0 + k, y), WHITE) << "value " << k;
  }
  EXPECT_EQ(fnpix(w, x0 + 12, y0 + w->erszy / 2), BLACK);
  // The width+1st value since the start restarts the plot: interior black,
  // the current error on top.
  while (w->erplot1.erpl.npler != 0) w->fntrainses();
  EXPECT_EQ(w->erplot1.biger, w->er);
  EXPECT_EQ(fncount(w, x0 + 1, y0, x0 + width + 1, y0 + w->erszy, WHITE), 0);
  EXPECT_EQ(fnpix(w, x0, y0 + 1), wsys::fnrgb(255, 0, 0)) << "y axis drawn again";
  // Restarted curve: its first segment starts at the left edge.
  for (int s = 0; s < 6; s++) w->fntrainses();
  EXPECT_EQ(w->erplot1.erpl.npler, 2);
  EXPECT_GT(fncount(w, x0 + 1, y0, x0 + 3, y0 + w->erszy + 1, WHITE), 0);
}

TEST_F(Trainwnd, ErrorPlot2CompactsAndDoublesItsInterval) {
  Trainwndclass* w = fnopen(fnxor("XOR"), {fnerpl(ERPL2)}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  fnresize(w, 40 * w->chsz.x, 20 * w->chsz.y);
  const int x0 = w->erplot2.xdif + w->plst.x, y0 = w->erplot2.ydif + w->plst.y;
  const int width = w->erszx;
  for (int s = 0; s < width; s++) w->fntrainses();
  EXPECT_EQ(w->erplot2.erpl.npler, width);
  EXPECT_EQ(w->pl2maxcnt, 1);
  w->fntrainses();  // recording width + 1: compaction
  EXPECT_EQ(w->erplot2.erpl.npler, width / 2);
  EXPECT_EQ(w->pl2maxcnt, 2);
  for (int k = 1; k < width / 2; k++) {
    int y = fnery(fnringshown(&w->erplot2.erpl, k), w->erplot2.biger, w->errte, y0, w->erszy);
    EXPECT_EQ(fnpix(w, x0 + k, y), WHITE) << "value " << k;
  }
  EXPECT_EQ(fncount(w, x0 + width / 2 + 2, y0, x0 + width + 1, y0 + w->erszy, WHITE), 0)
      << "the right half is empty";
  // Next compaction after width/2 + 1 recordings of every second step.
  long32 steps = 0;
  while (w->pl2maxcnt == 2) w->fntrainses(), steps++;
  EXPECT_EQ(steps, 2 * (width - width / 2 + 1));
  // Status line: iterations on the left, the error on the right.
  char buf[81];
  int len = std::snprintf(buf, sizeof buf, "Iterations: %i", (int)w->nit);
  EXPECT_GT(fncount(w, fnstatusleft(w->clientsz.x, w->chsz.x, len),
                    fnstatusy(w->clientsz.y, w->chsz.y),
                    fnstatusleft(w->clientsz.x, w->chsz.x, len) + len * w->chsz.x,
                    fnstatusy(w->clientsz.y, w->chsz.y) + w->chsz.y, GREEN),
            10);
}

// The texts of an error plot are those of a reference drawing of the
// expected strings in the same font.
// The labels at both ends of the error axis, read as the window draws them.
struct Axislabelstype {
  std::string top, bottom;
};

TEST_F(Trainwnd, ErrorAxisLabelsDifferAtBothEndsAndStayTheRightWayUp) {
  Trainwndclass* w = fnopen(fnxor("XOR"), {fnerpl(ERPL1)}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  fnresize(w, 40 * w->chsz.x, 20 * w->chsz.y);
  Handle ref = wsys::fnmdicreate(maindialog.fngethclientwnd(), "Trainwnd", "ref", 0, 0, 400, 200,
                                 wsys::WSOVERLAPPEDWINDOW);
  ASSERT_NE(ref, 0);
  const int chx = w->chsz.x, chy = w->chsz.y;
  const int x0 = w->erplot1.xdif + w->plst.x, y0 = w->erplot1.ydif + w->plst.y;
  auto shown = [&](const char* text, int y) {
    int len = (int)std::strlen(text);
    return fnsametext(w, ref, x0 - chx / 2 - len * chx - 2, y, text);
  };
  // A small required error and a top just above it: the old fixed format
  // read "0.0000" at both ends.
  const struct {
    float errte, top;
    Axislabelstype want;
  } cases[] = {{0.1f, 0.12f, {"0.12", "0.1"}},
               {0.001f, 0.0012f, {"0.0012", "0.001"}},
               {0.00001f, 0.000012f, {"1.2e-5", "1e-5"}},
               {0.00001f, 0.5f, {"0.5", "1e-5"}}};
  for (const auto& c : cases) {
    w->errte = c.errte;
    w->erplot1.biger = c.top;
    wsys::fninvalidaterect(w->hwnd, T);
    fnpumpnosched();
    EXPECT_NE(c.want.top, c.want.bottom);
    EXPECT_TRUE(shown(c.want.top.c_str(), y0 - chy / 2)) << c.want.top;
    EXPECT_TRUE(shown(c.want.bottom.c_str(), y0 + w->erszy - chy / 2)) << c.want.bottom;
  }
  // The required error raised above the top of the recordings: the larger
  // value stays at the top, and the curve lies inside the plot.
  w->errte = 0.01f;
  w->erplot1.biger = 0.5f;
  for (int s = 0; s < 5; s++) w->fntrainses();
  fnscriptdialog<float>("fnerrte", T, [](float* r) { *r = 0.9f; });
  EXPECT_EQ(w->fncommand(146), T);
  w->fnshow();
  EXPECT_TRUE(shown("0.9", y0 - chy / 2));
  EXPECT_TRUE(shown("0.5", y0 + w->erszy - chy / 2));
  for (int k = 1; k < w->erplot1.erpl.npler; k++) {
    Scaletype sc = fnerscale(w->erplot1.biger, w->errte, F);
    int y = fnerpix(fnringshown(&w->erplot1.erpl, k), sc, y0, w->erszy);
    EXPECT_GE(y, y0);
    EXPECT_LE(y, y0 + w->erszy);
    EXPECT_EQ(fnpix(w, x0 + k, y), WHITE) << k;
  }
  EXPECT_TRUE(fnsametext(w, ref, x0 + (w->erszx - 12 * chx) / 2, w->erplot1.ydif + chy / 4, "Error plot 1"));
  wsys::fnmdidestroy(maindialog.fngethclientwnd(), ref);
}

// The required error raised above the current error during training: the
// axis reaches down to the lowest plotted error, so the curve keeps its
// shape; both labels differ and the bottom one names that error.
TEST_F(Trainwnd, RaisingTheRequiredErrorKeepsTheLowerErrorsOnTheAxis) {
  Trainwndclass* w = fnopen(fnxor("XOR"), {fnerpl(ERPL1), fnerpl(ERPL2)}, 0.0001f, 0.5f);
  ASSERT_NE(w, nullptr);
  fnresize(w, 60 * w->chsz.x, 20 * w->chsz.y);
  Handle ref = wsys::fnmdicreate(maindialog.fngethclientwnd(), "Trainwnd", "ref", 0, 0, 400, 200,
                                 wsys::WSOVERLAPPEDWINDOW);
  ASSERT_NE(ref, 0);
  for (int s = 0; s < 40; s++) w->fntrainses();
  const float low = fnringlow(&w->erplot1.erpl), high = w->erplot1.biger;
  ASSERT_LT(low, high);
  const float newrte = low + (high - low) / 4;
  fnscriptdialog<float>("fnerrte", T, [newrte](float* r) { *r = newrte; });
  EXPECT_EQ(w->fncommand(146), T);
  w->fnshow();
  for (Erplottype* ep : {&w->erplot1, &w->erplot2}) {
    const int x0 = ep->xdif + w->plst.x, y0 = ep->ydif + w->plst.y, yb = y0 + w->erszy;
    const float eplow = fnringlow(&ep->erpl);
    ASSERT_LT(eplow, newrte);
    const Scaletype sc = fnerscale(ep->biger, eplow, F);
    int onbottom = 0;
    for (int k = 1; k < ep->erpl.npler; k++) {  // the line leaves out its last point
      const float v = fnringshown(&ep->erpl, k);
      const int y = fnerpix(v, sc, y0, w->erszy);
      EXPECT_EQ(fnpix(w, x0 + k, y), WHITE) << k;
      onbottom += y == yb;
    }
    EXPECT_LE(onbottom, 2) << "the lower errors are not flattened onto the bottom";
    char top[16], bottom[16];
    fnfmtaxis(sc.top, sc.bottom, top, sizeof top);
    fnfmtaxis(sc.bottom, sc.top, bottom, sizeof bottom);
    EXPECT_STRNE(top, bottom);
    const int chx = w->chsz.x, chy = w->chsz.y;
    EXPECT_TRUE(fnsametext(w, ref, x0 - chx / 2 - (int)std::strlen(top) * chx - 2, y0 - chy / 2, top)) << top;
    EXPECT_TRUE(fnsametext(w, ref, x0 - chx / 2 - (int)std::strlen(bottom) * chx - 2, yb - chy / 2, bottom))
        << bottom;
  }
  wsys::fnmdidestroy(maindialog.fngethclientwnd(), ref);
}

struct Linecase {
  float w1, w2, th;
  float x1, y1, x2, y2;  // where the formula puts the ends
};

TEST_F(Trainwnd, DecisionLinesLieWhereTheirFormulaPutsThem) {
  // A perceptron with three outputs: one line per output neuron, frozen by
  // the learning rate 0.
  const Linecase cases[3] = {
      {1, 2, 1, 0, 0.5f, 1, 0},        // slanted: x + 2y = 1
      {2, 0, 1, 0.5f, 0, 0.5f, 1},     // vertical at x = 0.5
      {0, 4, 1, 0, 0.25f, 1, 0.25f},   // horizontal at y = 0.25
  };
  long32 nr = fnnet("LINES", PER, 2, {}, 3, T, XORIN, {0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0});
  Netdattype nd;
  nd.netnr = nr;
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  int k = 0;
  for (Neulisttype* e = nd.outlist; e; e = e->next, k++) {
    e->neu->neuinlist->weight = cases[k].w1;
    e->neu->neuinlist->next->weight = cases[k].w2;
    e->neu->thres = cases[k].th;
  }
  Trainwndclass* w = fnopen(nr, {fnlnpl(0, {{1, 2, 1}, {1, 2, 2}, {1, 2, 3}}, F)}, 0.0f, 0.0f);
  ASSERT_NE(w, nullptr);
  fnpumpnosched();
  w->fntrainses();
  w->fntrainses();
  const int xl = w->lnplot1.xlndif + w->pllnst.x, yl = w->lnplot1.ylndif + w->pllnst.y;
  for (const Linecase& c : cases) {
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f}) {
      float x = c.x1 + t * (c.x2 - c.x1), y = c.y1 + t * (c.y2 - c.y1);
      Pointtype p = fnlnpix(x, y, xl, yl, w->lnszx, w->lnszy, 0.0f, 1.0f);
      EXPECT_TRUE(fnnear(w, p.x, p.y, WHITE)) << c.w1 << "," << c.w2 << "," << c.th << " at " << t;
    }
  }
  EXPECT_EQ(fnpix(w, xl + w->lnszx / 8, yl + w->lnszy / 8), BLACK);
  // Title and axes.
  EXPECT_EQ(fnpix(w, xl - w->axdif, yl + w->lnszy / 2), wsys::fnrgb(255, 0, 0));
}

TEST_F(Trainwnd, PatternMarkersGrowWithTheWindowAndDifferInShapeAndColour) {
  long32 nr = fnnet("XOR", PER, 2, {}, 1, T, XORIN, XOROUT);
  Trainwndclass* w = fnopen(nr, {fnlnpl(0, {}, T)}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  int last = 0;
  for (int size : {400, 800}) {
    fnresize(w, size, size);
    w->fntrainses();
    w->fnshow();
    const int r = fnmarkhalf(w->clientsz.x, w->clientsz.y, w->pltxt);
    EXPECT_GE(2 * r + 1, 7) << "a side of at least 7 pixels at " << size;
    EXPECT_GT(r, last) << "larger in a larger window";
    last = r;
    const int xl = w->lnplot1.xlndif + w->pllnst.x, yl = w->lnplot1.ylndif + w->pllnst.y;
    struct {
      int x, y;
      bool high;
    } marks[4] = {{xl, yl + w->lnszy, false},        // (0,0) -> 0
                  {xl, yl, true},                    // (0,1) -> 1
                  {xl + w->lnszx, yl + w->lnszy, true},  // (1,0) -> 1
                  {xl + w->lnszx, yl, false}};       // (1,1) -> 0
    for (const auto& m : marks) {
      wsys::Colourtype c = m.high ? YELLOW : GREEN;
      for (int d : {-r, r}) {
        EXPECT_EQ(fnpix(w, m.x + d, m.y + d), c);
        EXPECT_EQ(fnpix(w, m.x + d, m.y - d), c);
        EXPECT_EQ(fnpix(w, m.x + d + (d > 0 ? 1 : -1), m.y), BLACK) << "a black frame";
      }
      // Solid for high targets, hollow for low ones: the two differ on any background.
      EXPECT_EQ(fnpix(w, m.x, m.y), m.high ? YELLOW : BLACK);
    }
  }
}

TEST_F(Trainwnd, LineNumbersPastTheListsDrawNothingAndReadNothing) {
  long32 nr = fnxor("XOR");
  // Neuron 9 of a 2-neuron layer, input 5 of 2, hidden layer 4 of 1, pattern component 3 of 2.
  Celldattype bad = fnlnpl(0, {{1, 2, 9}, {5, 1, 1}, {1, 2, 1}}, T);
  bad.in2 = 3;
  Celldattype badlay = fnlnpl(4, {{1, 2, 1}}, F);
  Trainwndclass* w = fnopen(nr, {bad, badlay}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->lnplot1.lnpprm[0], nullptr);
  EXPECT_EQ(w->lnplot1.lnpprm[3], nullptr);
  EXPECT_NE(w->lnplot1.lnpprm[6], nullptr);
  EXPECT_EQ(w->lnplot1.plpat, F);
  EXPECT_EQ(w->lnplot2.nln, 0);
  for (int s = 0; s < 5; s++) w->fntrainses();
}

// ---- boxes, hidden cells, texts and a broken list ---------------------------

TEST_F(Trainwnd, TheThreeBoxesAndTheirTextsCaptionsIconsButtonsAndOwner) {
  Trainwndclass* w = fnopen(fnxor("XOR"), {}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  struct Boxcase {
    int nr;
    const char* text;
    unsigned sound, icon, buttons;
  };
  const Boxcase cases[] = {
      {1, "Training of net XOR completed!", wsys::MBICONASTERISK, wsys::MBICONINFORMATION,
       wsys::MBOK},
      {2, "Max number of iterations reached.\nNet XOR is not properly trained!",
       wsys::MBICONEXCLAMATION, wsys::MBICONEXCLAMATION, wsys::MBOK},
      {3, "Training of net XOR interrupted.\nEnd training?\nThe net keeps the weights reached so far and stays untrained.", wsys::MBICONQUESTION,
       wsys::MBICONQUESTION, wsys::MBYESNO},
  };
  for (const Boxcase& c : cases) {
    wsys::fnmsgboxclear();
    wsys::fnmsgboxanswer(c.nr == 3 ? wsys::IDNO : wsys::IDOK);
    EXPECT_EQ(w->fnprintmsg(c.nr), c.nr == 3 ? wsys::IDNO : wsys::IDOK);
    const auto& r = wsys::fnmsgboxrecords();
    ASSERT_EQ(r.size(), 2u) << "a sound, then the box";
    EXPECT_EQ(r[0].beep, T);
    EXPECT_EQ(r[0].beeptype, c.sound);
    EXPECT_EQ(r[1].text, c.text);
    EXPECT_EQ(r[1].caption, "Talven Training Message!");
    EXPECT_EQ(r[1].style & wsys::MBICONMASK, c.icon);
    EXPECT_EQ(r[1].style & wsys::MBBUTTONMASK, c.buttons);
    EXPECT_EQ(r[1].hwnd, w->hwnd) << "owned by the training window";
  }
  wsys::fnmsgboxclear();
  EXPECT_EQ(w->fnprintmsg(4), 0);
  EXPECT_EQ(w->fnprintmsg(0), 0);
  EXPECT_TRUE(wsys::fnmsgboxrecords().empty());
}

// Error plot 2 in the right column of a window too narrow for two columns:
// it records, compacts against its would-be width, and shows its history
// once the window is wide enough.
TEST_F(Trainwnd, AHiddenErrorPlotKeepsRecordingAndShowsItsHistoryWhenWidened) {
  Trainwndclass* w = fnopen(fnxor("XOR"), {fnlnpl(0, {{1, 2, 1}}, F), fnerpl(ERPL2)}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  fnresize(w, 26 * w->chsz.x - 1, 20 * w->chsz.y);
  ASSERT_EQ(w->erplot2.pl, F);
  const int width = w->erszx;
  ASSERT_GT(width, 10);
  for (int s = 0; s < width; s++) w->fntrainses();
  EXPECT_EQ(w->erplot2.erpl.npler, width);
  w->fntrainses();  // recording width + 1, not shown: compacted all the same
  EXPECT_EQ(w->erplot2.erpl.npler, width / 2);
  EXPECT_EQ(w->pl2maxcnt, 2);
  for (int s = 0; s < 6; s++) w->fntrainses();
  const int n = w->erplot2.erpl.npler;
  EXPECT_EQ(n, width / 2 + 3);
  fnresize(w, 60 * w->chsz.x, 20 * w->chsz.y);
  ASSERT_EQ(w->erplot2.pl, T);
  ASSERT_EQ(w->erplot2.erpl.npler, n) << "a wider plot keeps every value";
  const int x0 = w->erplot2.xdif + w->plst.x, y0 = w->erplot2.ydif + w->plst.y;
  for (int k = 1; k < n; k++) {
    int y = fnery(fnringshown(&w->erplot2.erpl, k), w->erplot2.biger, w->errte, y0, w->erszy);
    EXPECT_EQ(fnpix(w, x0 + k, y), WHITE) << "value " << k;
  }
}

// A cell too small for texts: no title, labels or ticks, the x axis on the
// bottom of the plot area, single-pixel patterns, no line-plot axes.
TEST_F(Trainwnd, SmallCellsDrawNoTextsAndPutTheXAxisOnTheBottom) {
  Trainwndclass* w = fnopen(fnxor("XOR"), {fnerpl(ERPL1), fnlnpl(0, {{1, 2, 1}}, T)}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  fnresize(w, 28 * w->chsz.x, 9 * w->chsz.y);
  ASSERT_EQ(w->pltxt, F);
  ASSERT_EQ(w->erplot1.pl, T);
  ASSERT_EQ(w->lnplot1.plln, T);
  const wsys::Colourtype RED = wsys::fnrgb(255, 0, 0);
  const int x0 = w->erplot1.xdif + w->plst.x, y0 = w->erplot1.ydif + w->plst.y;
  const int yb = y0 + w->erszy;
  EXPECT_EQ(fncount(w, 0, 0, w->plszx, w->clientsz.y, GREEN), 0) << "no text in the error plot";
  EXPECT_EQ(fnpix(w, x0 + w->erszx / 2, yb), RED) << "x axis on the bottom";
  EXPECT_NE(fnpix(w, x0 + w->erszx / 2, yb - 2), RED);
  EXPECT_EQ(fnpix(w, x0, y0 + w->erszy / 2), RED) << "y axis";
  EXPECT_EQ(fnpix(w, x0 - 3, y0 + w->erszy / 2), BLACK) << "no ticks";
  // The line plot: only its patterns (single green or yellow pixels) and the line.
  const int xl = w->lnplot1.xlndif + w->pllnst.x, yl = w->lnplot1.ylndif + w->pllnst.y;
  EXPECT_EQ(fncount(w, w->plszx, 0, w->clientsz.x, w->clientsz.y, RED), 0) << "no axes";
  for (int i = 0; i < 4; i++) {
    Pointtype d = fnpatoff(XORIN[2 * i], XORIN[2 * i + 1], w->lnszx, w->lnszy, 0.0f, 1.0f);
    wsys::Colourtype c = XOROUT[i] > 0.5f ? YELLOW : GREEN;
    EXPECT_EQ(fnpix(w, xl + d.x, yl + d.y), c) << "pattern " << i;
    EXPECT_NE(fnpix(w, xl + d.x + 1, yl + d.y + 1), c) << "a single pixel";
  }
}

// Line-plot texts: the range labels of a bipolar net and the titles.
TEST_F(Trainwnd, LinePlotTitlesAndRangeLabels) {
  long32 nr = fnnet("BIP", MULPER, 2, {2}, 1, F, {-1, -1, -1, 1, 1, -1, 1, 1}, {-1, 1, 1, -1});
  Trainwndclass* w =
      fnopen(nr, {fnlnpl(1, {{1, 2, 1}}, F), fnlnpl(0, {{1, 2, 1}}, T)}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  fnresize(w, 60 * w->chsz.x, 20 * w->chsz.y);
  ASSERT_EQ(w->pltxt, T);
  ASSERT_EQ(w->min, -1);
  Handle ref = wsys::fnmdicreate(maindialog.fngethclientwnd(), "Trainwnd", "ref", 0, 0, 400, 200,
                                 wsys::WSOVERLAPPEDWINDOW);
  ASSERT_NE(ref, 0);
  auto same = [&](int x, int y, const char* text) { return fnsametext(w, ref, x, y, text); };
  const int chx = w->chsz.x, chy = w->chsz.y;
  struct Titlecase {
    Lnplottype* ln;
    const char* title;
  };
  for (Titlecase c : {Titlecase{&w->lnplot1, "Hidden Layer"},
                      Titlecase{&w->lnplot2, "Input Layer, 1(1,2)"}}) {
    const int xl = c.ln->xlndif + w->pllnst.x, yl = c.ln->ylndif + w->pllnst.y;
    const int xa = xl - w->axdif, yx = yl + w->lnszy + w->axdif;
    const int len = (int)std::strlen(c.title);
    EXPECT_TRUE(same(xl + (w->lnszx - len * chx) / 2, c.ln->ylndif + 2, c.title)) << c.title;
    EXPECT_TRUE(same(xa - chx / 2 - chx - 2, yl - chy / 2, "1")) << c.title;
    EXPECT_TRUE(same(xa - chx / 2 - 2 * chx - 2, yl + w->lnszy - chy / 2, "-1")) << c.title;
    EXPECT_TRUE(same(xl + w->lnszx - chx / 2, yx + chy / 8 + 4, "1")) << c.title;
    EXPECT_TRUE(same(xl - (2 * chx) / 2, yx + chy / 8 + 4, "-1")) << c.title;
  }
  wsys::fnmdidestroy(maindialog.fngethclientwnd(), ref);
}

// Error rate: both error plots are cleared and drawn again on the new
// scale, whose bottom label is the new required error.
TEST_F(Trainwnd, ErrorRateRedrawsBothErrorPlotsOnTheNewScale) {
  Trainwndclass* w = fnopen(fnxor("XOR"), {fnerpl(ERPL1), fnerpl(ERPL2)}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  fnresize(w, 60 * w->chsz.x, 20 * w->chsz.y);
  for (int s = 0; s < 30; s++) w->fntrainses();
  const float newrte = w->er * 0.5f;
  fnscriptdialog<float>("fnerrte", T, [newrte](float* r) { *r = newrte; });
  EXPECT_EQ(w->fncommand(146), T);
  EXPECT_EQ(w->errte, newrte);
  for (Erplottype* ep : {&w->erplot1, &w->erplot2}) {
    const int x0 = ep->xdif + w->plst.x, y0 = ep->ydif + w->plst.y;
    auto yof = [&](int k) {
      return k == 0 ? y0 : fnery(fnringshown(&ep->erpl, k), ep->biger, w->errte, y0, w->erszy);
    };
    for (int k = 1; k < ep->erpl.npler; k++) EXPECT_EQ(fnpix(w, x0 + k, yof(k)), WHITE) << k;
    // Nothing of the old curve stays: no more white than the new segments cover.
    long32 white = 0, span = 0;
    for (int x = x0 + 1; x <= x0 + w->erszx; x++)
      for (int y = y0; y < y0 + w->erszy; y++) white += fnpix(w, x, y) == WHITE;
    for (int k = 0; k < ep->erpl.npler; k++) span += std::abs(yof(k) - yof(k + 1)) + 1;
    EXPECT_GT(white, 0);
    EXPECT_LE(white, span);
    // The bottom label is the new required error.
    char buf[16];
    int len = fnfmtvalue(newrte, buf, sizeof buf);
    Pointtype lab = {x0 - w->chsz.x / 2 - len * w->chsz.x - 2, y0 + w->erszy - w->chsz.y / 2};
    EXPECT_GT(fncount(w, lab.x, lab.y, lab.x + len * w->chsz.x, lab.y + w->chsz.y, GREEN), 0);
  }
}

// A broken list: the windows still reached hand their results back; a net
// that ended trained is unsaved, and Save follows.
TEST_F(Trainwnd, ABrokenListClosesTheReachableWindowsAndSaveFollows) {
  long32 nr = fnxor("XOR");
  Trainwndclass* w = fnopen(nr, {}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  Handle hwnd = w->hwnd;
  maindialog.fnmenudisable(CMSAVE);
  {
    int st0 = wsys::fngetmenustate(maindialog.fngetwnddat()->hmenu, CMSAVE);
    ASSERT_TRUE(st0 >= 0 && (st0 & wsys::MFGRAYED) != 0) << "Save grayed before";
  }
  w->trained = T;  // ended trained, its own Suspend holds the report back
  w->training = F;
  w->suspend = T;
  maindialog.trainwndlist.nel++;  // the count promises a window the walk cannot reach
  fnschedule([]() { return false; });
  EXPECT_EQ(fnscriptmessages(), std::vector<int>{33});
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 0);
  EXPECT_EQ(maindialog.train, F);
  Handle kids[8];
  int nkids = wsys::fnmdichildren(maindialog.fngethclientwnd(), kids, 8);
  for (int k = 0; k < nkids; k++) EXPECT_NE(kids[k], hwnd) << "the window is gone";
  Netdattype nd;
  nd.netnr = nr;
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  EXPECT_EQ(maindialog.fnistraining(nr), F);
  EXPECT_EQ(nd.trained, T);
  EXPECT_EQ(nd.saved, F);
  int st = wsys::fngetmenustate(maindialog.fngetwnddat()->hmenu, CMSAVE);
  EXPECT_TRUE(st >= 0 && (st & wsys::MFGRAYED) == 0) << "Save enabled";
}

// The weights a line reads: layer nlay's neurons x and y as inputs of
// neuron n of the next layer, and that neuron's threshold.
TEST_F(Trainwnd, LinesReadTheWeightsOfTheNextLayersNeuron) {
  long32 nr = fnnet("DEEP", MULPER, 2, {3, 2}, 1, T, XORIN, XOROUT);
  Trainwndclass* w = fnopen(nr, {fnlnpl(0, {{2, 1, 3}}, F), fnlnpl(2, {{2, 1, 1}}, F)}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  Netdattype nd;
  nd.netnr = nr;
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  auto neuron = [](Neulisttype* l, int k) {
    while (--k > 0) l = l->next;
    return l->neu;
  };
  auto input = [](Neurontype* n, int k) {
    Neurontype::Ilisttype* in = n->neuinlist;
    while (--k > 0) in = in->next;
    return &in->weight;
  };
  struct Addrcase {
    Lnplottype* ln;
    Neurontype* n;  // the plotted neuron
  };
  for (Addrcase c : {Addrcase{&w->lnplot1, neuron(nd.hidlist[0], 3)},  // input layer: hidden 1
                     Addrcase{&w->lnplot2, neuron(nd.outlist, 1)}}) {  // hidden 2: output
    EXPECT_EQ(c.ln->lnpprm[0], input(c.n, 2));
    EXPECT_EQ(c.ln->lnpprm[1], input(c.n, 1));
    EXPECT_EQ(c.ln->lnpprm[2], &c.n->thres);
    EXPECT_EQ(c.ln->lnprm[0], *input(c.n, 2));
    EXPECT_EQ(c.ln->lnprm[2], c.n->thres);
  }
  EXPECT_EQ(w->lnplot1.hid, F);
  EXPECT_EQ(w->lnplot2.hid, T);
  // A step with the rate 1 draws the values the net holds after it.
  w->fntrainses();
  EXPECT_EQ(w->lnplot2.lnprm[1], *input(neuron(nd.outlist, 1), 1));
}

// ---- Net Train from the menu, on a copy of the example workspace ----------

class Trainwndmenu : public Trainwnd {
 protected:
  void SetUp() override {
    Trainwnd::SetUp();
    namespace fs = std::filesystem;
    old = fs::current_path();
    dir = fs::temp_directory_path() / ("trainwnd-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(fs::path(TALVEN_SOURCE_DIR) / "examples", dir, fs::copy_options::recursive);
    fs::current_path(dir);
    maindialog.fnmenudisable(CMSAVE);
  }
  void TearDown() override {
    Trainwnd::TearDown();
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
  // File Load and Net Train of the example XOR net with the offered plot
  // settings and the required error errte (<= 0: the net's own); with
  // belowstored, a net stored trained gets half its stored error if that is
  // lower, so that it trains in a window whatever the example holds.
  static long32 fntrainxor(float errte, bool belowstored = false) {
    fnscriptdialog<Netdattype>("fnloaddlg", T,
                               [](Netdattype* d) { std::strcpy(d->netname, "XOR"); });
    maindialog.fnhandlecom(CMLOAD, 0);
    long32 nr = maindialog.fncheckname("XOR");
    EXPECT_NE(nr, 0);
    fnscriptdialog<Listdattype>("fntraindlg", T, [nr](Listdattype* l) { l->chosennr = nr; });
    if (maindialog.fnistrained(nr)) {
      fnscriptbutton(6);
      Netdattype nd;
      nd.netnr = nr;
      EXPECT_TRUE(maindialog.fngetnetdat(&nd));
      if (belowstored && nd.er / 2 < errte) errte = nd.er / 2;
    }
    fnscriptdialog<Trcntrltype>("fntrainperdat", T, [errte](Trcntrltype* t) {
      fntrcntrlforget();
      fntrcntrloffer(t);
      if (errte > 0.0f) t->errte = errte;
    });
    maindialog.fnhandlecom(CMTRAIN, 0);
    return nr;
  }
  static bool fnsaveenabled() {
    int st = wsys::fngetmenustate(maindialog.fngetwnddat()->hmenu, CMSAVE);
    return st >= 0 && (st & wsys::MFGRAYED) == 0;
  }
  std::filesystem::path old, dir;
};

TEST_F(Trainwndmenu, TheTrainedExampleNetMeetsItsRequiredErrorAtOnce) {
  long32 nr = fntrainxor(1.0f);  // any first epoch of XOR is below 1
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 0);
  EXPECT_TRUE(fnscriptmessages().empty()) << "Net Train succeeded";
  EXPECT_EQ(fnboxtexts(), std::vector<std::string>{"Training of net XOR completed!"});
  Netdattype nd;
  nd.netnr = nr;
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  EXPECT_EQ(nd.trained, T);
  EXPECT_EQ(nd.nit, 1);
  EXPECT_EQ(nd.saved, F);
  EXPECT_TRUE(fnsaveenabled());
}

TEST_F(Trainwndmenu, TheExampleNetConvergesInAWindow) {
  probe.maxcalls = 2000000;
  long32 nr = fntrainxor(0.01f, true);
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 1);
  fnpump();  // the scheduler, until the window has reported; it stays with its last plots
  ASSERT_EQ(maindialog.trainwndlist.fnnel(), 1);
  Trainwndclass* w = maindialog.trainwndlist.fnnrget(maindialog.trainwndlist.numlist[0]);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->finished, T);
  char title[81];
  wsys::fngetwindowtext(w->hwnd, title, sizeof title);
  EXPECT_STREQ(title, "Training Net XOR (finished)");
  EXPECT_FALSE(maindialog.fnistraining(nr)) << "the net went back when the training ended";
  EXPECT_TRUE(fnscriptmessages().empty());
  EXPECT_EQ(fnboxtexts(), std::vector<std::string>{"Training of net XOR completed!"});
  Netdattype nd;
  nd.netnr = nr;
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  EXPECT_EQ(nd.trained, T);
  EXPECT_GT(nd.nit, 1);
  EXPECT_LE(nd.er, 0.01f);
  EXPECT_EQ(nd.saved, F);
  EXPECT_TRUE(fnsaveenabled());
  // Closing the finished window asks nothing and leaves the net alone.
  wsys::fnpost(w->hwnd, wsys::WMCLOSE, 0, 0);
  fnpump();
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 0);
  EXPECT_EQ(fnboxtexts().size(), 1u);
}

// ---- watching a net learn: speed, Step, slices, the final picture, maps, files ----

// Runs the scheduler for ms milliseconds of the test clock.
void fnrunfor(int64_t ms) {
  probe.until = faketime + ms;
  if (!schedpending) wsys::fnpost(maindialog.fngethappwnd(), wsys::WMCOMMAND, CMSCHEDULE, 0);
  schedpending = false;
  for (int i = 0; i < 50 && faketime < probe.until; i++) fnpumpmessages(0);
  probe.until = 0;
}

TEST_F(Trainwnd, PacedWindowsTrainAtTheirSpeedAndTheSchedulerSleepsBetween) {
  long32 na = fnxor("A");
  Trainwndclass* a = fnopen(na, {fnerpl(ERPL1)}, 0.0f, 0.5f);
  ASSERT_NE(a, nullptr);
  const struct {
    uint16_t command;
    int64_t ms;
    long32 epochs;
  } cases[] = {{152, 2000, 200}, {153, 3000, 30}, {154, 5000, 5}, {151, 500, 500}};
  for (const auto& c : cases) {
    EXPECT_EQ(a->fncommand(c.command), T);
    long32 nit = a->nit;
    long32 calls = probe.calls, waits = nwaits;
    fnrunfor(c.ms);
    long32 epochs = a->nit - nit;
    EXPECT_NEAR(epochs, c.epochs, c.epochs / 50 + 1) << c.command;
    // The scheduler slept instead of spinning: about one turn per epoch.
    if (c.command != 151) {  // at 1 ms there is no time to sleep
      EXPECT_GT(nwaits - waits, 0) << c.command;
    }
    EXPECT_LE(probe.calls - calls, 3 * epochs + c.ms / 50 + 10) << c.command;
  }
  // Another window at full speed keeps its own speed beside a paced one.
  long32 nb = fnxor("B");
  Trainwndclass* b = fnopen(nb, {fnerpl(ERPL1)}, 0.0f, 0.5f);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->fncommand(153), T);  // 10 a second
  long32 anit = a->nit, bnit = b->nit;
  fnrunfor(1000);
  EXPECT_NEAR(a->nit - anit, 10, 1);
  EXPECT_GT(b->nit - bnit, 300) << "full speed: an epoch at most turns";
  EXPECT_EQ(a->fncommand(150), T);
  EXPECT_EQ(a->speed, 0);
}

TEST_F(Trainwnd, StepAdvancesExactlyOneEpochWhileSuspended) {
  Trainwndclass* w = fnopen(fnxor("XOR"), {fnerpl(ERPL1), fnerpl(ERPL2)}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  const Handle menu = maindialog.fngetwnddat()->htrmenu;
  EXPECT_EQ(wsys::fngetmenustate(menu, 155) & wsys::MFGRAYED, wsys::MFGRAYED) << "Step needs Suspend";
  EXPECT_EQ(w->fncommand(145), T);
  EXPECT_EQ(wsys::fngetmenustate(menu, 155) & wsys::MFGRAYED, 0);
  const long32 nit = w->nit;
  const int recorded = w->erplot2.erpl.npler;
  fnrunfor(200);
  EXPECT_EQ(w->nit, nit) << "suspended";
  fnresize(w, 60 * w->chsz.x, 20 * w->chsz.y);
  Handle ref = wsys::fnmdicreate(maindialog.fngethclientwnd(), "Trainwnd", "ref", 0, 0, 400, 200,
                                 wsys::WSOVERLAPPEDWINDOW);
  for (int k = 1; k <= 3; k++) {
    EXPECT_EQ(w->fncommand(155), T);
    // The step is shown at once, its counter too, while the scheduler goes
    // on (no next step comes to show it).
    bool shown = false;
    probe.onstep = [&]() {
      char text[40];
      int len = std::snprintf(text, sizeof text, "Iterations: %d", (int)w->nit);
      int x = fnstatusleft(w->clientsz.x, w->chsz.x, len), y = fnstatusy(w->clientsz.y, w->chsz.y);
      shown = fnsametext(w, ref, x, y, text);
    };
    fnrunfor(200);
    probe.onstep = nullptr;
    EXPECT_EQ(w->nit, nit + k);
    EXPECT_EQ(w->erplot2.erpl.npler, recorded + k) << "the plots follow the step";
    EXPECT_TRUE(shown) << k;
  }
  wsys::fnmdidestroy(maindialog.fngethclientwnd(), ref);
  EXPECT_EQ(w->fncommand(145), T);  // resumed: Step does nothing now
  EXPECT_EQ(w->fncommand(155), T);
  EXPECT_EQ(w->stepreq, F);
}

// The weights of a net, in list order.
std::vector<float> fnweights(long32 nr) {
  Netdattype nd;
  nd.netnr = nr;
  EXPECT_TRUE(maindialog.fngetnetdat(&nd));
  std::vector<float> v;
  std::vector<Neulisttype*> lists;
  for (long32 k = 0; k < nd.nhidlay; k++) lists.push_back(nd.hidlist[k]);
  lists.push_back(nd.outlist);
  for (Neulisttype* l : lists)
    for (; l; l = l->next) {
      v.push_back(l->neu->thres);
      for (Neurontype::Ilisttype* in = l->neu->neuinlist; in; in = in->next) v.push_back(in->weight);
    }
  return v;
}

TEST_F(Trainwnd, EpochsInSlicesEqualWholeEpochsBitForBit) {
  // Ten patterns of a 3-4-2 net; the same start for every slice size.
  std::vector<float> in, out;
  for (int p = 0; p < 10; p++) {
    for (int k = 0; k < 3; k++) in.push_back((float)((p * 7 + k * 3) % 10) / 10.0f);
    out.push_back(p % 2 ? 1.0f : 0.0f);
    out.push_back(p % 3 ? 0.0f : 1.0f);
  }
  std::vector<float> wholew;
  std::vector<float> wholeer;
  for (long32 slice : {0, 1, 3, 4, 9}) {
    fnfixrandomize(T, 4711);
    long32 nr = fnnet("SLICE", MULPER, 3, {4}, 2, T, in, out);
    Trainwndclass* w = fnopen(nr, {fnerpl(ERPL2)}, 0.0f, 0.5f);
    ASSERT_NE(w, nullptr);
    w->fntestsetslice(slice);
    std::vector<float> ers;
    long32 turns = 0;
    while (w->nit < 6 && turns < 1000) {
      long32 before = w->nit;
      w->fntrainses();
      turns++;
      if (w->nit != before) ers.push_back(w->er);
      if (slice > 0 && w->nit == before) {
        EXPECT_GT(w->slicenext, 0) << "inside an epoch";
      }
    }
    EXPECT_EQ(w->nit, 6);
    EXPECT_EQ(w->erplot2.erpl.npler, 5) << "the plot advances once per epoch";
    if (slice > 0) {
      EXPECT_EQ(turns, 5 * ((10 + slice - 1) / slice)) << slice;
    }
    std::vector<float> wts = fnweights(nr);
    if (slice == 0) {
      wholew = wts;
      wholeer = ers;
    } else {
      ASSERT_EQ(wts.size(), wholew.size());
      EXPECT_EQ(std::memcmp(wts.data(), wholew.data(), wts.size() * sizeof(float)), 0) << slice;
      ASSERT_EQ(ers.size(), wholeer.size());
      EXPECT_EQ(std::memcmp(ers.data(), wholeer.data(), ers.size() * sizeof(float)), 0) << slice;
    }
    w->fnclose(T);
    maindialog.trainwndlist.fnempty();
    maindialog.fnemptynetlist();
  }
}

TEST_F(Trainwnd, SuspendAndStopTakeEffectAtTheEndOfTheEpochInSlices) {
  std::vector<float> in(2 * 8, 0.5f), out(8, 1.0f);
  Trainwndclass* w = fnopen(fnnet("S", MULPER, 2, {2}, 1, T, in, out), {}, 0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  w->fntestsetslice(3);
  const long32 nit = w->nit;
  w->fntrainses();  // patterns 0..2
  EXPECT_EQ(w->slicenext, 3);
  EXPECT_EQ(w->fncommand(145), T);  // Suspend
  w->fntrainses();
  w->fntrainses();  // the epoch ends
  EXPECT_EQ(w->nit, nit + 1);
  EXPECT_EQ(w->slicenext, 0);
  w->fntrainses();
  EXPECT_EQ(w->nit, nit + 1) << "suspended from the end of that epoch";
  EXPECT_EQ(w->fncommand(145), T);
  w->fntrainses();
  wsys::fnmsgboxanswer(wsys::IDYES);
  EXPECT_EQ(w->fncommand(144), T);  // Stop inside an epoch
  EXPECT_EQ(w->training, F);
  w->fntrainses();
  w->fntrainses();
  EXPECT_EQ(w->nit, nit + 2) << "the epoch in progress was finished";
  EXPECT_EQ(w->slicenext, 0);
}

// A window closed inside an epoch in slices hands back the net of a whole
// number of epochs: the epoch in progress is finished first, so weights,
// error and count equal those of an unsliced run of as many epochs.
TEST_F(Trainwnd, ClosingInsideAnEpochInSlicesHandsBackWholeEpochs) {
  std::vector<float> in, out;
  for (int p = 0; p < 10; p++) {
    for (int k = 0; k < 3; k++) in.push_back((float)((p * 7 + k * 3) % 10) / 10.0f);
    out.push_back(p % 2 ? 1.0f : 0.0f);
  }
  struct Casetype {
    const char* how;
    std::function<void()> close;
  } cases[] = {
      {"Close All", []() {
         wsys::fnmsgboxanswer(wsys::IDYES);
         wsys::fnpost(maindialog.fngethappwnd(), wsys::WMCOMMAND, CMCLOSEALL, 0);
         fnpumpnosched();
       }},
      // The end of the program closes the trainings so, before the saves.
      {"exit", []() { maindialog.fnclosetrainlist(); }},
      {"direct", []() {
         Trainwndclass* w = nullptr;
         maindialog.trainwndlist.fngetnext(&w);
         w->fnclose(T);
         maindialog.trainwndlist.fnempty();
       }},
  };
  for (const Casetype& c : cases) {
    // The twin: whole epochs until four have run.
    fnfixrandomize(T, 4711);
    long32 twin = fnnet("TWIN", MULPER, 3, {4}, 1, T, in, out);
    Trainwndclass* w = fnopen(twin, {fnerpl(ERPL1)}, 0.0f, 0.5f);
    ASSERT_NE(w, nullptr);
    while (w->nit < 4) w->fntrainses();
    w->fnclose(T);
    maindialog.trainwndlist.fnempty();
    Netdattype td;
    td.netnr = twin;
    ASSERT_TRUE(maindialog.fngetnetdat(&td));
    const std::vector<float> twinw = fnweights(twin);
    // Three epochs and a part of the fourth in slices of 3, then closed.
    fnfixrandomize(T, 4711);
    long32 nr = fnnet("SLICED", MULPER, 3, {4}, 1, T, in, out);
    w = fnopen(nr, {fnerpl(ERPL1)}, 0.0f, 0.5f);
    ASSERT_NE(w, nullptr);
    w->fntestsetslice(3);
    while (w->nit < 3) w->fntrainses();
    w->fntrainses();
    w->fntrainses();
    ASSERT_EQ(w->slicenext, 6) << c.how;
    c.close();
    EXPECT_EQ(maindialog.trainwndlist.fnnel(), 0) << c.how;
    Netdattype nd;
    nd.netnr = nr;
    ASSERT_TRUE(maindialog.fngetnetdat(&nd));
    EXPECT_EQ(nd.nit, 4) << c.how;
    EXPECT_EQ(std::memcmp(&nd.er, &td.er, sizeof nd.er), 0) << c.how;
    EXPECT_EQ(nd.trained, F) << c.how;
    const std::vector<float> wts = fnweights(nr);
    ASSERT_EQ(wts.size(), twinw.size());
    EXPECT_EQ(std::memcmp(wts.data(), twinw.data(), wts.size() * sizeof(float)), 0) << c.how;
    maindialog.fnemptynetlist();
    wsys::fnmsgboxclear();
    schedpending = false;
  }
}

// A large net's first epoch is trained in slices by the scheduler before its
// window opens: the window opens after it with the weights of a whole first
// epoch; a first epoch good enough opens none (box 1, the net trained); a
// Close All inside it hands back the net of that whole epoch.
TEST_F(Trainwnd, ALargeNetsFirstEpochRunsInSlicesBeforeItsWindowOpens) {
  const long32 nin = 101, npat = 4000;  // above the work of a first slice
  std::vector<float> in, out;
  uint32_t r = 7;
  for (long32 k = 0; k < nin * npat; k++) {
    r = r * 1664525u + 1013904223u;
    in.push_back((float)(r >> 8) / 16777216.0f);
  }
  for (long32 p = 0; p < npat; p++) out.push_back(p % 2 ? 1.0f : 0.0f);
  enum Endtype { OPENS, TRAINEDATONCE, CLOSEALL };
  struct Casetype {
    Endtype end;
    float errte;
  } cases[] = {{OPENS, 0.0f}, {TRAINEDATONCE, 1e4f}, {CLOSEALL, 0.0f}};
  for (const Casetype& c : cases) {
    SCOPED_TRACE(c.end);
    // The twin: the run's start, its first epoch whole.
    fnfixrandomize(T, 4711);
    long32 twin = fnnet("TWIN", MULPER, nin, {3}, 1, T, in, out);
    Netbasclass* tn = maindialog.fngetnet(twin);
    ASSERT_NE(tn, nullptr);
    Trainruntype run;
    fntrainrunstart(&run, tn, c.errte, 0.5f);
    const std::vector<float> twinw = fnweights(twin);
    fntrainrunend(&run, tn);
    fnfixrandomize(T, 4711);
    long32 nr = fnnet("BIG", MULPER, nin, {3}, 1, T, in, out);
    wsys::fnmsgboxclear();
    Boolean ok = F;
    Trainwndclass* w = fnopen(nr, {fnerpl(ERPL1), fnerpl(ERPL2)}, c.errte, 0.5f, T, &ok);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(w->hwnd, (Handle)0) << "no window before the first epoch";
    EXPECT_EQ(w->nit, 0);
    EXPECT_EQ(w->fnwaitms(0), 0);
    Handle kids[8];
    EXPECT_EQ(wsys::fnmdichildren(maindialog.fngethclientwnd(), kids, 8), 0);
    if (c.end == TRAINEDATONCE) {
      fnpump();  // the scheduler trains the first epoch and ends
      EXPECT_EQ(maindialog.trainwndlist.fnnel(), 0);
      EXPECT_EQ(wsys::fnmdichildren(maindialog.fngethclientwnd(), kids, 8), 0);
      EXPECT_EQ(fnboxtexts(), std::vector<std::string>{"Training of net BIG completed!"});
      EXPECT_TRUE(fnscriptmessages().empty());
    } else {
      fnpumpnosched();  // the turns are taken here
      w->fntrainses();
      EXPECT_GT(w->slicenext, 0);
      EXPECT_EQ(w->nit, 0);
      EXPECT_EQ(w->hwnd, (Handle)0);
      if (c.end == CLOSEALL) {
        wsys::fnmsgboxanswer(wsys::IDYES);
        wsys::fnpost(maindialog.fngethappwnd(), wsys::WMCOMMAND, CMCLOSEALL, 0);
        fnpumpnosched();
        EXPECT_EQ(maindialog.trainwndlist.fnnel(), 0);
        EXPECT_EQ(fnboxtexts(), std::vector<std::string>{
                                    "Training of net BIG interrupted.\nEnd training?\nThe net keeps the weights reached so far and stays untrained."});
      } else {
        long32 turns = 1;
        while (w->nit == 0 && turns < 1000) {
          EXPECT_EQ(w->fntrainses(), F);
          turns++;
        }
        EXPECT_GE(turns, 2);
        EXPECT_EQ(w->nit, 1);
        ASSERT_NE(w->hwnd, (Handle)0) << "the window opens after the first epoch";
        EXPECT_EQ(w->training, T);
        EXPECT_EQ(std::memcmp(&w->er, &run.er, sizeof run.er), 0);
        EXPECT_EQ(w->erplot1.biger, w->er) << "the plots start from the first epoch";
        char title[81];
        wsys::fngetwindowtext(w->hwnd, title, sizeof title);
        EXPECT_STREQ(title, "Training Net BIG");
        EXPECT_TRUE(fnboxtexts().empty());
      }
    }
    const std::vector<float> wts = fnweights(nr);
    ASSERT_EQ(wts.size(), twinw.size());
    EXPECT_EQ(std::memcmp(wts.data(), twinw.data(), wts.size() * sizeof(float)), 0);
    if (c.end != OPENS) {
      Netdattype nd;
      nd.netnr = nr;
      ASSERT_TRUE(maindialog.fngetnetdat(&nd));
      EXPECT_EQ(nd.nit, 1);
      EXPECT_EQ(std::memcmp(&nd.er, &run.er, sizeof run.er), 0);
      EXPECT_EQ(nd.trained, c.end == TRAINEDATONCE ? T : F);
      EXPECT_EQ(nd.inpat, nullptr) << "patterns given back";
      EXPECT_FALSE(maindialog.fnistraining(nr));
    }
    Trainwndclass* wnds[NUMLISTMAX];
    long32 n = maindialog.trainwndlist.fnnel();
    for (long32 k = 0; k < n; k++) maindialog.trainwndlist.fngetnext(&wnds[k]);
    for (long32 k = 0; k < n; k++) wnds[k]->fnclose(T);
    maindialog.trainwndlist.fnempty();
    maindialog.fnemptynetlist();
    wsys::fnmsgboxclear();
    schedpending = false;
  }
}

// Every pixel of a window's client area.
std::vector<wsys::Colourtype> fnpixels(Trainwndclass* w) {
  std::vector<wsys::Colourtype> v;
  for (int y = 0; y < w->clientsz.y; y++)
    for (int x = 0; x < w->clientsz.x; x++) v.push_back(wsys::fngetwindowpixel(w->hwnd, x, y));
  return v;
}

// RPROP with XOR's inputs and the opposite targets as the validation file,
// patience 5.
void fnoppositevalidation(Trcntrltype* tc) {
  fnmethoddefaults(LRPROP, &tc->trmethod);
  tc->patience = 5;
  tc->vnpat = 4;
  tc->vinpat = (float*)Memclass::fnsysalloc(8 * sizeof(float));
  tc->voutpat = (float*)Memclass::fnsysalloc(4 * sizeof(float));
  std::memcpy(tc->vinpat, XORIN.data(), 8 * sizeof(float));
  const float opposite[4] = {1, 0, 0, 1};
  std::memcpy(tc->voutpat, opposite, sizeof opposite);
}

// Validation on XOR's opposite targets gets worse as the net learns XOR: the
// run stops early, says so, and the net has the best epoch's weights; both
// curves are drawn and the error history has the validation columns.
TEST_F(Trainwnd, ValidationStopsEarlyWithTheBestEpochsWeights) {
  closeend = F;
  probe.maxcalls = 2000000;
  long32 nr = fnxor("XOR");
  Trainwndclass* w = fnopen(nr, {fnerpl(ERPL1), fnerpl(ERPL2)}, 0.0001f, 0.5f, T, nullptr, nullptr,
                            fnoppositevalidation);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->val, nullptr);
  fnpump();
  ASSERT_EQ(w->finished, T);
  ASSERT_TRUE(w->val->stopped);
  const long32 best = w->val->bestepoch;
  EXPECT_EQ(w->nit, best + 5);
  ASSERT_EQ(fnboxtexts().size(), 1u);
  EXPECT_EQ(fnboxtexts()[0].rfind("Training of net XOR stopped early after " + std::to_string(w->nit) + " epochs.", 0), 0u)
      << fnboxtexts()[0];
  Netbasclass* net = maindialog.fngetnet(nr);
  EXPECT_EQ(net->trmethod.rule, LRPROP) << "the rule is kept with the net";
  std::vector<float> vin(XORIN), o(1);
  const float opposite[4] = {1, 0, 0, 1};
  float e = 0.0f;
  for (int p = 0; p < 4; p++) {
    net->fnpereval(&vin[2 * p], o.data());
    e = e + 0.5f * (opposite[p] - o[0]) * (opposite[p] - o[0]);
  }
  EXPECT_NEAR(e, w->val->best, 1e-5) << "the best epoch's weights";
  const std::vector<wsys::Colourtype> px = fnpixels(w);
  EXPECT_GT(std::count(px.begin(), px.end(), wsys::fnrgb(0, 200, 255)), 0) << "the validation curve";
  const std::filesystem::path old = std::filesystem::current_path();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("plotval" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "OUTPUT");
  std::filesystem::current_path(dir);
  wsys::fnmsgboxanswer(wsys::IDOK);
  EXPECT_EQ(w->fncommand(159), T);
  std::ifstream csv("OUTPUT/XOR.CSV");
  std::string head;
  std::getline(csv, head);
  EXPECT_EQ(head, "epoch,error,validation");
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}

// The validation pass in slices of its own turns: the same run, bit for bit,
// as with the pass in the epoch's turn.
TEST_F(Trainwnd, ValidationInSlicesGivesTheSameRun) {
  closeend = F;
  std::vector<float> wholew, wholev;
  long32 wholenit = 0;
  for (long32 slice : {0, 1, 3}) {
    SCOPED_TRACE(slice);
    fnfixrandomize(T, 4711);
    long32 nr = fnxor("XOR");
    Trainwndclass* w = fnopen(nr, {fnerpl(ERPL2)}, 0.0001f, 0.5f, T, nullptr, nullptr, fnoppositevalidation);
    ASSERT_NE(w, nullptr);
    w->fntestsetvalslice(slice);
    long32 turns = 0, valturns = 0;
    while (w->training && turns < 100000) {
      long32 before = w->nit;
      size_t vbefore = w->vhistory.size();
      w->fntrainses();
      turns++;
      if (w->valpart) {
        valturns++;
        EXPECT_LE(w->nit, before + 1);
        EXPECT_EQ(w->vhistory.size(), vbefore) << "the epoch is shown when its pass is complete";
      }
    }
    ASSERT_TRUE(w->val->stopped);
    EXPECT_EQ(w->vhistory.size(), (size_t)w->nit);
    if (slice == 0) {
      EXPECT_EQ(valturns, 0);
      wholew = fnweights(nr);
      wholev = w->vhistory;
      wholenit = w->nit;
    } else {
      // The first epoch's pass ran whole, in the window's opening.
      // After the epoch's turn, and after every part but the last.
      EXPECT_EQ(valturns, (w->nit - 1) * ((4 + slice - 1) / slice)) << "turns with a pass open";
      EXPECT_EQ(w->nit, wholenit);
      std::vector<float> wts = fnweights(nr);
      ASSERT_EQ(wts.size(), wholew.size());
      EXPECT_EQ(std::memcmp(wts.data(), wholew.data(), wts.size() * sizeof(float)), 0);
      ASSERT_EQ(w->vhistory.size(), wholev.size());
      EXPECT_EQ(std::memcmp(w->vhistory.data(), wholev.data(), wholev.size() * sizeof(float)), 0);
    }
    w->fnclose(T);
    maindialog.trainwndlist.fnempty();
    maindialog.fnemptynetlist();
  }
}

TEST_F(Trainwnd, TheFinishedWindowKeepsItsPlotsAfterTheNetWentBack) {
  closeend = F;
  probe.maxcalls = 2000000;
  long32 nr = fnxor("XOR");
  Trainwndclass* w = fnopen(nr, {fnerpl(ERPL1), fnerpl(ERPL2), fnlnpl(0, {{1, 2, 1}, {1, 2, 2}}, T)},
                            0.02f, 0.9f);
  ASSERT_NE(w, nullptr);
  fnpump();  // until the training ends and is reported; the scheduler then ends
  ASSERT_EQ(maindialog.trainwndlist.fnnel(), 1);
  EXPECT_EQ(w->finished, T);
  EXPECT_EQ(maindialog.train, F) << "a finished window keeps no scheduler running";
  EXPECT_EQ(fnboxtexts(), std::vector<std::string>{"Training of net XOR completed!"});
  EXPECT_FALSE(maindialog.fnistraining(nr));
  Netdattype nd;
  nd.netnr = nr;
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  EXPECT_EQ(nd.trained, T);
  EXPECT_EQ(nd.nit, w->nit);
  const Handle menu = maindialog.fngetwnddat()->htrmenu;
  for (uint16_t c : {145, 146, 147, 150, 155})
    EXPECT_EQ(wsys::fngetmenustate(menu, c) & wsys::MFGRAYED, wsys::MFGRAYED) << c;
  for (uint16_t c : {156, 157, 158, 159}) EXPECT_EQ(wsys::fngetmenustate(menu, c) & wsys::MFGRAYED, 0) << c;
  // The picture is drawn again from the window's own copies, even with the net gone.
  const std::vector<wsys::Colourtype> before = fnpixels(w);
  EXPECT_GT(std::count(before.begin(), before.end(), WHITE), 100) << "curves and lines";
  EXPECT_GT(std::count(before.begin(), before.end(), YELLOW), 0) << "markers";
  maindialog.fnemptynetlist();
  wsys::fninvalidaterect(w->hwnd, T);
  fnpumpnosched();
  EXPECT_TRUE(fnpixels(w) == before);
  // Stop, Suspend and the rates do nothing now; the next epoch never comes.
  for (uint16_t c : {145, 146, 147, 151}) EXPECT_EQ(w->fncommand(c), T);
  EXPECT_EQ(w->fntrainses(), F);
  EXPECT_EQ(w->speed, 0);
  EXPECT_EQ(w->suspend, F);
  // A new training beside the finished window starts the scheduler again.
  Trainwndclass* b = fnopen(fnxor("B"), {fnerpl(ERPL1)}, 0.02f, 0.9f);
  ASSERT_NE(b, nullptr);
  const int sched = nschedule;
  fnpump();
  EXPECT_EQ(nschedule, sched + 1);
  EXPECT_EQ(b->finished, T);
  EXPECT_EQ(fnboxtexts().size(), 2u);
  // Window > Close Active, then Stop, close the active one without a
  // question, then the other.
  const std::pair<uint16_t, long32> steps[] = {{143, 1}, {144, 0}};
  for (auto [cmd, left] : steps) {
    wsys::fnpost(maindialog.fngethappwnd(), wsys::WMCOMMAND, cmd, 0);
    fnpumpnosched();
    EXPECT_EQ(maindialog.trainwndlist.fnnel(), left);
  }
  EXPECT_EQ(fnboxtexts().size(), 2u);
}

TEST_F(Trainwnd, RegionMapChangesColourAcrossTheLineOfItsNeuron) {
  // One hard-limiter output neuron with the line x = 0.5, frozen (rate 0).
  long32 nr = fnnet("MAP", PER, 2, {}, 1, T, XORIN, XOROUT);
  Netdattype nd;
  nd.netnr = nr;
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  Neurontype* n = nd.outlist->neu;
  n->neuinlist->weight = 2.0f;
  n->neuinlist->next->weight = 0.0f;
  n->thres = 1.0f;
  Celldattype cell = fnlnpl(0, {{1, 2, 1}}, F);
  cell.regions = T;
  Trainwndclass* w = fnopen(nr, {cell}, 0.0f, 0.0f);
  ASSERT_NE(w, nullptr);
  fnresize(w, 400, 400);
  for (int s = 0; s < 3; s++) w->fntrainses();
  w->fnshow();
  const int xl = w->lnplot1.xlndif + w->pllnst.x, yl = w->lnplot1.ylndif + w->pllnst.y;
  const Regiontype r = {2.0f, 0.0f, 1.0f, n->func, n->unipol, 0.0f, 1.0f};
  // Pixel (i, j) of the area shows the point at its centre.
  auto colourat = [&](int i, int j) {
    float x = (i + 0.5f) * 1.0f / w->lnszx, y = 1.0f - (j + 0.5f) * 1.0f / w->lnszy;
    return fnregioncolour(fnregionout(r, x, y), 0.0f, 1.0f);
  };
  for (int i : {2, w->lnszx / 4, w->lnszx / 2 - 3, w->lnszx / 2 + 3, 3 * w->lnszx / 4, w->lnszx - 3})
    EXPECT_EQ(fnpix(w, xl + i, yl + w->lnszy / 3), colourat(i, w->lnszy / 3)) << i;
  // Below 0.5 on the left of x = 0.5, above it on the right.
  const wsys::Colourtype left = fnpix(w, xl + w->lnszx / 4, yl + w->lnszy / 3);
  const wsys::Colourtype right = fnpix(w, xl + 3 * w->lnszx / 4, yl + w->lnszy / 3);
  EXPECT_NE(left, right);
  EXPECT_GT(left >> 16 & 255, left & 255) << "more blue than red: low";
  EXPECT_GT(right & 255, right >> 16 & 255) << "more red than blue: high";
  Pointtype on = fnlnpix(0.5f, 0.5f, xl, yl, w->lnszx, w->lnszy, 0.0f, 1.0f);
  EXPECT_TRUE(fnnear(w, on.x, on.y, WHITE)) << "the line over the map";
  // Off by default: the area stays black.
  Trainwndclass* off = fnopen(fnnet("NOMAP", PER, 2, {}, 1, T, XORIN, XOROUT), {fnlnpl(0, {{1, 2, 1}}, F)},
                              0.0f, 0.0f);
  ASSERT_NE(off, nullptr);
  off->fntrainses();
  off->fnshow();
  EXPECT_EQ(off->lnplot1.regions, F);
  const int oxl = off->lnplot1.xlndif + off->pllnst.x, oyl = off->lnplot1.ylndif + off->pllnst.y;
  EXPECT_EQ(fncount(off, oxl + 2, oyl + 2, oxl + 12, oyl + 12, REGIONLOW) +
                fncount(off, oxl + 2, oyl + 2, oxl + 12, oyl + 12, REGIONHIGH),
            0);
}

TEST_F(Trainwnd, NewWindowsCascadeFromTheLastOne) {
  Trainwndclass* a = fnopen(fnxor("A"), {}, 0.0f, 0.5f);
  Trainwndclass* b = fnopen(fnxor("B"), {}, 0.0f, 0.5f);
  ASSERT_TRUE(a && b);
  wsys::Recttype ra, rb;
  wsys::fngetwindowrect(a->hwnd, &ra);
  wsys::fngetwindowrect(b->hwnd, &rb);
  const int step = wsys::fngetsystemmetrics(wsys::SMCYCAPTION) + wsys::fngetsystemmetrics(wsys::SMCYFRAME);
  EXPECT_EQ(rb.left - ra.left, step);
  EXPECT_EQ(rb.top - ra.top, step);
  EXPECT_EQ(rb.right - rb.left, ra.right - ra.left) << "the same size";
}

TEST_F(Trainwnd, TheLogarithmicAxisPutsEachDecadeAtTheSameHeight) {
  Trainwndclass* w = fnopen(fnxor("XOR"), {fnerpl(ERPL1)}, 0.0001f, 0.5f);
  ASSERT_NE(w, nullptr);
  fnresize(w, 60 * w->chsz.x, 20 * w->chsz.y);
  for (int s = 0; s < 40; s++) w->fntrainses();
  EXPECT_EQ(w->fncommand(156), T);
  EXPECT_EQ(w->logaxis, T);
  EXPECT_EQ(wsys::fngetmenustate(maindialog.fngetwnddat()->htrmenu, 156) & wsys::MFCHECKED, wsys::MFCHECKED);
  const int x0 = w->erplot1.xdif + w->plst.x, y0 = w->erplot1.ydif + w->plst.y;
  const Scaletype sc = fnerscale(w->erplot1.biger, w->errte, T);
  for (int k = 1; k < w->erplot1.erpl.npler; k++)
    EXPECT_EQ(fnpix(w, x0 + k, fnerpix(fnringshown(&w->erplot1.erpl, k), sc, y0, w->erszy)), WHITE) << k;
}

// A file's text.
std::string fnslurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST_F(Trainwnd, PicturesAndTheErrorHistoryAreSavedAndReadBack) {
  const std::filesystem::path old = std::filesystem::current_path();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("plotsave" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "OUTPUT");
  std::filesystem::current_path(dir);
  Trainwndclass* w = fnopen(fnxor("XOR"), {fnerpl(ERPL1, 3), fnerpl(ERPL2), fnlnpl(0, {{1, 2, 1}}, T)},
                            0.0f, 0.5f);
  ASSERT_NE(w, nullptr);
  fnresize(w, 500, 400);
  for (int s = 0; s < 2500; s++) w->fntrainses();  // plot 2 compacts, plot 1 restarts
  w->fnshow();
  ASSERT_GT(w->pl2maxcnt, 1);
  for (uint16_t c : {157, 158, 159}) {
    wsys::fnmsgboxanswer(wsys::IDOK);
    EXPECT_EQ(w->fncommand(c), T);
  }
  const std::vector<std::string> boxes = fnboxtexts();
  EXPECT_EQ(boxes, (std::vector<std::string>{"Saved as OUTPUT/XOR.PNG.", "Saved as OUTPUT/XOR.SVG.",
                                             "Saved as OUTPUT/XOR.CSV."}));
  // PNG: the backing image, pixel for pixel.
  QImage png(QString::fromUtf8("OUTPUT/XOR.PNG"));
  ASSERT_FALSE(png.isNull());
  ASSERT_EQ(png.width(), w->clientsz.x);
  ASSERT_EQ(png.height(), w->clientsz.y);
  long32 differ = 0;
  for (int y = 0; y < png.height(); y++)
    for (int x = 0; x < png.width(); x++) {
      QRgb q = png.pixel(x, y);
      differ += wsys::fnrgb(qRed(q), qGreen(q), qBlue(q)) != fnpix(w, x, y);
    }
  EXPECT_EQ(differ, 0);
  // SVG: well-formed XML whose texts and lines are vectors.
  QFile svg(QString::fromUtf8("OUTPUT/XOR.SVG"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&svg);
  int texts = 0, shapes = 0;
  bool root = false;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("svg")) root = true;
    if (xml.name() == QLatin1String("text")) texts++;
    if (xml.name() == QLatin1String("polyline") || xml.name() == QLatin1String("path") ||
        xml.name() == QLatin1String("line"))
      shapes++;
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_TRUE(root);
  EXPECT_GT(texts, 5) << "titles, labels, status line";
  EXPECT_GT(shapes, 10) << "axes, curves, lines";
  // CSV: every epoch, as --curve writes it, not the plots' compacted
  // samples; each plotted value is the error of its epoch.
  std::istringstream csv(fnslurp("OUTPUT/XOR.CSV"));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "epoch,error");
  std::vector<std::string> rows;  // [e - 1]: the error of epoch e
  while (std::getline(csv, line)) {
    size_t a = line.find(',');
    ASSERT_NE(a, std::string::npos) << line;
    EXPECT_EQ(std::stol(line.substr(0, a)), long32(rows.size() + 1)) << line;
    rows.push_back(line.substr(a + 1));
  }
  ASSERT_EQ(long32(rows.size()), w->nit);
  for (int k = 0; k < 2; k++) {
    Erplottype* ep = k == 0 ? &w->erplot1 : &w->erplot2;
    long32 step = k == 0 ? ep->eruprate : w->pl2maxcnt;
    for (int age = 0; age <= ep->erpl.npler; age++) {
      long32 e = ep->lastep - age * step;
      if (e < 1) continue;
      ASSERT_LE(e, long32(rows.size()));
      EXPECT_EQ(std::stof(rows[size_t(e - 1)]), fnringage(&ep->erpl, age)) << "plot " << k + 1 << " at " << e;
    }
  }
  // A name that is no plain net name never becomes part of a path.
  char name[9];
  std::memcpy(name, w->netname, sizeof name);
  std::strcpy(w->netname, "../X");
  wsys::fnmsgboxanswer(wsys::IDOK);
  EXPECT_EQ(w->fncommand(157), T);
  EXPECT_EQ(fnboxtexts().back(), "OUTPUT/.PNG could not be written.");
  EXPECT_FALSE(std::filesystem::exists(dir / "X.PNG"));
  EXPECT_FALSE(std::filesystem::exists(dir / "OUTPUT" / ".PNG"));
  std::memcpy(w->netname, name, sizeof name);
  // A file that cannot be written is reported as such and leaves nothing behind.
  std::filesystem::remove_all(dir / "OUTPUT");
  wsys::fnmsgboxanswer(wsys::IDOK);
  EXPECT_EQ(w->fncommand(159), T);
  EXPECT_EQ(fnboxtexts().back(), "OUTPUT/XOR.CSV could not be written.");
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}

}  // namespace

// Tile or Cascade resizes a running window: it paints again from what it
// keeps, the error curve (the newest values that fit) and the decision line.
TEST_F(Trainwnd, AResizedWindowRepaintsItsCurveAndLines) {
  long32 nr = fnnet("LINE", PER, 2, {}, 1, T, XORIN, XOROUT);
  Netdattype nd;
  nd.netnr = nr;
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  nd.outlist->neu->neuinlist->weight = 1;  // x + 2y = 1, frozen by the learning rate 0
  nd.outlist->neu->neuinlist->next->weight = 2;
  nd.outlist->neu->thres = 1;
  Trainwndclass* w = fnopen(nr, {fnerpl(ERPL1), fnlnpl(0, {{1, 2, 1}}, F)}, 0.0f, 0.0f);
  ASSERT_NE(w, nullptr);
  fnresize(w, 120 * w->chsz.x, 30 * w->chsz.y);
  for (int s = 0; s < w->erszx / 2 + 20; s++) w->fntrainses();
  for (int size : {50, 70}) {
    fnresize(w, size * w->chsz.x, 24 * w->chsz.y);
    SCOPED_TRACE(size);
    ASSERT_EQ(w->erplot1.pl, T);
    ASSERT_EQ(w->lnplot1.plln, T);
    const int n = w->erplot1.erpl.npler;
    EXPECT_GT(n, 20) << "the newest values that fit are kept";
    EXPECT_LE(n, w->erszx);
    const int x0 = w->erplot1.xdif + w->plst.x, y0 = w->erplot1.ydif + w->plst.y;
    for (int k = 8; k < n; k += 7) {
      int y = fnery(fnringshown(&w->erplot1.erpl, k), w->erplot1.biger, w->errte, y0, w->erszy);
      EXPECT_EQ(fnpix(w, x0 + k, y), WHITE) << "value " << k;
    }
    const int xl = w->lnplot1.xlndif + w->pllnst.x, yl = w->lnplot1.ylndif + w->pllnst.y;
    for (float t : {0.25f, 0.5f, 0.75f}) {
      Pointtype p = fnlnpix(t, (1 - t) / 2, xl, yl, w->lnszx, w->lnszy, 0.0f, 1.0f);
      EXPECT_TRUE(fnnear(w, p.x, p.y, WHITE)) << "the decision line at " << t;
    }
  }
}
