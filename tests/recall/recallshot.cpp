// Makes the screenshot of a recall window: in the current folder (a copy of
// the examples workspace) the LETTERS Hopfield net is loaded, noisy letters
// are made from its training file with Pattern Add Noise (INPUT/LETTERS.INP,
// 12 % of the values flipped, seed 7), the net is tested and the frame,
// with the result table behind the recall window, is saved as PNG.
//
//   recallshot OUT.png      (run in the workspace; under X or Xvfb)
//
// The dialogs are answered by the scripted dialog library, as a user would
// answer them; everything else is the program's own code.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/dialog.h"
#include "tests/common/shotend.h"
#include "app/winproc.h"
#include "panels/script.h"
#include "recall/recallwnd.h"
#include "wsys/qt/app.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/window.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: recallshot OUT.png\n");
    return 2;
  }
  if (!wsys::fninitapp(&argc, argv)) return 1;
  if (!maindialog.fninit(wsys::fngetinst(), 0)) return 1;
  fnscriptpanels(T);
  wsys::fnmsgboxscript(T);
  fnscriptdialog<Netdattype>("fnloaddlg", T,
                             [](Netdattype* d) { std::strcpy(d->netname, "LETTERS"); });
  maindialog.fnhandlecom(CMLOAD, 0);
  long32 nr = maindialog.fncheckname("LETTERS");
  if (!nr) {
    std::fprintf(stderr, "recallshot: NET/LETTERS.NET did not load\n");
    return 1;
  }
  fnscriptdialog<Noisedattype>("fnnoisedlg", T, [](Noisedattype* n) {
    std::strcpy(n->fname, "LETTERS");
    n->test = n->output = F;
    std::strcpy(n->newname, "LETTERS");
    n->percent = 12;
    n->seed = 7;
  });
  fnscriptbutton(6);  // INPUT/LETTERS.INP exists: overwrite it
  maindialog.fnhandlecom(CMPATNOISE, 0);
  fnscriptdialog<Listdattype>("fntestdlg", T, [nr](Listdattype* l) { l->chosennr = nr; });
  maindialog.fnhandlecom(CMTEST, 0);
  Boolean ok = maindialog.recwndlist.fnnel() == 1 ? T : F;
  return fnshotend(maindialog, ok, argv[1], "recallshot", "no recall window to show");
}
