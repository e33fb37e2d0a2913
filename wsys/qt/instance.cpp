// Single instance: an flock on a lock file in the runtime directory.
#include "wsys/qt/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace wsys {
namespace {

int lockfd = -1;
std::string lockpath;

Boolean fngoodname(const char* name) {
  if (!name || !*name) return F;
  size_t n = 0;
  for (const char* p = name; *p; ++p, ++n)
    if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') ||
          *p == '-' || *p == '_'))
      return F;
  return n <= 64 ? T : F;
}

}  // namespace

const char* fninstancelockpath(const char* name) {
  lockpath.clear();
  if (!fngoodname(name)) return "";
  const char* dir = getenv("XDG_RUNTIME_DIR");
  if (dir && *dir == '/') {
    lockpath = std::string(dir) + "/" + name + ".lock";
  } else {
    // /tmp is shared by all users: one lock per user.
    lockpath = "/tmp/" + std::string(name) + "-" + std::to_string((long)getuid()) + ".lock";
  }
  return lockpath.c_str();
}

Handle fnprevinstance(const char* name) {
  std::string path = fninstancelockpath(name);
  if (path.empty()) return 0;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return 0;  // no lock to be had: better to run than to refuse
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return 1;
  }
  if (lockfd >= 0) close(lockfd);
  lockfd = fd;
  return 0;
}

Boolean fnreleaseinstance() {
  if (lockfd < 0) return F;
  close(lockfd);
  lockfd = -1;
  return T;
}

}  // namespace wsys
