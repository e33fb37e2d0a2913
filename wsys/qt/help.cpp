// The help viewer: our HTML pages (built in under :/help) in a
// QTextBrowser window.
#include "wsys/qt/help.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <string>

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
    (void)hwnd;  // a window of its own, so that it outlives no owner
    viewer = new QTextBrowser;
    viewer->setWindowTitle("Talven Help");
    viewer->setSearchPaths(QStringList() << ":/help");
    viewer->resize(640, 480);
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
