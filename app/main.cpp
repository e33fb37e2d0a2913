// The process entry: the Qt backend, the Qt dialog library and the
// single-instance lock, then the program.
#include "app/winproc.h"
#include "panels/panels.h"
#include "panels/qtpanels.h"
#include "wsys/qt/app.h"
#include "wsys/qt/instance.h"
#include "wsys/qt/window.h"

int main(int argc, char** argv) {
  if (!wsys::fninitapp(&argc, argv)) return 1;
  fnsetpanels(fnqtpanels());
  Handle hprevinst = wsys::fnprevinstance("talven");
  int rc = WINMAIN(wsys::fngetinst(), hprevinst, argc, argv, wsys::SWSHOWMAXIMIZED);
  wsys::fnexitapp();
  return rc;
}
