// A fresh workspace for each test: a temporary directory holding NET,
// PATTERN, INPUT and OUTPUT, made the current directory while the test runs.
#ifndef TESTS_NETCMDS_WORKSPACE_H
#define TESTS_NETCMDS_WORKSPACE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

// SetUp remembers the current directory and moves into a new tree, so relative paths in a test
// land there; TearDown moves back before it deletes the tree.
class Workspacetest : public ::testing::Test {
 protected:
  void SetUp() override {
    old = std::filesystem::current_path();
    // The process id keeps parallel runs apart, and the counter separates the tests of one run.
    dir = std::filesystem::temp_directory_path() /
          ("talven-netcmds-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(dir);
    for (const char* sub : {"NET", "PATTERN", "INPUT", "OUTPUT"})
      std::filesystem::create_directories(dir / sub);
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }

 public:
  static void fnwritefile(const std::string& path, const std::string& text) {
    // Binary mode writes line ends as given, so file contents compare byte for byte.
    std::ofstream f(path, std::ios::binary);
    f << text;
  }
  static std::string fnreadfile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static bool fnexists(const std::string& path) { return std::filesystem::exists(path); }

 protected:

  std::filesystem::path old, dir;
  static inline int counter = 0;
};

#endif
