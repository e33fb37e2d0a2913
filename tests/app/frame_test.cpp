// Start-up, the four menus and their states, the routing of commands, the
// accelerators, help and the refused second copy.
#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <vector>

#include "appfixture.h"
#include "wsys/qt/app.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/help.h"
#include "wsys/qt/input.h"
#include "wsys/qt/metrics.h"
#include "wsys/qt/qtbridge.h"

using namespace wsys;

namespace {

// One expected menu entry. A tab in the text separates the label from the accelerator shown beside
// it. For separators and popups cmd stays 0 and is not compared; a popup's own items are checked
// by a separate call of fncheckpopup.
struct Itemtype {
  uint16_t cmd;  // 0: separator or popup
  const char* text;
  int flags;     // MFGRAYED, MFCHECKED, MFSEPARATOR, MFPOPUP
};
struct Popuptype {
  const char* text;
  std::vector<Itemtype> items;
};

// The flag bits the menu checks compare; other bits that fngetmenuitemflags may report are masked
// off. An expected 0 therefore means a plain item, neither grayed nor checked, and not a popup or
// separator.
const int FLAGMASK = MFGRAYED | MFDISABLED | MFCHECKED | MFSEPARATOR | MFPOPUP;

// The File popup as it stands with no net loaded, which is why Save and Export are grayed. The
// order is the order on screen, not that of the ids: 107 and 106 come before 105.
std::vector<Itemtype> fnfileitems() {
  return {{101, "&Load", 0}, {102, "&Copy", 0},        {103, "&Save", MFGRAYED},
          {104, "&Delete", 0}, {0, "", MFSEPARATOR}, {107, "O&pen...\tCtrl+O", 0},
          {106, "Export &ONNX...", MFGRAYED},
          {0, "", MFSEPARATOR}, {105, "&Exit\tCtrl+Q", 0}};
}
std::vector<Itemtype> fnnetitems(const char* test) {
  return {{111, "&Build", 0},
          {112, "&Train", MFGRAYED},
          {113, test, MFGRAYED},
          {114, "&View", MFGRAYED},
          {190, "&Weights", MFGRAYED},
          {116, "&Delete", MFGRAYED},
          {0, "", MFSEPARATOR},
          {117, "&Results after Test", MFCHECKED}};
}
std::vector<Itemtype> fnpatitems() {
  return {{121, "&New", 0}, {122, "&Copy", 0}, {123, "&Edit", 0}, {124, "&View", 0},
          {125, "&Delete", 0}, {120, "&Add Noise", 0}, {161, "&Generate...", 0}, {0, "", MFSEPARATOR},
          {137, "&Import CSV...", 0}, {162, "Import IDX i&mages...", 0}, {163, "Import &FANN data...", 0},
          {138, "E&xport CSV...", 0}};
}
std::vector<Itemtype> fnwinitems() {
  return {{126, "&Cascade\tShift+F5", 0},
          {127, "&Tile\tShift+F4", 0},
          {128, "Arrange &Icons", 0},
          {143, "Cl&ose Active\tCtrl+W", 0},
          {129, "Close &All", 0}};
}
// A popup whose one item carries the same text as its title. Its id 30201 is the one whose check
// mark fnsetsuspend switches, as the test of the menu changes shows.
const Popuptype SUSPENDPOPUP = {"&Suspend", {{30201, "&Suspend", 0}}};
const Popuptype HELPPOPUP = {"\b&Help", {{130, "&Contents\tF1", 0}, {132, "&About", 0}}};
// The Help popup of a menu that has a page of its own. That page's label brings the F1 hint with
// it, so Contents stands here without the hint it has in HELPPOPUP.
Popuptype fnhelppopup(uint16_t cmd, const char* page) {
  return {"\b&Help", {{130, "&Contents", 0}, {cmd, page, 0}, {132, "&About", 0}}};
}

// Compares a popup item by item. The count is asserted first, so the loop never asks for an item
// that is not there. A failed ASSERT returns from this helper only: fncheckmenu goes on to the
// next popup, and the trace names the menu, popup and index of a mismatch.
void fncheckpopup(Handle hpopup, const Popuptype& want, const char* menu) {
  ASSERT_NE(hpopup, 0) << menu << " " << want.text;
  ASSERT_EQ(fngetmenuitemcount(hpopup), (int)want.items.size()) << menu << " " << want.text;
  for (size_t i = 0; i < want.items.size(); i++) {
    const Itemtype& it = want.items[i];
    SCOPED_TRACE(std::string(menu) + " " + want.text + " item " + std::to_string(i));
    EXPECT_EQ(fngetmenuitemflags(hpopup, (int)i) & FLAGMASK, it.flags);
    if (it.flags & MFSEPARATOR) continue;
    EXPECT_STREQ(fngetmenuitemtext(hpopup, (int)i), it.text);
    if (!(it.flags & MFPOPUP)) {
      EXPECT_EQ(fngetmenuitemid(hpopup, (int)i), it.cmd);
    }
  }
}

// Checks the top level of a menu, where an entry must be a popup, and passes the popups on to
// fncheckpopup. Position counts here as much as content, since the window list menus are looked up
// by index.
void fncheckmenu(Handle hmenu, const std::vector<Popuptype>& want, const char* menu) {
  ASSERT_EQ(fngetmenuitemcount(hmenu), (int)want.size()) << menu;
  for (size_t p = 0; p < want.size(); p++) {
    EXPECT_STREQ(fngetmenuitemtext(hmenu, (int)p), want[p].text) << menu;
    EXPECT_TRUE(fngetmenuitemflags(hmenu, (int)p) & MFPOPUP) << menu << " " << p;
    fncheckpopup(fngetsubmenu(hmenu, (int)p), want[p], menu);
  }
}

// A child window that records what it is sent.
std::vector<Msgtype> probed;
// Records first and then gives the message to the default MDI child procedure, which has to do its
// part for activation, closing and the window list to work on a probe as on a real child.
long32 fnprobeproc(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  probed.push_back(Msgtype{hwnd, msg, wprm, lprm});
  return fndefmdichildproc(hwnd, msg, wprm, lprm);
}

std::vector<Msgtype> fnprobedof(uint16_t msg) {
  std::vector<Msgtype> out;
  for (const Msgtype& m : probed)
    if (m.msg == msg) out.push_back(m);
  return out;
}

class Frametest : public Apptest {
 protected:
  // Opens a probe window and pumps, so that it is fully created and activated before the test goes
  // on. The newest probe is the active child, on which the tests of forwarding rely.
  Handle fnprobe(const char* title) {
    fnregisterclass("Probe", fnprobeproc, fngetstockobject(BLACKBRUSH), nullptr);
    Handle h = fnmdicreate(client, "Probe", title, 10, 10, 200, 150, WSOVERLAPPEDWINDOW);
    fnpump();
    return h;
  }
  // The record is a global that outlives a test, so messages from the previous test's probes,
  // including those of their destruction in TearDown, are dropped here.
  void SetUp() override {
    Apptest::SetUp();
    probed.clear();
  }
};

}  // namespace

TEST_F(Frametest, StartShowsTheFrameWithItsClientAndComMenu) {
  char title[40];
  fngetwindowtext(frame, title, sizeof title);
  EXPECT_STREQ(title, "Talven 1.0");
  EXPECT_STREQ(fngetclassname(frame), "Talven");
  EXPECT_TRUE(fniswindowvisible(frame));
  EXPECT_TRUE(fniszoomed(frame));
  EXPECT_TRUE(fniswindow(client));
  // Restored, the frame lies at (0, 0), screen-wide and four fifths high.
  QRect ng = fnqwidget(frame)->normalGeometry();
  // The frame starts maximised, so its restored place is read from normalGeometry rather than from
  // its present size. The height uses integer division: a screen 768 high gives 768 * 4 / 5 = 614.
  EXPECT_EQ(ng, QRect(0, 0, fngetsystemmetrics(SMCXSCREEN),
                      fngetsystemmetrics(SMCYSCREEN) * 4 / 5));
  const Wnddattype* wd = maindialog.fngetwnddat();
  EXPECT_EQ(fngetmenu(frame), wd->hmenu);
  // The window list is appended to the popup at this index. ComMenu has no Window popup, so File
  // at 0 takes it. In the table menu Edit comes before Net, and in the training menu Training
  // comes after Suspend, which puts Window at 5; the graph menu has neither, so it is at 4.
  EXPECT_EQ(wd->hdocmenu, fngetsubmenu(wd->hmenu, 0));
  EXPECT_EQ(wd->htabdocmenu, fngetsubmenu(wd->htabmenu, 5));
  EXPECT_EQ(wd->htrdocmenu, fngetsubmenu(wd->htrmenu, 5));
  EXPECT_EQ(wd->hgrdocmenu, fngetsubmenu(wd->hgrmenu, 4));
  EXPECT_STREQ(wd->appname, "Talven");
  EXPECT_STREQ(wd->tabchname, "Table");
  EXPECT_STREQ(wd->trainclname, "Trainwnd");
  EXPECT_STREQ(wd->grphclname, "Graphwnd");
  EXPECT_STREQ(wd->suspclname, "Suspwnd");
  EXPECT_EQ(maindialog.fngethappinst(), wd->hinst);
  EXPECT_FALSE(maindialog.fnsuspend());
  EXPECT_FALSE(maindialog.train);
  EXPECT_TRUE(fnchildren().empty());
  // The dialog library was started with the frame, before anything else.
  ASSERT_FALSE(fnscriptcalls().empty());
  EXPECT_EQ(fnscriptcalls().front().fn, "fninitpanels");
}

// The child is first filled with grey, then invalidated and pumped. Black at (5, 5) thus shows
// that the class background was really painted again, and not that the pixel happened to be black
// from the start.
TEST_F(Frametest, TheChildClassesPaintTheirBackgrounds) {
  const struct {
    const char* classname;
    Colourtype colour;
  } cases[] = {{"Table", fnrgb(0, 0, 0)},
               {"Trainwnd", fnrgb(0, 0, 0)},
               {"Graphwnd", fnrgb(0, 0, 0)}};  // the busy window's white: suspend tests
  for (const auto& c : cases) {
    Handle h = fnmdicreate(client, c.classname, "child", 0, 0, 200, 100, WSCAPTION);
    ASSERT_NE(h, 0) << c.classname;
    Handle hdc = fngetdc(h);  // a colour of neither kind first
    Recttype all = {0, 0, 200, 100};
    fnfillrect(hdc, &all, fngetstockobject(GRAYBRUSH));
    fnreleasedc(h, hdc);
    fninvalidaterect(h, T);
    fnpump();
    EXPECT_EQ(fngetwindowpixel(h, 5, 5), c.colour) << c.classname;
    fnmdidestroy(client, h);
  }
  EXPECT_FALSE(fnqwidget(frame)->windowIcon().isNull());
}

// Compares the menus with the state right after start: no net loaded, nothing to undo. A new,
// moved or renamed item must be entered in the lists above or here, otherwise the count or the
// text at its index no longer agrees.
TEST_F(Frametest, TheMenusAreAsGiven) {
  const Wnddattype* wd = maindialog.fngetwnddat();
  // The table menu's Pattern popup is the common one with a separator and three commands for the
  // open table behind it, so its 12 entries become 16.
  std::vector<Itemtype> tabpat = fnpatitems();
  tabpat.push_back({0, "", MFSEPARATOR});
  tabpat.push_back({141, "&Save", 0});
  tabpat.push_back({143, "C&lose", 0});
  tabpat.push_back({148, "&Pictures", 0});
  fncheckmenu(wd->hmenu,
              {{"&File", fnfileitems()}, {"&Net", fnnetitems("T&est")}, {"&Pattern", fnpatitems()},
               SUSPENDPOPUP, HELPPOPUP},
              "ComMenu");
  fncheckmenu(wd->htabmenu,
              {{"&File", fnfileitems()},
               {"&Edit",
                {{181, "&Undo\tCtrl+Z", MFGRAYED}, {182, "&Redo\tCtrl+Y", MFGRAYED}, {0, "", MFSEPARATOR},
                 {183, "&Copy\tCtrl+C", 0}, {184, "&Paste\tCtrl+V", 0}}},
               {"&Net", fnnetitems("T&est")}, {"&Pattern", tabpat},
               SUSPENDPOPUP, {"&Window", fnwinitems()}, fnhelppopup(171, "&Pattern Table\tF1")},
              "TableMenu");
  fncheckmenu(wd->hgrmenu,
              {{"&File", fnfileitems()}, {"&Net", fnnetitems("T&est")}, {"&Pattern", fnpatitems()},
               SUSPENDPOPUP, {"&Window", fnwinitems()},
               {"P&icture", {{157, "Save as P&NG", 0}, {158, "Save as S&VG", 0}}},
               fnhelppopup(171, "&Graph Window\tF1")},
              "GrphMenu");
  fncheckmenu(wd->hrecmenu,
              {{"&File", fnfileitems()}, {"&Net", fnnetitems("T&est")}, {"&Pattern", fnpatitems()},
               SUSPENDPOPUP, {"&Window", fnwinitems()},
               {"P&icture", {{157, "Save as P&NG", 0}, {158, "Save as S&VG", 0}}},
               fnhelppopup(171, "&Recall Window\tF1")},
              "RecallMenu");
  fncheckmenu(wd->htrmenu,
              {{"&File", fnfileitems()},
               {"&Net", fnnetitems("T&est")},
               {"&Pattern", fnpatitems()},
               SUSPENDPOPUP,
               {"&Training",
                {{145, "&Suspend", 0},
                 {144, "S&top", 0},
                 {0, "S&ettings", MFPOPUP},
                 {0, "Spee&d", MFPOPUP},
                 {155, "Ste&p", MFGRAYED},
                 {0, "", MFSEPARATOR},
                 {157, "Save picture as P&NG", 0},
                 {158, "Save picture as S&VG", 0},
                 {159, "Save error &history as CSV", 0}}},
               {"&Window", fnwinitems()},
               fnhelppopup(131, "&Training Window\tF1")},
              "TrainMenu");
  fncheckmenu(wd->hwgtmenu,
              {{"&File", fnfileitems()},
               {"&Net", fnnetitems("T&est")},
               {"&Pattern", fnpatitems()},
               SUSPENDPOPUP,
               {"W&eights",
                {{191, "Receptive &fields", MFCHECKED},
                 {0, "", MFSEPARATOR},
                 {192, "&State of a pattern", 0},
                 {193, "&Next pattern\t+", 0},
                 {194, "P&revious pattern\t-", 0},
                 {195, "From the &input file", 0},
                 {0, "", MFSEPARATOR},
                 {145, "Suspend &training", 0},
                 {155, "Ste&p", 0}}},
               {"&Window", fnwinitems()},
               {"P&icture", {{157, "Save as P&NG", 0}, {158, "Save as S&VG", 0}, {196, "Save weights as &CSV", 0}}},
               {"\b&Help", {{130, "&Contents", 0}, {171, "&Weight Window\tF1", 0}, {132, "&About", 0}}}},
              "WgtMenu");
  // Index 4 is Training, behind File, Net, Pattern and Suspend, and entry 2 in it is Settings,
  // behind Suspend and Stop. The check of the whole menu saw only the label and popup flag of this
  // entry, so its items are compared here.
  Handle settings = fngetsubmenu(fngetsubmenu(wd->htrmenu, 4), 2);
  fncheckpopup(settings,
               {"S&ettings",
                {{146, "&Error rate", 0}, {147, "&Learning rate", 0}, {156, "Lo&garithmic error axis", 0}}},
               "TrainMenu");
}

// fnstates lists the states in the order common, table, training, graph menu. Checking and graying
// are told apart by comparing whole vectors, and unchecking must lead back to the plain enabled
// state.
TEST_F(Frametest, EveryMenuChangeReachesAllFourMenus) {
  const std::vector<int> grayed(4, MFGRAYED), enabled(4, MFENABLED);
  maindialog.fnmenuenable(112);
  EXPECT_EQ(fnstates(112), enabled);
  maindialog.fnmenudisable(112);
  EXPECT_EQ(fnstates(112), grayed);
  maindialog.fnmenucheck(121);
  EXPECT_EQ(fnstates(121), std::vector<int>(4, MFCHECKED));
  maindialog.fnmenuuncheck(121);
  EXPECT_EQ(fnstates(121), enabled);
  // A command of one menu only changes there and nowhere else.
  maindialog.fnmenudisable(141);
  // Command 141 stands only in the table menu, the second in the vector. The others answer -1, the
  // state of an item that does not exist, which differs from an enabled one.
  EXPECT_EQ(fnstates(141), (std::vector<int>{-1, MFGRAYED, -1, -1}));

  maindialog.fnsetsuspend(T);
  EXPECT_TRUE(maindialog.fnsuspend());
  EXPECT_EQ(fnstates(30201), std::vector<int>(4, MFCHECKED));
  maindialog.fnsetsuspend(F);
  EXPECT_FALSE(maindialog.fnsuspend());
  EXPECT_EQ(fnstates(30201), enabled);
}

TEST_F(Frametest, SaveMenuFollowsTheSavedStateOfTheLoadedNets) {
  // Save is grayed from the start, so it is enabled first. Otherwise the next check would hold
  // even if fnsetsavemenu did nothing.
  maindialog.fnmenuenable(103);
  maindialog.fnsetsavemenu();  // no net loaded
  EXPECT_EQ(fnstates(103), std::vector<int>(4, MFGRAYED));

  Netdattype nd = Netdattype();
  std::strcpy(nd.netname, "A");
  nd.nettp = HAM;  // builds as an empty net
  ASSERT_TRUE(maindialog.fndefnet(&nd));
  // The saved mark is changed in this local copy and carried to the loaded net by fnsetsave. The
  // menu follows only when fnsetsavemenu is called afterwards, so the two calls belong together in
  // this order.
  nd.saved = T;
  ASSERT_TRUE(maindialog.fnsetsave(&nd));
  maindialog.fnsetsavemenu();
  EXPECT_EQ(fnstates(103), std::vector<int>(4, MFGRAYED));
  nd.saved = F;
  ASSERT_TRUE(maindialog.fnsetsave(&nd));
  maindialog.fnsetsavemenu();
  EXPECT_EQ(fnstates(103), std::vector<int>(4, MFENABLED));
  EXPECT_TRUE(fnscriptmessages().empty());
}

// The answers are queued before the command is posted, because fncommand returns only after the
// command has run through its dialogs. Build asks for name and type first and for the layer sizes
// second; the lambdas fill the data that the program then builds from.
TEST_F(Frametest, BuildingTheFirstNetEnablesTheNetItemsAndDeletingTheLastGraysThem) {
  fnscriptclear();
  fnscriptdialog<Netdattype>("fnnetinfdlg", T, [](Netdattype* d) {
    std::strcpy(d->netname, "XOR");
    d->nettp = MULPER;
  });
  fnscriptdialog<Netdattype>("fnnetheaddatdlg", T, [](Netdattype* d) {
    d->ninneu = 2;
    d->nhidlay = 1;
    d->nhidneu[0] = 2;
    d->noutneu = 1;
    d->unipol = T;
  });
  fncommand(CMBUILD);
  EXPECT_TRUE(fnscriptmessages().empty());
  EXPECT_EQ(maindialog.fnnumnet(), 1);
  for (uint16_t cmd : {112, 113, 114, 116, 103})
    EXPECT_EQ(fnstates(cmd), std::vector<int>(4, MFENABLED)) << cmd;

  // The delete dialog answers with the net's number in the list, not its name, so the number is
  // looked up while the net is still loaded and copied into the lambda.
  long32 nr = maindialog.fncheckname("XOR");
  fnscriptdialog<Listdattype>("fndelnetdlg", T, [nr](Listdattype* l) { l->chosennr = nr; });
  fnscriptbutton(6);  // delete it although it is unsaved
  fncommand(CMDELNET);
  EXPECT_EQ(fnscriptquestions(), std::vector<int>{1});
  EXPECT_EQ(maindialog.fnnumnet(), 0);
  for (uint16_t cmd : {112, 113, 114, 116, 103})
    EXPECT_EQ(fnstates(cmd), std::vector<int>(4, MFGRAYED)) << cmd;
  EXPECT_FALSE(fnscriptmismatch());
}

// Nets and tables are separate lists, filled here with 100 entries each. Load and Build meet the
// full net list and give message 1; the three pattern commands meet the full table list and give
// 13.
TEST_F(Frametest, FullListsRefuseWithTheirMessage) {
  Netdattype nd = Netdattype();
  for (int i = 0; i < 100; i++) {
    std::snprintf(nd.netname, sizeof nd.netname, "N%d", i);
    nd.nettp = HAM;
    ASSERT_TRUE(maindialog.fndefnet(&nd));
  }
  for (int i = 0; i < 100; i++) ASSERT_NE(maindialog.tablelist.fnnew(), 0);
  fnscriptclear();
  for (uint16_t cmd : {CMLOAD, CMBUILD, CMPATNEW, CMPATEDIT, CMPATVIEW}) fncommand(cmd);
  // The record holds dialogs and messages alike. Five entries for five commands, already accounted
  // for by the five messages, leave no room for a dialog.
  EXPECT_EQ(fnscriptmessages(), (std::vector<int>{1, 1, 13, 13, 13}));
  // No dialog was shown for any of them.
  EXPECT_EQ(fnscriptcalls().size(), 5u);
}

TEST_F(Frametest, EachNetCommandReportsItsFailureWithItsMessage) {
  struct Casetype {
    uint16_t cmd;
    Boolean withnet;         // a net is loaded
    const char* faileddlg;   // a dialog that fails, or null
    std::vector<int> msgs;   // the command's own, then the dispatch's
  };
  // With two numbers expected, the command has reported its own failure and its caller adds a
  // second message: Load gives 18 for the failed dialog, then 2. Save stands here twice, since
  // without a net it stops at message 10 and never reaches its dialog.
  const Casetype cases[] = {
      {CMLOAD, F, "fnloaddlg", {18, 2}},   {CMSAVE, T, "fnsavedlg", {18, 4}},
      {CMSAVE, F, nullptr, {10}},           {CMTRAIN, F, nullptr, {10, 12}},
      {CMTEST, F, nullptr, {10, 22}},       {CMDELNET, F, nullptr, {10}},
  };
  for (const Casetype& c : cases) {
    SCOPED_TRACE(c.cmd);
    // The cases share one running program, so the net of the case before is removed first;
    // otherwise a case without a net would find one.
    maindialog.fnemptynetlist();
    if (c.withnet) {
      Netdattype nd = Netdattype();
      std::strcpy(nd.netname, "A");
      nd.nettp = HAM;
      ASSERT_TRUE(maindialog.fndefnet(&nd));
    }
    fnscriptclear();
    if (c.faileddlg) fnscriptdialog<Netdattype>(c.faileddlg, F);
    fncommand(c.cmd);
    EXPECT_EQ(fnscriptmessages(), c.msgs);
    // Nothing left in the script means that the dialog set up to fail was really asked for, so the
    // messages come from that failure and not from an earlier exit.
    EXPECT_EQ(fnscriptleft(), 0);
    EXPECT_FALSE(fnscriptmismatch());
    EXPECT_EQ(fnbusywnd(), 0);
  }
}

// Two probes are open so that forwarding to the active child can be told from sending to all
// children: b was opened last and must get the three commands, in the order posted, while a gets
// none.
TEST_F(Frametest, ACommandTheFrameDoesNotKnowReachesOnlyTheActiveChild) {
  fnscriptclear();
  fncommand(CMTABSAVE);  // no child: nothing happens
  EXPECT_TRUE(fnscriptcalls().empty());

  Handle a = fnprobe("a");
  Handle b = fnprobe("b");
  ASSERT_EQ(fnmdigetactive(client), b);
  probed.clear();
  for (uint16_t cmd : {CMTABSAVE, CMCLOSEACTIVE, CMTRSTOP}) fncommand(cmd);
  std::vector<Msgtype> got = fnprobedof(WMCOMMAND);
  ASSERT_EQ(got.size(), 3u);
  for (const Msgtype& m : got) EXPECT_EQ(m.hwnd, b);
  EXPECT_EQ(got[0].wprm, CMTABSAVE);
  EXPECT_EQ(got[1].wprm, CMCLOSEACTIVE);
  EXPECT_EQ(got[2].wprm, CMTRSTOP);
  (void)a;
  EXPECT_TRUE(fnscriptcalls().empty());
}

TEST_F(Frametest, TheWindowListOfComMenuIsItsFilePopupFromId400) {
  Handle a = fnprobe("a");
  Handle b = fnprobe("b");
  Handle file = maindialog.fngetwnddat()->hdocmenu;
  int n = fngetmenuitemcount(file);
  const int items = (int)fnfileitems().size();
  // The File popup has 9 entries of its own, so 12 are expected: the separator at index 9, then
  // the children at 10 and 11 with the ids 400 and 401, in the order they were opened.
  ASSERT_EQ(n, items + 3);  // the items, a separator, the two children
  EXPECT_TRUE(fngetmenuitemflags(file, items) & MFSEPARATOR);
  EXPECT_EQ(fngetmenuitemid(file, items + 1), 400);
  EXPECT_EQ(fngetmenuitemid(file, items + 2), 401);
  // Choosing an entry reaches the default frame procedure, which activates it.
  fncommand(400);
  EXPECT_EQ(fnmdigetactive(client), a);
  fncommand(401);
  EXPECT_EQ(fnmdigetactive(client), b);
}

TEST_F(Frametest, ShiftF4TilesShiftF5CascadesCtrlF4ClosesCtrlF6MovesOn) {
  Handle a = fnprobe("a");
  Handle b = fnprobe("b");
  QWidget* fw = fnqwidget(frame);
  ASSERT_TRUE(fw);
  auto fnoverlap = [](Handle x, Handle y) {
    Recttype r, s;
    fngetwindowrect(x, &r);
    fngetwindowrect(y, &s);
    // The comparisons are strict because right and bottom lie just outside a rectangle. Two tiles
    // that share an edge, one ending at 100 and the next beginning there, do not overlap.
    return r.left < s.right && s.left < r.right && r.top < s.bottom && s.top < r.bottom;
  };
  Recttype ra, rb;
  QTest::keyClick(fw, Qt::Key_F4, Qt::ShiftModifier);
  fnpump();
  EXPECT_FALSE(fnoverlap(a, b)) << "tiled children lie side by side";
  fngetwindowrect(a, &ra);
  fngetwindowrect(b, &rb);
  // The menu command arranges them the same way.
  fncommand(CMCASCADE);
  // The cascade before this moves the children out of their tiles, so equal positions afterwards
  // show that the command tiled them again and not that nothing had moved since the key.
  fncommand(CMTILE);
  Recttype ra2, rb2;
  fngetwindowrect(a, &ra2);
  fngetwindowrect(b, &rb2);
  EXPECT_EQ(ra.left, ra2.left);
  EXPECT_EQ(rb.top, rb2.top);

  QTest::keyClick(fw, Qt::Key_F5, Qt::ShiftModifier);
  fnpump();
  EXPECT_TRUE(fnoverlap(a, b)) << "cascaded children lie over each other";

  Handle before = fnmdigetactive(client);
  QTest::keyClick(fw, Qt::Key_F6, Qt::ControlModifier);
  fnpump();
  EXPECT_NE(fnmdigetactive(client), before);

  probed.clear();
  Handle active = fnmdigetactive(client);
  QTest::keyClick(fw, Qt::Key_F4, Qt::ControlModifier);
  fnpump();
  std::vector<Msgtype> closes = fnprobedof(WMCLOSE);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].hwnd, active);
  // Ctrl+F4 must arrive as a close message to the active child alone. A command in the record
  // would mean that the key had been translated into a menu command and forwarded instead.
  EXPECT_TRUE(fnprobedof(WMCOMMAND).empty());
}

TEST_F(Frametest, HelpOpensAtContext1001AndIsClosedAtExit) {
  fncommand(CMHELP);
  ASSERT_EQ(helpcalls.size(), 1u);
  EXPECT_EQ(helpcalls[0].hwnd, frame);
  EXPECT_EQ(helpcalls[0].file, "HELP1.HLP");
  EXPECT_EQ(helpcalls[0].command, (unsigned)HELPCONTEXT);
  EXPECT_EQ(helpcalls[0].data, 1001u);
  // Exit ends in a quit message, which fnpump stores in quit. The call that closes the help viewer
  // is recorded by then, so it can be checked without another pump.
  fncommand(CMEXIT);
  ASSERT_EQ(helpcalls.size(), 2u);
  EXPECT_EQ(helpcalls[1].command, (unsigned)HELPQUIT);
  EXPECT_EQ(helpcalls[1].file, "HELP1.HLP");
  EXPECT_TRUE(quit);
}

TEST_F(Frametest, TheHelpViewerShowsOurContentsPage) {
  // Without the hook the call goes to the program's own viewer instead of the recorder. Exit must
  // then close that window, which the last check confirms.
  fnsethelphook(nullptr);
  fncommand(CMHELP);
  EXPECT_TRUE(fnhelpisopen());
  EXPECT_NE(std::string(fnhelppage()).find("index.html"), std::string::npos) << fnhelppage();
  fncommand(CMEXIT);
  EXPECT_FALSE(fnhelpisopen());
}

TEST_F(Frametest, AboutShowsTheAboutBox) {
  fnscriptclear();
  fncommand(CMABOUT);
  ASSERT_EQ(fnscriptcalls().size(), 1u);
  EXPECT_EQ(fnscriptcalls()[0].fn, "fnaboutdlg");
}

// Uses no fixture, because WINMAIN has to turn back before it creates a frame. The scripts are
// therefore switched on and off by hand. The second argument is the previous instance of a WinMain
// call, and a value other than 0 makes this the second copy.
TEST(Secondcopy, WarnsAndEndsWithExitCodeZero) {
  fnmsgboxscript(T);
  fnscriptpanels(T);
  char name[] = "talven";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(WINMAIN(fngetinst(), 1, 1, argv, SWSHOWMAXIMIZED), 0);
  const std::vector<Msgboxrecordtype>& rec = fnmsgboxrecords();
  // The beep and the message box are recorded separately, in the order they happen, which makes
  // two records for one warning.
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_TRUE(rec[0].beep);
  EXPECT_EQ(rec[0].beeptype, (unsigned)MBICONERROR);
  EXPECT_FALSE(rec[1].beep);
  EXPECT_EQ(rec[1].text, "Talven is already opened.\nOnly one program instance allowed!");
  EXPECT_EQ(rec[1].caption, "Talven Warning!");
  EXPECT_EQ(rec[1].style, (unsigned)(MBOK | MBICONERROR | MBSYSTEMMODAL));
  // Nothing was created and the dialog library was never started.
  EXPECT_EQ(maindialog.fngethappwnd(), 0);
  EXPECT_EQ(maindialog.fngetwnddat()->hmenu, 0);
  EXPECT_TRUE(fnscriptcalls().empty());
  fnmsgboxscript(F);
  fnscriptpanels(F);
}

TEST_F(Frametest, TheMenuBarShowsEveryPopupAfterMenuChanges) {
  // Each change of a state rebuilds the bar; the right-aligned "&Help" must
  // stay inside it.
  maindialog.fnmenuenable(103);
  // Suspend is a toggle, so sending it twice changes the menu state two more times and leaves the
  // program running as before.
  fncommand(CMSUSPEND);
  fncommand(CMSUSPEND);
  QMenuBar* bar = fnqmenubar(frame);
  QMenuBar* right = fnqmenubarright(frame);
  ASSERT_TRUE(bar && right);
  QStringList shown;
  for (QAction* a : bar->actions()) shown << a->text();
  for (QAction* a : right->actions()) shown << a->text();
  EXPECT_EQ(shown, (QStringList{"&File", "&Net", "&Pattern", "&Suspend", "&Help"}));
  EXPECT_TRUE(right->isVisible());
  // The right-aligned part lies inside the frame, right of the others.
  QWidget* fw = fnqwidget(frame);
  // The bar and its right-aligned part are separate widgets with coordinates of their own. Both
  // corners are mapped into the frame before they are compared with each other and with the
  // frame's width.
  QPoint rtl = right->mapTo(fw, QPoint(0, 0));
  QPoint btl = bar->mapTo(fw, QPoint(0, 0));
  EXPECT_GE(rtl.x(), btl.x() + bar->actionGeometry(bar->actions().last()).right());
  EXPECT_LE(rtl.x() + right->width(), fw->width()) << "Help lies outside the frame";
  EXPECT_GT(right->width(), 0);
}

// The training window's menu reaches the help page on the training window
// and its plot settings.
TEST_F(Frametest, TheTrainingMenuOpensTheTrainingWindowsHelpPage) {
  const Wnddattype* wd = maindialog.fngetwnddat();
  EXPECT_EQ(fngetmenustate(wd->htrmenu, CMHELPTRAIN), (int)MFENABLED);
  fncommand(CMHELPTRAIN);
  ASSERT_EQ(helpcalls.size(), 1u);
  EXPECT_EQ(helpcalls[0].command, (unsigned)HELPCONTEXT);
  EXPECT_EQ(helpcalls[0].data, HELPCONTEXTTRAIN);
  // The first half checked the request as the hook saw it; from here the real viewer opens, so
  // that the context number is also shown to lead to the right page.
  fnsethelphook(nullptr);
  fncommand(CMHELPTRAIN);
  EXPECT_STREQ(fnhelppage(), "trainwnd.html");
  QFile page(":/help/trainwnd.html");
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  QString text = QString::fromUtf8(page.readAll());
  for (const char* topic : {"Error plot 1", "Error plot 2", "Suspend", "Stop", "Error rate",
                            "Learning rate", "Update rate", "Number of lines", "Plot patterns"})
    EXPECT_TRUE(text.contains(topic)) << topic;
  fncommand(CMEXIT);
}

namespace {

// Every command id of a menu and its popups.
void fncollectids(Handle menu, std::vector<uint16_t>* ids) {
  // Goes down into popups at any depth, so nested ones such as Settings are covered. A popup adds
  // the ids of its items but none for itself.
  for (int k = 0; k < fngetmenuitemcount(menu); k++) {
    if (Handle sub = fngetsubmenu(menu, k)) fncollectids(sub, ids);
    else ids->push_back(fngetmenuitemid(menu, k));
  }
}

}  // namespace

// The frame handles the commands it posts to itself before it forwards the
// rest to the active child, so a menu item with such a number would never
// reach its window.
TEST(Framecommands, NoMenuItemHasTheNumberOfACommandTheProgramPostsItself) {
  const uint16_t posted[] = {CMSCHEDULE, CMKINDSCHEDULE, CMENDAPP, CMCALLED};
  for (const std::string& name : fnmenunames()) {
    // Loaded by name apart from a running frame, so the menu belongs to the test, which destroys
    // it at the end of the round. Going through fnmenunames brings a newly added menu under the
    // check without a change here.
    Handle m = fnloadmenu(name.c_str());
    ASSERT_NE(m, 0) << name;
    std::vector<uint16_t> ids;
    fncollectids(m, &ids);
    for (uint16_t cmd : posted)
      EXPECT_EQ(std::count(ids.begin(), ids.end(), cmd), 0) << name << " has item " << cmd;
    EXPECT_TRUE(fndestroymenu(m));
  }
}
