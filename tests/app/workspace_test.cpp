// The workspace rules, in a home folder of the test's own: the current
// folder when it holds any of the four folders, else ~/Talven (or Talven in
// the documents folder), made with the examples once; missing folders are
// made; the frame's title names the workspace.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <cstring>

#include "app/workspace.h"
#include "wsys/qt/instance.h"
#include "appfixture.h"
#include "tests/common/tempdir.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh root folder with an empty home, a set of examples and a current folder
// that holds nothing. ws and err are members, so what one fnopen call leaves in ws is what the
// next one starts with.
class Workspacerules : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.fnmake("talven-ws-"));
    root = tmp.path;
    home = root + "/home";
    examples = root + "/share/talven/examples";
    fs::create_directories(home);
    // All four folders exist among the examples but OUTPUT gets no file, which is why the
    // first-start test can expect an empty OUTPUT after the copy.
    for (const char* sub : WORKSPACEFOLDERS) fs::create_directories(examples + "/" + sub);
    fnwrite(examples + "/NET/XOR.NET", "xor net");
    fnwrite(examples + "/PATTERN/XOR.PAT", "xor patterns");
    fnwrite(examples + "/INPUT/XOR.INP", "xor inputs");
    // This folder holds none of the four folders, so fnopen(nullptr) started from here has to fall
    // back on the user's workspace.
    fs::create_directories(root + "/elsewhere");
    olddir = fs::current_path().string();
    fs::current_path(root + "/elsewhere");
    ws.home = home;
    ws.examples = examples;
  }
  void TearDown() override {
    // The current folder belongs to the whole process, so the test steps out of the temporary tree
    // before it is removed; otherwise the next test would start in a deleted folder.
    fs::current_path(olddir);
    tmp.fnremove();
  }
  static void fnwrite(const std::string& path, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next line runs. An existing file is replaced, not appended to.
    std::ofstream(path) << text;
  }
  static std::string fnread(const std::string& path) {
    std::ifstream f(path);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
  Boolean fnopen(const char* dir) {
    // Only err is reset, so a message found in it belongs to this call.
    err.clear();
    return fnopenworkspace(dir, &ws, &err);
  }

  Tempdirtype tmp;
  std::string root, home, examples, olddir, err;
  Workspacetype ws{};
};

}  // namespace

TEST_F(Workspacerules, FirstStartMakesTheUserWorkspaceWithTheExamplesAndTheSecondKeepsIt) {
  ASSERT_TRUE(fnopen(nullptr)) << err;
  EXPECT_TRUE(ws.created);
  EXPECT_EQ(ws.path, home + "/Talven");
  EXPECT_EQ(ws.shown, "~/Talven");
  // Opening also moves the process into the workspace, and later opens in the same test depend on
  // where that leaves them.
  EXPECT_EQ(fs::current_path().string(), home + "/Talven");
  EXPECT_EQ(fnworkspacefolders(ws.path), 4);
  EXPECT_EQ(fnread(ws.path + "/NET/XOR.NET"), "xor net");
  EXPECT_EQ(fnread(ws.path + "/PATTERN/XOR.PAT"), "xor patterns");
  EXPECT_EQ(fnread(ws.path + "/INPUT/XOR.INP"), "xor inputs");
  EXPECT_TRUE(fs::is_empty(ws.path + "/OUTPUT"));

  // The user changes a net and deletes another example: nothing comes back.
  fnwrite(ws.path + "/NET/XOR.NET", "trained by the user");
  fs::remove(ws.path + "/INPUT/XOR.INP");
  // The first open left the current folder in ~/Talven, which now holds all four folders. Without
  // this step the second open would pass by the current-folder rule and not test the user's
  // workspace at all.
  fs::current_path(root + "/elsewhere");
  ASSERT_TRUE(fnopen(nullptr)) << err;
  // ws still carries created from the first open, so this also shows that the flag is cleared and
  // not just set.
  EXPECT_FALSE(ws.created);
  EXPECT_EQ(fnread(ws.path + "/NET/XOR.NET"), "trained by the user");
  EXPECT_FALSE(fs::exists(ws.path + "/INPUT/XOR.INP"));
}

TEST_F(Workspacerules, TheUserWorkspaceGetsItsMissingFoldersButNoExamples) {
  // An empty NET is enough for ~/Talven to count as existing, so XOR.NET must stay absent even
  // though its folder is there to take it.
  fs::create_directories(home + "/Talven/NET");
  ASSERT_TRUE(fnopen(nullptr)) << err;
  EXPECT_FALSE(ws.created);
  EXPECT_EQ(fnworkspacefolders(ws.path), 4);
  EXPECT_FALSE(fs::exists(ws.path + "/NET/XOR.NET"));
}

// The current folder is the workspace when it holds one to four of the
// folders; the missing ones are made.
TEST_F(Workspacerules, ACurrentFolderWithAnyOfTheFoldersIsTheWorkspace) {
  // Round n makes the first n names of WORKSPACEFOLDERS: n = 1 leaves three for the open to add, n
  // = 4 leaves none.
  for (int n = 1; n <= 4; n++) {
    std::string dir = root + "/cur" + std::to_string(n);
    for (int i = 0; i < n; i++) fs::create_directories(dir + "/" + WORKSPACEFOLDERS[i]);
    fs::current_path(dir);
    ASSERT_TRUE(fnopen(nullptr)) << err;
    EXPECT_EQ(ws.path, dir) << n;
    EXPECT_FALSE(ws.created) << n;
    EXPECT_EQ(fnworkspacefolders(dir), 4) << n;
    // NET is empty whether the loop or the open made it, so no examples were copied into a folder
    // the user chose.
    EXPECT_TRUE(fs::is_empty(dir + "/NET")) << n;
  }
  EXPECT_FALSE(fs::exists(home + "/Talven"));
}

TEST_F(Workspacerules, AGivenFolderIsTheWorkspaceAndGetsTheFolders) {
  std::string dir = root + "/given";
  fs::create_directories(dir + "/PATTERN");
  // The path is relative to root/elsewhere, so ../given means root/given, and ws.path must come
  // back absolute and without the dots.
  ASSERT_TRUE(fnopen("../given")) << err;
  EXPECT_EQ(ws.path, dir);
  EXPECT_EQ(fs::current_path().string(), dir);
  EXPECT_EQ(fnworkspacefolders(dir), 4);
  EXPECT_FALSE(ws.created);
  EXPECT_FALSE(fs::exists(home + "/Talven"));
}

TEST_F(Workspacerules, FoldersThatCannotBeOpenedOrMadeAreRefused) {
  fnwrite(root + "/afile", "x");
  EXPECT_FALSE(fnopen((root + "/missing").c_str()));
  EXPECT_NE(err.find("not a folder"), std::string::npos) << err;
  EXPECT_FALSE(fnopen((root + "/afile").c_str()));
  // A refused path must not be created as a side effect.
  EXPECT_FALSE(fs::exists(root + "/missing"));
  // A file where a folder should be.
  fs::create_directories(root + "/blocked/NET");
  // NET is a proper folder here and only OUTPUT is blocked, so the message has to name the one
  // that failed.
  fnwrite(root + "/blocked/OUTPUT", "x");
  EXPECT_FALSE(fnopen((root + "/blocked").c_str()));
  EXPECT_NE(err.find("OUTPUT"), std::string::npos) << err;
  // A file where the user's workspace should be, and no home folder.
  fnwrite(home + "/Talven", "x");
  EXPECT_FALSE(fnopen(nullptr));
  ws.home = "";
  EXPECT_FALSE(fnopen(nullptr));
  // After five refused opens the process is still where SetUp put it: a failed open must not move
  // the current folder.
  EXPECT_EQ(fs::current_path().string(), root + "/elsewhere");
}

TEST_F(Workspacerules, TheDocumentsFolderHoldsTheUserWorkspaceWhenOneIsSet) {
  std::string dirs = root + "/user-dirs.dirs";
  struct Casetype {
    const char* line;
    // An empty string means that no documents folder is found.
    std::string want;
  } cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"", home + "/Dokumente"},
      {"XDG_DOCUMENTS_DIR=\"/srv/docs/\"", "/srv/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"", ""},  // the home folder itself: none
      {"XDG_DOCUMENTS_DIR=\"$HOME\"", ""},
      {"XDG_DOCUMENTS_DIR=relative", ""},
      {"# XDG_DOCUMENTS_DIR=\"$HOME/Docs\"", ""},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"", ""},
  };
  // A value inherited from the machine that runs the tests could otherwise be returned in place of
  // the one in the file.
  unsetenv("XDG_DOCUMENTS_DIR");
  for (const Casetype& c : cases) {
    // The wanted line comes second, after another entry, so a reader that stops at the first line
    // fails.
    fnwrite(dirs, std::string("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n") + c.line + "\n");
    EXPECT_EQ(fndocumentsdir(home, dirs), c.want) << c.line;
  }
  EXPECT_EQ(fndocumentsdir(home, root + "/nothing"), "");
  setenv("XDG_DOCUMENTS_DIR", (home + "/Env").c_str(), 1);
  EXPECT_EQ(fndocumentsdir(home, root + "/nothing"), home + "/Env");
  // The environment is shared by the process, so the variable is taken away again before other
  // tests run.
  unsetenv("XDG_DOCUMENTS_DIR");

  // Dokumente was never made on disk, so the open has to create it along with Talven below it.
  ws.docs = home + "/Dokumente";
  ASSERT_TRUE(fnopen(nullptr)) << err;
  EXPECT_TRUE(ws.created);
  EXPECT_EQ(ws.path, home + "/Dokumente/Talven");
  EXPECT_EQ(ws.shown, "~/Dokumente/Talven");
  EXPECT_TRUE(fs::exists(ws.path + "/NET/XOR.NET"));
}

TEST_F(Workspacerules, WithoutExamplesTheWorkspaceHasItsFoldersOnly) {
  // A missing examples folder is no error: the open succeeds and created is still set.
  ws.examples = root + "/none";
  ASSERT_TRUE(fnopen(nullptr)) << err;
  EXPECT_TRUE(ws.created);
  EXPECT_EQ(fnworkspacefolders(ws.path), 4);
  EXPECT_TRUE(fs::is_empty(ws.path + "/NET"));
}

TEST(Workspacenames, TheHomeFolderIsWrittenTilde) {
  EXPECT_EQ(fnshownpath("/home/ann/Talven", "/home/ann"), "~/Talven");
  EXPECT_EQ(fnshownpath("/home/ann", "/home/ann"), "~");
  // /home/anna starts with the same nine characters as /home/ann, but no slash follows them, so a
  // plain prefix comparison would wrongly shorten it.
  EXPECT_EQ(fnshownpath("/home/anna/Talven", "/home/ann"), "/home/anna/Talven");
  EXPECT_EQ(fnshownpath("/srv/Talven", "/home/ann/"), "/srv/Talven");
  EXPECT_EQ(fnshownpath("/srv/Talven", ""), "/srv/Talven");
  // With / as the home folder every absolute path would match, yet the path stays as it is.
  EXPECT_EQ(fnshownpath("/srv/Talven", "/"), "/srv/Talven");
}

// The frame's title, and the box that says a workspace was made.
class Workspaceshow : public Apptest {};

TEST_F(Workspaceshow, TheTitleNamesTheWorkspaceAndANewOneIsAnnounced) {
  Workspacetype ws{};
  ws.shown = "~/Talven";
  ws.examples = "/usr/share/talven/examples";
  fnshowworkspace(&ws, F);
  char title[128];
  wsys::fngetwindowtext(frame, title, sizeof title);
  EXPECT_STREQ(title, "Talven 1.0 - ~/Talven");
  EXPECT_TRUE(wsys::fnmsgboxrecords().empty());

  // The bare title is put back so that the next check can be met only by the second call.
  wsys::fnsetwindowtext(frame, "Talven 1.0");
  ws.shown = "~/Документы/Talven";
  ws.created = T;
  fnshowworkspace(&ws, F);
  wsys::fngetwindowtext(frame, title, sizeof title);
  EXPECT_STREQ(title, "Talven 1.0 - ~/Документы/Talven");
  ASSERT_EQ(wsys::fnmsgboxrecords().size(), 1u);
  const wsys::Msgboxrecordtype& r = wsys::fnmsgboxrecords()[0];
  EXPECT_EQ(r.text,
            "Talven made the workspace ~/Документы/Talven with the folders NET, PATTERN, "
            "INPUT and OUTPUT and a copy of the example nets.");
  EXPECT_EQ(r.caption, "Talven Message!");
  EXPECT_EQ(r.style, (unsigned)(wsys::MBOK | wsys::MBICONINFORMATION));
}

// What the running copy says when a second one is started, with a folder or
// without; a folder name that cannot be shown as it is is shown with "?".
TEST(Workspacenames, ASecondCopysFolderIsAnsweredThatTheWorkspaceStays) {
  struct Casetype {
    const char* dir;
    const char* text;
  } cases[] = {
      {"", "Talven is already opened, in the workspace ~/Talven."},
      {"/home/ann/Talven", "Talven is already opened, in the workspace ~/Talven."},
      {"/srv/nets", "Talven stays in its workspace ~/Talven and did not open /srv/nets: end "
                    "Talven and start it there to work in it."},
      {"/home/ann/a\nb\x1b", "Talven stays in its workspace ~/Talven and did not open ~/a?b?: "
                             "end Talven and start it there to work in it."},
  };
  for (const Casetype& c : cases)
    EXPECT_EQ(fncalledtext(c.dir, "/home/ann/Talven", "/home/ann"), c.text) << c.dir;
  EXPECT_EQ(fncallerdir(nullptr), "");
  EXPECT_EQ(fncallerdir("/srv/../srv/nets/"), "/srv/nets");
  std::string longdir = "/srv/" + std::string(300, 'x');
  EXPECT_LT(fncalledtext(longdir, "/home/ann/Talven", "/home/ann").size(), 300u);
}

// A second copy's call reaches the frame: it says so in the status line.
class Workspacecall : public Workspacetest {
 protected:
  void SetUp() override {
    Workspacetest::SetUp();
    ASSERT_NE(mkdtemp(rundir), nullptr);
    const char* old = getenv("XDG_RUNTIME_DIR");
    oldrun = old ? old : "";
    setenv("XDG_RUNTIME_DIR", rundir, 1);
  }
  void TearDown() override {
    wsys::fnsetinstancecommand(0);
    wsys::fnreleaseinstance();  // the result does not matter here
    if (oldrun.empty()) unsetenv("XDG_RUNTIME_DIR");
    else setenv("XDG_RUNTIME_DIR", oldrun.c_str(), 1);
    fs::remove_all(rundir);
    Workspacetest::TearDown();
  }
  char rundir[32] = "/tmp/talvencallXXXXXX";
  std::string oldrun;
};

TEST_F(Workspacecall, ASecondCopysFolderIsAnsweredInTheStatusLine) {
  ASSERT_EQ(wsys::fnprevinstance("calltest"), 0);
  ASSERT_TRUE(wsys::fnlisteninstance("calltest"));
  wsys::fnsetinstancecommand(CMCALLED);
  ASSERT_TRUE(wsys::fncallprevinstance("calltest", "/srv/nets"));
  char status[300] = "";
  for (int i = 0; i < 100 && !std::strstr(status, "/srv/nets"); i++) {
    fnpump();
    wsys::fngetstatustext(frame, status, sizeof status);
    usleep(5000);
  }
  std::string here = fs::current_path().string();
  EXPECT_EQ(std::string(status), "Talven stays in its workspace " + here +
                                      " and did not open /srv/nets: end Talven and start it "
                                      "there to work in it.");
  EXPECT_TRUE(wsys::fnmsgboxrecords().empty()) << "no box";
}
