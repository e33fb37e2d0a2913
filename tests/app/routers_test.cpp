// The routers of the child windows when a list is found broken.
#include <cstring>
#include <filesystem>

#include "appfixture.h"
#include "panels/traindlgs.h"

using namespace wsys;

namespace {

class Routertest : public Workspacetest {
 protected:
  // File Load and Net Train of the example XOR net with a required error it
  // never reaches, without running the scheduler: one window trains.
  long32 fntrainxor() {
    namespace fs = std::filesystem;
    fs::path ex = fs::path(TALVEN_SOURCE_DIR) / "examples";
    fs::copy_file(ex / "NET/XOR.NET", "NET/XOR.NET");
    fs::copy_file(ex / "PATTERN/XOR.PAT", "PATTERN/XOR.PAT");
    fnscriptdialog<Netdattype>("fnloaddlg", T,
                               [](Netdattype* d) { std::strcpy(d->netname, "XOR"); });
    maindialog.fnhandlecom(CMLOAD, 0);
    long32 nr = maindialog.fncheckname("XOR");
    fnscriptdialog<Listdattype>("fntraindlg", T, [nr](Listdattype* l) { l->chosennr = nr; });
    if (maindialog.fnistrained(nr)) fnscriptbutton(6);
    fnscriptdialog<Trcntrltype>("fntrainperdat", T, [](Trcntrltype* t) {
      fntrcntrlforget();
      fntrcntrloffer(t);
      t->errte = 1e-12f;
    });
    maindialog.fnhandlecom(CMTRAIN, 0);
    return nr;
  }
};

}  // namespace

TEST_F(Routertest, ABrokenTrainingWindowListClosesTheWindowsItReachesSoNoNetStaysInTraining) {
  long32 nr = fntrainxor();
  ASSERT_NE(nr, 0);
  ASSERT_EQ(maindialog.trainwndlist.fnnel(), 1);
  ASSERT_TRUE(maindialog.fnistraining(nr));
  Trainwndclass* w = nullptr;
  maindialog.trainwndlist.fnnel();
  maindialog.trainwndlist.fngetnext(&w);
  ASSERT_NE(w, nullptr);
  w->trained = T;  // it has just met its error: closing marks the net unsaved
  maindialog.fnmenudisable(CMSAVE);
  // A window of the class that no list entry owns, and a count that
  // promises one entry more than the list holds.
  Handle stray = fnmdicreate(client, "Trainwnd", "stray", 0, 0, 200, 100, WSOVERLAPPEDWINDOW);
  ASSERT_NE(stray, 0);
  maindialog.trainwndlist.nel = 2;
  fnscriptclear();
  fnsend(stray, WMKEYDOWN, 'A', 1);
  EXPECT_EQ(fnscriptmessages(), std::vector<int>{33});
  EXPECT_EQ(maindialog.trainwndlist.fnnel(), 0);
  EXPECT_FALSE(maindialog.fnistraining(nr)) << "the net left training with its window";
  EXPECT_EQ(fnchildren("Trainwnd"), std::vector<Handle>{stray});
  EXPECT_FALSE(maindialog.train);
  EXPECT_EQ(fnstates(CMSAVE), std::vector<int>(4, MFENABLED));
  fnmdidestroy(client, stray);
  fnpump();  // the posted scheduler finds no window
  EXPECT_EQ(fnscriptmessages(), std::vector<int>{33});
}
