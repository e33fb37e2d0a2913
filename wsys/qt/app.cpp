// Application start: the QApplication and the pump hook.
#include "wsys/qt/app.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <clocale>

#include "wsys/qt/instance.h"
#include "wsys/qt/window.h"
#include "wsys/qt/wsysint.h"
#include "wsys/queue.h"

namespace wsys {
namespace {

QApplication* ownapp = nullptr;
Boolean started = F;

}  // namespace

Boolean fninitapp(int* argc, char** argv) {
  if (!QApplication::instance()) {
    static int noargc = 1;
    static char name[] = "talven";
    static char* noargv[] = {name, nullptr};
    if (!argc || !argv) {
      argc = &noargc;
      argv = noargv;
    }
    ownapp = new QApplication(*argc, argv);
    // Ties the windows to the installed desktop entry (its icon, on Wayland).
    QGuiApplication::setDesktopFileName("org.talven.Talven");
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return F;
  // Qt takes the locale from the environment; files must not depend on it.
  std::setlocale(LC_NUMERIC, "C");
  if (!started) impl::fninstallkeyfilter();
  started = T;
  fnsetpumphook(fnpumpevents);
  fnsetwaithook(fnwaitevents);
  return T;
}

void fnwaitevents(long32 ms) {
  if (!started) return;
  // The timer's event ends the wait when nothing else comes.
  QTimer wake;
  wake.setSingleShot(true);
  wake.start((int)ms);
  fnpumpevents(T);
}

void fnpumpevents(Boolean wait) {
  if (!started) return;
  impl::fnbuildmenubar();
  QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  // Menus replaced while open were handed to deleteLater.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  impl::fnbuildmenubar();
}

Handle fngetinst() { return started ? 1 : 0; }

void fnexitapp() {
  impl::fnclosehelp();
  impl::Windowtype* frame = impl::fnframe();
  if (frame) fndestroywindow(frame->hwnd);
  fnunregisterclasses();
  impl::fnfreemenus();
  impl::fnfreedrawobjects();
  fnreleaseinstance();  // may hold nothing: the result is of no interest
}

}  // namespace wsys
