// The file services: reading locks, atomic replacement, fault seams.
#include "wsys/files.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/common/tempdir.h"

namespace {

class Filesfixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.fnmake("wsysfiles", true));
    dir = tmp.path;
    ASSERT_EQ(mkdir("NET", 0777), 0);
  }
  void TearDown() override {
    wsys::fnsetwritefault(0);
    wsys::fnsetreadfault(0);
    wsys::fnsetsyncfault(0);
    wsys::fnsetprobehook(nullptr);
    EXPECT_EQ(wsys::fnopenfiles(), 0);
    ASSERT_TRUE(tmp.fnremove());
  }
  static std::string slurp(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void put(const char* path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::set<std::string> listing(const char* d) {
    std::set<std::string> names;
    DIR* dp = opendir(d);
    while (dirent* e = readdir(dp))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
    closedir(dp);
    return names;
  }
  // Writes text to path in one block; commit decides the close.
  static Boolean write(const char* path, const std::string& text, Boolean commit) {
    int16 h = wsys::fncreate(path);
    if (h < 0) return F;
    Boolean ok = wsys::fnwriteblock(h, text.data(), long32(text.size())) == long32(text.size()) ? T : F;
    Boolean closed = wsys::fnclose(h, ok && commit);
    return ok && commit && closed;
  }
  Tempdirtype tmp;
  std::string dir;
};

TEST_F(Filesfixture, WrittenFileReadsBackThroughBackslashPath) {
  ASSERT_TRUE(write("NET\\A.NET", "HOP\nUNIPOL\n", T));
  EXPECT_EQ(slurp("NET/A.NET"), "HOP\nUNIPOL\n");
  int16 h = wsys::fnopenread("NET\\A.NET");
  ASSERT_GE(h, 0);
  EXPECT_EQ(wsys::fnfilesize(h), 11);
  char buf[64];
  EXPECT_EQ(wsys::fnreadblock(h, buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "HOP\n");
  EXPECT_EQ(wsys::fnreadblock(h, buf, 64), 7);
  EXPECT_EQ(wsys::fnreadblock(h, buf, 64), 0);  // end of file
  EXPECT_EQ(wsys::fnseek(h, 1, wsys::SEEKSET), 1);
  EXPECT_EQ(wsys::fnreadblock(h, buf, 2), 2);
  EXPECT_EQ(std::string(buf, 2), "OP");
  EXPECT_EQ(wsys::fnseek(h, -1, wsys::SEEKEND), 10);
  EXPECT_TRUE(wsys::fnclose(h, F));
  EXPECT_EQ(listing("NET"), std::set<std::string>{"A.NET"});
}

TEST_F(Filesfixture, AbandonedOrFailedWriteLeavesOldFileAndNoTemporary) {
  put("NET/A.NET", "old contents\n");
  EXPECT_FALSE(write("NET/A.NET", "new", F));  // abandoned
  EXPECT_EQ(slurp("NET/A.NET"), "old contents\n");

  // The second block write fails: the caller abandons the file.
  int16 h = wsys::fncreate("NET/A.NET");
  ASSERT_GE(h, 0);
  wsys::fnsetwritefault(2);
  EXPECT_EQ(wsys::fnwriteblock(h, "abc", 3), 3);
  EXPECT_EQ(wsys::fnwriteblock(h, "def", 3), -1);
  EXPECT_EQ(wsys::fnwriteblock(h, "ghi", 3), 3);  // the seam fires once
  EXPECT_TRUE(wsys::fnclose(h, F));
  EXPECT_EQ(slurp("NET/A.NET"), "old contents\n");

  // A new file abandoned leaves nothing at all.
  EXPECT_FALSE(write("NET/B.NET", "x", F));
  EXPECT_EQ(listing("NET"), std::set<std::string>{"A.NET"});
}

TEST_F(Filesfixture, CommitThatCannotRenameKeepsTargetAndRemovesTemporary) {
  int16 h = wsys::fncreate("NET/D.NET");
  ASSERT_GE(h, 0);
  ASSERT_EQ(mkdir("NET/D.NET", 0777), 0);  // a directory made where the file should go
  EXPECT_EQ(wsys::fnwriteblock(h, "abc", 3), 3);
  EXPECT_FALSE(wsys::fnclose(h, T));
  EXPECT_EQ(listing("NET"), std::set<std::string>{"D.NET"});
  struct stat st;
  ASSERT_EQ(stat("NET/D.NET", &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// The folder is synced after the rename: its failure fails the commit
// (the new file may not survive a power cut), as a failed file sync does
// before the rename (the old file stays).
TEST_F(Filesfixture, CommitSyncsTheFileAndThenItsFolder) {
  put("NET/A.NET", "old");
  wsys::fnsetsyncfault(1);
  EXPECT_FALSE(write("NET/A.NET", "new", T));
  EXPECT_EQ(slurp("NET/A.NET"), "old");
  wsys::fnsetsyncfault(2);
  EXPECT_FALSE(write("NET/A.NET", "new", T));
  EXPECT_EQ(slurp("NET/A.NET"), "new");
  EXPECT_STREQ(wsys::fnlasterror(), "the folder could not be synced");
  EXPECT_TRUE(write("A.TXT", "top", T));  // a file of the current directory
  EXPECT_TRUE(write("NET/A.NET", "newer", T));
  EXPECT_EQ(listing("NET"), std::set<std::string>{"A.NET"});
}

// A reader that comes while a writer checks for readers is not refused:
// it reads the complete old file.
TEST_F(Filesfixture, ReadersAreNotRefusedWhileAWriterChecks) {
  put("NET/A.NET", "old");
  static int16 reader;
  reader = -1;
  wsys::fnsetprobehook([](const char* path) { reader = wsys::fnopenread(path); });
  int16 w = wsys::fncreate("NET/A.NET");
  wsys::fnsetprobehook(nullptr);
  if (w >= 0) wsys::fnclose(w, F);
  ASSERT_GE(reader, 0);
  char buf[8];
  EXPECT_EQ(wsys::fnreadblock(reader, buf, 8), 3);
  EXPECT_EQ(std::string(buf, 3), "old");
  EXPECT_TRUE(wsys::fnclose(reader, F));
}

// Temporary files of writers that were killed go; those of running writers
// (here or in another process) and every other name stay.
TEST_F(Filesfixture, StaleTemporaryFilesAreRemovedAndLiveOnesKept) {
  const char* const kept[] = {".A.NET.abc12", ".A.NET.abc12!", "A.NET.abc123", ".A.PAT.abc123",
                              ".A.B.NET.abc123", ".keep", ".NET.abc123", "B.NET"};
  for (const char* n : kept) put((std::string("NET/") + n).c_str(), "x");
  put("NET/.A.NET.abc123", "stale");
  put("NET/.C.NET.Zz0099", "stale");
  ASSERT_EQ(mkdir("NET/.D.NET.abc123", 0777), 0);
  ASSERT_EQ(symlink("B.NET", "NET/.L.NET.abc123"), 0);
  int16 live = wsys::fncreate("NET/B.NET");
  ASSERT_GE(live, 0);
  // Another copy of the program writing E.NET, held until it is killed.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t other = fork();
  if (other == 0) {
    int16 h = wsys::fncreate("NET/E.NET");
    alarm(30);  // ends even if the test stops early
    char c = h >= 0 ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  std::set<std::string> before = listing("NET");
  EXPECT_EQ(wsys::fnremovestale("NET\\", ".NET"), 2);
  before.erase(".A.NET.abc123");
  before.erase(".C.NET.Zz0099");
  EXPECT_EQ(listing("NET"), before);
  // The killed copy's file is stale now.
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(wsys::fnremovestale("NET", ".NET"), 1);
  EXPECT_EQ(wsys::fnwriteblock(live, "new", 3), 3);
  EXPECT_TRUE(wsys::fnclose(live, T));
  EXPECT_EQ(slurp("NET/B.NET"), "new");
  std::set<std::string> after(std::begin(kept), std::end(kept));
  after.insert(".D.NET.abc123");
  after.insert(".L.NET.abc123");
  EXPECT_EQ(listing("NET"), after);
}

TEST_F(Filesfixture, ReaderDeniesWritersUntilClosed) {
  put("NET/A.NET", "data");
  int16 r1 = wsys::fnopenread("NET/A.NET");
  int16 r2 = wsys::fnopenread("NET/A.NET");  // readers share
  ASSERT_GE(r1, 0);
  ASSERT_GE(r2, 0);
  EXPECT_LT(wsys::fncreate("NET/A.NET"), 0);
  EXPECT_FALSE(wsys::fndelete("NET/A.NET"));
  EXPECT_TRUE(wsys::fnclose(r1, F));
  EXPECT_LT(wsys::fncreate("NET/A.NET"), 0);
  EXPECT_TRUE(wsys::fnclose(r2, F));
  EXPECT_TRUE(write("NET/A.NET", "new", T));
  EXPECT_EQ(slurp("NET/A.NET"), "new");
  EXPECT_TRUE(wsys::fndelete("NET/A.NET"));
  EXPECT_FALSE(wsys::fndelete("NET/A.NET"));
}

TEST_F(Filesfixture, OnlyRegularFilesOpen) {
  EXPECT_LT(wsys::fnopenread("NET/MISSING.NET"), 0);
  EXPECT_LT(wsys::fnopenread("NET"), 0);
  ASSERT_EQ(mkfifo("NET/P.NET", 0666), 0);
  EXPECT_LT(wsys::fnopenread("NET/P.NET"), 0);  // must not block
  EXPECT_LT(wsys::fncreate("NOSUCHDIR/A.NET"), 0);
  EXPECT_LT(wsys::fncreate(""), 0);
  EXPECT_FALSE(wsys::fndelete("NET"));
  EXPECT_FALSE(wsys::fnclose(-1, T));
  EXPECT_FALSE(wsys::fnclose(7, T));
}

TEST_F(Filesfixture, ReadFaultSeamAndModeOfNewFile) {
  put("NET/A.NET", "abcdef");
  int16 h = wsys::fnopenread("NET/A.NET");
  ASSERT_GE(h, 0);
  char buf[8];
  wsys::fnsetreadfault(1);
  EXPECT_EQ(wsys::fnreadblock(h, buf, 8), -1);
  EXPECT_EQ(wsys::fnreadblock(h, buf, 8), 6);
  EXPECT_LT(wsys::fnwriteblock(h, "x", 1), 0);  // not open for writing
  EXPECT_TRUE(wsys::fnclose(h, F));

  mode_t old = umask(022);
  ASSERT_TRUE(write("NET/M.NET", "m", T));
  umask(old);
  struct stat st;
  ASSERT_EQ(stat("NET/M.NET", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

}  // namespace

namespace {

TEST_F(Filesfixture, OnlyRegularFilesAreReplacedByRename) {
  put("NET/A.NET", "old");
  ASSERT_EQ(symlink("A.NET", "NET/L.NET"), 0);
  ASSERT_EQ(mkdir("NET/D.NET", 0777), 0);
  struct Refusedtype {
    const char* path;
    const char* why;
  } refused[] = {{"NET/L.NET", "a symbolic link: give the file it points to"},
                 {"NET/D.NET", "a folder, not a file"}};
  for (const Refusedtype& r : refused) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(wsys::fncreate(r.path), -1);
    EXPECT_STREQ(wsys::fnlasterror(), r.why);
    EXPECT_FALSE(wsys::fncancreate(r.path, 0));
    EXPECT_STREQ(wsys::fnlasterror(), r.why);
  }
  EXPECT_EQ(slurp("NET/A.NET"), "old");
  struct stat st;
  ASSERT_EQ(lstat("NET/L.NET", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // A FIFO is written directly: it stays, and its reader gets the text.
  ASSERT_EQ(mkfifo("NET/F.NET", 0666), 0);
  pid_t reader = fork();
  if (reader == 0) {
    int in = ::open("NET/F.NET", O_RDONLY);
    char buf[64];
    ssize_t n = ::read(in, buf, sizeof buf);
    _exit(n == 4 && std::string(buf, 4) == "data" ? 0 : 1);
  }
  EXPECT_TRUE(wsys::fncancreate("NET/F.NET", 1000));
  EXPECT_TRUE(write("NET/F.NET", "data", T));
  int status = 0;
  waitpid(reader, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(lstat("NET/F.NET", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // The check leaves nothing behind; a new name and a regular file pass it.
  std::set<std::string> before = listing("NET");
  EXPECT_TRUE(wsys::fncancreate("NET/A.NET", 4096));
  EXPECT_TRUE(wsys::fncancreate("NET/NEW.NET", 0));
  EXPECT_FALSE(wsys::fncancreate("NONE/NEW.NET", 0));
  // Room that no disk has is found before anything is written.
  if (!wsys::fncancreate("NET/A.NET", int64_t(1) << 50)) {
    std::string why = wsys::fnlasterror();
    EXPECT_TRUE(why == "no space left on device" || why == "file too large") << why;
  }
  EXPECT_EQ(listing("NET"), before);
}

TEST_F(Filesfixture, DashIsTheStandardStreamsOnlyWhenSwitchedOn) {
  put("in.txt", "from stdin");
  int saved0 = dup(0), saved1 = dup(1);
  int in = ::open("in.txt", O_RDONLY);
  int out = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  dup2(in, 0);
  dup2(out, 1);
  wsys::fnsetdashstdio(T);
  int16 r = wsys::fnopenstream("-");
  char buf[32] = {};
  long32 n = r >= 0 ? wsys::fnreadblock(r, buf, sizeof buf) : -1;
  if (r >= 0) wsys::fnclose(r, F);
  Boolean wrote = write("-", "to stdout", T);
  wsys::fnsetdashstdio(F);
  Boolean plain = write("-", "a file", T);
  dup2(saved0, 0);
  dup2(saved1, 1);
  for (int fd : {saved0, saved1, in, out}) ::close(fd);
  EXPECT_EQ(std::string(buf, n > 0 ? size_t(n) : 0), "from stdin");
  EXPECT_TRUE(wrote);
  EXPECT_EQ(slurp("out.txt"), "to stdout");
  EXPECT_TRUE(plain);
  EXPECT_EQ(slurp("-"), "a file");
}

}  // namespace
