// Makes the screenshot of a weight window: in the current folder (a
// workspace holding the trained net DIGITS, 64-16-10, and its training file)
// the net is loaded, Net Weights opens its window with the hidden neurons'
// receptive fields, a neuron is chosen and the outputs of one pattern are
// drawn; the frame is saved as PNG.
//
//   weightshot OUT.png      (run in the workspace; under X or Xvfb)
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
#include "plots/weightwnd.h"
#include "wsys/qt/app.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/input.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/window.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: weightshot OUT.png\n");
    return 2;
  }
  if (!wsys::fninitapp(&argc, argv)) return 1;
  if (!maindialog.fninit(wsys::fngetinst(), 0)) return 1;
  fnscriptpanels(T);
  wsys::fnmsgboxscript(T);
  fnscriptdialog<Netdattype>("fnloaddlg", T, [](Netdattype* d) { std::strcpy(d->netname, "DIGITS"); });
  maindialog.fnhandlecom(CMLOAD, 0);
  long32 nr = maindialog.fncheckname("DIGITS");
  if (!nr) {
    std::fprintf(stderr, "weightshot: NET/DIGITS.NET did not load\n");
    return 1;
  }
  fnscriptdialog<Listdattype>("fnweightsnetdlg", T, [nr](Listdattype* l) { l->chosennr = nr; });
  maindialog.fnhandlecom(CMWEIGHTS, 0);
  Boolean ok = maindialog.wgtwndlist.fnnel() == 1 ? T : F;
  if (ok) {
    Handle w = maindialog.wgtwndlist.fnnrget(maindialog.wgtwndlist.numlist[0])->fngethwnd();
    // The sixth hidden neuron, and the outputs of the fourth pattern (a 3).
    for (int k = 0; k < 5; k++) wsys::fnpost(w, wsys::WMKEYDOWN, wsys::KEYRIGHT, 0);
    wsys::fnpost(maindialog.fngethappwnd(), wsys::WMCOMMAND, WGTSTATE, 0);
    for (int k = 0; k < 3; k++) wsys::fnpost(w, wsys::WMCHAR, '+', 0);
  }
  return fnshotend(maindialog, ok, argv[1], "weightshot", "no weight window to show");
}
