// The view command of the "&Net" menu: the user picks a loaded net and looks
// at its structure in a dialog or opens a graph window with its decision
// lines and training patterns.
#include "app/dialog.h"

#include "panels/panels.h"
#include "plots/grphwnd.h"

namespace {

const int MSGNOSUMMARY = 10;   // net summaries unavailable
const int MSGNODESC = 11;      // net description unavailable
const int MSGLISTFULL = 15;    // no number in the graph-window list
const int MSGNOOBJECT = 16;    // the graph-window object is missing
const int MSGNOWINDOW = 17;    // the graph window was not created
const int MSGDLGFAIL = 18;     // dialog failed
const int MSGNOTRAINPAT = 21;  // training patterns not loaded
const int MSGNONET = 29;       // the net object is missing
const int MSGNOSTRUCT = 40;    // structure view failed
const int MSGGRPHLIST = 41;    // graph-window list broken

// Gives a graph-window number back; a list that refuses is emptied.
void fndropgraph(Dialogclass* dlg, long32 nr) {
  if (dlg->grphwndlist.fndel(nr)) return;
  fnprintmsg(MSGGRPHLIST);
  dlg->grphwndlist.fnempty();
}

}  // namespace

void Dialogclass::fnview() {
  if (!fnnetlistdat(&listdat)) {
    fnprintmsg(MSGNOSUMMARY);
    return;
  }
  listdat.chosennr = grphwndlist.fnmaxnel() ? -1 : 0;
  listdat.view = T;
  if (!fnviewdlg(&listdat)) {
    fnprintmsg(MSGDLGFAIL);
    return;
  }
  if (listdat.chosennr <= 0) return;  // cancelled (a -1 left unchanged as well)
  netdat.netnr = listdat.chosennr;
  if (!fngetnetdat(&netdat)) {
    fnprintmsg(MSGNODESC);
    return;
  }
  if (listdat.view) {
    if (!fnvwstructdlg(&netdat)) fnprintmsg(MSGNOSTRUCT);
    return;
  }
  // A graph window: the plot settings of its line plots.
  trcntrl.hinst = fngethappinst();
  trcntrl.ninneu = netdat.ninneu;
  trcntrl.noutneu = netdat.noutneu;
  trcntrl.nhidlay = netdat.nhidlay;
  for (long32 k = 0; k < netdat.nhidlay && k < MAXHIDLAY; k++) trcntrl.nhidneu[k] = netdat.nhidneu[k];
  if (!fntrgraphdatdlg(&trcntrl)) return;
  // A full list (a dialog that offered the graph all the same) is refused
  // without emptying it: its windows are all in use.
  if (grphwndlist.fnmaxnel()) {
    fnprintmsg(MSGLISTFULL);
    return;
  }
  long32 nr = grphwndlist.fnnew();
  if (nr == 0) {
    fnprintmsg(MSGLISTFULL);
    grphwndlist.fnempty();
    return;
  }
  Grphwndclass* wnd = grphwndlist.fnnrget(nr);
  if (!wnd) {
    fnprintmsg(MSGNOOBJECT);
    grphwndlist.fnempty();
    return;
  }
  Netbasclass* net = fngetnet(netdat.netnr);
  if (!net) {
    fnprintmsg(MSGNONET);
    fndropgraph(this, nr);
    return;
  }
  netdat.inpat = netdat.outpat = nullptr;
  netdat.npat = 0;
  if (!fnloadtrainpat(&netdat)) {
    fnstoremsg(MSGNOTRAINPAT);
    fndropgraph(this, nr);
    return;
  }
  net->fnputviewpat(&netdat);
  if (!wnd->fncreatgrwin(fngetwnddat(), &trcntrl, net)) {
    fnprintmsg(MSGNOWINDOW);
    fndropgraph(this, nr);
    net->fnrmviewpat();
  }
}
