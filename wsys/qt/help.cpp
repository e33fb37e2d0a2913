// The help viewer: our HTML pages (built in under :/help) in a
// QTextBrowser window.
#include "wsys/qt/help.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <string>

#include "wsys/qt/qtbridge.h"
#include "wsys/qt/wsysint.h"

namespace wsys {
namespace {

QTextBrowser* viewer = nullptr;
std::string page;

// The page of a context number from contexts.txt; index.html when none.
std::string fncontextpage(uint32_t context) {
  std::string text;
  if (impl::fnreadresource(":/help/contexts.txt", &text))
    for (const auto& l : impl::fntokenize(text))
      if (l.size() == 2 && strtoul(l[0].c_str(), nullptr, 10) == context &&
          l[1].find('/') == std::string::npos && l[1].find("..") == std::string::npos)
        return l[1];
  return "index.html";
}

// 640 x 480 at the right of the owner's window, below its menu bar, so the
// program's menus stay in reach; always on the owner's screen.
void fnplacehelp(QWidget* help, QWidget* owner) {
  QRect want(0, 0, 640, 480);
  QScreen* scr = owner ? owner->screen() : QGuiApplication::primaryScreen();
  QRect avail = scr ? scr->availableGeometry() : QRect(0, 0, 640, 480);
  if (owner) {
    QRect o = owner->window()->geometry();
    want.moveTopRight(QPoint(o.right() - 24, o.top() + 72));
  } else {
    want.moveCenter(avail.center());
  }
  want.setWidth(qMin(want.width(), avail.width()));
  want.setHeight(qMin(want.height(), avail.height()));
  if (want.right() > avail.right()) want.moveRight(avail.right());
  if (want.bottom() > avail.bottom()) want.moveBottom(avail.bottom());
  if (want.left() < avail.left()) want.moveLeft(avail.left());
  if (want.top() < avail.top()) want.moveTop(avail.top());
  help->setGeometry(want);
}

Boolean fnqthelp(Handle hwnd, const char* file, unsigned command, uint32_t data) {
  if (command == HELPQUIT) {
    impl::fnclosehelp();
    return T;
  }
  if (!file || !*file || (command != HELPCONTEXT && command != HELPCONTENTS)) return F;
  std::string name = command == HELPCONTEXT ? fncontextpage(data) : "index.html";
  QString path = QString::fromStdString(":/help/" + name);
  if (!QFile::exists(path)) return F;
  if (!viewer) {
    // A window of its own, so that it outlives no owner.
    viewer = new QTextBrowser;
    viewer->setWindowTitle("Talven Help");
    viewer->setSearchPaths(QStringList() << ":/help");
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), viewer);
    QObject::connect(esc, &QShortcut::activated, viewer, [] { viewer->close(); });
    fnplacehelp(viewer, fnqwidget(hwnd));
  }
  viewer->setSource(QUrl("qrc" + path));
  viewer->show();
  viewer->raise();
  page = name;
  return T;
}

Helphooktype hook = fnqthelp;

}  // namespace

namespace impl {

void fnclosehelp() {
  delete viewer;
  viewer = nullptr;
  page.clear();
}

}  // namespace impl

Boolean fnwinhelp(Handle hwnd, const char* file, unsigned command, uint32_t data) {
  return hook(hwnd, file, command, data);
}

Boolean fnhelpisopen() { return viewer && viewer->isVisible() ? T : F; }

const char* fnhelppage() { return fnhelpisopen() ? page.c_str() : ""; }

Helphooktype fnsethelphook(Helphooktype h) {
  Helphooktype old = hook;
  hook = h ? h : fnqthelp;
  return old;
}

}  // namespace wsys
