// The orderly end: Exit, the frame's close request and the system's
// shutdown query, the offer to save unsaved nets, Close All.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "appfixture.h"
#include "store/fileblock.h"
#include "table/table.h"
#include "wsys/files.h"
#include "wsys/qt/app.h"
#include "wsys/qt/help.h"

using namespace wsys;

namespace {

class Shutdowntest : public Workspacetest {
 protected:
  // A built perceptron, unsaved.
  void fnnet(const char* name, long32 ninneu = 2, long32 noutneu = 1) {
    Netdattype nd = Netdattype();
    std::strcpy(nd.netname, name);
    nd.nettp = PER;
    ASSERT_TRUE(maindialog.fndefnet(&nd));
    nd.ninneu = ninneu;
    nd.noutneu = noutneu;
    nd.unipol = T;
    ASSERT_TRUE(maindialog.fnbuildnet(&nd));
    nd.saved = F;
    ASSERT_TRUE(maindialog.fnsetsave(&nd));
  }
  // Pattern New of a free training file of one input and one output,
  // with one pattern typed and not saved.
  Tableclass* fnchangedtable(const char* name) {
    fnscriptdialog<Netpattype>("fnpattypedlg", T, [](Netpattype* p) { p->owned = F; });
    fnscriptdialog<Netpattype>("fnpatdatdlg", T, [=](Netpattype* p) {
      std::strcpy(p->fname, name);
      p->ninneu = p->noutneu = 1;
      p->unipol = T;
    });
    fncommand(CMPATNEW);
    if (maindialog.tablelist.fnnel() != 1) return nullptr;
    Tableclass* t = nullptr;
    maindialog.tablelist.fngetnext(&t);
    for (const char* c = "1\r0\r"; *c; c++) fnsend(t->fngethwnd(), WMCHAR, (uint8_t)*c, 1);
    fnpump();
    return t;
  }
  Boolean fnnetfile(const char* name) {
    struct stat st;
    return stat((dir + "/NET/" + name + ".NET").c_str(), &st) == 0 ? T : F;
  }
};

}  // namespace

TEST_F(Shutdowntest, ExitWithNothingOpenEndsTheProgramWithCodeZero) {
  fncommand(CMEXIT);
  EXPECT_TRUE(quit);
  EXPECT_EQ(exitcode, 0);
  EXPECT_EQ(maindialog.fngethappwnd(), 0);
  EXPECT_FALSE(fniswindow(frame));
  const Wnddattype* wd = maindialog.fngetwnddat();
  EXPECT_EQ(wd->hmenu + wd->htabmenu + wd->htrmenu + wd->hgrmenu + wd->hrecmenu, 0);
  EXPECT_TRUE(fnscriptmessages().empty());
}

TEST_F(Shutdowntest, CloseRequestAndShutdownQueryRunTheSameOrderlyEnd) {
  for (uint16_t msg : {WMCLOSE, WMQUERYENDSESSION}) {
    if (!frame) {  // the second round starts the program again
      Apptest::TearDown();
      quit = F;
      Apptest::SetUp();
    }
    // The system's query is answered 0: the program ends itself.
    EXPECT_EQ(fnsend(frame, msg, 0, 0), 0);
    EXPECT_TRUE(fniswindow(frame)) << "nothing is destroyed inside the query";
    fnpump();
    EXPECT_TRUE(quit) << msg;
    EXPECT_FALSE(fniswindow(frame)) << msg;
    frame = 0;
  }
}

TEST_F(Shutdowntest, UnsavedNetsAreOfferedOldestFirstAndCancelKeepsTheProgram) {
  fnnet("OLD");
  fnnet("NEW");
  fnscriptclear();
  fnscriptbutton(7);  // OLD: no
  fnscriptbutton(2);  // NEW: cancel
  fncommand(CMEXIT);
  ASSERT_EQ(fnscriptquestions(), (std::vector<int>{7, 7}));
  EXPECT_EQ(fnscriptcalls()[0].s1, "OLD");
  EXPECT_EQ(fnscriptcalls()[1].s1, "NEW");
  EXPECT_FALSE(quit);
  EXPECT_TRUE(fniswindow(frame));
  EXPECT_EQ(maindialog.fnnumnet(), 2);
  EXPECT_EQ(fnstates(CMSAVE), std::vector<int>(4, MFENABLED));  // recomputed after Cancel

  fnscriptclear();
  fnscriptbutton(6);  // OLD: save it
  fnscriptbutton(7);  // NEW: no
  fncommand(CMEXIT);
  EXPECT_EQ(fnscriptquestions(), (std::vector<int>{7, 7}));
  EXPECT_TRUE(fnscriptmessages().empty());
  EXPECT_TRUE(fnnetfile("OLD"));
  EXPECT_FALSE(fnnetfile("NEW"));
  EXPECT_TRUE(quit);
  EXPECT_EQ(maindialog.fnnumnet(), 0);
  EXPECT_EQ(fnbusywnd(), 0);
}

namespace {

// What the queue's pump saw while the exit saved a net.
Boolean savingshown = F;
void fnsavehook(Boolean wait) {
  wsys::fnpumpevents(wait);
  Handle all[8];
  int n = fnmdichildren(maindialog.fngethclientwnd(), all, 8);
  for (int i = 0; i < n; i++)
    if (std::strcmp(fngetclassname(all[i]), "Suspwnd") == 0 && maindialog.fnsuspend())
      savingshown = T;
}

}  // namespace

TEST_F(Shutdowntest, TheExitSavesBehindTheBusyWindow) {
  // The save pumps messages: the busy window keeps other commands out.
  Fileblockclass::fnsetsize(256);
  fnnet("A", 60, 60);  // a file of several write blocks
  fnscriptclear();
  fnscriptbutton(6);
  savingshown = F;
  fnsetpumphook(fnsavehook);
  fncommand(CMEXIT);
  fnsetpumphook(wsys::fnpumpevents);
  EXPECT_TRUE(savingshown);
  EXPECT_TRUE(fnnetfile("A"));
  EXPECT_TRUE(quit);
}

TEST_F(Shutdowntest, AnExistingNetFileIsOverwrittenOnlyAfterQuestionFour) {
  fnnet("A");
  FILE* f = std::fopen((dir + "/NET/A.NET").c_str(), "w");
  ASSERT_TRUE(f);
  std::fputs("old\n", f);
  std::fclose(f);
  fnscriptclear();
  fnscriptbutton(6);  // save A
  fnscriptbutton(2);  // cancel at the overwrite question
  fncommand(CMEXIT);
  EXPECT_EQ(fnscriptquestions(), (std::vector<int>{7, 4}));
  EXPECT_EQ(fnscriptcalls()[1].s1, "A");
  EXPECT_FALSE(quit);
  EXPECT_EQ(maindialog.fnnumnet(), 1);

  fnscriptclear();
  fnscriptbutton(6);
  fnscriptbutton(6);
  fncommand(CMEXIT);
  EXPECT_EQ(fnscriptquestions(), (std::vector<int>{7, 4}));
  EXPECT_TRUE(quit);
  f = std::fopen((dir + "/NET/A.NET").c_str(), "r");
  ASSERT_TRUE(f);
  char line[16] = "";
  EXPECT_NE(std::fgets(line, sizeof line, f), nullptr);
  std::fclose(f);
  EXPECT_STRNE(line, "old\n");
}

// A saved net's file rewritten by another writer: the exit asks question 16
// instead of 4, and No keeps the other file.
TEST_F(Shutdowntest, AtTheExitANetFileChangedOutsideIsKeptOnNo) {
  fnnet("A");
  fnscriptclear();
  fnscriptdialog<Listdattype>("fnsavedlg", T,
                              [](Listdattype* l) { l->chosennr = maindialog.fncheckname("A"); });
  fncommand(CMSAVE);
  ASSERT_TRUE(fnnetfile("A"));
  Netdattype nd = Netdattype();
  nd.netnr = maindialog.fncheckname("A");
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  nd.saved = F;
  ASSERT_TRUE(maindialog.fnsetsave(&nd));
  FILE* f = std::fopen((dir + "/NET/A.NET").c_str(), "w");
  ASSERT_TRUE(f);
  std::fputs("rewritten by another writer\n", f);
  std::fclose(f);
  fnscriptclear();
  fnscriptbutton(6);  // save A
  fnscriptbutton(7);  // no: keep the other file
  fncommand(CMEXIT);
  EXPECT_EQ(fnscriptquestions(), (std::vector<int>{7, 16}));
  EXPECT_TRUE(quit);
  f = std::fopen((dir + "/NET/A.NET").c_str(), "r");
  ASSERT_TRUE(f);
  char line[40] = "";
  EXPECT_NE(std::fgets(line, sizeof line, f), nullptr);
  std::fclose(f);
  EXPECT_STREQ(line, "rewritten by another writer\n");
}

TEST_F(Shutdowntest, ExitWhileSuspendedIsRefusedWithMessage37ByTheFrameOnly) {
  fncommand(CMSUSPEND);
  fnscriptclear();
  fncommand(CMEXIT);  // a refused command: silently ignored
  EXPECT_TRUE(fnscriptmessages().empty());
  fnsend(frame, WMCLOSE, 0, 0);
  fnpump();
  EXPECT_EQ(fnscriptmessages(), std::vector<int>{37});
  EXPECT_FALSE(quit);
}

TEST_F(Shutdowntest, CloseAllEmptiesTheListsAndStopsTheScheduler) {
  ASSERT_NE(maindialog.tablelist.fnnew(), 0);
  ASSERT_NE(maindialog.grphwndlist.fnnew(), 0);
  ASSERT_NE(maindialog.trainwndlist.fnnew(), 0);  // windows never created: they close at once
  maindialog.train = T;
  fncommand(CMCLOSEALL);
  EXPECT_EQ(maindialog.tablelist.fnnel(), 0);
  EXPECT_EQ(maindialog.grphwndlist.fnnel(), 0);
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 0);
  EXPECT_FALSE(maindialog.train);
  EXPECT_FALSE(quit);
  EXPECT_TRUE(fnscriptmessages().empty());
}

TEST_F(Shutdowntest, ABrokenListIsReportedEmptiedAndClosingGoesOn) {
  maindialog.grphwndlist.nel = 1;  // a count with no node behind it
  maindialog.tablelist.nel = 1;
  fnscriptclear();
  EXPECT_TRUE(maindialog.fncloseallMDI());
  EXPECT_EQ(fnscriptmessages(), (std::vector<int>{41, 32}));
}

// Cancel at the table's question keeps every window and net and asks nothing more.
TEST_F(Shutdowntest, ExitCancelledAtAChangedTableKeepsEverything) {
  fnnet("A");
  Tableclass* t = fnchangedtable("P");
  ASSERT_NE(t, nullptr);
  fnscriptclear();
  fnmsgboxclear();
  fnmsgboxanswer(IDCANCEL);
  fncommand(CMEXIT);
  ASSERT_EQ(fnmsgboxrecords().size(), 2u);  // beep and box
  EXPECT_NE(fnmsgboxrecords()[1].text.find("Save before closing?"), std::string::npos);
  EXPECT_TRUE(fnscriptquestions().empty()) << "no net question after the Cancel";
  EXPECT_FALSE(quit);
  EXPECT_EQ(maindialog.tablelist.fnnel(), 1);
  EXPECT_FALSE(t->saved);
  EXPECT_EQ(t->maxtabpl.x, 2);  // the typed pattern is still there
  EXPECT_EQ(t->netpat.table[0], 1.0f);
  EXPECT_EQ(maindialog.fnnumnet(), 1);
}

// The net questions come before anything closes: Cancel there keeps the
// changed table open with its values.
TEST_F(Shutdowntest, ExitCancelledAtTheNetQuestionKeepsTheTables) {
  fnnet("A");
  Tableclass* t = fnchangedtable("P");
  ASSERT_NE(t, nullptr);
  fnscriptclear();
  fnmsgboxclear();
  fnmsgboxanswer(IDNO);  // the table: do not save
  fnscriptbutton(2);     // the net: Cancel
  fncommand(CMEXIT);
  EXPECT_EQ(fnscriptquestions(), std::vector<int>{7});
  EXPECT_FALSE(quit);
  ASSERT_EQ(maindialog.tablelist.fnnel(), 1);
  EXPECT_FALSE(t->saved);
  EXPECT_EQ(t->maxtabpl.x, 2);  // the typed pattern is still there
  EXPECT_EQ(t->netpat.table[0], 1.0f);
  EXPECT_EQ(fnstates(CMSAVE), std::vector<int>(4, MFENABLED));
}

// A save that fails at the exit asks whether to end anyway; No keeps the
// program with every net and table, Yes ends it.
TEST_F(Shutdowntest, AFailedSaveAtExitAsksWhetherToEndAnyway) {
  fnnet("A");
  Tableclass* t = fnchangedtable("P");
  ASSERT_NE(t, nullptr);
  for (int round = 0; round < 2; round++) {
    fnscriptclear();
    fnmsgboxclear();
    fnmsgboxanswer(IDNO);                // the table: do not save
    fnscriptbutton(6);                   // save A
    fnscriptbutton(round == 0 ? 7 : 6);  // end anyway?
    wsys::fnsetwritefault(1);
    fncommand(CMEXIT);
    wsys::fnsetwritefault(0);
    EXPECT_EQ(fnscriptquestions(), (std::vector<int>{7, 6})) << round;
    EXPECT_EQ(fnscriptmessages(), std::vector<int>{4}) << round;
    EXPECT_EQ(fnscriptcalls()[2].s1, "A");
    EXPECT_FALSE(fnnetfile("A"));
    if (round == 0) {
      EXPECT_FALSE(quit);
      EXPECT_EQ(maindialog.fnnumnet(), 1);
      EXPECT_EQ(maindialog.tablelist.fnnel(), 1);
      EXPECT_FALSE(t->saved);
      EXPECT_EQ(fnstates(CMSAVE), std::vector<int>(4, MFENABLED));
      EXPECT_EQ(fnbusywnd(), 0);
    } else {
      EXPECT_TRUE(quit);
      EXPECT_EQ(exitcode, 0);
    }
  }
}

// Exit while a net trains: box 3 and the net question are asked first; the
// end stops the training, then saves the net with its weights.
TEST_F(Shutdowntest, ExitDuringTrainingSavesTheNetAfterItsTrainingEnds) {
  Netdattype& nd = maindialog.netdat;
  nd = Netdattype();
  std::strcpy(nd.netname, "XOR");
  nd.nettp = MULPER;
  ASSERT_TRUE(maindialog.fndefnet(&nd));
  nd.ninneu = 2;
  nd.noutneu = 1;
  nd.nhidlay = 1;
  nd.nhidneu[0] = 2;
  nd.unipol = T;
  ASSERT_TRUE(maindialog.fnbuildnet(&nd));
  ASSERT_TRUE(maindialog.fngetnetdat(&nd));
  const float in[8] = {0, 0, 0, 1, 1, 0, 1, 1}, out[4] = {0, 1, 1, 0};
  nd.npat = 4;
  nd.inpat = (float*)Memclass::fnsysalloc(sizeof in);
  nd.outpat = (float*)Memclass::fnsysalloc(sizeof out);
  std::memcpy(nd.inpat, in, sizeof in);
  std::memcpy(nd.outpat, out, sizeof out);
  ASSERT_TRUE(maindialog.fnputtrainpat(&nd));
  Trcntrltype& tc = maindialog.trcntrl;
  tc = Trcntrltype();
  tc.ninneu = 2;
  tc.noutneu = 1;
  tc.nhidlay = 1;
  tc.nhidneu[0] = 2;
  tc.errte = 0.0f;  // never reached: the training runs until it is ended
  tc.lrnrte = 0.5f;
  tc.graphics = F;
  for (Celldattype& cd : tc.celldat) cd.cell = NOPL;
  ASSERT_TRUE(maindialog.fnperceptrainwnd());
  ASSERT_EQ(maindialog.trainwndlist.fnnel(), 1);
  fnscriptclear();
  fnmsgboxclear();
  fnmsgboxanswer(IDYES);  // end the training
  fnscriptbutton(6);      // save XOR
  wsys::fnpost(frame, WMCOMMAND, CMEXIT, 0);  // behind the scheduler's 133
  fnpump();
  EXPECT_EQ(fnscriptquestions(), std::vector<int>{7});
  EXPECT_TRUE(fnscriptmessages().empty());
  EXPECT_TRUE(fnnetfile("XOR"));
  EXPECT_TRUE(quit);
}
