// The busy window, the suspend flag and everything it blocks, and the
// Suspend command reaching running operations through their abort checks.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cstring>

#include "appfixture.h"
#include "engine/netbas.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/metrics.h"
#include "wsys/qt/qtbridge.h"

using namespace wsys;

namespace {

const char* const BUSYTEXTS[9] = {"",
                                  "  Building Net!",
                                  "  Loading Net!",
                                  "  Training Net!",
                                  "  Testing Net!",
                                  "  Saving Net!",
                                  "  Copying Net!",
                                  "  Copying Pattern!",
                                  "  Suspended by User!"};

// Where the busy window must stand and draw, from the formulas of its design.
struct Busygeomtype {
  int x, y, w, h;           // outer rectangle in MDI-client coordinates
  int icox, icoy, strx, stry;
  int chx, chy;
};

Busygeomtype fnexpected(Handle busy, const char* text) {
  Busygeomtype g;
  int clszx = fngetsystemmetrics(SMCXFULLSCREEN);
  int clszy = fngetsystemmetrics(SMCYFULLSCREEN);
  int iconszx = fngetsystemmetrics(SMCXICON);
  int iconszy = fngetsystemmetrics(SMCYICON);
  Handle hdc = fngetdc(busy);
  fnselectobject(hdc, fngetstockobject(SYSTEMFIXEDFONT));
  Textmetrictype tm;
  fngettextmetrics(hdc, &tm);
  fnreleasedc(busy, hdc);
  g.chx = tm.tmavecharwidth;
  g.chy = tm.tmheight + tm.tmexternalleading;
  Recttype wr, cr;
  fngetwindowrect(busy, &wr);
  fngetclientrect(busy, &cr);
  int fx = (wr.right - wr.left) - cr.right;
  int fy = (wr.bottom - wr.top) - cr.bottom;
  int len = (int)std::strlen(text);
  g.w = fx + 2 * g.chx + iconszx + len * g.chx;
  g.h = fy + 2 * g.chy + iconszy;
  g.x = (clszx - g.w) / 2;
  g.y = clszy / 5;
  int cw = g.w - fx, ch = g.h - fy;
  g.icox = (cw - len * g.chx - iconszx) / 2;
  g.icoy = (ch - iconszy) / 2;
  g.strx = g.icox + iconszx;
  g.stry = (ch - g.chy) / 2;
  return g;
}

Boolean fnwhite(Colourtype c) { return c == fnrgb(255, 255, 255); }

// Dark pixels in a rectangle of the window's backing image.
int fndark(Handle hwnd, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; y++)
    for (int x = x0; x < x0 + w; x++) {
      Colourtype c = fngetwindowpixel(hwnd, x, y);
      if (c != CLRINVALID && (c & 0xff) < 128 && ((c >> 8) & 0xff) < 128) n++;
    }
  return n;
}

int fnnonwhite(Handle hwnd, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; y++)
    for (int x = x0; x < x0 + w; x++)
      if (!fnwhite(fngetwindowpixel(hwnd, x, y))) n++;
  return n;
}

// The text is in the image exactly where it belongs: ink in every cell of a
// visible character, none in the cells of the blanks and left of the icon.
void fnchecktext(Handle busy, const Busygeomtype& g, const char* text) {
  int len = (int)std::strlen(text);
  for (int i = 0; i < len; i++) {
    int ink = fndark(busy, g.strx + i * g.chx, g.stry, g.chx, g.chy);
    if (text[i] == ' ') EXPECT_EQ(ink, 0) << "cell " << i;
    else EXPECT_GT(ink, 0) << "cell " << i << " '" << text[i] << "'";
  }
  EXPECT_GT(fnnonwhite(busy, g.icox, g.icoy, 32, 32), 0) << "the icon";
  EXPECT_EQ(fnnonwhite(busy, 0, 0, g.icox, g.h / 2), 0) << "margin left of the icon";
  int end = g.strx + len * g.chx;
  EXPECT_EQ(fndark(busy, end, 0, 4, g.stry + g.chy), 0) << "right of the text";
}

class Suspendtest : public Apptest {};

// The commands of the menus and the two posted ones, less Suspend and About.
const uint16_t BLOCKED[] = {101, 102, 103, 104, 105, 111, 112, 113, 114, 116, 121, 122,
                            123, 124, 125, 126, 127, 128, 129, 130, 133, 141, 143, 144,
                            145, 146, 147, 10203};

}  // namespace

TEST_F(Suspendtest, EachBusyTextStandsCentredAFifthDownAndJustWideEnough) {
  int width2 = 0, width8 = 0, chx = 0;
  for (int state = 1; state <= 8; state++) {
    SCOPED_TRACE(state);
    maindialog.fnhandlesuspend(state);
    fnpump();
    Handle busy = fnbusywnd();
    ASSERT_NE(busy, 0);
    EXPECT_EQ(fnchildren().size(), 1u);
    EXPECT_EQ(fnmdigetactive(client), busy);
    char title[40];
    fngetwindowtext(busy, title, sizeof title);
    EXPECT_STREQ(title, "Talven Suspended!");
    EXPECT_TRUE(maindialog.fnsuspend());
    EXPECT_EQ(fnstates(30201), std::vector<int>(4, MFCHECKED));

    Busygeomtype g = fnexpected(busy, BUSYTEXTS[state]);
    Recttype wr;
    fngetwindowrect(busy, &wr);
    int x = wr.left, y = wr.top;
    fnscreentoclient(client, &x, &y);
    EXPECT_EQ(x, g.x);
    EXPECT_EQ(y, g.y);
    EXPECT_EQ(wr.right - wr.left, g.w);
    EXPECT_EQ(wr.bottom - wr.top, g.h);
    fnchecktext(busy, g, BUSYTEXTS[state]);
    if (state == 2) width2 = g.w;
    if (state == 8) width8 = g.w;
    chx = g.chx;

    maindialog.fnhandlesuspend(0);
    fnpump();
    EXPECT_EQ(fnbusywnd(), 0);
    EXPECT_FALSE(maindialog.fnsuspend());
    EXPECT_EQ(fnstates(30201), std::vector<int>(4, MFENABLED));
  }
  // "  Suspended by User!" is six characters longer than "  Loading Net!".
  EXPECT_EQ(width8 - width2, 6 * chx);
}

TEST_F(Suspendtest, TheBusyWindowRepaintsItsIconAndText) {
  maindialog.fnhandlesuspend(8);
  fnpump();
  Handle busy = fnbusywnd();
  ASSERT_NE(busy, 0);
  Busygeomtype g = fnexpected(busy, BUSYTEXTS[8]);
  // Wipe the image, then let a paint message come.
  Handle hdc = fngetdc(busy);
  Recttype all = {0, 0, 2000, 2000};
  fnfillrect(hdc, &all, fngetstockobject(BLACKBRUSH));
  fnreleasedc(busy, hdc);
  fninvalidaterect(busy, T);
  fnpump();
  fnchecktext(busy, g, BUSYTEXTS[8]);
}

TEST_F(Suspendtest, ABusyWindowOpenedOverAnotherReplacesIt) {
  // The one busy record would otherwise forget the first window, which
  // nothing could then close.
  maindialog.fnhandlesuspend(2);
  maindialog.fnhandlesuspend(8);
  fnpump();
  ASSERT_EQ(fnchildren().size(), 1u);
  Handle busy = fnbusywnd();
  fnchecktext(busy, fnexpected(busy, BUSYTEXTS[8]), BUSYTEXTS[8]);
  EXPECT_TRUE(maindialog.fnsuspend());
  maindialog.fnhandlesuspend(0);
  fnpump();
  EXPECT_TRUE(fnchildren().empty());
  EXPECT_FALSE(maindialog.fnsuspend());
  EXPECT_EQ(fnstates(30201), std::vector<int>(4, MFENABLED));
}

TEST_F(Suspendtest, OtherStatesDoNothing) {
  for (long32 state : {9, 100, -2}) {
    maindialog.fnhandlesuspend(state);
    fnpump();
    EXPECT_EQ(fnbusywnd(), 0) << state;
    EXPECT_FALSE(maindialog.fnsuspend()) << state;
  }
  maindialog.fnhandlesuspend(-1);  // nothing to repaint
  EXPECT_TRUE(fnchildren().empty());
}

TEST_F(Suspendtest, WhileSuspendedOnlySuspendAndAboutDoAnything) {
  maindialog.train = T;
  fncommand(CMSUSPEND);
  EXPECT_FALSE(maindialog.train);
  Handle busy = fnbusywnd();
  ASSERT_NE(busy, 0);
  Busygeomtype g = fnexpected(busy, BUSYTEXTS[8]);
  fnchecktext(busy, g, BUSYTEXTS[8]);
  EXPECT_EQ(fnstates(30201), std::vector<int>(4, MFCHECKED));

  fnscriptclear();
  fnmsgboxclear();
  for (uint16_t cmd : BLOCKED) {
    // Give each blocked command an answer it would take if it ran.
    fnscriptdialog<Netdattype>("fnloaddlg", T, nullptr);
    fncommand(cmd);
    EXPECT_EQ(fnscriptcalls().size(), 0u) << cmd;
    fnscriptclear();
  }
  EXPECT_TRUE(fnmsgboxrecords().empty());
  EXPECT_TRUE(helpcalls.empty());
  EXPECT_FALSE(quit);
  EXPECT_TRUE(fniswindow(frame));
  EXPECT_EQ(fnchildren(), std::vector<Handle>{busy});
  EXPECT_TRUE(maindialog.fnsuspend());

  fncommand(CMABOUT);
  ASSERT_EQ(fnscriptcalls().size(), 1u);
  EXPECT_EQ(fnscriptcalls()[0].fn, "fnaboutdlg");

  fncommand(CMSUSPEND);
  EXPECT_EQ(fnbusywnd(), 0);
  EXPECT_FALSE(maindialog.fnsuspend());
  EXPECT_EQ(fnstates(30201), std::vector<int>(4, MFENABLED));
  fncommand(CMHELP);
  EXPECT_EQ(helpcalls.size(), 1u);
}

TEST_F(Suspendtest, EndingTheSuspensionRestartsTheSchedulerOnlyWhenTrainingWindowsExist) {
  auto fnschedulerposted = [this]() {
    // Dispatch the Suspend, then look at what it posted without running it.
    fnpost(frame, WMCOMMAND, CMSUSPEND, 0);
    Msgtype m;
    Boolean seen = F;
    while (fnpeek(&m)) {
      if (m.msg == WMCOMMAND && m.wprm == CMSCHEDULE) seen = T;
      else fnprocessmsg(&m, hacc);
    }
    return seen;
  };
  fncommand(CMSUSPEND);
  EXPECT_FALSE(fnschedulerposted());
  ASSERT_FALSE(maindialog.fnsuspend());

  fncommand(CMSUSPEND);
  ASSERT_NE(maindialog.trainwndlist.fnnew(), 0);  // an object without a window
  EXPECT_TRUE(fnschedulerposted());
  EXPECT_FALSE(maindialog.fnsuspend());
}

TEST_F(Suspendtest, TheFrameRefusesToCloseWhileSuspended) {
  fncommand(CMSUSPEND);
  fnscriptclear();
  fnsend(frame, WMCLOSE, 0, 0);
  fnpump();
  EXPECT_EQ(fnscriptmessages(), std::vector<int>{37});
  fnscriptclear();
  EXPECT_EQ(fnsend(frame, WMQUERYENDSESSION, 0, 0), 0);  // the system is refused
  fnpump();
  EXPECT_EQ(fnscriptmessages(), std::vector<int>{37});
  EXPECT_TRUE(fniswindow(frame));
  EXPECT_NE(fnbusywnd(), 0);
  EXPECT_FALSE(quit);
}

namespace {

// A message for a child window, and whether the router swallows it while
// suspended. Each list is made to look broken, so that a message that
// reaches the walk shows the list's message.
struct Routecasetype {
  const char* classname;
  uint16_t msg;
  Boolean swallowed;
};

const Routecasetype ROUTECASES[] = {
    {"Table", WMDESTROY, T},       {"Table", WMCLOSE, T},       {"Table", WMQUERYENDSESSION, T},
    {"Table", WMKEYDOWN, T},       {"Table", WMKEYUP, T},       {"Table", WMCHAR, T},
    {"Table", WMHSCROLL, T},       {"Table", WMVSCROLL, T},     {"Table", WMLBUTTONDOWN, T},
    {"Table", WMLBUTTONUP, T},     {"Table", WMPAINT, F},       {"Table", WMCOMMAND, F},
    {"Table", WMSIZE, F},          {"Table", WMMDIACTIVATE, F}, {"Trainwnd", WMCLOSE, T},
    {"Trainwnd", WMQUERYENDSESSION, T}, {"Trainwnd", WMKEYDOWN, F}, {"Trainwnd", WMPAINT, F},
    {"Trainwnd", WMCOMMAND, F},    {"Graphwnd", WMCLOSE, T},    {"Graphwnd", WMQUERYENDSESSION, T},
    {"Graphwnd", WMLBUTTONDOWN, F}, {"Graphwnd", WMPAINT, F},   {"Graphwnd", WMCOMMAND, F},
};

}  // namespace

TEST_F(Suspendtest, ChildMessagesAreSwallowedWhileSuspendedAsListed) {
  for (Boolean suspended : {F, T}) {
    for (const Routecasetype& c : ROUTECASES) {
      SCOPED_TRACE(std::string(c.classname) + " msg " + std::to_string(c.msg) +
                   (suspended ? " suspended" : " running"));
      Handle h = fnmdicreate(client, c.classname, "child", 0, 0, 200, 100, WSOVERLAPPEDWINDOW);
      ASSERT_NE(h, 0);
      fnpump();
      if (suspended) maindialog.fnhandlesuspend(8);
      fnpump();
      int want = 0;
      if (std::strcmp(c.classname, "Table") == 0) {
        maindialog.tablelist.nel = 1;  // a count with no node behind it
        want = 32;
      } else if (std::strcmp(c.classname, "Trainwnd") == 0) {
        maindialog.trainwndlist.nel = 1;
        want = 33;
      } else {
        maindialog.grphwndlist.nel = 1;
        want = 41;
      }
      fnscriptclear();
      fnsend(h, c.msg, c.msg == WMCOMMAND ? CMCLOSEACTIVE : 0, 0);
      if (suspended && c.swallowed) {
        EXPECT_TRUE(fnscriptmessages().empty());
      } else {
        EXPECT_EQ(fnscriptmessages(), std::vector<int>{want});
        // The broken list was emptied.
        long32 left = want == 32   ? maindialog.tablelist.nel
                      : want == 33 ? maindialog.trainwndlist.nel
                                   : maindialog.grphwndlist.nel;
        EXPECT_EQ(left, 0);
      }
      maindialog.tablelist.nel = maindialog.trainwndlist.nel = maindialog.grphwndlist.nel = 0;
      maindialog.fnhandlesuspend(0);
      fnmdidestroy(client, h);
      fnpump();
    }
  }
}

TEST_F(Suspendtest, ASuspendWaitingWhileThePoolTakesABlockMakesTheAllocationFail) {
  Memclass mem;
  mem.fninitmem();
  ASSERT_NE(mem.fnalloc(MEMBLOCKSIZE), nullptr);  // fills the first block
  // Other waiting messages are dispatched by the check; Suspend ends it.
  fnpost(frame, WMCOMMAND, CMABOUT, 0);
  fnpost(frame, WMCOMMAND, CMSUSPEND, 0);
  fnscriptclear();
  EXPECT_EQ(mem.fnalloc(64), nullptr);
  ASSERT_EQ(fnscriptcalls().size(), 1u);
  EXPECT_EQ(fnscriptcalls()[0].fn, "fnaboutdlg");
  // The Suspend was consumed: the program is not suspended afterwards.
  fnpump();
  EXPECT_FALSE(maindialog.fnsuspend());
  EXPECT_EQ(fnbusywnd(), 0);
  // Without a Suspend waiting the pool goes on.
  EXPECT_NE(mem.fnalloc(64), nullptr);
  mem.fnresetmem();
}

TEST_F(Suspendtest, TheSuspendMenuItemChosenInQtReachesTheAbortCheck) {
  // Find the menu bar's action of command 30201 and trigger it only when
  // Qt next delivers its events: from inside the pool's abort check.
  QMenuBar* bar = fnqmenubar(frame);
  ASSERT_TRUE(bar);
  QAction* suspend = nullptr;
  for (QAction* top : bar->actions())
    if (top->menu() && top->text() == "&Suspend") suspend = top->menu()->actions().value(0);
  ASSERT_TRUE(suspend);
  Memclass mem;
  mem.fninitmem();
  ASSERT_NE(mem.fnalloc(MEMBLOCKSIZE), nullptr);
  QTimer::singleShot(0, suspend, &QAction::trigger);
  EXPECT_EQ(mem.fnalloc(64), nullptr);
  fnpump();
  EXPECT_FALSE(maindialog.fnsuspend());
  mem.fnresetmem();
}

TEST_F(Suspendtest, SuspendDuringABuildCancelsItAndLeavesNoBusyWindow) {
  fnscriptclear();
  fnscriptdialog<Netdattype>("fnnetinfdlg", T, [](Netdattype* d) {
    std::strcpy(d->netname, "BIG");
    d->nettp = MULPER;
  });
  fnscriptdialog<Netdattype>("fnnetheaddatdlg", T, [](Netdattype* d) {
    d->ninneu = 200;
    d->nhidlay = 1;
    d->nhidneu[0] = 200;
    d->noutneu = 10;
    d->unipol = T;
  });
  fnpost(frame, WMCOMMAND, CMBUILD, 0);
  fnpost(frame, WMCOMMAND, CMSUSPEND, 0);
  fnpump();
  EXPECT_EQ(fnscriptmessages(), (std::vector<int>{9, 8}));
  EXPECT_EQ(maindialog.fnnumnet(), 0);
  EXPECT_EQ(fnbusywnd(), 0);
  EXPECT_FALSE(maindialog.fnsuspend());
  EXPECT_EQ(fnstates(112), std::vector<int>(4, MFGRAYED));
}

class Suspendfiletest : public Workspacetest {};

TEST_F(Suspendfiletest, ASuspendWaitingWhileTheStoreCopiesMakesTheCopyFailAndKeepsTheTarget) {
  std::string big(20000, 'x');
  for (size_t i = 79; i < big.size(); i += 80) big[i] = '\n';
  for (const char* name : {"NET/BIG.NET", "NET/OLD.NET"}) {
    FILE* f = std::fopen(name, "w");
    ASSERT_TRUE(f);
    std::fputs(std::strcmp(name, "NET/BIG.NET") == 0 ? big.c_str() : "old\n", f);
    std::fclose(f);
  }
  fnpost(frame, WMCOMMAND, CMSUSPEND, 0);
  EXPECT_FALSE(maindialog.fnfcopy(FNET, "OLD", "BIG"));
  FILE* f = std::fopen("NET/OLD.NET", "r");
  ASSERT_TRUE(f);
  char line[8] = "";
  EXPECT_NE(std::fgets(line, sizeof line, f), nullptr);
  std::fclose(f);
  EXPECT_STREQ(line, "old\n");
  fnpump();
  EXPECT_FALSE(maindialog.fnsuspend());
  // Without a Suspend waiting the copy goes through.
  EXPECT_TRUE(maindialog.fnfcopy(FNET, "OLD", "BIG"));
}
