// The net commands through the controller's dispatch, with the scripted
// dialog library: records, files on disk, numbered messages and questions,
// busy texts and menu states.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <sstream>
#include <functional>
#include <vector>

#include "app/dialog.h"
#include "app/winproc.h"
#include "recall/recallwnd.h"
#include "panels/script.h"
#include "store/fileblock.h"
#include "tests/common/patrows.h"
#include "tests/netcmds/workspace.h"
#include "wsys/qt/app.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/scroll.h"
#include "wsys/qt/input.h"
#include "wsys/qt/menu.h"
#include "wsys/qt/qtbridge.h"
#include "wsys/qt/window.h"
#include "wsys/queue.h"

namespace {

// Lists of two or more numbers are written as Ints({9, 8}) inside the check macros, because the
// preprocessor would split bare braces at the comma.
typedef std::vector<int> Ints;

// ---- busy windows seen while a command runs --------------------------------

// The busy window's image for each state, to tell which text stands.
QImage busyref[9];
// States seen by the pump hook, consecutive repeats folded; -1 unknown text.
std::vector<int> busyseen;
// When the busy window shows this state, the user chooses Suspend (once).
int suspendat = 0;

// Finds the busy window among the children of the client window by its class name. The result is 0
// when none stands, which the checks use as proof that a command took it down.
Handle fnbusywnd() {
  Handle hs[128];
  int n = wsys::fnmdichildren(maindialog.fngethclientwnd(), hs, 128);
  for (int i = 0; i < n; i++)
    if (std::strcmp(wsys::fngetclassname(hs[i]), "Suspwnd") == 0) return hs[i];
  return 0;
}

// The long operations pump through this hook: note the busy text standing.
void fnrecordbusy(Boolean wait) {
  Handle h = fnbusywnd();
  if (h) {
    // Stays at -1 when the window has no image or matches none of the references.
    int st = -1;
    QImage* img = wsys::fnqimage(h);
    // The text is recognised by comparing whole images with those taken in SetUpTestSuite. Index 0
    // of busyref is unused, since state 0 means no window.
    for (int k = 1; k <= 8 && img; k++)
      if (*img == busyref[k]) st = k;
    // A long step pumps many times under one text; storing changes alone makes the list
    // independent of how often. States 2, 2, 1, 2 are kept as 2, 1, 2.
    if (busyseen.empty() || busyseen.back() != st) busyseen.push_back(st);
    // A seen state is -1 or 1 to 8, so a suspendat of 0 can never match and switches this off.
    if (st == suspendat) {
      // The command is posted, not called, so the running operation has to find it in the queue by
      // itself, as it would a user's choice from the menu.
      wsys::fnpost(maindialog.fngethappwnd(), wsys::WMCOMMAND, CMSUSPEND, 0);
      // Cleared so that one request posts one command; a second would be left in the queue and
      // upset the fnqueued checks.
      suspendat = 0;
    }
  }
  // The hook stands in for the normal pump, so it still has to do the pumping.
  wsys::fnpumpevents(wait);
}

// ---- the fixture -----------------------------------------------------------

class Netcmds : public Workspacetest {
 protected:
  // GoogleTest calls this for each suite, including those derived from this fixture. The flag
  // keeps the controller's start and the reference images to once per process.
  static void SetUpTestSuite() {
    static bool inited = false;
    if (inited) return;
    inited = true;
    ASSERT_TRUE(maindialog.fninit(wsys::fngetinst(), 0));
    for (int k = 1; k <= 8; k++) {
      maindialog.fnhandlesuspend(k);
      Handle h = fnbusywnd();
      ASSERT_NE(h, 0);
      // A deep copy, because state 0 on the next line takes the window away.
      busyref[k] = wsys::fnqimage(h)->copy();
      maindialog.fnhandlesuspend(0);
    }
  }
  // Scripted dialogs, an empty registry, greyed net items and the recording pump give each test
  // the same start.
  void SetUp() override {
    Workspacetest::SetUp();
    fnscriptpanels(T);
    maindialog.fnemptynetlist();
    // Greyed here so that a test which finds them enabled sees the work of its own commands and
    // not what an earlier test left.
    for (uint16_t cmd : {CMSAVE, CMTRAIN, CMTEST, CMVIEW, CMDELNET}) maindialog.fnmenudisable(cmd);
    wsys::fnsetpumphook(fnrecordbusy);
    busyseen.clear();
    suspendat = 0;
  }
  // The checks come first, while the state the test left can still be seen; the clean-up follows.
  // A scripted answer that was never asked for fails the test just as an unexpected question does.
  void TearDown() override {
    EXPECT_FALSE(fnscriptmismatch());
    EXPECT_EQ(fnscriptleft(), 0) << "answers left over";
    EXPECT_EQ(fnbusywnd(), 0) << "busy window left standing";
    EXPECT_EQ(maindialog.fnsuspend(), F);
    wsys::fnsetpumphook(wsys::fnpumpevents);
    // Windows are closed and nets emptied before live blocks are counted, so a block that still
    // counts belongs to neither.
    maindialog.fncloseallMDI();  // the result tables and recall windows of the tests
    maindialog.fnemptynetlist();
    EXPECT_EQ(Memclass::fnlivealloc(), 0) << "engine blocks left behind";
    fnscriptpanels(F);
    // Undoes the small block size that some tests set, which would otherwise carry over to the
    // next one.
    Fileblockclass::fnsetsize(0);
    Workspacetest::TearDown();
  }

  // Runs the command to its end before returning. Answers to its dialogs and questions must
  // therefore be scripted beforehand, in the order they will be asked.
  static void fncommand(uint16_t cmd) { maindialog.fnhandlecom(cmd, 0); }
  // A negative state counts as not enabled; otherwise neither the grayed nor the disabled flag may
  // be set.
  static bool fnenabled(uint16_t cmd) {
    int st = wsys::fngetmenustate(maindialog.fngetwnddat()->hmenu, cmd);
    return st >= 0 && (st & (wsys::MFGRAYED | wsys::MFDISABLED)) == 0;
  }
  // True when all four items that need a loaded net are enabled. A false result alone does not
  // show that all four are grey.
  static bool fnnetitems() {
    return fnenabled(CMTRAIN) && fnenabled(CMTEST) && fnenabled(CMVIEW) && fnenabled(CMDELNET);
  }

  // Answers of the two Build dialogs.
  static void fnscriptbuild(const char* name, Nettype tp, long32 nin, long32 nout,
                            std::vector<long32> hid = {}, Boolean unipol = F,
                            Boolean outbin = F) {
    // The answers are captured by value because they are used later, when the command asks. For
    // name this copies just the pointer, so the caller's text must last until the command has run.
    fnscriptdialog<Netdattype>("fnnetinfdlg", T, [=](Netdattype* d) {
      std::strcpy(d->netname, name);
      d->nettp = tp;
    });
    fnscriptdialog<Netdattype>("fnnetheaddatdlg", T, [=](Netdattype* d) {
      // For a Hopfield net the callers pass 0 inputs and give the size as nout; the built net then
      // reports that size for both layers.
      d->ninneu = nin;
      d->noutneu = nout;
      d->nhidlay = static_cast<long32>(hid.size());
      for (size_t k = 0; k < hid.size(); k++) d->nhidneu[k] = hid[k];
      d->unipol = unipol;
      d->outbin = outbin;
    });
  }
  static void fnscriptchoose(const char* fn, const char* name) {
    fnscriptdialog<Listdattype>(fn, T, [=](Listdattype* l) {
      // The name is looked up when the dialog is asked, not when it is scripted, so the net need
      // not be loaded yet at the time of this call. An unknown name gives 0, which is no choice.
      l->chosennr = maindialog.fncheckname(name);
    });
  }
  static void fnscriptfile(const char* fn, const char* name) {
    // The dialog that deletes files fills a plain name buffer while the others fill a net record.
    // The type must match what the command passes.
    if (std::strcmp(fn, "fndelnetfiledlg") == 0)
      fnscriptdialog<char>(fn, T, [=](char* n) { std::strcpy(n, name); });
    else
      fnscriptdialog<Netdattype>(fn, T, [=](Netdattype* d) { std::strcpy(d->netname, name); });
  }

  // Fetches a loaded net's record by name. The fields are copies, but its list pointers lead to
  // the live net, so a weight changed through them is changed in the net. With no such net the
  // check fails and a zeroed record with number 0 comes back.
  static Netdattype fnnet(const char* name) {
    Netdattype d;
    std::memset(&d, 0, sizeof d);
    d.netnr = maindialog.fncheckname(name);
    EXPECT_NE(d.netnr, 0) << name;
    if (d.netnr) maindialog.fngetnetdat(&d);
    return d;
  }

  // A pattern file written by the store (training file, or input file).
  static void fnwritepat(const char* name, long32 nin, long32 nout, Boolean inbin, Boolean outbin,
                         Boolean unipol, Boolean test, std::vector<float> rows) {
    Netpattype p;
    std::memset(&p, 0, sizeof p);
    std::strcpy(p.fname, name);
    p.ninneu = nin;
    p.noutneu = nout;
    // The number of patterns follows from the values: 8 values with 0 inputs and 4 outputs make 8
    // / 4 = 2. At least one of nin and nout must be above 0.
    p.npat = static_cast<long32>(rows.size()) / (nin + nout);
    p.inbin = inbin;
    p.outbin = outbin;
    p.unipol = unipol;
    p.test = test;
    // Points into the by-value rows, which live until this helper returns; the file is written
    // before that.
    p.table = rows.data();
    Fileclass store;
    ASSERT_TRUE(store.fnfputpat(&p));
  }

  // A Hopfield net of 4 neurons with its training and input files.
  void fnhopfiles(const char* name) {
    fnwritepat(name, 0, 4, T, T, F, F, {1, -1, 1, -1, 1, 1, -1, -1});
    // Each test input is one of the two stored patterns with its last value turned round, so
    // recall has something to repair.
    fnwritepat(name, 4, 0, T, T, F, T, {1, -1, 1, 1, 1, 1, -1, 1});
  }
  void fnbuildhop(const char* name) {
    fnscriptbuild(name, HOP, 0, 4);
    fncommand(CMBUILD);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_NE(maindialog.fncheckname(name), 0);
  }
  void fnsavenet(const char* name) {
    fnscriptchoose("fnsavedlg", name);
    // The question about replacing comes only when the file exists. A yes (6) scripted without
    // need would be left over and fail in TearDown.
    if (fnexists(std::string("NET/") + name + ".NET")) fnscriptbutton(6);
    fncommand(CMSAVE);
  }
};

// ---- Build -----------------------------------------------------------------

TEST_F(Netcmds, BuildEnablesTheNetItemsAndSave) {
  // The items start grey, so the later check shows that the build enabled them.
  EXPECT_FALSE(fnnetitems());
  fnscriptbuild("LETTERS", HOP, 0, 25);
  fncommand(CMBUILD);
  EXPECT_EQ(fnscriptmessages(), Ints{});
  // State 1 is the text that stands during a build.
  EXPECT_EQ(busyseen, Ints{1});
  Netdattype d = fnnet("LETTERS");
  EXPECT_EQ(d.nettp, HOP);
  // The dialog gave 0 inputs and 25 outputs; a Hopfield net has one layer, so both counts read 25.
  EXPECT_EQ(d.ninneu, 25);
  EXPECT_EQ(d.noutneu, 25);
  EXPECT_EQ(d.saved, F);
  EXPECT_TRUE(fnnetitems());
  EXPECT_TRUE(fnenabled(CMSAVE));
}

TEST_F(Netcmds, BuildRefusesTheNameOfALoadedNetAndAsksBeforeReplacingAFile) {
  fnbuildhop("A");
  // This is no complete net; for the question its existence is enough, and its text shows later
  // whether it was overwritten.
  fnwritefile("NET/B.NET", "HOP\n");
  fnscriptdialog<Netdattype>("fnnetinfdlg", T, [](Netdattype* d) {
    std::strcpy(d->netname, "A");
    d->nettp = BAM;
  });
  // Message 5, the dialog again; then a file of that name: No asks again.
  fnscriptdialog<Netdattype>("fnnetinfdlg", T, [](Netdattype* d) {
    EXPECT_EQ(d->nettp, BAM);  // the record as the user left it
    std::strcpy(d->netname, "B");
  });
  // Button 7 is No and brings the name dialog back.
  fnscriptbutton(7);
  // With no edit the record keeps the name B from the round before, so the same question is asked
  // a second time and Cancel (2) then ends the command.
  fnscriptdialog<Netdattype>("fnnetinfdlg", T, nullptr);
  fnscriptbutton(2);
  fncommand(CMBUILD);
  EXPECT_EQ(fnscriptmessages(), Ints{5});
  EXPECT_EQ(fnscriptquestions(), Ints({2, 2}));
  // A is still the one net loaded: neither the refused name nor the cancelled one built anything.
  EXPECT_EQ(maindialog.fnnumnet(), 1);
  EXPECT_EQ(fnreadfile("NET/B.NET"), "HOP\n");
}

TEST_F(Netcmds, CancellingEitherBuildDialogLeavesNoNet) {
  fnscriptdialog<Netdattype>("fnnetinfdlg", F);
  fncommand(CMBUILD);
  fnscriptdialog<Netdattype>("fnnetinfdlg", T, [](Netdattype* d) {
    std::strcpy(d->netname, "X");
    d->nettp = PER;
  });
  // The first dialog is accepted and the second cancelled, so a net already named must still be
  // dropped.
  fnscriptdialog<Netdattype>("fnnetheaddatdlg", F);
  fncommand(CMBUILD);
  EXPECT_EQ(maindialog.fnnumnet(), 0);
  EXPECT_EQ(fnscriptmessages(), Ints{});
  EXPECT_FALSE(fnnetitems());
  EXPECT_FALSE(fnenabled(CMSAVE));
  // No busy text was seen, so cancelling ended both commands before any building began.
  EXPECT_EQ(busyseen, Ints{});
}

// Uses a command waiting in the queue instead of suspendat, so the build meets it as soon as it
// looks for messages.
TEST_F(Netcmds, SuspendDuringALargeBuildCancelsIt) {
  // A finished net is there first, to show that cancelling BIG leaves the registry's other net
  // alone.
  fnbuildhop("SMALL");
  busyseen.clear();
  wsys::fnpost(maindialog.fngethappwnd(), wsys::WMCOMMAND, CMSUSPEND, 0);
  fnscriptbuild("BIG", HOP, 0, 400);  // 160 000 connections: many pool blocks
  fncommand(CMBUILD);
  // Message 9 and then 8 are shown, and the half-built net is taken back out of the registry.
  EXPECT_EQ(fnscriptmessages(), Ints({9, 8}));
  EXPECT_EQ(maindialog.fncheckname("BIG"), 0);
  EXPECT_EQ(maindialog.fnnumnet(), 1);
  EXPECT_EQ(busyseen, Ints{1});
  EXPECT_EQ(fnbusywnd(), 0);
  EXPECT_EQ(maindialog.fnsuspend(), F);
  int st = wsys::fngetmenustate(maindialog.fngetwnddat()->hmenu, CMSUSPEND);
  // The Suspend item must lose its check mark, or the next command would appear suspended from the
  // start.
  EXPECT_EQ(st & wsys::MFCHECKED, 0);
  EXPECT_EQ(wsys::fnqueued(), 0) << "the Suspend command is consumed";
}

TEST_F(Netcmds, BuildOfAnEmptyKindAndOfAFullRegistry) {
  // One hundred nets fill the registry. Nets of no neurons keep this quick and also show that such
  // a kind builds without a message.
  for (int i = 0; i < 100; i++) {
    char name[9];
    std::snprintf(name, sizeof name, "H%d", i);
    fnscriptbuild(name, HAM, 0, 0);
    fncommand(CMBUILD);
  }
  EXPECT_EQ(maindialog.fnnumnet(), 100);
  EXPECT_EQ(fnscriptmessages(), Ints{});
  fncommand(CMBUILD);  // refused before any dialog
  fncommand(CMLOAD);
  // Build and Load each refuse with message 1. No dialog is scripted for them, so opening one
  // would count as a mismatch.
  EXPECT_EQ(fnscriptmessages(), Ints({1, 1}));
}

// ---- Load ------------------------------------------------------------------

TEST_F(Netcmds, LoadOfALoadedNameShowsMessage5AndTheDialogAgainWithoutReading) {
  fnbuildhop("A");
  fnsavenet("A");
  // Forgets the calls made while setting up, so that the checks below see the load alone.
  fnscriptclear();
  busyseen.clear();
  fnscriptfile("fnloaddlg", "A");
  fnscriptfile("fnloaddlg", "");  // the user gives up
  fncommand(CMLOAD);
  EXPECT_EQ(fnscriptmessages(), Ints{5});
  // The name is compared with the loaded nets before the file is opened; reading would have shown
  // state 2.
  EXPECT_EQ(busyseen, Ints{}) << "the file was read";
  EXPECT_EQ(maindialog.fnnumnet(), 1);
}

TEST_F(Netcmds, SaveDeleteAndLoadGiveTheSameNet) {
  fnhopfiles("H");
  fnbuildhop("H");
  fnscriptchoose("fntraindlg", "H");
  fncommand(CMTRAIN);
  fnsavenet("H");
  EXPECT_FALSE(fnenabled(CMSAVE));
  std::string file = fnreadfile("NET/H.NET");
  // No button is scripted here. If the saved net still caused a question, it would meet no answer.
  fnscriptchoose("fndelnetdlg", "H");  // saved: no question
  fncommand(CMDELNET);
  EXPECT_EQ(maindialog.fnnumnet(), 0);
  EXPECT_FALSE(fnnetitems());
  EXPECT_FALSE(fnenabled(CMSAVE));
  busyseen.clear();
  fnscriptfile("fnloaddlg", "H");
  fncommand(CMLOAD);
  EXPECT_EQ(fnscriptmessages(), Ints{});
  // Loading reads the head of the file (2), builds a net of that shape (1) and then reads the
  // weights into it (2).
  EXPECT_EQ(busyseen, Ints({2, 1, 2}));
  Netdattype d = fnnet("H");
  EXPECT_EQ(d.saved, T);
  EXPECT_EQ(d.trained, T);
  EXPECT_TRUE(fnnetitems());
  // A net just loaded equals its file, so there is nothing to save.
  EXPECT_FALSE(fnenabled(CMSAVE));
  // Save is grey in the menu at this point, but fncommand goes straight to the handler, which
  // writes the file again after question 4.
  fnsavenet("H");
  EXPECT_EQ(fnscriptquestions(), Ints{4});
  // The bytes are the same after save, load and save, so the round trip loses no digits and no
  // fields.
  EXPECT_EQ(fnreadfile("NET/H.NET"), file);
}

TEST_F(Netcmds, ABrokenNetFileShowsItsMessageAndChangesNothingElse) {
  fnhopfiles("GOOD");
  fnbuildhop("GOOD");
  fnsavenet("GOOD");
  std::string good = fnreadfile("NET/GOOD.NET");
  std::string wrongkey = good;
  // The replacement has the same length, so the file differs in that one keyword and in no
  // position.
  wrongkey.replace(good.find("OUTPUT"), 6, "OUTPUX");
  struct Case {
    std::string text;
    // A file that fails in its head gives 3 and then 2, as no net can be built from it. One that
    // fails after a readable head gives 2 alone.
    Ints msgs;
  } cases[] = {
      {"HOP\nBIPOL\n", {3, 2}},                                   // head cut short
      {"HOP\nbipol\nINBIN\nOUTBIN\n4\n4\n0\n0\nINPUT\n", {3, 2}},  // lower case keyword
      {"HOP\nBIPOL\nINBIN\nOUTBIN\n0\n0\n0\n0\n", {3, 2}},         // a Hopfield net of no neurons
      {"MULPER\nUNIPOL\nINCON\nOUTCON\n2\n1\n1000\n" + std::string(1000 * 2, ' ') + "\n0\n",
       {3, 2}},                                                      // more hidden layers than a net holds
      {good.substr(0, good.size() / 2), {2}},                      // body cut short
      {wrongkey, {2}},                                              // a keyword out of place
  };
  for (const Case& c : cases) {
    // Recorded messages add up over commands, so each case starts with an empty record.
    fnscriptclear();
    fnwritefile("NET/BAD.NET", c.text);
    fnscriptfile("fnloaddlg", "BAD");
    fncommand(CMLOAD);
    EXPECT_EQ(fnscriptmessages(), c.msgs) << c.text;
    EXPECT_EQ(maindialog.fncheckname("BAD"), 0);
    // After a failure in the body a net had already been built; the count shows that it was
    // removed again.
    EXPECT_EQ(maindialog.fnnumnet(), 1);
    EXPECT_EQ(fnnet("GOOD").saved, T);
    // Loading must not alter the file either, however broken it is.
    EXPECT_EQ(fnreadfile("NET/BAD.NET"), c.text);
  }
  EXPECT_EQ(fnreadfile("NET/GOOD.NET"), good);
  EXPECT_FALSE(fnenabled(CMSAVE));
}

// Messages and the notes beneath them, in order.
std::vector<std::pair<int, std::string>> fnnotes() {
  // Keeps the fnprintmsg calls out of all recorded ones, pairing the message number with the
  // store's note. The note is empty where the store had nothing to add.
  std::vector<std::pair<int, std::string>> v;
  for (const Panelscalltype& c : fnscriptcalls())
    if (c.fn == "fnprintmsg") v.push_back({c.n, c.s1});
  return v;
}

TEST_F(Netcmds, StoreFailuresShowWhatTheStoreFoundBeneathTheirMessage) {
  typedef std::vector<std::pair<int, std::string>> Notes;
  // A net file that breaks off: the load message says where.
  fnwritefile("NET/BAD.NET", "HOP\nBIPOL\nINBIN\nOUTBIN\n4\n4\n0\n0\nINPUT\n");
  fnscriptfile("fnloaddlg", "BAD");
  fncommand(CMLOAD);
  EXPECT_EQ(fnnotes(), Notes({{2, "NET/BAD.NET, line 9: neuron 1: the file ends"}}));
  fnscriptclear();
  // A head that cannot be read: the reason goes with the first message only.
  fnwritefile("NET/BAD.NET", "HOP\nBIPOL\nINBIN\nOUTBIN\n100000x\n");
  fnscriptfile("fnloaddlg", "BAD");
  fncommand(CMLOAD);
  EXPECT_EQ(fnnotes(), Notes({{3, "NET/BAD.NET, line 5: the number of input neurons expected, found \"100000x\""},
                              {2, ""}}));
  fnscriptclear();
  // A training file of another shape than the net.
  fnscriptbuild("XOR", PER, 2, 1, {}, T, T);
  fncommand(CMBUILD);
  fnwritefile("PATTERN/XOR.PAT", "3 1 F T T T 1\n I1 I2 I3 O1\n 0 1 1 1\n");
  fnscriptchoose("fntraindlg", "XOR");
  fncommand(CMTRAIN);
  EXPECT_EQ(fnnotes(), Notes({{21, "PATTERN/XOR.PAT, line 1: 3 inputs, the net has 2"}, {12, ""}}));
  fnscriptclear();
  // A weight no file can hold: the save names the value, not the folder.
  Netdattype d = fnnet("XOR");
  // Writes into the live net through the record's list. The inputs are neurons 1 and 2, so the
  // output whose weight this is gets named as neuron 3.
  d.outlist->neu->neuinlist->weight = 1e35f;
  fnsavenet("XOR");
  EXPECT_EQ(fnnotes(), Notes({{4, "NET/XOR.NET: neuron 3: value 1e+35 cannot be written with 4 decimals"}}));
  // A save that fails part way must not leave a file behind.
  EXPECT_FALSE(fnexists("NET/XOR.NET"));
}

TEST_F(Netcmds, ALoadDialogThatFailsAndAMissingFile) {
  // An F means that the dialog itself failed, which gives message 18 before the load's own 2. A
  // missing file gives 3 before the 2.
  fnscriptdialog<Netdattype>("fnloaddlg", F);
  fncommand(CMLOAD);
  EXPECT_EQ(fnscriptmessages(), Ints({18, 2}));
  fnscriptclear();
  fnscriptfile("fnloaddlg", "NONE");
  fncommand(CMLOAD);
  EXPECT_EQ(fnscriptmessages(), Ints({3, 2}));
  EXPECT_EQ(maindialog.fnnumnet(), 0);
  EXPECT_FALSE(fnnetitems());
}

// ---- Copy and Delete of net files ------------------------------------------

TEST_F(Netcmds, CopyOntoTheFileOfALoadedNetMarksItUnsaved) {
  // Both nets are saved first, so Save is grey and the copy has to be what enables it again.
  fnbuildhop("A");
  fnsavenet("A");
  fnbuildhop("B");
  fnsavenet("B");
  EXPECT_FALSE(fnenabled(CMSAVE));
  busyseen.clear();
  fnscriptdialog<Netdattype>("fncopydlg", T, [](Netdattype* d) {
    std::strcpy(d->netname, "B");
    std::strcpy(d->newname, "A");
  });
  fnscriptbutton(6);  // question 12: replace A
  fncommand(CMCOPY);
  EXPECT_EQ(fnscriptquestions(), Ints{12});
  // The question is the last recorded call, and it names the file that would be replaced.
  EXPECT_EQ(fnscriptcalls().back().s1, "A");
  EXPECT_EQ(busyseen, Ints{6});
  EXPECT_EQ(fnreadfile("NET/A.NET"), fnreadfile("NET/B.NET"));
  // A in memory no longer matches its file, which now holds B. B matches its own, so it stays
  // saved.
  EXPECT_EQ(fnnet("A").saved, F);
  EXPECT_EQ(fnnet("B").saved, T);
  EXPECT_TRUE(fnenabled(CMSAVE));
}

TEST_F(Netcmds, CopyQuestionAnswersAndAFailedCopy) {
  fnwritefile("NET/S.NET", "HOP\n");
  fnwritefile("NET/T.NET", "old\n");
  // Scripts one round of the copy dialog. The names are captured as pointers, so string literals
  // are what to pass.
  auto copy = [](const char* from, const char* to) {
    fnscriptdialog<Netdattype>("fncopydlg", T, [=](Netdattype* d) {
      std::strcpy(d->netname, from);
      std::strcpy(d->newname, to);
    });
  };
  copy("S", "T");
  fnscriptbutton(7);  // No: the dialog again
  // Both rounds belong to one command: No returns to the dialog, and Cancel leaves the command
  // with the target untouched.
  copy("S", "T");
  fnscriptbutton(2);  // Cancel: nothing copied
  fncommand(CMCOPY);
  EXPECT_EQ(fnreadfile("NET/T.NET"), "old\n");
  copy("MISSING", "U");
  fncommand(CMCOPY);
  EXPECT_EQ(fnscriptmessages(), Ints{38});
  // The failed copy leaves no empty target behind.
  EXPECT_FALSE(fnexists("NET/U.NET"));
  // A dialog that returns T with empty names was cancelled and is silent; one that returns F has
  // failed and gives message 18.
  fnscriptdialog<Netdattype>("fncopydlg", T, nullptr);  // cancelled: empty names
  fncommand(CMCOPY);
  fnscriptdialog<Netdattype>("fncopydlg", F);
  fncommand(CMCOPY);
  EXPECT_EQ(fnscriptmessages(), Ints({38, 18}));
}

TEST_F(Netcmds, DeleteOfANetFileAsksQuestion13AndMarksTheLoadedNetUnsaved) {
  fnbuildhop("A");
  fnsavenet("A");
  fnscriptclear();
  fnscriptfile("fndelnetfiledlg", "A");
  // No brings the dialog back, so a second name and a second answer are needed within the same
  // command.
  fnscriptbutton(7);
  fnscriptfile("fndelnetfiledlg", "A");
  fnscriptbutton(6);
  fncommand(CMDELETE);
  EXPECT_EQ(fnscriptquestions(), Ints({13, 13}));
  EXPECT_FALSE(fnexists("NET/A.NET"));
  // The net stays loaded, but with its file gone it counts as unsaved and Save is enabled.
  EXPECT_EQ(fnnet("A").saved, F);
  EXPECT_TRUE(fnenabled(CMSAVE));
  fnscriptfile("fndelnetfiledlg", "A");
  fnscriptbutton(6);
  fncommand(CMDELETE);
  // The file is already gone, yet the question comes first; the failed deletion is reported
  // afterwards with message 39.
  EXPECT_EQ(fnscriptmessages(), Ints{39});
}

// ---- Save ------------------------------------------------------------------

TEST_F(Netcmds, SaveWithoutNetsAndAFailedSave) {
  // Refused with message 10 before a net is asked for.
  fncommand(CMSAVE);
  EXPECT_EQ(fnscriptmessages(), Ints{10});
  fnscriptclear();
  fnbuildhop("A");
  // With the folder gone the store cannot create the file, so the save fails after the net was
  // chosen.
  std::filesystem::remove_all("NET");
  fnscriptchoose("fnsavedlg", "A");
  fncommand(CMSAVE);
  EXPECT_EQ(fnscriptmessages(), Ints{4});
  // A failed save must not mark the net as saved, or it could later be deleted without a question.
  EXPECT_EQ(fnnet("A").saved, F);
  EXPECT_TRUE(fnenabled(CMSAVE));
  fnscriptdialog<Listdattype>("fnsavedlg", T, nullptr);  // no choice: nothing
  fncommand(CMSAVE);
  // Still the one message from before: leaving the dialog without a choice is silent.
  EXPECT_EQ(fnscriptmessages(), Ints{4});
}

TEST_F(Netcmds, SaveAsksBeforeReplacingTheFile) {
  fnbuildhop("A");
  fnwritefile("NET/A.NET", "old\n");
  fnscriptchoose("fnsavedlg", "A");
  // No asks for a net again and Cancel then ends the command, which accounts for the two questions
  // below.
  fnscriptbutton(7);
  fnscriptchoose("fnsavedlg", "A");
  fnscriptbutton(2);
  fncommand(CMSAVE);
  EXPECT_EQ(fnscriptquestions(), Ints({4, 4}));
  EXPECT_EQ(fnreadfile("NET/A.NET"), "old\n");
  EXPECT_EQ(fnnet("A").saved, F);
  // Smaller blocks make the writer start several of them even for this small net.
  Fileblockclass::fnsetsize(256);  // the small file is written in several blocks
  busyseen.clear();
  fnsavenet("A");
  // One entry although several blocks were written, because repeats of a state are folded.
  EXPECT_EQ(busyseen, Ints{5});
  EXPECT_EQ(fnreadfile("NET/A.NET").substr(0, 4), "HOP\n");
  EXPECT_EQ(fnnet("A").saved, T);
  EXPECT_FALSE(fnenabled(CMSAVE));
}

// ---- Train -----------------------------------------------------------------

TEST_F(Netcmds, TrainOfATrainedNetAsksQuestion5) {
  fnhopfiles("H");
  fnbuildhop("H");
  busyseen.clear();
  fnscriptchoose("fntraindlg", "H");
  fncommand(CMTRAIN);
  // The net was not trained before, so nothing would be lost and no question comes.
  EXPECT_EQ(fnscriptquestions(), Ints{});
  EXPECT_EQ(fnnet("H").trained, T);
  fnsavenet("H");
  EXPECT_FALSE(fnenabled(CMSAVE));
  fnscriptchoose("fntraindlg", "H");
  // Question 5 guards the earlier training: No leads back to the choice of a net, and yes trains
  // again.
  fnscriptbutton(7);  // No: the dialog again
  fnscriptchoose("fntraindlg", "H");
  fnscriptbutton(6);
  fncommand(CMTRAIN);
  EXPECT_EQ(fnscriptquestions(), Ints({5, 5}));
  EXPECT_EQ(fnscriptmessages(), Ints{});
  Netdattype d = fnnet("H");
  EXPECT_EQ(d.trained, T);
  // Training again changes the net against its file, so the saved mark from fnsavenet must be
  // gone.
  EXPECT_EQ(d.saved, F);
  EXPECT_EQ(maindialog.fnistraining(d.netnr), F);
  EXPECT_TRUE(fnenabled(CMSAVE));
}

TEST_F(Netcmds, TrainFailures) {
  fnbuildhop("H");  // no pattern file
  fnscriptchoose("fntraindlg", "H");
  fncommand(CMTRAIN);
  // Message 21 is for the pattern file and 12 for the training that could not start.
  EXPECT_EQ(fnscriptmessages(), Ints({21, 12}));
  fnscriptclear();
  fnscriptbuild("E", KOHONEN, 0, 0);  // an empty kind cannot learn
  fncommand(CMBUILD);
  fnwritepat("E", 1, 1, F, F, F, F, {0.5f, 0.5f});
  fnscriptchoose("fntraindlg", "E");
  fncommand(CMTRAIN);
  EXPECT_EQ(fnscriptmessages().back(), 12);
  // A training that fails must clear its mark, since a marked net is refused by Train, Test and
  // Delete.
  EXPECT_EQ(maindialog.fnistraining(fnnet("E").netnr), F);
  fnscriptclear();
  // The mark is set by hand, without a window behind it.
  maindialog.fngetnet(maindialog.fncheckname("H"))->training = T;  // as in a training window
  fnscriptchoose("fntraindlg", "H");
  // After message 26 the command asks for a net again; F ends it. That adds no message here,
  // unlike in the load dialog.
  fnscriptdialog<Listdattype>("fntraindlg", F);
  fncommand(CMTRAIN);
  EXPECT_EQ(fnscriptmessages(), Ints{26});
  // No training window exists that would take the mark off, so the test does it.
  maindialog.fngetnet(maindialog.fncheckname("H"))->training = F;
}

// Net Build, Train and Test of the competitive kinds: ART1 and Kohonen
// train by epochs, a Hamming net in one step; the status line says how.
TEST_F(Netcmds, CompetitiveKindsBuildTrainAndTest) {
  struct Case {
    const char* name;
    Nettype tp;
    long32 nin, nout;
    Boolean inbin;
    std::vector<float> rows;
    const char* status;
  } cases[] = {
      {"HM", HAM, 4, 2, T, {1, 0, 0, 0, 0, 0, 1, 1}, "HM learned 2 patterns"},
      {"AR", CARGROS, 4, 3, T, {1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1}, "AR: stable after 2 epochs"},
      {"KO", KOHONEN, 2, 0, F, {0.1f, 0.1f, 0.9f, 0.9f, 0.1f, 0.9f, 0.9f, 0.1f}, "KO: trained 30 epochs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fnscriptclear();
    fnscriptdialog<Netdattype>("fnnetinfdlg", T, [=](Netdattype* d) {
      std::strcpy(d->netname, c.name);
      d->nettp = c.tp;
    });
    fnscriptdialog<Netdattype>("fnnetheaddatdlg", T, [=](Netdattype* d) {
      d->ninneu = c.nin;
      d->noutneu = c.nout;
      d->unipol = T;
      d->kindpar.rho = 0.4f;
      d->kindpar.rows = d->kindpar.cols = 2;
      d->kindpar.epochs = 30;
    });
    fncommand(CMBUILD);
    ASSERT_NE(maindialog.fncheckname(c.name), 0);
    fnwritepat(c.name, c.nin, 0, c.inbin, T, T, F, c.rows);
    fnwritepat(c.name, c.nin, 0, c.inbin, T, T, T, c.rows);
    fnscriptchoose("fntraindlg", c.name);
    fncommand(CMTRAIN);
    EXPECT_EQ(fnscriptmessages(), Ints{});
    // ART1 and Kohonen nets train in their window, turn by turn.
    EXPECT_EQ(maindialog.fnkindunfinished(), c.tp == HAM ? 0 : 1);
    maindialog.fnkindschedule();
    EXPECT_EQ(maindialog.fnkindunfinished(), 0);
    char status[300];
    wsys::fngetstatustext(maindialog.fngethappwnd(), status, sizeof status);
    EXPECT_NE(std::string(status).find(c.status), std::string::npos) << status;
    Netdattype d = fnnet(c.name);
    EXPECT_EQ(d.trained, T);
    EXPECT_EQ(d.saved, F);
    EXPECT_EQ(maindialog.fnistraining(d.netnr), F);
    fnscriptchoose("fntestdlg", c.name);
    fncommand(CMTEST);
    EXPECT_TRUE(fnexists(std::string("OUTPUT/") + c.name + ".OUT"));
  }
  // The windows stay with their last pictures: the map's nodes are drawn red,
  // the prototypes of ART1 and the Hamming exemplars black.
  // Tests of the Hamming and ART1 nets opened their recall views.
  ASSERT_EQ(maindialog.kindwndlist.fnnel(), 5);
  long32 nrecall = 0;
  for (int k = 0; k < 5; k++) {
    Kindwndclass* w = nullptr;
    maindialog.kindwndlist.fngetnext(&w);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->finished, T);
    if (!w->recalls.empty()) {
      nrecall++;
      EXPECT_EQ(w->recalls.size(), w->net->nettp == HAM ? 2u : 4u);
      continue;
    }
    const wsys::Colourtype want = w->net->nettp == KOHONEN ? wsys::fnrgb(200, 0, 0) : wsys::fnrgb(0, 0, 0);
    wsys::Recttype r;
    wsys::fngetclientrect(w->fngethwnd(), &r);
    long32 found = 0;
    for (int y = 40; y < r.bottom - r.bottom / 4 - 20; y += 2)
      for (int x = 0; x < r.right; x += 2) found += wsys::fngetwindowpixel(w->fngethwnd(), x, y) == want ? 1 : 0;
    EXPECT_GT(found, 10) << w->netname;
  }
  EXPECT_EQ(nrecall, 2);
  // Suspend, Step and Stop of a map's window: one epoch, then the net is
  // handed back untrained, its schedule where it stopped.
  fnscriptclear();
  fnscriptchoose("fntraindlg", "KO");
  fnscriptbutton(6);  // train the trained map again: a new schedule
  fncommand(CMTRAIN);
  Kindwndclass* kw = nullptr;
  for (long32 k = 0, n = maindialog.kindwndlist.fnnel(); k < n; k++) {
    Kindwndclass* w = nullptr;
    maindialog.kindwndlist.fngetnext(&w);
    if (w && !w->finished) kw = w;
  }
  ASSERT_NE(kw, nullptr);
  const Handle kh = kw->fngethwnd();
  maindialog.fnhandlekindcom(kh, wsys::WMCOMMAND, KINDSUSPEND, 0);
  for (int k = 0; k < 3; k++) maindialog.fnkindturn();
  EXPECT_EQ(kw->run.nit, 0);
  maindialog.fnhandlekindcom(kh, wsys::WMCOMMAND, KINDSTEP, 0);
  maindialog.fnkindturn();
  maindialog.fnkindturn();
  EXPECT_EQ(kw->run.nit, 1);
  maindialog.fnhandlekindcom(kh, wsys::WMCOMMAND, KINDSTOP, 0);
  EXPECT_EQ(kw->finished, T);
  EXPECT_EQ(fnnet("KO").trained, F);
  EXPECT_EQ(maindialog.fngetnet(fnnet("KO").netnr)->kindpar.done, 1);
  EXPECT_EQ(maindialog.fnistraining(fnnet("KO").netnr), F);
  // Suspend > Suspend halts the map's window as every training; chosen again,
  // the run goes on (its loop asked for) to the schedule's end.
  fnscriptclear();
  fnscriptchoose("fntraindlg", "KO");
  fncommand(CMTRAIN);
  kw = nullptr;
  for (long32 k = 0, n = maindialog.kindwndlist.fnnel(); k < n; k++) {
    Kindwndclass* w = nullptr;
    maindialog.kindwndlist.fngetnext(&w);
    if (w && !w->finished) kw = w;
  }
  ASSERT_NE(kw, nullptr);
  fncommand(CMSUSPEND);
  ASSERT_EQ(maindialog.fnsuspend(), T);
  maindialog.fnkindschedule();
  EXPECT_EQ(kw->run.nit, 0);
  EXPECT_EQ(kw->finished, F);
  fncommand(CMSUSPEND);
  EXPECT_EQ(maindialog.fnsuspend(), F);
  bool asked = false;
  wsys::Msgtype m;
  while (wsys::fnpeek(&m)) asked = asked || (m.msg == wsys::WMCOMMAND && m.wprm == CMKINDSCHEDULE);
  EXPECT_TRUE(asked);
  maindialog.fnkindschedule();
  EXPECT_EQ(kw->finished, T);
  EXPECT_EQ(kw->run.nit, 29);  // the epochs left after the one stepped
  // The program's keys work while the map trains: Ctrl+W closes its window.
  fnscriptclear();
  fnscriptchoose("fntraindlg", "KO");
  fnscriptbutton(6);
  fncommand(CMTRAIN);
  const long32 nwnd = maindialog.kindwndlist.fnnel();
  Handle active = wsys::fnmdigetactive(maindialog.fngethclientwnd());
  ASSERT_NE(active, 0);
  QTest::keyClick(wsys::fnqwidget(active), Qt::Key_W, Qt::ControlModifier);
  maindialog.fnkindschedule();
  EXPECT_EQ(maindialog.kindwndlist.fnnel(), nwnd - 1);
  EXPECT_EQ(maindialog.fnistraining(fnnet("KO").netnr), F);
  // A file of the wrong width: message 21 with the store's reason, then 12.
  fnscriptclear();
  fnwritepat("AR", 3, 0, T, T, T, F, {1, 0, 1});
  fnscriptchoose("fntraindlg", "AR");
  fnscriptbutton(6);  // train the trained net again
  fncommand(CMTRAIN);
  EXPECT_EQ(fnscriptmessages(), Ints({21, 12}));
  EXPECT_EQ(maindialog.fnistraining(fnnet("AR").netnr), F);
}

TEST_F(Netcmds, PerceptronWithCancelledPlotSettingsIsLeftAsBefore) {
  fnscriptbuild("AND", PER, 2, 1, {}, T, T);
  fncommand(CMBUILD);
  // Four rows of two inputs and one output: 12 values / 3 = 4 patterns, with 1 as output for the
  // last alone.
  fnwritepat("AND", 2, 1, F, T, T, F, {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1});
  Netdattype before = fnnet("AND");
  fnscriptchoose("fntraindlg", "AND");
  // The settings arrive filled from the net: its shape, no hidden layers, and the rates 0.5 and
  // 0.1 of a new net.
  fnscriptdialog<Trcntrltype>("fntrainperdat", F, [](Trcntrltype* t) {
    EXPECT_EQ(t->ninneu, 2);
    EXPECT_EQ(t->noutneu, 1);
    EXPECT_EQ(t->nhidlay, 0);
    EXPECT_FLOAT_EQ(t->lrnrte, 0.5f);
    EXPECT_FLOAT_EQ(t->errte, 0.1f);
  });
  fncommand(CMTRAIN);
  EXPECT_EQ(fnscriptmessages(), Ints{});
  Netdattype after = fnnet("AND");
  EXPECT_EQ(maindialog.fnistraining(after.netnr), F);
  EXPECT_EQ(after.trained, before.trained);
  EXPECT_EQ(after.nit, before.nit);
  EXPECT_EQ(after.er, before.er);
  // The patterns were read before the settings were asked, so cancelling has to release them and
  // clear the pointer.
  EXPECT_EQ(after.inpat, nullptr);
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 0);
}

// The 101st training window: message 42, no plot settings asked, the net's
// patterns given back and the net as before.
TEST_F(Netcmds, TrainWithAHundredTrainingWindowsShowsMessage42) {
  fnscriptbuild("AND", PER, 2, 1, {}, T, T);
  fncommand(CMBUILD);
  fnwritepat("AND", 2, 1, F, T, T, F, {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1});
  // Takes up all the places in the list, so the next window has no number to get.
  for (int k = 0; k < 100; k++) ASSERT_NE(maindialog.trainwndlist.fnnew(), 0);  // no windows behind
  ASSERT_TRUE(maindialog.trainwndlist.fnmaxnel());
  Netdattype before = fnnet("AND");
  fnscriptchoose("fntraindlg", "AND");
  fncommand(CMTRAIN);
  EXPECT_EQ(fnscriptmessages(), Ints{42});
  // No settings dialog is scripted; its absence from the script shows that the limit is checked
  // before the user is bothered with it.
  EXPECT_EQ(fnscriptleft(), 0);
  Netdattype after = fnnet("AND");
  EXPECT_EQ(maindialog.fnistraining(after.netnr), F);
  EXPECT_EQ(after.trained, before.trained);
  EXPECT_EQ(after.inpat, nullptr);
  // The refused window left no entry of its own behind.
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 100);
  // These entries have no windows, so closing all windows in TearDown would not remove them.
  maindialog.trainwndlist.fnempty();
}

// ---- Test ------------------------------------------------------------------

TEST_F(Netcmds, TestOfAnUntrainedNetAsksQuestion14AndWritesTheResult) {
  fnhopfiles("H");
  fnbuildhop("H");
  fnscriptchoose("fntestdlg", "H");
  // Cancel at question 14 ends the command before the net runs, so no result file may exist.
  fnscriptbutton(2);
  fncommand(CMTEST);
  EXPECT_FALSE(fnexists("OUTPUT/H.OUT"));
  busyseen.clear();
  fnscriptchoose("fntestdlg", "H");
  // A yes tests the untrained net all the same.
  fnscriptbutton(6);
  fncommand(CMTEST);
  EXPECT_EQ(fnscriptquestions(), Ints({14, 14}));
  EXPECT_EQ(fnscriptmessages(), Ints{});
  // State 4 stands during a test.
  EXPECT_EQ(busyseen, Ints{4});
  EXPECT_TRUE(fnexists("OUTPUT/H.OUT"));
}

TEST_F(Netcmds, HopfieldRoundTrip) {
  fnhopfiles("H");
  fnbuildhop("H");
  fnscriptchoose("fntraindlg", "H");
  fncommand(CMTRAIN);
  fnscriptchoose("fntestdlg", "H");  // trained: no question
  fncommand(CMTEST);
  EXPECT_EQ(fnscriptquestions(), Ints{});
  std::string out = fnreadfile("OUTPUT/H.OUT");
  // The info line of the result: 4 inputs, 4 outputs and, at its end, the 2 patterns of the input
  // file.
  EXPECT_EQ(out.substr(0, out.find('\n')), "4 4 F T T F 2");
  // Saved first, so that deleting asks no question and the load below finds the trained weights.
  fnsavenet("H");
  fnscriptchoose("fndelnetdlg", "H");
  fncommand(CMDELNET);
  fnscriptfile("fnloaddlg", "H");
  fncommand(CMLOAD);
  // Removes the first result, so the text compared below was written by the reloaded net.
  std::filesystem::remove("OUTPUT/H.OUT");
  fnscriptchoose("fntestdlg", "H");
  fncommand(CMTEST);
  EXPECT_EQ(fnreadfile("OUTPUT/H.OUT"), out);
  EXPECT_EQ(fnscriptmessages(), Ints{});
}

TEST_F(Netcmds, BamRoundTrip) {
  // Each row is 3 inputs and 2 outputs, so the 10 values make 2 pairs; the input file on the next
  // line holds 6 / 3 = 2 patterns.
  fnwritepat("P", 3, 2, T, T, F, F, {1, -1, 1, 1, -1, -1, 1, 1, -1, 1});
  fnwritepat("P", 3, 0, T, T, F, T, {1, -1, 1, -1, 1, 1});
  fnscriptbuild("P", BAM, 3, 2);
  fncommand(CMBUILD);
  fnscriptchoose("fntraindlg", "P");
  fncommand(CMTRAIN);
  fnscriptchoose("fntestdlg", "P");
  fncommand(CMTEST);
  std::string out = fnreadfile("OUTPUT/P.OUT");
  // Unlike the Hopfield result, the two layers keep their different sizes, 3 and 2.
  EXPECT_EQ(out.substr(0, out.find('\n')), "3 2 T T T F 2");
  fnsavenet("P");
  fnscriptchoose("fndelnetdlg", "P");
  fncommand(CMDELNET);
  fnscriptfile("fnloaddlg", "P");
  fncommand(CMLOAD);
  fnscriptchoose("fntestdlg", "P");
  fncommand(CMTEST);
  // The same output after save, delete and load shows that the weights came through the file
  // unchanged.
  EXPECT_EQ(fnreadfile("OUTPUT/P.OUT"), out);
  EXPECT_EQ(fnscriptmessages(), Ints{});
}

TEST_F(Netcmds, SuspendDuringATestWritesNoResultAndKeepsNoPatterns) {
  fnhopfiles("H");
  fnbuildhop("H");
  fnscriptchoose("fntraindlg", "H");
  fncommand(CMTRAIN);
  busyseen.clear();
  // The hook posts Suspend when the test's busy text is first seen, so the command is stopped in
  // the middle of its work.
  suspendat = 4;
  fnscriptchoose("fntestdlg", "H");
  fncommand(CMTEST);
  EXPECT_EQ(busyseen, Ints{4});
  // A suspended test gives message 22 alone; the failures with a cause of their own put another
  // number before it.
  EXPECT_EQ(fnscriptmessages(), Ints{22});
  EXPECT_FALSE(fnexists("OUTPUT/H.OUT"));
  // netdat is the controller's working record. A pattern pointer left in it would refer to storage
  // the command has given up.
  EXPECT_EQ(maindialog.netdat.inpat, nullptr);
  EXPECT_EQ(maindialog.netdat.npat, 0);
  EXPECT_EQ(wsys::fnqueued(), 0) << "the Suspend command is consumed";
}

TEST_F(Netcmds, TestFailures) {
  fnbuildhop("H");
  fnscriptchoose("fntestdlg", "H");
  // The net is untrained, so question 14 has to be answered before the missing input file can be
  // noticed.
  fnscriptbutton(6);
  fncommand(CMTEST);
  EXPECT_EQ(fnscriptmessages(), Ints({23, 22}));
  fnscriptclear();
  maindialog.fngetnet(maindialog.fncheckname("H"))->training = T;
  fnscriptchoose("fntestdlg", "H");
  // Message 44 refuses the net in training and leads back to the dialog, which F then closes
  // without a further message.
  fnscriptdialog<Listdattype>("fntestdlg", F);
  fncommand(CMTEST);
  EXPECT_EQ(fnscriptmessages(), Ints{44});
  maindialog.fngetnet(maindialog.fncheckname("H"))->training = F;
}

// ---- Delete ----------------------------------------------------------------

TEST_F(Netcmds, DeleteOfAnUnsavedNetAsksQuestion1) {
  fnbuildhop("A");
  fnbuildhop("B");
  fnscriptchoose("fndelnetdlg", "A");
  // No returns to the list and Cancel ends the command; in neither case is the net deleted.
  fnscriptbutton(7);
  fnscriptchoose("fndelnetdlg", "A");
  fnscriptbutton(2);
  fncommand(CMDELNET);
  EXPECT_EQ(maindialog.fnnumnet(), 2);
  fnscriptchoose("fndelnetdlg", "A");
  fnscriptbutton(6);
  fncommand(CMDELNET);
  // Counts the questions of both commands, since the script was not cleared between them.
  EXPECT_EQ(fnscriptquestions(), Ints({1, 1, 1}));
  EXPECT_EQ(fnscriptcalls().back().s1, "A");
  EXPECT_EQ(maindialog.fncheckname("A"), 0);
  // B remains loaded and unsaved, so both the net items and Save stay enabled.
  EXPECT_TRUE(fnnetitems());
  EXPECT_TRUE(fnenabled(CMSAVE));
  maindialog.fngetnet(maindialog.fncheckname("B"))->training = T;
  fnscriptchoose("fndelnetdlg", "B");
  fnscriptdialog<Listdattype>("fndelnetdlg", F);
  fncommand(CMDELNET);
  // A net in training cannot be deleted: message 30 comes before any question about saving.
  EXPECT_EQ(fnscriptmessages(), Ints{30});
  maindialog.fngetnet(maindialog.fncheckname("B"))->training = F;
  fnscriptchoose("fndelnetdlg", "B");
  fnscriptbutton(6);
  fncommand(CMDELNET);
  // With the last net gone, all items that need one are grey again.
  EXPECT_EQ(maindialog.fnnumnet(), 0);
  EXPECT_FALSE(fnnetitems());
  EXPECT_FALSE(fnenabled(CMSAVE));
}

// ---- Loading and saving keeps every file the program wrote -----------------

TEST_F(Netcmds, LoadAndSaveLeaveEveryKindsFileByteIdentical) {
  // The nets are built in a registry of their own. Their names are thus unknown to the controller,
  // which would otherwise refuse to load them with message 5.
  Netclass reg;
  Fileclass store;
  // One net of a kind, with its shape and options; train tells whether the file is to hold a
  // trained net.
  struct Case {
    const char* name;
    Nettype tp;
    long32 nin, nout;
    std::vector<long32> hid;
    Boolean unipol, outbin;
    bool train;
  } cases[] = {
      {"HOP", HOP, 0, 9, {}, F, T, true},     {"BAM", BAM, 4, 3, {}, F, T, false},
      {"PER", PER, 3, 2, {}, T, T, true},     {"PERB", PER, 2, 2, {}, F, F, false},
      {"MUL", MULPER, 2, 1, {3, 2}, T, F, true}, {"MUL0", MULPER, 2, 2, {}, F, F, false},
      {"HAM", HAM, 0, 0, {}, F, F, false},    {"KOH", KOHONEN, 0, 0, {}, F, F, false},
      {"DEEP", MULPER, 3, 2, std::vector<long32>(40, 12), F, F, true},  // a long sizes line
  };
  for (const Case& c : cases) {
    Netdattype d;
    std::memset(&d, 0, sizeof d);
    std::strcpy(d.netname, c.name);
    d.nettp = c.tp;
    d.ninneu = c.nin;
    d.noutneu = c.nout;
    d.nhidlay = static_cast<long32>(c.hid.size());
    for (size_t k = 0; k < c.hid.size(); k++) d.nhidneu[k] = c.hid[k];
    d.unipol = c.unipol;
    d.outbin = c.outbin;
    // The order matters: fndefnet enters the net, fnbuildnet makes its neurons, and fngetnetdat
    // then fetches the lists that the store writes. The chain stops at the first failure.
    ASSERT_TRUE(reg.fndefnet(&d) && reg.fnbuildnet(&d) && reg.fngetnetdat(&d)) << c.name;
    if (c.train) {
      // Trained with rates other than a new net's, as a training window would leave it.
      d.trained = T;
      // Values unlike those of a new net, so a field that the file or the loader dropped would
      // show in the comparison.
      d.nit = 1234;
      d.er = 0.01234f;
      d.lrnrte = 0.25f;
      d.errte = 0.02f;
      Netbasclass* net = reg.fngetnet(d.netnr);
      // The rates are set in the net as well as in the record, because the record is fetched anew
      // below.
      net->fnsetlrnrte(d.lrnrte);
      net->fnseterrte(d.errte);
      reg.fnputtrainres(&d);
      reg.fngetnetdat(&d);
    }
    // The store writes the first file directly; the controller then loads it and saves it over
    // itself, and the bytes must agree.
    ASSERT_TRUE(store.fnsavenet(&d)) << c.name;
    std::string file = fnreadfile(std::string("NET/") + c.name + ".NET");
    fnscriptfile("fnloaddlg", c.name);
    fncommand(CMLOAD);
    EXPECT_EQ(fnscriptmessages(), Ints{}) << c.name;
    fnsavenet(c.name);
    EXPECT_EQ(fnreadfile(std::string("NET/") + c.name + ".NET"), file) << c.name;
    // Only a trained perceptron's file holds the rates; the others keep a new net's.
    bool rates = c.train && (c.tp == PER || c.tp == MULPER);
    Netdattype e = fnnet(c.name);
    // An untrained net, or one of another kind, comes back with 0.5 and 0.1, the rates of a new
    // net.
    EXPECT_EQ(e.lrnrte, rates ? d.lrnrte : 0.5f) << c.name;
    EXPECT_EQ(e.errte, rates ? d.errte : 0.1f) << c.name;
    fnscriptclear();
  }
  // Gives back this registry's nets, as TearDown expects no live engine blocks at all.
  reg.fnemptynetlist();
}

}  // namespace

// ---- From the menus with the real Qt dialogs ---------------------------------

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <deque>
#include <sstream>

#include "panels/qtpanels.h"
#include "wsys/qt/msgbox.h"

namespace {

// Works the modal dialogs as they come up, one action per dialog.
class Dialogdriver {
 public:
  // A command blocks inside its modal dialog, but the dialog's event loop still serves timers. The
  // timer can therefore work the dialog while the test waits for the command to return.
  Dialogdriver() {
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [this] { fnstep(); });
    timer.start();
  }
  // Actions are used up in the order given, one for each dialog, so they must follow the order of
  // the commands.
  void fnthen(std::function<void(QDialog*)> act) { acts.push_back(act); }
  // A rest after the commands means that an expected dialog never came up.
  size_t fnleft() const { return acts.size(); }
  QStringList titles;

 private:
  void fnstep() {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // Dialogs may reuse one address: a dialog is marked once it is worked.
    if (!dlg || dlg->property("driven").toBool() || acts.empty()) return;
    // Marked before the action runs: the click may process events, and another tick must not spend
    // the next action on this same dialog.
    dlg->setProperty("driven", true);
    titles << dlg->windowTitle();
    auto act = acts.front();
    // Taken off the queue before it is called. The local copy keeps the action alive while it
    // runs, even if the queue changes meanwhile.
    acts.pop_front();
    act(dlg);
  }
  QTimer timer;
  std::deque<std::function<void(QDialog*)>> acts;
};

void fnok(QDialog* dlg) {
  QTest::mouseClick(dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                    Qt::LeftButton);
}

// Chooses the net of that name in a net-choice dialog, then OK.
std::function<void(QDialog*)> fnchoose(const char* name) {
  return [=](QDialog* dlg) {
    auto* tree = dlg->findChild<QTreeWidget*>("nets");
    // Exact match on the first column; a missing or doubled name fails the check rather than
    // picking some row.
    auto items = tree->findItems(name, Qt::MatchExactly, 0);
    ASSERT_EQ(items.size(), 1) << name;
    // The click goes to the viewport, the widget inside the tree that receives mouse events, at
    // the centre of the row.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(items[0]).center());
    fnok(dlg);
  };
}

// The values of a pattern file's rows (after its two heading lines).
std::vector<std::vector<float>> fnrows(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  std::vector<std::vector<float>> rows;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::vector<float> row;
    // Reading a line stops at its end or at the first text that is not a number. A blank line
    // gives an empty row.
    float v;
    while (l >> v) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

class Netcmdsqt : public Netcmds {
 protected:
  // The base puts the scripted dialogs in place first; the real Qt ones then replace them for the
  // test.
  void SetUp() override {
    Netcmds::SetUp();
    fnsetpanels(fnqtpanels());
    wsys::fnmsgboxscript(T);  // a box would be a numbered message: recorded, not shown
  }
  // Any recorded box counts as a failure here, because the round trips are meant to run without a
  // message.
  void TearDown() override {
    for (const auto& r : wsys::fnmsgboxrecords())
      ADD_FAILURE() << "message box: " << r.text;
    wsys::fnmsgboxscript(F);
    fnscriptpanels(T);  // the double again, for the checks of the fixture
    Netcmds::TearDown();
  }
};

// Build, Train, Test, Save, Delete, Load and Test again of an example net,
// every dialog worked with the mouse and the keyboard. head fills the
// second Build dialog; recall checks the rows of the result file.
void fnroundtrip(const char* name, Nettype tp, std::function<void(QDialog*)> head,
                 std::function<void(const std::vector<std::vector<float>>&)> recall) {
  std::string ex = TALVEN_EXAMPLES, pat = std::string("PATTERN/") + name + ".PAT",
              inp = std::string("INPUT/") + name + ".INP",
              out = std::string("OUTPUT/") + name + ".OUT";
  // The example's pattern and input files are copied into the fresh workspace, so the run leaves
  // the examples as they are.
  Workspacetest::fnwritefile(pat, Workspacetest::fnreadfile(ex + "/" + pat));
  Workspacetest::fnwritefile(inp, Workspacetest::fnreadfile(ex + "/" + inp));
  Dialogdriver drive;
  drive.fnthen([=](QDialog* dlg) {
    QTest::keyClicks(dlg->findChild<QLineEdit*>("name"), name);
    // The position in the list is taken to be the value of the kind.
    dlg->findChild<QComboBox*>("kind")->setCurrentIndex(tp);
    fnok(dlg);
  });
  drive.fnthen(head);
  // The four commands all use the net-choice dialog, so one action is queued for each.
  for (int i = 0; i < 4; i++) drive.fnthen(fnchoose(name));  // train, test, save, delete
  drive.fnthen([=](QDialog* dlg) {                           // load
    auto* list = dlg->findChild<QListWidget*>("namelist");
    auto items = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    QPoint at = list->visualItemRect(items[0]).center();
    // no comment
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);  // a double click's first press
    // The double click both chooses the name and accepts the dialog; no OK follows.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  });
  drive.fnthen(fnchoose(name));  // test again
  maindialog.fnhandlecom(CMBUILD, 0);
  maindialog.fnhandlecom(CMTRAIN, 0);
  maindialog.fnhandlecom(CMTEST, 0);
  // Kept before the net is deleted, for the comparison with the result after loading.
  std::string result = Workspacetest::fnreadfile(out);
  maindialog.fnhandlecom(CMSAVE, 0);
  EXPECT_TRUE(Workspacetest::fnexists(std::string("NET/") + name + ".NET"));
  maindialog.fnhandlecom(CMDELNET, 0);
  EXPECT_EQ(maindialog.fnnumnet(), 0);
  // Without this the last comparison could pass on the first test's file.
  std::filesystem::remove(out);
  maindialog.fnhandlecom(CMLOAD, 0);
  maindialog.fnhandlecom(CMTEST, 0);
  EXPECT_EQ(drive.fnleft(), 0u);
  // Covers the two kinds this helper is called with; a third would need its own name here.
  std::string kind = tp == HOP ? "HOP" : "BAM";
  // The titles prove the order of the dialogs and that the second Build dialog names the net and
  // its kind.
  EXPECT_EQ(drive.titles, QStringList({"Build Net", QString("Build Net %1: %2").arg(name, kind.c_str()),
                                       "Train Net", "Test Net", "Save Net", "Delete Net",
                                       "Load Net", "Test Net"}));
  EXPECT_EQ(Workspacetest::fnreadfile(out), result);
  recall(fnrows(result));
}

TEST_F(Netcmdsqt, HopfieldRoundTripFromTheMenus) {
  fnroundtrip(
      "LETTERS", HOP,
      [](QDialog* dlg) {
        auto* size = dlg->findChild<QSpinBox*>("noutneu");
        // Emptied first, so the typed digits are the whole number and do not join those already
        // shown.
        size->clear();
        QTest::keyClicks(size, "25");
        fnok(dlg);
      },
      [](const std::vector<std::vector<float>>& result) {
        // Every noisy letter is recalled as the letter it was made from.
        auto stored = fnrows(fnreadfile("PATTERN/LETTERS.PAT"));
        // Position p names the stored letter that noisy pattern p was made from; the fourth is
        // again letter 0.
        const int from[4] = {0, 1, 2, 0};
        ASSERT_EQ(result.size(), 4u);
        // A row is 25 input cells followed by 25 recalled ones, so the recalled part starts at
        // column 25.
        for (int p = 0; p < 4; p++)
          EXPECT_EQ(std::vector<float>(result[p].begin() + 25, result[p].end()), stored[from[p]])
              << "pattern " << p;
      });
  EXPECT_EQ(fnnet("LETTERS").trained, T);
}

TEST_F(Netcmdsqt, BamRoundTripFromTheMenus) {
  fnroundtrip(
      "PAIRS", BAM,
      [](QDialog* dlg) {
        for (auto [field, value] : {std::pair{"ninneu", "6"}, std::pair{"noutneu", "4"}}) {
          auto* spin = dlg->findChild<QSpinBox*>(field);
          spin->clear();
          QTest::keyClicks(spin, value);
        }
        fnok(dlg);
      },
      [](const std::vector<std::vector<float>>& result) {
        // Each stored input recalls its partner: rows are input, recalled input, output.
        auto stored = fnrows(fnreadfile("PATTERN/PAIRS.PAT"));
        ASSERT_EQ(result.size(), stored.size());
        // A row holds 6 inputs, 6 recalled inputs and 4 outputs. Columns 12 to 15 are compared
        // with the stored partner, which begins at column 6 of its own row.
        for (size_t p = 0; p < stored.size(); p++) {
          EXPECT_EQ(std::vector<float>(result[p].begin() + 12, result[p].end()),
                    std::vector<float>(stored[p].begin() + 6, stored[p].end()))
              << "pair " << p;
          EXPECT_EQ(std::vector<float>(result[p].begin() + 6, result[p].begin() + 12),
                    std::vector<float>(stored[p].begin(), stored[p].begin() + 6));
        }
      });
  EXPECT_EQ(fnnet("PAIRS").trained, T);
}

}  // namespace

namespace {

// A perceptron trains in a training window; the scheduler runs it to the end.
// A validation file that cannot be read (missing, or of another shape)
// shows message 70 and the plot settings again; cancelling them leaves the
// net as it was, and the method chosen stays with the dialog, not the net.
TEST_F(Netcmds, AValidationFileOfAnotherShapeShowsItsReasonAndTheSettingsAgain) {
  fnscriptbuild("AND", PER, 2, 1, {}, T, T);
  fncommand(CMBUILD);
  fnwritepat("AND", 2, 1, F, T, T, F, {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1});
  fnwritepat("WIDE", 3, 1, F, T, T, F, {0, 0, 0, 0});
  Netdattype before = fnnet("AND");
  fnscriptchoose("fntraindlg", "AND");
  for (const char* name : {"NOPE", "WIDE"})
    fnscriptdialog<Trcntrltype>("fntrainperdat", T, [name](Trcntrltype* t) {
      fnmethoddefaults(LRPROP, &t->trmethod);
      std::strcpy(t->valname, name);
    });
  fnscriptdialog<Trcntrltype>("fntrainperdat", F);
  fncommand(CMTRAIN);
  EXPECT_EQ(fnscriptmessages(), Ints({70, 70}));
  Netdattype after = fnnet("AND");
  EXPECT_EQ(maindialog.fnistraining(after.netnr), F);
  EXPECT_EQ(after.trmethod.rule, LONLINE);
  EXPECT_EQ(after.trained, before.trained);
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 0);
  std::memset(maindialog.trcntrl.valname, 0, sizeof maindialog.trcntrl.valname);
}

// Net Test with a labelled file: the summary above the result table, the
// answers in the result file; in message 71 with the results not shown.
TEST_F(Netcmds, TestAgainstALabelledFileGivesAccuracyAndConfusion) {
  fnscriptbuild("AND", PER, 2, 1, {}, T, T);
  fncommand(CMBUILD);
  fnwritepat("ANDL", 2, 1, F, T, T, F, {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1});
  struct Case {
    const char* lab;
    Boolean show;
    int msg;  // the message with the summary or the reason; 0 none
  } cases[] = {{"NOPE", T, 72}, {"ANDL", T, 0}, {"ANDL", F, 71}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lab << (c.show ? ", shown" : ", not shown"));
    maindialog.fncloseallMDI();
    maindialog.showtest = c.show;
    fnscriptclear();
    fnscriptdialog<Listdattype>("fntestdlg", T, [&c](Listdattype* l) {
      for (long32 k = 0; k < l->nnet; k++)
        if (std::strcmp(l->list[k].netname, "AND") == 0) l->chosennr = l->list[k].netnr;
      std::strcpy(l->labname, c.lab);
    });
    fnscriptbutton(6);  // test the untrained net anyway
    fncommand(CMTEST);
    const std::string want = std::string(c.lab) == "ANDL" ? "accuracy" : "PATTERN/NOPE.PAT";
    bool seen = false;
    for (const Panelscalltype& call : fnscriptcalls())
      if (call.fn == "fnprintmsg" && (call.n == 71 || call.n == 72)) {
        EXPECT_EQ(call.n, c.msg);
        seen = call.s1.find(want) != std::string::npos;
      }
    EXPECT_EQ(seen, c.msg != 0);
    if (std::string(c.lab) == "NOPE") {
      EXPECT_FALSE(std::filesystem::exists("OUTPUT/AND.OUT")) << "nothing written";
      continue;
    }
    const std::string outfile = fnreadfile("OUTPUT/AND.OUT");
    EXPECT_EQ(std::count(outfile.begin(), outfile.end(), '\n') >= 4, true) << outfile;
    ASSERT_EQ(maindialog.tablelist.fnnel(), c.show ? 1 : 0);
    if (c.show) {
      Tableclass* t = nullptr;
      maindialog.tablelist.fngetnext(&t);
      ASSERT_NE(t, nullptr);
      ASSERT_GE(t->note.size(), 4u);
      EXPECT_EQ(t->note[0], "PATTERN/ANDL.PAT, net AND");
      EXPECT_EQ(t->note[2].rfind("accuracy ", 0), 0u) << t->note[2];
      EXPECT_EQ(t->notesz, (int16)t->note.size());
    }
  }
  maindialog.showtest = T;
  std::memset(maindialog.listdat.labname, 0, sizeof maindialog.listdat.labname);
}

// A perceptron trains in a training window; the scheduler runs it to the end.
TEST_F(Netcmds, PerceptronTrainsInATrainingWindow) {
  // A seed whose weights need more than one epoch: with about one seed in
  // fifty the first epoch already meets the error and no window opens.
  fnfixrandomize(T, 1);
  fnscriptbuild("AND", PER, 2, 1, {}, T, T);
  fncommand(CMBUILD);
  // The fixed seed is needed for the build alone, where the weights are drawn; other random use
  // goes back to normal.
  fnfixrandomize(F, 0);
  fnwritepat("AND", 2, 1, F, T, T, F, {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1});
  fnscriptchoose("fntraindlg", "AND");
  // Graphics are off and each cell is without a plot, so the window trains without drawing any.
  fnscriptdialog<Trcntrltype>("fntrainperdat", T, [](Trcntrltype* t) {
    t->graphics = F;
    t->closeend = T;  // the window goes when its box is answered
    for (Celldattype& c : t->celldat) c.cell = NOPL;
  });
  wsys::fnmsgboxscript(T);  // the window's "completed" box: OK
  fncommand(CMTRAIN);
  EXPECT_EQ(fnscriptmessages(), Ints{});
  // The command returns with the window just opened. Training goes on from the message loop, which
  // the test has to run itself.
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 1);
  wsys::Msgtype m;
  // Up to 30 s, not a number of turns: on a loaded machine many turns pass
  // before Qt delivers the activation the window waits for.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 30000 && maindialog.trainwndlist.fnnel() > 0) {
    // With no message waiting, Qt events are pumped instead, so that activation and painting can
    // produce the next ones.
    if (!wsys::fnpeek(&m)) {
      wsys::fnpumpevents(F);
      continue;
    }
    wsys::fntranslate(&m);
    wsys::fndispatch(&m);
  }
  while (wsys::fnpeek(&m)) wsys::fndispatch(&m);
  wsys::fnmsgboxscript(F);
  // Zero means the window closed by itself; if the time ran out, this check fails instead of the
  // loop hanging.
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 0);
  Netdattype d = fnnet("AND");
  EXPECT_EQ(d.trained, T);
  EXPECT_EQ(d.saved, F);
  EXPECT_EQ(maindialog.fnistraining(d.netnr), F);
  // Training ended because the error came down to the limit, not merely because the window went.
  EXPECT_LE(d.er, d.errte);
  EXPECT_TRUE(fnenabled(CMSAVE));
  fnsavenet("AND");
  std::string file = fnreadfile("NET/AND.NET");
  // The part before INPUT is the head. A find result of 0 means that the file begins with exactly
  // these lines: kind, options, 2 inputs, 1 output, no hidden layers and the trained mark.
  EXPECT_EQ(file.substr(0, file.find("INPUT")).find("PER\nUNIPOL\nINCON\nOUTBIN\n2\n1\n0\n1\n"), 0u)
      << file;
}

}  // namespace

namespace {

// The sample workspace loads in this program and its nets give their answers.
TEST_F(Netcmds, EveryExampleNetLoadsAndAnswers) {
  std::string ex = TALVEN_EXAMPLES;
  struct Case {
    const char* name;
    std::vector<std::vector<float>> outputs;  // expected output columns per test row
  } cases[] = {
      {"AND", {{0}, {0}, {0}, {1}}},
      {"XOR", {{0}, {1}, {1}, {0}}},
      {"PAIRS", {{1, -1, -1, -1}, {-1, 1, -1, -1}, {-1, -1, 1, -1}}},
      {"LETTERS", {}},  // recall checked from the menus (Netcmdsqt)
  };
  for (const Case& c : cases) {
    // Net and input file are enough for a test; no pattern file is copied.
    for (std::string dir : {"NET/", "INPUT/"}) {
      std::string ext = dir == "NET/" ? ".NET" : ".INP";
      fnwritefile(dir + c.name + ext, fnreadfile(ex + "/" + dir + c.name + ext));
    }
    fnscriptfile("fnloaddlg", c.name);
    fncommand(CMLOAD);
    // A trained net is tested without question 14, so no button is scripted.
    EXPECT_EQ(fnnet(c.name).trained, T) << c.name;
    fnscriptchoose("fntestdlg", c.name);
    fncommand(CMTEST);
    EXPECT_EQ(fnscriptmessages(), Ints{}) << c.name;
    std::istringstream in(fnreadfile(std::string("OUTPUT/") + c.name + ".OUT"));
    std::string line;
    // Skips the two heading lines before the rows.
    std::getline(in, line);
    std::getline(in, line);
    for (const auto& want : c.outputs) {
      ASSERT_TRUE(std::getline(in, line)) << c.name;
      std::istringstream l(line);
      std::vector<float> row;
      float v;
      while (l >> v) row.push_back(v);
      ASSERT_GE(row.size(), want.size());
      // The outputs are the last columns of a row, whatever stands before them. For PAIRS, with 16
      // columns and 4 wanted, that is 12 to 15. The tolerance of 0.35 takes 0.7 as a 1 but not
      // 0.6.
      for (size_t k = 0; k < want.size(); k++)
        EXPECT_NEAR(row[row.size() - want.size() + k], want[k], 0.35f) << c.name << ": " << line;
    }
  }
}

}  // namespace

namespace {

// Suspend chosen while a long step of a command runs: the step fails, the
// command reports it, the busy window goes and the nets stay as they were.
TEST_F(Netcmds, SuspendDuringEachLongStepCancelsItCleanly) {
  // A command, the busy state at which Suspend is chosen, and the messages expected from the step
  // that failed.
  struct Case {
    const char* what;
    uint16_t cmd;
    int at;  // busy text standing when Suspend is chosen
    Ints msgs;
  } cases[] = {
      {"load", CMLOAD, 2, {3, 2}},
      {"save", CMSAVE, 5, {4}},
      {"copy", CMCOPY, 6, {38}},
  };
  // The hook sees the busy text when the operation pumps, so the small files are split into blocks
  // to give it the chance.
  Fileblockclass::fnsetsize(256);  // the small files take several blocks
  for (const Case& c : cases) {
    fnhopfiles("H");
    fnbuildhop("H");
    fnscriptchoose("fntraindlg", "H");
    fncommand(CMTRAIN);
    fnsavenet("H");
    std::string file = fnreadfile("NET/H.NET");
    fnscriptclear();
    if (c.cmd == CMLOAD) {
      // A loaded name would be refused before reading, so the net has to go first. It was just
      // saved, so no question comes.
      fnscriptchoose("fndelnetdlg", "H");
      fncommand(CMDELNET);
      fnscriptfile("fnloaddlg", "H");
    } else if (c.cmd == CMCOPY) {
      fnscriptdialog<Netdattype>("fncopydlg", T, [](Netdattype* d) {
        std::strcpy(d->netname, "H");
        std::strcpy(d->newname, "C");
      });
    } else {
      fnscriptchoose(c.cmd == CMTRAIN ? "fntraindlg" : "fnsavedlg", "H");
      // NET/H.NET exists from the preparation, so the save asks before replacing it.
      fnscriptbutton(6);
    }
    busyseen.clear();
    suspendat = c.at;
    fncommand(c.cmd);
    EXPECT_EQ(fnscriptmessages(), c.msgs) << c.what;
    EXPECT_EQ(fnbusywnd(), 0) << c.what;
    EXPECT_EQ(maindialog.fnsuspend(), F) << c.what;
    // The posted Suspend must have been taken from the queue, or it would stop the next command
    // instead.
    EXPECT_EQ(wsys::fnqueued(), 0) << c.what;
    // Holds for the interrupted save too: the old file is still there in full, not cut short.
    EXPECT_EQ(fnreadfile("NET/H.NET"), file) << c.what;
    EXPECT_FALSE(fnexists("NET/C.NET")) << c.what;
    // The load case deleted its only net beforehand, so a cancelled load must leave none.
    if (c.cmd == CMLOAD) EXPECT_EQ(maindialog.fnnumnet(), 0);
    else EXPECT_EQ(maindialog.fnistraining(fnnet("H").netnr), F) << c.what;
    // Each case builds, trains and saves H again, so the net, its file and the script are cleared
    // for the next round.
    maindialog.fnemptynetlist();
    std::filesystem::remove("NET/H.NET");
    fnscriptclear();
    suspendat = 0;
  }
}

}  // namespace

namespace {

// A test whose result cannot be written says so and keeps no patterns.
TEST_F(Netcmds, ATestWhoseResultCannotBeWrittenKeepsNoPatterns) {
  fnhopfiles("H");
  fnbuildhop("H");
  fnscriptchoose("fntraindlg", "H");
  fncommand(CMTRAIN);
  // Without the folder the net still runs; what fails is writing the result.
  std::filesystem::remove_all("OUTPUT");
  fnscriptchoose("fntestdlg", "H");
  fncommand(CMTEST);
  // Message 24 names the failed result file, and 22 follows for the test as a whole.
  EXPECT_EQ(fnscriptmessages(), Ints({24, 22}));
  // By then both the inputs and the computed outputs had been held, so both pointers have to be
  // cleared.
  EXPECT_EQ(maindialog.netdat.inpat, nullptr);
  EXPECT_EQ(maindialog.netdat.outpat, nullptr);
}


// ---- what a test shows: recall window, result table, summary line ----

class Recallcmds : public Netcmds {
 protected:
  // Copies an example's three files into the workspace and loads the net through the command. The
  // first recorded message, if any, is left for the calling test to check.
  void fncopyexample(const char* name) {
    std::string ex = TALVEN_EXAMPLES;
    for (std::string dir : {"NET/", "INPUT/", "PATTERN/"}) {
      std::string ext = dir == "NET/" ? ".NET" : dir == "INPUT/" ? ".INP" : ".PAT";
      fnwritefile(dir + name + ext, fnreadfile(ex + "/" + dir + name + ext));
    }
    fnscriptfile("fnloaddlg", name);
    fncommand(CMLOAD);
  }
  static std::string fnstatus() {
    char buf[300];
    wsys::fngetstatustext(maindialog.fngethappwnd(), buf, sizeof buf);
    return buf;
  }
  // Gives null when no recall window is open, so a caller must check before using it.
  static Recallwndclass* fnrecallwnd() {
    Recallwndclass* w = nullptr;
    if (maindialog.recwndlist.fnnel() == 0) return nullptr;
    maindialog.recwndlist.fngetnext(&w);
    return w;
  }
};

TEST_F(Recallcmds, HopfieldTestShowsEveryNoisyLetterSettling) {
  fncopyexample("LETTERS");
  // Both files are kept as text, to show at the end that testing changed neither.
  std::string net = fnreadfile("NET/LETTERS.NET"), in = fnreadfile("INPUT/LETTERS.INP");
  fnscriptchoose("fntestdlg", "LETTERS");
  fncommand(CMTEST);
  EXPECT_EQ(fnscriptmessages(), Ints{});
  EXPECT_EQ(fnstatus(), "LETTERS tested 4 patterns");
  ASSERT_EQ(maindialog.recwndlist.fnnel(), 1);
  EXPECT_EQ(maindialog.tablelist.fnnel(), 1) << "the result file in a view table";
  Recallwndclass* w = fnrecallwnd();
  ASSERT_NE(w, nullptr);
  char title[81];
  wsys::fngetwindowtext(w->fngethwnd(), title, sizeof title);
  EXPECT_STREQ(title, "Recall of net LETTERS");
  const long32 letter[] = {0, 1, 2, 0};  // T, L, X, T
  ASSERT_EQ(w->rec.pats.size(), 4u);
  for (long32 p = 0; p < 4; p++) {
    // Stored patterns are counted from 0 in the record but from 1 in the summary text.
    EXPECT_EQ(w->rec.pats[p].nearest, letter[p]) << p;
    EXPECT_EQ(w->rec.pats[p].dist, 0) << p;
  }
  // rfind with start 0 can match at the very beginning alone, so this is a test for the opening
  // words. The number of sweeps after them is left open.
  EXPECT_EQ(w->fnsummary(1).rfind("Pattern 2: recalled stored pattern 2, 0 cells wrong; stable after ", 0),
            0u) << w->fnsummary(1);
  // The pictures on the backing image: black where a value is 1, white where -1.
  Handle hwnd = w->fngethwnd();
  // Lets the window paint before its pixels are read.
  fnpumpmessages(0);
  const wsys::Colourtype black = wsys::fnrgb(0, 0, 0), white = wsys::fnrgb(255, 255, 255);
  for (long32 p = 0; p < 2; p++) {
    const Recalltype& r = w->rec.pats[p];
    // Pairs the place of a picture in the window with the values it should show: the input, and
    // the last state kept.
    struct Pictype {
      Bitmaptype b;
      const float* v;
    } pics[] = {{w->fninputpic(p), r.input.data()}, {w->fnstatepic(p, r.nkept - 1), r.last.data()}};
    for (const Pictype& pic : pics)
      for (long32 k = 0; k < 25; k++) {
        // Gives the middle of cell k, away from the borders. The column is k % cols and the row k
        // / cols, so with 5 columns cell 7 lies in column 2 of row 1.
        int x = pic.b.x + (int)(k % pic.b.cols) * pic.b.cell + pic.b.cell / 2;
        int y = pic.b.y + (int)(k / pic.b.cols) * pic.b.cell + pic.b.cell / 2;
        EXPECT_EQ(wsys::fngetwindowpixel(hwnd, x, y), pic.v[k] > 0 ? black : white)
            << "pattern " << p << " cell " << k;
      }
  }
  // Nothing of the net or its files changed; the recall window is listed.
  EXPECT_EQ(fnreadfile("NET/LETTERS.NET"), net);
  EXPECT_EQ(fnreadfile("INPUT/LETTERS.INP"), in);
  EXPECT_EQ(fnnet("LETTERS").saved, T);
  Handle kids[8];
  int n = wsys::fnmdichildren(maindialog.fngethclientwnd(), kids, 8);
  // The window must be among the client window's children, from which a list of open windows can
  // be made.
  EXPECT_NE(std::find(kids, kids + n, hwnd), kids + n);
  // Picture Save as PNG and SVG write OUTPUT/LETTERS-RECALL.*.
  wsys::fnmsgboxscript(T);
  // The recall window is the one the picture commands act on here; the boxes they may show are
  // scripted for their duration.
  for (uint16_t cmd : {157, 158}) maindialog.fnhandlecom(cmd, 0);
  wsys::fnmsgboxscript(F);
  EXPECT_TRUE(fnexists("OUTPUT/LETTERS-RECALL.PNG"));
  EXPECT_NE(fnreadfile("OUTPUT/LETTERS-RECALL.SVG").find("<svg"), std::string::npos);
  // Closing it gives its number back.
  wsys::fnpost(hwnd, wsys::WMCLOSE, 0, 0);
  // The close was posted, so it takes effect when the queue is worked.
  fnpumpmessages(0);
  EXPECT_EQ(maindialog.recwndlist.fnnel(), 0);
  EXPECT_FALSE(wsys::fniswindow(hwnd));
}

// The window works out the energies of the patterns it shows, when it
// shows them: those further down have none until they are scrolled to.
TEST_F(Recallcmds, EnergiesAreWorkedOutAsPatternsComeIntoView) {
  fncopyexample("LETTERS");
  std::string in = fnreadfile("INPUT/LETTERS.INP");
  size_t head = in.find('\n', in.find('\n') + 1) + 1;  // count line and names
  std::string many = "25 0 F T T F 40" + in.substr(in.find('\n'), head - in.find('\n'));
  for (int k = 0; k < 10; k++) many += in.substr(head);  // the four letters ten times
  fnwritefile("INPUT/LETTERS.INP", many);
  fnscriptchoose("fntestdlg", "LETTERS");
  fncommand(CMTEST);
  EXPECT_EQ(fnscriptmessages(), Ints{});
  Recallwndclass* w = fnrecallwnd();
  ASSERT_NE(w, nullptr);
  fnpumpmessages(0);
  ASSERT_EQ(w->rec.pats.size(), 40u);
  EXPECT_FALSE(w->rec.pats[0].energy.empty());
  EXPECT_TRUE(w->rec.pats[39].energy.empty());
  wsys::fnpost(w->fngethwnd(), wsys::WMKEYDOWN, wsys::KEYEND, 0);
  fnpumpmessages(0);
  EXPECT_GT(w->fntop(), 0);
  ASSERT_FALSE(w->rec.pats[39].energy.empty());
  // Pattern 40 is the fourth sample letter again: the same energies.
  EXPECT_EQ(w->rec.pats[39].energy, w->rec.pats[3].energy);
}

TEST_F(Recallcmds, TheResultFileIsTheSameWithTheWindowsSwitchedOff) {
  fncopyexample("LETTERS");
  fnscriptchoose("fntestdlg", "LETTERS");
  fncommand(CMTEST);
  std::string shown = fnreadfile("OUTPUT/LETTERS.OUT");
  fncommand(CMTESTSHOW);
  EXPECT_EQ(maindialog.showtest, F);
  EXPECT_EQ(wsys::fngetmenustate(maindialog.fngetwnddat()->hmenu, CMTESTSHOW) & wsys::MFCHECKED, 0);
  // Closes what the first test opened, so the zero counts below speak for the second test alone.
  maindialog.fncloseallMDI();
  fnscriptchoose("fntestdlg", "LETTERS");
  fncommand(CMTEST);
  EXPECT_EQ(fnreadfile("OUTPUT/LETTERS.OUT"), shown);
  EXPECT_EQ(maindialog.recwndlist.fnnel(), 0);
  EXPECT_EQ(maindialog.tablelist.fnnel(), 0);
  // The setting belongs to the controller and would outlast this test, so it is switched back on.
  fncommand(CMTESTSHOW);
  EXPECT_EQ(maindialog.showtest, T);
  // A second test replaces the open result table instead of refusing it.
  fnscriptchoose("fntestdlg", "LETTERS");
  fncommand(CMTEST);
  fnscriptchoose("fntestdlg", "LETTERS");
  fncommand(CMTEST);
  EXPECT_EQ(maindialog.tablelist.fnnel(), 1);
  // Each test opens another recall window, while the result table of the same file is replaced, so
  // the counts differ.
  EXPECT_EQ(maindialog.recwndlist.fnnel(), 2);
  EXPECT_EQ(fnscriptmessages(), Ints{});
}

TEST_F(Recallcmds, SummariesAfterTrainAndTest) {
  fnhopfiles("H");
  fnbuildhop("H");
  fnscriptchoose("fntraindlg", "H");
  fncommand(CMTRAIN);
  EXPECT_EQ(fnstatus(), "H learned 2 patterns");
  // Loads AND beside the trained H; the status line must then speak of the net tested last.
  fncopyexample("AND");
  fnscriptchoose("fntestdlg", "AND");
  fncommand(CMTEST);
  EXPECT_EQ(fnscriptmessages(), Ints{});
  EXPECT_EQ(fnstatus(),
            "AND: 4 of 4 patterns with every output within 0.5 of the target; MSE 0.0000 over 4 "
            "inputs with targets");
  EXPECT_EQ(maindialog.recwndlist.fnnel(), 0) << "a perceptron has no recall window";
  EXPECT_EQ(maindialog.tablelist.fnnel(), 1);
}

TEST_F(Recallcmds, AddNoiseWritesASeededInputFile) {
  fncopyexample("LETTERS");
  std::vector<float> letters = fnpatvalues(fnreadfile("PATTERN/LETTERS.PAT"));
  // Runs the noise command on the example letters and returns the new input file's text. A name
  // whose file exists leads to a question for which the lambda scripts no answer.
  auto fnnoise = [this](const char* name, long32 percent, uint32_t seed) {
    fnscriptdialog<Noisedattype>("fnnoisedlg", T, [=](Noisedattype* n) {
      std::strcpy(n->fname, "LETTERS");
      n->test = n->output = F;
      std::strcpy(n->newname, name);
      n->percent = percent;
      n->seed = seed;
    });
    fncommand(CMPATNOISE);
    return fnreadfile(std::string("INPUT/") + name + ".INP");
  };
  std::string none = fnnoise("N0", 0, 5);
  // The new file has 25 inputs, no outputs and the 3 patterns of its source.
  EXPECT_EQ(none.substr(0, none.find('\n')), "25 0 F T T F 3");
  EXPECT_EQ(fnpatvalues(none), letters);
  std::vector<float> all = fnpatvalues(fnnoise("N100", 100, 5));
  ASSERT_EQ(all.size(), letters.size());
  // At 100 percent each value is turned round, so 1 becomes -1 and the reverse, whatever the seed.
  for (size_t k = 0; k < all.size(); k++) EXPECT_EQ(all[k], -letters[k]);
  // NA and NB share a seed and must agree to the byte; NC differs from them in the seed alone.
  std::string a = fnnoise("NA", 20, 77), b = fnnoise("NB", 20, 77), c = fnnoise("NC", 20, 78);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a, none);
  EXPECT_EQ(maindialog.noisedat.seed, 78u) << "the seed is kept for the next dialog";
  EXPECT_EQ(fnstatus().rfind("INPUT/NC.INP: ", 0), 0u) << fnstatus();
  // An existing target asks first; a continuous source is refused.
  fnnoise("NA", 20, 1);
  EXPECT_EQ(fnreadfile("INPUT/NA.INP"), a) << "Cancel keeps the file";
  // One question in all: the earlier names were new, so none of those runs had to ask.
  EXPECT_EQ(fnscriptquestions(), Ints{11});
  // Values such as 0.5 and 0.25 are not two-valued, so there is no opposite to turn them into;
  // message 48 refuses the file.
  fnwritepat("C", 2, 1, F, F, T, F, {0.5f, 0.25f, 1, 0, 1, 0});
  fnscriptdialog<Noisedattype>("fnnoisedlg", T, [](Noisedattype* n) {
    std::strcpy(n->fname, "C");
    n->test = n->output = F;
    std::strcpy(n->newname, "CN");
  });
  fncommand(CMPATNOISE);
  EXPECT_EQ(fnscriptmessages(), Ints{48});
  EXPECT_FALSE(fnexists("INPUT/CN.INP"));
  // A source that breaks off: the message says where, nothing is written.
  std::string pat = fnreadfile("PATTERN/LETTERS.PAT");
  // Half of the text keeps the info line but loses patterns it promises.
  fnwritefile("PATTERN/CUT.PAT", pat.substr(0, pat.size() / 2));
  fnscriptdialog<Noisedattype>("fnnoisedlg", T, [](Noisedattype* n) {
    std::strcpy(n->fname, "CUT");
    n->test = n->output = F;
    std::strcpy(n->newname, "CUTN");
  });
  fncommand(CMPATNOISE);
  std::vector<std::pair<int, std::string>> notes = fnnotes();
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back().first, 19);
  // The line number depends on where the cut falls, so just the file name and the word line are
  // checked.
  EXPECT_EQ(notes.back().second.rfind("PATTERN/CUT.PAT, line ", 0), 0u) << notes.back().second;
  EXPECT_FALSE(fnexists("INPUT/CUTN.INP"));
  // One that claims more values than it holds says so.
  fnwritefile("PATTERN/CUT.PAT", "25 0 F T T T 700000\n h\n");
  fnscriptdialog<Noisedattype>("fnnoisedlg", T, [](Noisedattype* n) {
    std::strcpy(n->fname, "CUT");
    n->test = n->output = F;
    std::strcpy(n->newname, "CUTN");
  });
  fncommand(CMPATNOISE);
  notes = fnnotes();
  EXPECT_EQ(notes.back(), std::make_pair(19, std::string("PATTERN/CUT.PAT, line 1: the info line asks for 17500000 "
                                                          "values, the file is too short for them")));
  EXPECT_FALSE(fnexists("INPUT/CUTN.INP"));
  // The source is checked before the question about an existing target:
  // a run that fails asks nothing and leaves the target as it was.
  const size_t asked = fnscriptquestions().size();
  // Three ways to fail: too short, continuous, and not there. The target NA exists, so a question
  // asked too early would raise the count.
  for (const char* source : {"CUT", "C", "MISSING"}) {
    fnscriptdialog<Noisedattype>("fnnoisedlg", T, [source](Noisedattype* n) {
      std::strcpy(n->fname, source);
      n->test = n->output = F;
      std::strcpy(n->newname, "NA");
    });
    fncommand(CMPATNOISE);
    EXPECT_EQ(fnscriptquestions().size(), asked) << source;
    EXPECT_EQ(fnreadfile("INPUT/NA.INP"), a) << source;
  }
}


TEST_F(Recallcmds, BamTestShowsBothLayersAndItsPairs) {
  fncopyexample("PAIRS");
  fnscriptchoose("fntestdlg", "PAIRS");
  fncommand(CMTEST);
  EXPECT_EQ(fnscriptmessages(), Ints{});
  Recallwndclass* w = fnrecallwnd();
  ASSERT_NE(w, nullptr);
  // The state of this net puts both layers one after the other: 6 cells and then 4.
  EXPECT_EQ(w->rec.nstate, 6 + 4) << "X layer, then Y layer";
  ASSERT_EQ(w->rec.pats.size(), 3u);
  for (long32 p = 0; p < 3; p++) {
    EXPECT_EQ(w->rec.pats[p].nearest, p) << "each input recalls its own pair";
    EXPECT_EQ(w->rec.pats[p].dist, 0);
    // One step updates one layer and then the other, so the number of sweeps is even when it
    // stops.
    EXPECT_EQ(w->rec.pats[p].nsweep % 2, 0) << "two sweeps per step";
  }
}

// The summary line of each way a recall can end.
TEST_F(Recallcmds, SummaryTexts) {
  Recallwndclass w;
  w.rec.nettp = HOP;
  w.rec.nstate = 2;
  w.rec.nsweepstep = 1;
  struct Casetype {
    long32 nearest, dist, nsweep;
    std::vector<double> energy;
    const char* text;
  } cases[] = {
      {0, 0, 2, {-3, -5, -5}, "Pattern 1: recalled stored pattern 1, 0 cells wrong; stable after 2 sweeps; E -3 -> -5"},
      {1, 3, 1, {0.5, 2}, "Pattern 1: spurious state, 3 cells from stored pattern 2; stable after 1 sweep; E 0.5 -> 2"},
      {2, 1, MAXSTABIT, {6, 6}, "Pattern 1: spurious state, 1 cell from stored pattern 3; no stable state after 999999 sweeps; E 6 -> 6"},
      {-1, 0, 3, {}, "Pattern 1: no stored patterns to compare; stable after 3 sweeps"},
      // Only the last state was kept (the limit of the values): its energy alone.
      {0, 0, 2, {-5}, "Pattern 1: recalled stored pattern 1, 0 cells wrong; stable after 2 sweeps; E -5 at the end"},
  };
  for (const Casetype& c : cases) {
    Recalltype r;
    r.nearest = c.nearest;
    r.dist = c.dist;
    r.nsweep = c.nsweep;
    r.energy = c.energy;
    w.rec.pats = {r};
    EXPECT_EQ(w.fnsummary(0), c.text);
  }
}

}  // namespace

// A loaded net whose file another writer rewrote: File Save asks question 16
// instead of 4, and the answers do what they say.
TEST_F(Netcmds, SaveOverAFileChangedOutsideAsks) {
  struct Casetype {
    int answer;
    bool ours;    // the file holds the net afterwards
    bool loaded;  // the net is still in memory
  } cases[] = {{6, true, true}, {7, false, false}, {2, false, true}};
  for (const Casetype& c : cases) {
    SCOPED_TRACE(c.answer);
    std::remove("NET/A.NET");
    fnbuildhop("A");
    fnsavenet("A");
    maindialog.fnemptynetlist();
    fnscriptfile("fnloaddlg", "A");
    fncommand(CMLOAD);
    ASSERT_NE(maindialog.fncheckname("A"), 0);
    fnwritefile("NET/A.NET", "HOP rewritten by another writer\n");
    fnscriptchoose("fnsavedlg", "A");
    fnscriptbutton(c.answer);
    fncommand(CMSAVE);
    EXPECT_EQ(fnscriptquestions(), Ints{16});
    EXPECT_EQ(fnreadfile("NET/A.NET") == "HOP rewritten by another writer\n", !c.ours);
    EXPECT_EQ(maindialog.fncheckname("A") != 0, c.loaded);
    EXPECT_EQ(fnnetitems(), c.loaded) << "the net items follow the nets in memory";
    // Its own save is no change from outside: the next Save asks question 4.
    if (c.ours) {
      fnscriptchoose("fnsavedlg", "A");
      fnscriptbutton(2);
      fncommand(CMSAVE);
      EXPECT_EQ(fnscriptquestions(), Ints({16, 4}));
    }
    maindialog.fnemptynetlist();
    fnscriptclear();
  }
}

// A summary line wider than the recall window is reached with its
// horizontal bar: the lines stay inside the window.
TEST_F(Recallcmds, ANarrowRecallWindowScrollsItsLinesSideways) {
  fncopyexample("LETTERS");
  fnscriptchoose("fntestdlg", "LETTERS");
  fncommand(CMTEST);
  Recallwndclass* w = fnrecallwnd();
  ASSERT_NE(w, nullptr);
  Handle hwnd = w->fngethwnd();
  wsys::fnmovewindow(hwnd, 0, 0, 300, 400, T);
  for (int i = 0; i < 5; i++) fnpumpmessages(0);
  EXPECT_TRUE(wsys::fnisscrollbarshown(hwnd, wsys::SBHORZ));
  int mn = 0, mx = 0;
  wsys::fngetscrollrange(hwnd, wsys::SBHORZ, &mn, &mx);
  EXPECT_GT(mx, 0);
  // Its end shows the end of the longest line.
  wsys::fnsend(hwnd, wsys::WMHSCROLL, wsys::SBBOTTOM, 0);
  for (int i = 0; i < 5; i++) fnpumpmessages(0);
  EXPECT_EQ(wsys::fngetscrollpos(hwnd, wsys::SBHORZ), mx);
  // Wide enough again, the bar goes.
  wsys::fnmovewindow(hwnd, 0, 0, 1400, 400, T);
  for (int i = 0; i < 5; i++) fnpumpmessages(0);
  EXPECT_FALSE(wsys::fnisscrollbarshown(hwnd, wsys::SBHORZ));
  EXPECT_EQ(wsys::fngetscrollpos(hwnd, wsys::SBHORZ), 0);
}
