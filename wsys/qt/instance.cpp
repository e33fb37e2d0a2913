// Single instance: an flock on a lock file in the runtime directory.
#include "wsys/qt/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "wsys/qt/wsysint.h"
#include "wsys/queue.h"

namespace wsys {
namespace {

int lockfd = -1;
std::string lockpath;
QLocalServer* server = nullptr;
uint16_t callcommand = 0;
std::deque<std::string> calltexts;
const int CALLWAITMS = 2000;  // a caller that sends nothing more is taken as it is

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

namespace {

// The socket's path: the lock file's with ".sock" for ".lock".
std::string fnsocketpath(const char* name) {
  std::string p = fninstancelockpath(name);
  return p.empty() ? p : p.substr(0, p.size() - 5) + ".sock";
}

void fnbringframeforward() {
  impl::Windowtype* f = impl::fnframe();
  if (!f || !f->widget) return;
  QWidget* w = f->widget;
  if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  w->show();
  w->raise();
  w->activateWindow();
}

// A call: the text up to its NUL (or the caller's end), then the frame
// comes forward and the command is posted. Handled once, whichever of the
// NUL, the end or the time limit comes first.
void fnservecall(QLocalSocket* s) {
  auto buf = std::make_shared<QByteArray>();
  auto done = std::make_shared<bool>(false);
  auto finish = [s, buf, done]() {
    if (*done) return;
    *done = true;
    int end = buf->indexOf('\0');
    std::string text;
    if (end >= 0 && end <= INSTANCETEXTMAX) text.assign(buf->constData(), (size_t)end);
    else if (end < 0 && buf->size() <= INSTANCETEXTMAX) text.assign(buf->constData(), (size_t)buf->size());
    s->disconnectFromServer();
    s->deleteLater();
    calltexts.push_back(text);
    fnbringframeforward();
    impl::Windowtype* f = impl::fnframe();
    if (callcommand && f) fnpost(f->hwnd, WMCOMMAND, callcommand, 0);
  };
  auto read = [s, buf, finish]() {
    buf->append(s->readAll());
    if (buf->contains('\0') || buf->size() > INSTANCETEXTMAX) finish();
  };
  QObject::connect(s, &QLocalSocket::readyRead, s, read);
  QObject::connect(s, &QLocalSocket::disconnected, s, [read, finish]() {
    read();
    finish();
  });
  QTimer::singleShot(CALLWAITMS, s, finish);
  if (s->bytesAvailable() > 0) read();
  else if (s->state() != QLocalSocket::ConnectedState) finish();
}

}  // namespace

void fnsetinstancecommand(uint16_t command) { callcommand = command; }

Boolean fntakeinstancetext(std::string* text) {
  if (calltexts.empty()) return F;
  *text = calltexts.front();
  calltexts.pop_front();
  return T;
}

Boolean fnlisteninstance(const char* name) {
  std::string path = fnsocketpath(name);
  if (lockfd < 0 || path.empty()) return F;
  delete server;
  server = new QLocalServer;
  server->setSocketOptions(QLocalServer::UserAccessOption);
  // The lock is held: a socket left there is a dead copy's.
  QLocalServer::removeServer(QString::fromLocal8Bit(path.c_str()));
  if (!server->listen(QString::fromLocal8Bit(path.c_str()))) {
    delete server;
    server = nullptr;
    return F;
  }
  QObject::connect(server, &QLocalServer::newConnection, [] {
    while (QLocalSocket* s = server->nextPendingConnection()) fnservecall(s);
  });
  return T;
}

Boolean fncallprevinstance(const char* name, const char* text) {
  std::string path = fnsocketpath(name);
  if (path.empty()) return F;
  QLocalSocket s;
  s.connectToServer(QString::fromLocal8Bit(path.c_str()));
  if (!s.waitForConnected(500)) return F;
  QByteArray msg(text ? text : "");
  msg.append('\0');
  Boolean ok = s.write(msg) == msg.size() ? T : F;
  while (ok && s.bytesToWrite() > 0)
    if (!s.waitForBytesWritten(500)) ok = F;
  s.disconnectFromServer();
  if (s.state() != QLocalSocket::UnconnectedState) s.waitForDisconnected(500);
  return ok;
}

Boolean fnreleaseinstance() {
  delete server;  // removes its socket file
  server = nullptr;
  if (lockfd < 0) return F;
  close(lockfd);
  lockfd = -1;
  return T;
}

}  // namespace wsys
