// A fresh folder below /tmp for one test, optionally the current folder
// while the test runs, removed afterwards with all it holds.
#ifndef TESTS_COMMON_TEMPDIR_H
#define TESTS_COMMON_TEMPDIR_H

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

struct Tempdirtype {
  std::string path, olddir;

  // Makes /tmp/<prefix>XXXXXX; with enter it becomes the current folder.
  // False when either fails.
  bool fnmake(const std::string& prefix, bool enter = false) {
    std::string tmpl = "/tmp/" + prefix + "XXXXXX";
    if (!mkdtemp(tmpl.data())) return false;
    path = tmpl;
    if (!enter) return true;
    std::error_code ec;
    olddir = std::filesystem::current_path(ec).string();
    return !ec && chdir(path.c_str()) == 0;
  }
  // Back to the folder current before, the folder removed (its rights given
  // back first, in case a test took them away). False when either fails.
  bool fnremove() {
    bool ok = olddir.empty() || chdir(olddir.c_str()) == 0;
    chmod(path.c_str(), 0700);
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    return ok && !ec;
  }
};

#endif
