// The orderly end: Exit, the frame's close request and the system's
// shutdown query, the offer to save unsaved nets, Close All.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "appfixture.h"
#include "store/fileblock.h"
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
  EXPECT_EQ(wd->hmenu + wd->htabmenu + wd->htrmenu + wd->hgrmenu, 0);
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
