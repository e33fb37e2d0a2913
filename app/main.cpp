// The process entry: the command line's early answers, the Qt backend, the
// Qt dialog library and the single-instance lock, then the program.
#include <cstdio>
#include <string>

#include "app/cmdline.h"
#include "app/dialog.h"
#include "app/winproc.h"
#include "app/workspace.h"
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
  if (hprevinst) {
    // The running copy comes forward and is handed the folder; this one
    // ends at once. Only when no copy answers does it say so in a box.
    Cmdlinetype cl;
    std::string err;
    fnparsecmdline(argc, argv, &cl, &err);  // understood: fnearlyexit read it
    std::string dir = fncallerdir(cl.dir);
    if (wsys::fncallprevinstance("talven", dir.c_str())) {
      if (dir.empty())
        std::fprintf(stderr, "talven: Talven is already opened; its frame comes to the front\n");
      else
        std::fprintf(stderr, "talven: Talven is already opened; %s was handed to it\n", dir.c_str());
      wsys::fnexitapp();
      return 0;
    }
  } else if (wsys::fnlisteninstance("talven")) {  // F: a second copy only says so
    wsys::fnsetinstancecommand(CMCALLED);
  }
  int rc = WINMAIN(wsys::fngetinst(), hprevinst, argc, argv, wsys::SWSHOWMAXIMIZED);
  wsys::fnexitapp();
  return rc;
}
