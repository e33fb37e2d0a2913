// What the program keeps between runs: the frame's place and the recently
// used nets, with which the Load dialog starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/appsettings.h"
#include "appfixture.h"
#include "tests/common/tempdir.h"
#include "wsys/qt/app.h"
#include "wsys/qt/settings.h"

namespace fs = std::filesystem;

namespace {

// The settings in a file of the test's own.
template <class Basetp>
class Withsettings : public Basetp {
 protected:
  void SetUp() override {
    ASSERT_TRUE(setdir.fnmake("talven-appsettings-"));
    path = setdir.path + "/talven.conf";
    ASSERT_TRUE(wsys::fnloadsettings(path.c_str()));
    Basetp::SetUp();
  }
  void TearDown() override {
    Basetp::TearDown();
    wsys::fnclosesettings();
    setdir.fnremove();
  }
  void fnreload() {
    wsys::fnclosesettings();
    wsys::fnloadsettings(path.c_str());
  }
  Tempdirtype setdir;
  std::string path;
};

class Frameplacetest : public Withsettings<Apptest> {
 protected:
  wsys::Recttype fnrect() {
    wsys::Recttype r{};
    wsys::fngetwindowrect(frame, &r);
    return r;
  }
  // Ends the frame as the program does (its place is kept when it is
  // destroyed) and starts it again.
  void fnrestart() {
    maindialog.fndestroyappwnd();
    wsys::fnexitapp();
    wsys::fnresetqueue();
    fnreload();
    ASSERT_TRUE(maindialog.fninit(wsys::fngetinst(), 0));
    frame = maindialog.fngethappwnd();
    client = maindialog.fngethclientwnd();
    fnpump();
  }
};

class Recentnettest : public Withsettings<Workspacetest> {};

}  // namespace

TEST_F(Frameplacetest, ANormalFrameComesBackWhereItWas) {
  EXPECT_TRUE(wsys::fniszoomed(frame));  // nothing kept yet: maximised
  wsys::fnshowwindow(frame, wsys::SWSHOWNORMAL);
  wsys::fnmovewindow(frame, 40, 30, 640, 480, T);
  fnpump();
  wsys::Recttype was = fnrect();
  fnrestart();
  EXPECT_FALSE(wsys::fniszoomed(frame));
  wsys::Recttype now = fnrect();
  EXPECT_EQ(now.left, was.left);
  EXPECT_EQ(now.top, was.top);
  EXPECT_EQ(now.right - now.left, was.right - was.left);
  EXPECT_EQ(now.bottom - now.top, was.bottom - was.top);
  // And once more: the place does not creep.
  fnrestart();
  EXPECT_EQ(fnrect().left, was.left);
  EXPECT_EQ(fnrect().right - fnrect().left, was.right - was.left);
}

TEST_F(Frameplacetest, AMaximisedFrameIsMaximisedAgainAndKeepsItsNormalPlace) {
  wsys::fnshowwindow(frame, wsys::SWSHOWNORMAL);
  wsys::fnmovewindow(frame, 50, 60, 500, 400, T);
  fnpump();
  fnsaveframe(frame);
  wsys::fnshowwindow(frame, wsys::SWSHOWMAXIMIZED);
  fnpump();
  fnrestart();
  EXPECT_TRUE(wsys::fniszoomed(frame));
  wsys::fnshowwindow(frame, wsys::SWSHOWNORMAL);
  fnpump();
  EXPECT_EQ(fnrect().left, 50);
  EXPECT_EQ(fnrect().right - fnrect().left, 500);
  // A minimised frame keeps nothing new.
  wsys::fnshowwindow(frame, wsys::SWSHOWMAXIMIZED);
  fnpump();
  fnsaveframe(frame);
  wsys::fnshowwindow(frame, wsys::SWSHOWMINIMIZED);
  fnpump();
  fnrestart();
  EXPECT_TRUE(wsys::fniszoomed(frame));
}

// A hand-edited or damaged place leaves the frame maximised.
TEST_F(Frameplacetest, APlaceThatIsNoneIsNotRestored) {
  for (const char* place : {"", "x", "AAAA", "not base64 at all!", "AdnQywADAAAAAAAo"}) {
    wsys::fnclosesettings();  // the frame's end below keeps nothing
    std::ofstream(path) << "[frame]\nplace=" << place << "\n";
    fnrestart();
    EXPECT_EQ(wsys::fngetsettingtext("frame/place", "?", 200), place);
    EXPECT_TRUE(wsys::fniszoomed(frame)) << place;
  }
}

TEST_F(Recentnettest, TheListKeepsTheLastEightNamesMostRecentFirst) {
  EXPECT_TRUE(fnrecentnets().empty());
  for (const char* n : {"A", "B", "C", "B", "", "D", "E", "F", "G", "H", "I"}) fnaddrecentnet(n);
  EXPECT_EQ(fnrecentnets(), (std::vector<std::string>{"I", "H", "G", "F", "E", "D", "B", "C"}));
  fnreload();
  EXPECT_EQ(fnrecentnets().front(), "I");
  // A hand-edited list: only net names are kept.
  std::ofstream(path) << "[recent]\nnets=XOR, ../etc, TOOLONGNAME, A B, AND\n";
  fnreload();
  EXPECT_EQ(fnrecentnets(), (std::vector<std::string>{"XOR", "AND"}));
}

// Load and Build put the net first; the Load dialog starts at the most
// recent net that is not loaded and whose file is there.
TEST_F(Recentnettest, LoadStartsAtTheLastUsedNetThatIsThereAndNotLoaded) {
  for (const char* n : {"AND", "XOR"})
    fs::copy_file(std::string(TALVEN_SOURCE_DIR) + "/examples/NET/" + n + ".NET",
                  std::string("NET/") + n + ".NET");
  std::ofstream(path) << "[recent]\nnets=GONE, XOR, AND\n";
  fnreload();
  std::string offered;
  auto load = [&offered](const char* name) {
    fnscriptdialog<Netdattype>("fnloaddlg", T, [&offered, name](Netdattype* d) {
      offered = d->netname;
      std::strcpy(d->netname, name);
    });
  };
  load("AND");
  fncommand(101);
  EXPECT_EQ(offered, "XOR");  // GONE has no file
  EXPECT_EQ(fnrecentnets(), (std::vector<std::string>{"AND", "GONE", "XOR"}));
  load("");  // cancelled: nothing kept
  fncommand(101);
  EXPECT_EQ(offered, "XOR");  // AND is loaded
  EXPECT_EQ(fnrecentnets().front(), "AND");
  EXPECT_TRUE(fnscriptmessages().empty());
}
