// A scratch workspace (NET, PATTERN, INPUT, OUTPUT below a fresh current
// directory) and small file helpers shared by the store tests.
#ifndef TESTS_STORE_STOREFIXTURE_H
#define TESTS_STORE_STOREFIXTURE_H

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "store/file.h"
#include "tests/common/tempdir.h"
#include "wsys/files.h"
#include "wsys/queue.h"

class Storefixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.fnmake("storetest", true));
    dir = tmp.path;
    for (const char* d : {"NET", "PATTERN", "INPUT", "OUTPUT"}) ASSERT_EQ(mkdir(d, 0777), 0);
    wsys::fnresetqueue();
  }
  void TearDown() override {
    wsys::fnsetwritefault(0);
    wsys::fnsetreadfault(0);
    Fileblockclass::fnsetsize(0);
    wsys::fnsetpumphook(nullptr);
    suspendat = 0;
    wsys::fnresetqueue();
    EXPECT_EQ(wsys::fnopenfiles(), 0) << "a file was left open";
    ASSERT_TRUE(tmp.fnremove());
  }

 public:
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
  }
  // Names in a directory (a leftover temporary file shows here).
  static std::set<std::string> listing(const std::string& d) {
    std::set<std::string> names;
    DIR* dp = opendir(d.c_str());
    while (dirent* e = readdir(dp)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.insert(n);
    }
    closedir(dp);
    return names;
  }


 protected:
  // Files go through blocks of 256 characters: a test counts the blocks of
  // a small file.
  static void smallblocks() { Fileblockclass::fnsetsize(256); }
  // The Suspend command arrives at the n-th interruption check from now.
  static void suspendafter(long32 n) {
    suspendat = n;
    wsys::fnsetpumphook(&Storefixture::fnhook);
  }
  static void fnhook(Boolean) {
    if (suspendat > 0 && --suspendat == 0) wsys::fnpost(0, wsys::WMCOMMAND, wsys::SUSPENDCOMMAND, 0);
  }
  static inline long32 suspendat = 0;

  Tempdirtype tmp;
  std::string dir;
};

#endif
