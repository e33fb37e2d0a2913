// Makes the screenshot of a training window: in the current folder (a copy
// of the examples workspace) the XOR multilayer perceptron is loaded (and,
// when it is stored trained, replaced by a fresh net of its shape) and
// trained with the default plot settings (both error plots and the line
// plots of the input and the hidden layer) and the decision-region map of
// the input layer's plot down to a required error of 0.005; when it has
// converged the frame is saved as PNG.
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
#include "engine/netbas.h"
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
const uint32_t SEED = 4711;  // a fresh net's weights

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
  // A net stored trained would meet the required error at once and open no
  // window: it is replaced by a fresh net of its shape (Net Delete, then Net
  // Build under the same name, which keeps its training patterns).
  if (maindialog.fnistrained(nr)) {
    Netdattype shape;
    shape.netnr = nr;
    if (!maindialog.fngetnetdat(&shape)) return 1;
    fnscriptdialog<Listdattype>("fndelnetdlg", T, [nr](Listdattype* l) { l->chosennr = nr; });
    maindialog.fnhandlecom(CMDELNET, 0);
    fnscriptdialog<Netdattype>("fnnetinfdlg", T, [&shape](Netdattype* d) {
      std::strcpy(d->netname, shape.netname);
      d->nettp = shape.nettp;
    });
    fnscriptbutton(6);  // the net file exists: build anyway
    fnscriptdialog<Netdattype>("fnnetheaddatdlg", T, [&shape](Netdattype* d) {
      d->ninneu = shape.ninneu;
      d->noutneu = shape.noutneu;
      d->nhidlay = shape.nhidlay;
      for (long32 k = 0; k < shape.nhidlay && k < 999; k++) d->nhidneu[k] = shape.nhidneu[k];
      d->unipol = shape.unipol;
      d->inbin = shape.inbin;
      d->outbin = shape.outbin;
    });
    fnfixrandomize(T, SEED);  // weights that converge, the same picture every time
    maindialog.fnhandlecom(CMBUILD, 0);
    fnfixrandomize(F, 0);
    nr = maindialog.fncheckname("XOR");
    if (!nr || maindialog.fnistrained(nr)) {
      std::fprintf(stderr, "trainshot: no untrained XOR net could be built\n");
      return 1;
    }
  }
  // Net Train: XOR, default plot settings.
  fnscriptdialog<Listdattype>("fntraindlg", T, [nr](Listdattype* l) { l->chosennr = nr; });
  fnscriptdialog<Trcntrltype>("fntrainperdat", T, [](Trcntrltype* t) {
    fntrcntrloffer(t);
    t->errte = REQUIRED;
    t->celldat[2].regions = T;  // the map behind the input layer's lines
  });
  wsys::fnsetpumphook(fnshothook);
  maindialog.fnhandlecom(CMTRAIN, 0);
  // The scheduler runs until the window has reported (it stays, finished).
  for (int i = 0; i < 2000 && !saved; i++) {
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
