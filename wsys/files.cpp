// The file services on POSIX: open(2), open file description locks
// (fcntl(2) F_OFD_*), mkstemp(3), rename(2). A writer holds an flock(2) on
// its temporary file while it lives, which tells it from one left behind.
#include "wsys/files.h"

#include <dirent.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wsys {

namespace {

const int MAXFILES = 64;

struct Openfiletype {
  int fd = -1;
  bool writing = false;
  bool direct = false;  // writing to a pipe, device or terminal: no temporary file
  std::string target;  // writing: the path replaced on commit
  std::string temp;    // writing: the temporary file beside it
};

Openfiletype files[MAXFILES];
long32 writefault = 0;
long32 readfault = 0;
long32 syncfault = 0;
void (*probehook)(const char*) = nullptr;
bool dashstdio = false;
char lasterror[96] = "";

// Notes why a call failed; text null: the system's text for errno.
void fnfailed(const char* text) {
  std::snprintf(lasterror, sizeof lasterror, "%s", text ? text : strerror(errno));
  if (!text && lasterror[0] >= 'A' && lasterror[0] <= 'Z') lasterror[0] = char(lasterror[0] - 'A' + 'a');
}

std::string fnposixpath(const char* path) {
  std::string p(path ? path : "");
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

Openfiletype* fnslot(int16 h) {
  if (h < 0 || h >= MAXFILES || files[h].fd < 0) return nullptr;
  return &files[h];
}

int16 fnfreeslot() {
  for (int16 h = 0; h < MAXFILES; h++)
    if (files[h].fd < 0) return h;
  return -1;
}

// Counts a fault seam down; true when this call is the one to fail.
bool fnfault(long32& counter) {
  if (counter <= 0) return false;
  return --counter == 0;
}

// Opens an existing regular file without blocking on a FIFO or device.
int fnopenregular(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fnfailed(nullptr), -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    fnfailed("not a regular file");
    ::close(fd);
    return -1;
  }
  int fl = fcntl(fd, F_GETFL);
  if (fl != -1) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

// A reader's hold on its file: a shared lock on the whole file, of its open
// file description (so that closing another descriptor of the same file
// never drops it).
bool fnlockshared(int fd) {
  struct flock l = {};
  l.l_type = F_RDLCK;
  l.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLK, &l) == 0;
}

// True when no reader holds path (or it does not exist): writers may go on.
// The check only asks whether a lock is held and takes none, so a reader
// opening meanwhile is never refused.
bool fnwritable(const std::string& path) {
  int fd = fnopenregular(path);
  if (fd < 0) return true;
  struct flock l = {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  bool free = fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type == F_UNLCK;
  if (probehook) probehook(path.c_str());
  ::close(fd);
  if (!free) fnfailed("the file is open for reading");
  return free;
}

// fsync(2), or the failure the seam asks for.
bool fnsync(int fd) {
  if (!fnfault(syncfault)) return fsync(fd) == 0;
  errno = EIO;
  return false;
}

// Syncs the folder of path, so that a rename in it is on the disk.
bool fnsyncfolder(const std::string& path) {
  size_t cut = path.rfind('/');
  std::string dir = cut == std::string::npos ? "." : cut == 0 ? "/" : path.substr(0, cut);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fnsync(fd);
  ::close(fd);
  return ok;
}

// A temporary file beside target, held by this writer: its lock tells any
// other copy that it is in use. The lock is had only once a stale-file
// sweep lets go of the file; if the sweep removed it meanwhile, another is
// made. -1 on failure.
int fnmaketemp(const std::string& target, std::string* temp) {
  size_t cut = target.rfind('/');
  std::string dir = cut == std::string::npos ? "" : target.substr(0, cut + 1);
  std::string base = cut == std::string::npos ? target : target.substr(cut + 1);
  for (int tries = 0; tries < 16; tries++) {
    *temp = dir + "." + base + ".XXXXXX";
    int fd = mkostemp(&(*temp)[0], O_CLOEXEC);
    if (fd < 0) return fnfailed(nullptr), -1;
    struct stat st;
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    ::close(fd);
  }
  return fnfailed("no temporary file could be kept"), -1;
}

// True when name is a temporary file name of a target with extension ext.
bool fnistempname(const std::string& name, const std::string& ext) {
  const size_t tail = 7;  // "." and the six characters mkstemp chose
  if (name.size() < 1 + 1 + ext.size() + tail || name[0] != '.') return false;
  size_t end = name.size() - tail;
  if (name[end] != '.') return false;
  for (size_t k = end + 1; k < name.size(); k++)
    if (!isalnum(static_cast<unsigned char>(name[k]))) return false;
  std::string base = name.substr(1, end - 1);
  if (base.size() <= ext.size() || base.compare(base.size() - ext.size(), ext.size(), ext) != 0)
    return false;
  return base.substr(0, base.size() - ext.size()).find('.') == std::string::npos;
}

// Removes path if it is a regular file no writer holds.
bool fnremoveunheld(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat held, now;
  bool gone = fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
              lstat(path.c_str(), &now) == 0 && now.st_ino == held.st_ino &&
              now.st_dev == held.st_dev && unlink(path.c_str()) == 0;
  ::close(fd);
  return gone;
}

// What a write to target does: a pipe, character device or socket is written
// directly (it cannot be replaced); a regular file or a new name through a
// temporary file; a symbolic link or folder is refused, as replacing it
// would not write where it points. false with the reason.
bool fnwritekind(const std::string& target, bool* direct) {
  struct stat st;
  *direct = false;
  if (stat(target.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode))) {
    *direct = true;
    return true;
  }
  if (lstat(target.c_str(), &st) != 0) return true;
  if (S_ISLNK(st.st_mode)) return fnfailed("a symbolic link: give the file it points to"), false;
  if (S_ISDIR(st.st_mode)) return fnfailed("a folder, not a file"), false;
  if (!S_ISREG(st.st_mode)) return fnfailed("not a regular file"), false;
  return true;
}

// "-" with the standard streams switched on.
bool fnisdash(const std::string& path) { return dashstdio && path == "-"; }

// The descriptor a path of the standard streams names ("/dev/stdout",
// "/dev/fd/3", "/proc/self/fd/1"), or -1. Such a link is written through
// the descriptor: replacing it would lose what the shell opened.
int fnstreamfd(const std::string& path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    size_t n = strlen(prefix);
    if (path.compare(0, n, prefix) != 0 || path.size() == n || path.size() > n + 6) continue;
    int fd = 0;
    for (size_t k = n; k < path.size(); k++) {
      if (!isdigit(static_cast<unsigned char>(path[k]))) return -1;
      fd = fd * 10 + (path[k] - '0');
    }
    return fd;
  }
  return -1;
}

int16 fnopendirect(int fd) {
  int16 h = fnfreeslot();
  if (fd < 0) return fnfailed(nullptr), -1;
  if (h < 0) {
    ::close(fd);
    return fnfailed("too many open files"), -1;
  }
  files[h] = Openfiletype();
  files[h].fd = fd;
  files[h].writing = true;
  files[h].direct = true;
  return h;
}

mode_t fnnewmode(const std::string& target) {
  struct stat st;
  if (stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

int16 fnopenread(const char* path) {
  int16 h = fnfreeslot();
  if (h < 0) return fnfailed("too many open files"), -1;
  int fd = fnopenregular(fnposixpath(path));
  if (fd < 0) return -1;
  if (!fnlockshared(fd)) {
    fnfailed("the file is locked by another program");
    ::close(fd);
    return -1;
  }
  files[h] = Openfiletype();
  files[h].fd = fd;
  return h;
}

int16 fnopenstream(const char* path) {
  std::string p = fnposixpath(path);
  if (fnisdash(p)) {
    int16 h = fnfreeslot();
    int fd = fcntl(0, F_DUPFD_CLOEXEC, 0);
    if (h < 0 || fd < 0) {
      if (fd >= 0) ::close(fd);
      return fnfailed(h < 0 ? "too many open files" : nullptr), -1;
    }
    files[h] = Openfiletype();
    files[h].fd = fd;
    return h;
  }
  struct stat st;
  if (stat(p.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
    int16 h = fnfreeslot();
    if (h < 0) return fnfailed("too many open files"), -1;
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fnfailed(nullptr), -1;
    files[h] = Openfiletype();
    files[h].fd = fd;
    return h;
  }
  if (stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return fnfailed("a folder, not a file"), -1;
  return fnopenread(path);
}

Boolean fncancreate(const char* path, int64_t size) {
  std::string target = fnposixpath(path);
  if (target.empty() || target.back() == '/') return fnfailed("no file name"), F;
  if (fnisdash(target)) return T;
  int stream = fnstreamfd(target);
  if (stream >= 0 && fcntl(stream, F_GETFD) != -1) return T;
  bool direct = false;
  if (!fnwritekind(target, &direct)) return F;
  if (direct) return T;
  if (!fnwritable(target)) return F;
  std::string temp;
  int fd = fnmaketemp(target, &temp);
  if (fd < 0) return F;
  bool ok = true;
  if (size > 0) {
    // fallocate(2), not posix_fallocate(3), which would write the bytes on a
    // file system that cannot reserve them; such a one says nothing here.
    if (fallocate(fd, 0, 0, off_t(size)) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
      fnfailed(nullptr);
      ok = false;
    }
  }
  unlink(temp.c_str());
  ::close(fd);
  return ok ? T : F;
}

void fnsetdashstdio(Boolean on) { dashstdio = on ? true : false; }

int16 fncreate(const char* path) {
  std::string target = fnposixpath(path);
  if (fnfreeslot() < 0) return fnfailed("too many open files"), -1;
  if (target.empty() || target.back() == '/') return fnfailed("no file name"), -1;
  if (fnisdash(target)) return fnopendirect(fcntl(1, F_DUPFD_CLOEXEC, 0));
  int stream = fnstreamfd(target);
  if (stream >= 0 && fcntl(stream, F_GETFD) != -1) return fnopendirect(fcntl(stream, F_DUPFD_CLOEXEC, 0));
  bool direct = false;
  if (!fnwritekind(target, &direct)) return -1;
  if (direct) return fnopendirect(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (!fnwritable(target)) return -1;
  std::string temp;
  int fd = fnmaketemp(target, &temp);
  if (fd < 0) return -1;
  int16 h = fnfreeslot();  // taken only now: the check may have opened files
  if (h < 0) {
    ::close(fd);
    unlink(temp.c_str());
    return fnfailed("too many open files"), -1;
  }
  fchmod(fd, fnnewmode(target));  // a failure only leaves the mode 0600
  files[h] = Openfiletype();
  files[h].fd = fd;
  files[h].writing = true;
  files[h].target = target;
  files[h].temp = temp;
  return h;
}

long32 fnreadblock(int16 h, void* data, long32 len) {
  Openfiletype* f = fnslot(h);
  if (!f || f->writing || len < 0) return -1;
  if (fnfault(readfault)) return fnfailed("input/output error"), -1;
  ssize_t n;
  do {
    n = ::read(f->fd, data, size_t(len));
  } while (n < 0 && errno == EINTR);
  if (n < 0) fnfailed(nullptr);
  return n < 0 ? -1 : long32(n);
}

long32 fnwriteblock(int16 h, const void* data, long32 len) {
  Openfiletype* f = fnslot(h);
  if (!f || !f->writing || len < 0) return -1;
  if (fnfault(writefault)) return fnfailed("no space left on device"), -1;
  const char* p = static_cast<const char*>(data);
  long32 done = 0;
  while (done < len) {
    ssize_t n = ::write(f->fd, p + done, size_t(len - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fnfailed(n < 0 ? nullptr : "nothing could be written");
      return done > 0 ? done : -1;
    }
    done += long32(n);
  }
  return done;
}

int64_t fnseek(int16 h, int64_t offset, Seektype origin) {
  Openfiletype* f = fnslot(h);
  if (!f || f->writing) return -1;
  int whence = origin == SEEKSET ? SEEK_SET : origin == SEEKCUR ? SEEK_CUR : SEEK_END;
  off_t r = lseek(f->fd, off_t(offset), whence);
  return r < 0 ? -1 : int64_t(r);
}

int64_t fnfilesize(int16 h) {
  Openfiletype* f = fnslot(h);
  struct stat st;
  if (!f || fstat(f->fd, &st) != 0) return -1;
  return int64_t(st.st_size);
}

Boolean fnclose(int16 h, Boolean commit) {
  Openfiletype* f = fnslot(h);
  if (!f) return F;
  bool ok = true;
  if (f->direct) {
    // Nothing to replace or take back: what was written is out.
    ok = ::close(f->fd) == 0;
    if (!ok) fnfailed(nullptr);
  } else if (f->writing) {
    // The target is replaced only by a complete file that reached the disk.
    if (commit) ok = fnsync(f->fd);
    ok = (::close(f->fd) == 0) && ok;
    if (commit && ok) ok = rename(f->temp.c_str(), f->target.c_str()) == 0;
    if (commit && !ok) fnfailed(nullptr);
    if (!commit || !ok) unlink(f->temp.c_str());
    // Without this a power cut could bring the old file back after a
    // commit that reported success.
    if (commit && ok && !fnsyncfolder(f->target)) {
      fnfailed("the folder could not be synced");
      ok = false;
    }
  } else {
    ::close(f->fd);  // a reader has nothing to lose; its lock goes with it
  }
  *f = Openfiletype();
  return ok ? T : F;
}

Filestamptype fnfilestamp(const char* path) {
  Filestamptype s{F, 0, 0, 0, 0};
  std::string p = fnposixpath(path);
  struct stat st;
  if (p.empty() || stat(p.c_str(), &st) != 0) return s;
  s.exists = T;
  s.size = int64_t(st.st_size);
  s.mtimens = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.dev = uint64_t(st.st_dev);
  s.ino = uint64_t(st.st_ino);
  return s;
}

Boolean fnsamestamp(const Filestamptype& a, const Filestamptype& b) {
  if (!a.exists || !b.exists) return a.exists == b.exists ? T : F;
  return a.size == b.size && a.mtimens == b.mtimens && a.dev == b.dev && a.ino == b.ino ? T : F;
}

Boolean fndelete(const char* path) {
  std::string p = fnposixpath(path);
  if (p.empty()) return fnfailed("no file name"), F;
  struct stat st;
  if (lstat(p.c_str(), &st) != 0) return fnfailed(nullptr), F;
  if (S_ISDIR(st.st_mode)) return fnfailed("a folder, not a file"), F;
  if (!fnwritable(p)) return F;
  if (unlink(p.c_str()) != 0) return fnfailed(nullptr), F;
  return T;
}

long32 fnremovestale(const char* dir, const char* ext) {
  std::string d = fnposixpath(dir);
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  DIR* dp = opendir(d.empty() ? "." : d.c_str());
  if (!dp) return 0;
  long32 n = 0;
  while (dirent* e = readdir(dp))
    if (fnistempname(e->d_name, ext ? ext : "") && fnremoveunheld((d.empty() ? "" : d + "/") + e->d_name))
      n++;
  closedir(dp);
  return n;
}

const char* fnlasterror() { return lasterror; }

void fnsetwritefault(long32 n) { writefault = n; }
void fnsetreadfault(long32 n) { readfault = n; }
void fnsetsyncfault(long32 n) { syncfault = n; }
void fnsetprobehook(void (*hook)(const char*)) { probehook = hook; }

long32 fnopenfiles() {
  long32 n = 0;
  for (const Openfiletype& f : files)
    if (f.fd >= 0) n++;
  return n;
}

}  // namespace wsys
