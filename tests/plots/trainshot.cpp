// Makes the screenshot of a training window: in the current folder (a copy
// of the examples workspace) the XOR multilayer perceptron is loaded and
// trained with the default plot settings (both error plots and the line
// plots of the input and the hidden layer) down to a required error of
// 0.005; when it has converged the frame is saved as PNG.
//
//   trainshot OUT.png      (run in the workspace; under X or Xvfb)
//
// The dialogs are answered by the scripted dialog library, as a user would
// answer them; everything else is the program's own code.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/dialog.h"
#include "app/winproc.h"
#include "panels/script.h"
#include "panels/traindlgs.h"
#include "plots/trainwnd.h"
#include "wsys/qt/app.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/window.h"
#include "wsys/queue.h"

namespace {

const char* outpath = nullptr;
Boolean saved = F;
const float REQUIRED = 0.005f;

// The scheduler pumps through here: once the training has converged (its
// window shows the end but has not reported it yet) the frame is saved.
void fnshothook(Boolean wait) {
  wsys::fnpumpevents(wait);
  if (saved) return;
  Trainwndclass* w = nullptr;
  if (maindialog.trainwndlist.fnnel() != 1) return;
  maindialog.trainwndlist.fngetnext(&w);
  if (!w || w->training) return;
  w->fnshow();
  saved = wsys::fnsavewindowpng(maindialog.fngethappwnd(), outpath);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: trainshot OUT.png\n");
    return 2;
  }
  outpath = argv[1];
  if (!wsys::fninitapp(&argc, argv)) return 1;
  if (!maindialog.fninit(wsys::fngetinst(), 0)) return 1;
  fnscriptpanels(T);
  wsys::fnmsgboxscript(T);  // the box at the end: OK

  // File Load: XOR.
  fnscriptdialog<Netdattype>("fnloaddlg", T,
                             [](Netdattype* d) { std::strcpy(d->netname, "XOR"); });
  maindialog.fnhandlecom(CMLOAD, 0);
  long32 nr = maindialog.fncheckname("XOR");
  if (!nr) {
    std::fprintf(stderr, "trainshot: NET/XOR.NET did not load\n");
    return 1;
  }
  // Net Train: XOR (again, if it was trained), default plot settings.
  fnscriptdialog<Listdattype>("fntraindlg", T, [nr](Listdattype* l) { l->chosennr = nr; });
  if (maindialog.fnistrained(nr)) fnscriptbutton(6);
  fnscriptdialog<Trcntrltype>("fntrainperdat", T, [](Trcntrltype* t) {
    fntrcntrloffer(t);
    t->errte = REQUIRED;
  });
  wsys::fnsetpumphook(fnshothook);
  maindialog.fnhandlecom(CMTRAIN, 0);
  // The scheduler runs until the window has reported and closed.
  for (int i = 0; i < 2000 && (!saved || maindialog.trainwndlist.fnnel() > 0); i++) {
    fnpumpmessages(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  wsys::fnsetpumphook(wsys::fnpumpevents);
  maindialog.fnemptynetlist();
  maindialog.fndestroyappwnd();
  if (!saved) {
    std::fprintf(stderr, "trainshot: the training did not converge\n");
    return 1;
  }
  std::printf("trainshot: wrote %s\n", outpath);
  return 0;
}
