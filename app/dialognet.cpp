// The net commands of the controller: Load, Copy, Save and Delete of net
// files (menu "&File"); Build, Train, Test and Delete of nets ("&Net").
// Each command talks to the user through the dialog library, to the
// registry of loaded nets and to the file store; every long step stands
// behind the busy window, which is taken down on both outcomes.
#include "app/dialog.h"

#include <cstdio>
#include <cstring>

#include "panels/panels.h"
#include "plots/grphwnd.h"
#include "wsys/qt/window.h"

namespace {

// Numbered messages of the net commands.
const int MSGHEAD = 3;          // net file head unreadable
const int MSGLOADED = 5;        // name of a loaded net
const int MSGNODEF = 6;         // net not definable
const int MSGNOREMOVE = 7;      // net not removable
const int MSGNOBUILD = 9;       // construction failed
const int MSGNOSUMMARY = 10;    // net summaries unavailable
const int MSGNODESC = 11;       // net description unavailable
const int MSGDLGFAIL = 18;      // dialog failed
const int MSGTRAINSTATE = 20;   // loaded training state not stored
const int MSGNOTRAINPAT = 21;   // training patterns not loaded
const int MSGNOINPPAT = 23;     // input patterns not loaded
const int MSGNORESULT = 24;     // result patterns not saved
const int MSGNOTRAINRES = 25;   // training results not stored
const int MSGTRAINING = 26;     // net in training (Train)
const int MSGNOPATGIVEN = 27;   // patterns not given to the net
const int MSGDELTRAINING = 30;  // net in training (Delete)
const int MSGNOSAVESTATE = 34;  // saved state not stored
const int MSGNOCOPY = 38;       // net file not copied
const int MSGNODELFILE = 39;    // net file not deleted
const int MSGGRPHLIST = 41;     // graph-window list broken
const int MSGTRWNDFULL = 42;    // training-window list full
const int MSGSHOWN = 43;        // net shown in a graph window
const int MSGTESTTRAINING = 44; // net in training (Test)

// Questions of the net commands.
const int QDELUNSAVED = 1;      // delete unsaved net
const int QBUILDOVER = 2;       // overwrite net file, Build
const int QSAVEOVER = 4;        // overwrite net file, Save
const int QRETRAIN = 5;         // train a trained net again
const int QCOPYOVER = 12;       // overwrite target net file
const int QDELFILE = 13;        // delete net file
const int QUNTRAINED = 14;      // test an untrained net

// Answers of the dialog library's questions.
const int ANSYES = 6;
const int ANSNO = 7;

// Busy texts of the net commands.
const long32 BUSYBUILD = 1;
const long32 BUSYLOAD = 2;
const long32 BUSYTRAIN = 3;
const long32 BUSYTEST = 4;
const long32 BUSYSAVE = 5;
const long32 BUSYCOPY = 6;
const long32 BUSYOFF = 0;

// What a question's answer makes of a dialog loop.
enum Steptype { STEPON, STEPAGAIN, STEPSTOP };

Steptype fnanswer(int question, const char* s1, const char* s2) {
  int ans = fngetmsg(question, s1, s2);
  if (ans == ANSYES) return STEPON;
  if (ans == ANSNO) return STEPAGAIN;
  return STEPSTOP;  // Cancel (2), and any answer the library should not give
}

}  // namespace

void Dialogclass::fnresetnetdat() {
  netdat.netname[0] = '\0';
  netdat.nettp = NOTP;
  netdat.ninneu = 0;
  netdat.noutneu = 0;
  netdat.nhidlay = 0;
  netdat.nhidneu[0] = 0;
  netdat.unipol = F;
  netdat.inbin = F;
  netdat.outbin = F;
}

// The arrays of a failed test run: they belong to the record until the
// result writer would have released them.
static void fnreleasetestpat(Netdattype* netdat) {
  Memclass::fnsysfree(reinterpret_cast<char*>(netdat->inpat));
  Memclass::fnsysfree(reinterpret_cast<char*>(netdat->outpat));
  netdat->inpat = nullptr;
  netdat->outpat = nullptr;
  netdat->npat = 0;
}

// Removes the net defined during a failed Load or Build.
static void fnremovenet(Dialogclass* dlg, long32 netnr) {
  if (!dlg->fndelnet(netnr)) fnprintmsg(MSGNOREMOVE);
}

Boolean Dialogclass::fnload() {
  fnresetnetdat();
  for (;;) {
    if (!fnloaddlg(&netdat)) {
      fnprintmsg(MSGDLGFAIL);
      return F;
    }
    if (netdat.netname[0] == '\0') return T;
    if (fncheckname(netdat.netname) == 0) break;
    fnprintmsg(MSGLOADED);
  }
  fnhandlesuspend(BUSYLOAD);
  Boolean ok = fnloadnethead(&netdat);
  fnhandlesuspend(BUSYOFF);
  if (!ok) {
    fnprintmsg(MSGHEAD);
    return F;
  }
  if (!fndefnet(&netdat)) {
    fnprintmsg(MSGNODESC);
    return F;
  }
  fnhandlesuspend(BUSYBUILD);
  ok = fnbuildnet(&netdat);
  fnhandlesuspend(BUSYOFF);
  if (!ok) {
    fnprintmsg(MSGNOBUILD);
    fnremovenet(this, netdat.netnr);
    return F;
  }
  if (!fngetnetdat(&netdat)) {
    fnprintmsg(MSGNODESC);
    return F;
  }
  fnhandlesuspend(BUSYLOAD);
  ok = fnloadnet(&netdat);
  fnhandlesuspend(BUSYOFF);
  if (!ok) {
    fnremovenet(this, netdat.netnr);
    return F;
  }
  // The record holds the file's rates when it has them, else the net's own:
  // either way the net keeps what its file says.
  Netbasclass* net = fngetnet(netdat.netnr);
  if (net) {
    net->fnsetlrnrte(netdat.lrnrte);
    net->fnseterrte(netdat.errte);
  }
  if (!fnputtrainres(&netdat)) {
    fnprintmsg(MSGTRAINSTATE);
    fnremovenet(this, netdat.netnr);
    return F;
  }
  netdat.saved = T;
  if (!fnsetsave(&netdat)) {
    fnprintmsg(MSGNOSAVESTATE);
    fnremovenet(this, netdat.netnr);
    return F;
  }
  return T;
}

// A net file changed under the loaded net of that name: the net no longer
// equals its file.
static void fnfilechanged(Dialogclass* dlg, const char* name) {
  dlg->netdat.netnr = dlg->fncheckname(name);
  if (dlg->netdat.netnr == 0) return;
  dlg->netdat.saved = F;
  if (!dlg->fnsetsave(&dlg->netdat)) {
    fnprintmsg(MSGNOSAVESTATE);
    return;
  }
  dlg->fnsetsavemenu();
}

void Dialogclass::fncopy() {
  netdat.netname[0] = '\0';
  netdat.newname[0] = '\0';
  for (;;) {
    if (!fncopydlg(&netdat)) {
      fnprintmsg(MSGDLGFAIL);
      return;
    }
    if (netdat.netname[0] == '\0') return;
    if (!fnfileexists(FNET, netdat.newname)) break;
    Steptype st = fnanswer(QCOPYOVER, netdat.newname, "");
    if (st == STEPSTOP) return;
    if (st == STEPON) break;
  }
  fnhandlesuspend(BUSYCOPY);
  Boolean ok = fnfcopy(FNET, netdat.newname, netdat.netname);
  fnhandlesuspend(BUSYOFF);
  if (!ok) fnprintmsg(MSGNOCOPY);
  fnfilechanged(this, netdat.newname);
}

Boolean Dialogclass::fnsave() {
  if (!fnnetlistdat(&listdat)) {
    fnprintmsg(MSGNOSUMMARY);
    return T;
  }
  listdat.chosennr = 0;
  for (;;) {
    if (!fnsavedlg(&listdat)) {
      fnprintmsg(MSGDLGFAIL);
      return F;
    }
    if (listdat.chosennr == 0) return T;
    netdat.netnr = listdat.chosennr;
    if (!fngetnetdat(&netdat)) {
      fnprintmsg(MSGNODESC);
      return F;
    }
    if (!fnfileexists(FNET, netdat.netname)) break;
    Steptype st = fnanswer(QSAVEOVER, netdat.netname, "");
    if (st == STEPSTOP) return T;
    if (st == STEPON) break;
  }
  fnhandlesuspend(BUSYSAVE);
  Boolean ok = fnsavenet(&netdat);
  fnhandlesuspend(BUSYOFF);
  if (!ok) return F;
  netdat.saved = T;
  if (!fnsetsave(&netdat)) {
    fnprintmsg(MSGNOSAVESTATE);
    return F;
  }
  return T;
}

void Dialogclass::fndelete() {
  netdat.netname[0] = '\0';
  for (;;) {
    if (!fndelnetfiledlg(netdat.netname)) {
      fnprintmsg(MSGDLGFAIL);
      return;
    }
    if (netdat.netname[0] == '\0') return;
    Steptype st = fnanswer(QDELFILE, netdat.netname, "");
    if (st == STEPSTOP) return;
    if (st == STEPON) break;
  }
  if (!fnfdel(FNET, netdat.netname)) fnprintmsg(MSGNODELFILE);
  fnfilechanged(this, netdat.netname);
}

Boolean Dialogclass::fnbuild() {
  fnresetnetdat();
  for (;;) {
    if (!fnnetinfdlg(&netdat)) return T;
    if (netdat.netname[0] == '\0') return T;
    if (fncheckname(netdat.netname) != 0) {
      fnprintmsg(MSGLOADED);
      continue;
    }
    if (!fnfileexists(FNET, netdat.netname)) break;
    Steptype st = fnanswer(QBUILDOVER, netdat.netname, "");
    if (st == STEPSTOP) return T;
    if (st == STEPON) break;
  }
  if (!fndefnet(&netdat)) {
    fnprintmsg(MSGNODEF);
    return F;
  }
  if (!fnnetheaddatdlg(&netdat)) {
    fnremovenet(this, netdat.netnr);
    return T;
  }
  fnhandlesuspend(BUSYBUILD);
  Boolean ok = fnbuildnet(&netdat);
  fnhandlesuspend(BUSYOFF);
  if (!ok) {
    fnprintmsg(MSGNOBUILD);
    fnremovenet(this, netdat.netnr);
    return F;
  }
  netdat.saved = F;
  if (!fnsetsave(&netdat)) {
    fnprintmsg(MSGNOSAVESTATE);
    fnremovenet(this, netdat.netnr);
    return F;
  }
  return T;
}

// The net leaves its training state with the trained flag, iteration count
// and error of the record, and releases its patterns.
static Boolean fngiveback(Dialogclass* dlg) {
  if (dlg->fnputtrainres(&dlg->netdat)) return T;
  fnprintmsg(MSGNOTRAINRES);
  return F;
}

// The choice of Train and Test: a net in training is refused with msgtraining
// and the dialog shown again; a net whose trained state is asktrained needs
// question's Yes (No shows the dialog again). F: the user ended the command.
static Boolean fnchoosetrained(Dialogclass* dlg, Boolean (*choose)(Listdattype*),
                               int msgtraining, Boolean asktrained, int question) {
  Listdattype* list = &dlg->listdat;
  list->chosennr = 0;
  for (;;) {
    if (!choose(list)) return F;
    if (dlg->fnistraining(list->chosennr)) {
      fnprintmsg(msgtraining);
      continue;
    }
    if (dlg->fnistrained(list->chosennr) != asktrained) return T;
    Steptype st = fnanswer(question, "", "");
    if (st == STEPSTOP) return F;
    if (st == STEPON) return T;
  }
}

Boolean Dialogclass::fntrain() {
  if (!fnnetlistdat(&listdat)) {
    fnprintmsg(MSGNOSUMMARY);
    return F;
  }
  if (!fnchoosetrained(this, fntraindlg, MSGTRAINING, T, QRETRAIN)) return T;
  netdat.netnr = listdat.chosennr;
  if (!fngetnetdat(&netdat)) {
    fnprintmsg(MSGNODESC);
    return F;
  }
  if (!fnloadtrainpat(&netdat)) {
    fnprintmsg(MSGNOTRAINPAT);
    return F;
  }
  if (!fnputtrainpat(&netdat)) {
    fnprintmsg(MSGNOPATGIVEN);
    fngiveback(this);
    return F;
  }
  if (netdat.nettp == PER || netdat.nettp == MULPER) {
    if (trainwndlist.fnmaxnel()) {
      fnprintmsg(MSGTRWNDFULL);
      fngiveback(this);
      return T;
    }
    trcntrl.hinst = fngethappinst();
    trcntrl.ninneu = netdat.ninneu;
    trcntrl.noutneu = netdat.noutneu;
    trcntrl.nhidlay = netdat.nhidlay;
    for (long32 k = 0; k < netdat.nhidlay && k < 999; k++) trcntrl.nhidneu[k] = netdat.nhidneu[k];
    trcntrl.errte = netdat.errte;
    trcntrl.lrnrte = netdat.lrnrte;
    if (!fntrainperdat(&trcntrl)) {
      fngiveback(this);
      return T;
    }
    if (!fnperceptrainwnd()) {
      fngiveback(this);
      return F;
    }
    return T;
  }
  fnhandlesuspend(BUSYTRAIN);
  Boolean ok = fntrainnet(&netdat);
  fnhandlesuspend(BUSYOFF);
  if (!ok) {
    fngiveback(this);
    return F;
  }
  if (!fngiveback(this)) return F;
  netdat.saved = F;
  if (!fnsetsave(&netdat)) {
    fnprintmsg(MSGNOSAVESTATE);
    return F;
  }
  char status[80];
  std::snprintf(status, sizeof status, "%s learned %ld pattern%s", netdat.netname, (long)netdat.npat,
                netdat.npat == 1 ? "" : "s");
  wsys::fnsetstatustext(fngethappwnd(), status);
  return T;
}

Boolean Dialogclass::fntest() {
  if (!fnnetlistdat(&listdat)) {
    fnprintmsg(MSGNOSUMMARY);
    return F;
  }
  if (!fnchoosetrained(this, fntestdlg, MSGTESTTRAINING, F, QUNTRAINED)) return T;
  netdat.netnr = listdat.chosennr;
  if (!fngetnetdat(&netdat)) {
    fnprintmsg(MSGNODESC);
    return F;
  }
  if (!fnloadinppat(&netdat)) {
    fnprintmsg(MSGNOINPPAT);
    return F;
  }
  // A Hopfield or BAM test is recorded for its recall window.
  Recallrecclass rec;
  Netbasclass* net = fngetnet(netdat.netnr);
  Boolean recording = showtest && net ? rec.fnstart(net, netdat.inpat, netdat.npat) : F;
  fnhandlesuspend(BUSYTEST);
  long32 res = fntestnet(&netdat);
  fnhandlesuspend(BUSYOFF);
  if (recording) rec.fnstop();
  if (res == 0) {
    fnreleasetestpat(&netdat);
    return F;
  }
  char status[200];
  fnteststatus(status, sizeof status);
  if (!fnsaveoutpat(&netdat)) {
    fnprintmsg(MSGNORESULT);
    return F;
  }
  wsys::fnsetstatustext(fngethappwnd(), status);
  if (showtest) fnshowtest(recording ? &rec : nullptr);
  return T;
}

Boolean Dialogclass::fndel() {
  if (!fnnetlistdat(&listdat)) {
    fnprintmsg(MSGNOSUMMARY);
    return F;
  }
  listdat.chosennr = 0;
  for (;;) {
    if (!fndelnetdlg(&listdat)) return F;
    if (fnistraining(listdat.chosennr)) {
      fnprintmsg(MSGDELTRAINING);
      continue;
    }
    Listdateltype* el = nullptr;
    for (long32 i = 0; i < listdat.nnet && i < 100; i++)
      if (listdat.list[i].netnr == listdat.chosennr) el = &listdat.list[i];
    if (!el) return F;
    Boolean shown = F;
    long32 n = grphwndlist.fnnel();
    for (long32 i = 0; i < n && !shown; i++) {
      Grphwndclass* wnd = nullptr;
      if (grphwndlist.fngetnext(&wnd) == 0 || !wnd) {
        fnprintmsg(MSGGRPHLIST);
        grphwndlist.fnempty();
        return F;
      }
      shown = wnd->fncomp(el->netname);
    }
    if (shown) {
      fnprintmsg(MSGSHOWN);
      continue;
    }
    if (el->saved) break;
    Steptype st = fnanswer(QDELUNSAVED, el->netname, "");
    if (st == STEPSTOP) return F;
    if (st == STEPON) break;
  }
  if (!fndelnet(listdat.chosennr)) {
    fnprintmsg(MSGNOREMOVE);
    return F;
  }
  return T;
}
