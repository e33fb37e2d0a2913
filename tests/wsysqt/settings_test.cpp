// Settings kept between runs: values written come back in the next run,
// and a damaged, unreadable or hand-edited file gives the defaults.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/common/tempdir.h"
#include "wsys/qt/settings.h"

using namespace wsys;

namespace {

// Runs the settings functions against a talven.conf in a temporary folder of its own. Content gets
// into the file either through the setters or as raw text from fnwrite, and is read back through
// getters that take a default and limits. The loaded settings live outside the fixture, so
// TearDown closes them before it removes the folder, also when an ASSERT has ended a test early.
class Settingstest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.fnmake("talven-settings-"));
    dir = tmp.path;
    path = dir + "/talven.conf";
  }
  void TearDown() override {
    fnclosesettings();
    tmp.fnremove();
  }
  // Binary mode keeps damaged bytes exactly as given. The stream closes on return, so the text is
  // complete on disk before the caller loads it, and each call replaces the former content.
  void fnwrite(const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
  }

  Tempdirtype tmp;
  std::string dir, path;
};

}  // namespace

TEST_F(Settingstest, NothingLoadedGivesDefaultsAndWritesNothing) {
  // 500 lies inside the limits asked for below, so getting 7 back shows that the value was dropped
  // and not rejected by range.
  fnsetsettingnum("frame/width", 500);
  EXPECT_EQ(fngetsettingnum("frame/width", 7, 0, 1000), 7);
  EXPECT_EQ(fngetsettingtext("a/b", "x", 10), "x");
  EXPECT_TRUE(fngetsettinglist("recent/nets", 8, 10).empty());
  EXPECT_FALSE(fnsavesettings());
  EXPECT_EQ(fnsettingspath(), "");
}

TEST_F(Settingstest, ValuesComeBackAfterReload) {
  ASSERT_TRUE(fnloadsettings(path.c_str()));
  EXPECT_EQ(fnsettingspath(), path);
  fnsetsettingnum("frame/width", 812);
  fnsetsettingnum("trainwnd/speed", -3);
  fnsetsettingtext("trainwnd/display", "lines, dots");
  fnsetsettinglist("recent/nets", {"XOR", "AND", "LETTERS"});
  fnsetsettinglist("recent/one", {"XOR"});
  // Nothing calls fnsavesettings in this test, so closing has to bring the values to disk.
  fnclosesettings();
  ASSERT_TRUE(fnloadsettings(path.c_str()));
  EXPECT_EQ(fngetsettingnum("frame/width", 0, 0, 10000), 812);
  EXPECT_EQ(fngetsettingnum("trainwnd/speed", 0, -10, 10), -3);
  EXPECT_EQ(fngetsettingtext("trainwnd/display", "", 80), "lines, dots");
  EXPECT_EQ(fngetsettinglist("recent/nets", 8, 10),
            (std::vector<std::string>{"XOR", "AND", "LETTERS"}));
  EXPECT_EQ(fngetsettinglist("recent/one", 8, 10), (std::vector<std::string>{"XOR"}));
  // The last two arguments limit the length of an item and the number of items: with 2, the third
  // name is cut off and the first two stay.
  EXPECT_EQ(fngetsettinglist("recent/nets", 8, 2), (std::vector<std::string>{"XOR", "AND"}));
  // Removing a group name takes every key below it along.
  fnremovesetting("recent");
  EXPECT_TRUE(fngetsettinglist("recent/nets", 8, 10).empty());
}

TEST_F(Settingstest, BadKeysAreRefused) {
  // A file is loaded first, so that a refusal below comes from the key and not from missing
  // settings.
  ASSERT_TRUE(fnloadsettings(path.c_str()));
  for (const char* key : {"", "/a", "a/", "a//b", "a b", "a=b", "a/b\\c", "ä"}) {
    fnsetsettingnum(key, 5);
    EXPECT_EQ(fngetsettingnum(key, 1, 0, 10), 1) << key;
  }
}

// Hand-edited values outside what the caller accepts give the default.
TEST_F(Settingstest, OutOfRangeAndNonNumbersGiveDefaults) {
  // Height exceeds 32 bits, x is a number but below its minimum, and the blanks around 12 are
  // ignored.
  fnwrite(
      "[frame]\nwidth=abc\nheight=99999999999999\nx=-5\ny= 12 \nmax=1.5\n"
      "[recent]\nnets=XOR, TOOLONGNAME, , AND\n[text]\nlong=abcdefghijk\n");
  ASSERT_TRUE(fnloadsettings(path.c_str()));
  EXPECT_EQ(fngetsettingnum("frame/width", 640, 100, 10000), 640);
  EXPECT_EQ(fngetsettingnum("frame/height", 480, 100, 10000), 480);
  EXPECT_EQ(fngetsettingnum("frame/x", 0, 0, 10000), 0);
  EXPECT_EQ(fngetsettingnum("frame/y", 0, 0, 10000), 12);
  EXPECT_EQ(fngetsettingnum("frame/max", 1, 0, 1), 1);
  // TOOLONGNAME has 11 characters against a limit of 8. It and the empty item are skipped, while
  // the rest of the list is kept.
  EXPECT_EQ(fngetsettinglist("recent/nets", 8, 10), (std::vector<std::string>{"XOR", "AND"}));
  // Text over the limit gives the default as a whole; it is not shortened to "abcde".
  EXPECT_EQ(fngetsettingtext("text/long", "d", 5), "d");
  EXPECT_EQ(fngetsettingtext("recent/nets", "d", 80), "d");  // a list is no text
}

// Damaged files: whatever can be parsed of them is not used, they are put
// aside and saving replaces them.
TEST_F(Settingstest, DamagedFileIsIgnoredAndReplaced) {
  const std::string damaged[] = {
      std::string("[frame]\nwidth=700\n\x01\x02\xff\xfe[[[\n=\n\0\0junk", 25),
      "[frame\nwidth=700\n",
      "\xef\xbb\xbf[frame]\nwidth=\"700\n",
  };
  for (const std::string& text : damaged) {
    fnwrite(text);
    EXPECT_FALSE(fnloadsettings(path.c_str()));
    // Each sample contains width=700, which is within the limits, so 640 proves that no part of
    // the file was used.
    EXPECT_EQ(fngetsettingnum("frame/width", 640, 100, 10000), 640);
    // From the second round on, an older .damaged file exists already and must be replaced for the
    // contents to match.
    std::ifstream aside(path + ".damaged", std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, text);
    fnsetsettingnum("frame/width", 900);
    EXPECT_TRUE(fnsavesettings());
    fnclosesettings();
    ASSERT_TRUE(fnloadsettings(path.c_str()));
    EXPECT_EQ(fngetsettingnum("frame/width", 640, 100, 10000), 900);
    fnclosesettings();
  }
}

TEST_F(Settingstest, UnreadableFileOrFolderGivesDefaults) {
  fnwrite("[frame]\nwidth=700\n");
  chmod(path.c_str(), 0);
  // Root passes permission checks, so mode 0 would not make the file unreadable.
  if (access(path.c_str(), R_OK) == 0) GTEST_SKIP() << "runs as root: every file is readable";
  EXPECT_FALSE(fnloadsettings(path.c_str()));
  EXPECT_EQ(fngetsettingnum("frame/width", 640, 100, 10000), 640);
  fnsetsettingnum("frame/width", 900);
  // The folder is still writable here; saving is refused all the same, so a file that could not be
  // read is not replaced.
  EXPECT_FALSE(fnsavesettings());
  fnclosesettings();
}

TEST_F(Settingstest, FolderInPlaceOfTheFileGivesDefaults) {
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  EXPECT_FALSE(fnloadsettings(path.c_str()));
  EXPECT_EQ(fngetsettingnum("frame/width", 640, 100, 10000), 640);
  fnsetsettingnum("frame/width", 900);
  EXPECT_FALSE(fnsavesettings());
  fnclosesettings();
  rmdir(path.c_str());
}

TEST_F(Settingstest, DefaultFileIsUnderTheConfigFolder) {
  const char* old = getenv("XDG_CONFIG_HOME");
  // setenv may invalidate the pointer from getenv, so the text is copied first. Afterwards old
  // only tells whether the variable was set at all.
  std::string keep = old ? old : "";
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  // A null path selects the default file, which is looked up through the variable set above.
  fnloadsettings(nullptr);
  EXPECT_EQ(fnsettingspath(), dir + "/talven/talven.conf");
  fnsetsettingnum("a/b", 1);
  EXPECT_TRUE(fnsavesettings());
  fnclosesettings();
  std::ifstream f(dir + "/talven/talven.conf");
  EXPECT_TRUE(f.good());
  if (old) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}
