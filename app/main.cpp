// The process entry: the command line's early answers, the Qt backend, the
// Qt dialog library and the single-instance lock, then the program.
#include "app/cmdline.h"
#include "app/winproc.h"
#include "panels/panels.h"
#include "panels/qtpanels.h"
#include "wsys/qt/app.h"
#include "wsys/qt/instance.h"
#include "wsys/qt/window.h"

int main(int argc, char** argv) {
  // --help, --version and a bad command line need no display.
  int early = fnearlyexit(argc, argv);
  if (early >= 0) return early;
  if (!wsys::fninitapp(&argc, argv)) return 1;
  fnsetpanels(fnqtpanels());
  Handle hprevinst = wsys::fnprevinstance("talven");
  // The running copy comes forward; this one says so and ends.
  if (hprevinst) wsys::fncallprevinstance("talven");
  else wsys::fnlisteninstance("talven");  // F: a second copy only says so
  int rc = WINMAIN(wsys::fngetinst(), hprevinst, argc, argv, wsys::SWSHOWMAXIMIZED);
  wsys::fnexitapp();
  return rc;
}
