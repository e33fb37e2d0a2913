// The net commands of the controller: Load, Copy, Save and Delete of net
// files (menu "&File"); Build, Train, Test and Delete of nets ("&Net").
// Each command talks to the user through the dialog library, to the
// registry of loaded nets and to the file store; every long step stands
// behind the busy window, which is taken down on both outcomes.
#include "app/dialog.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/appsettings.h"
#include "engine/kinds/kindrun.h"
#include "engine/labtest.h"
#include "panels/panels.h"
#include "plots/grphwnd.h"
#include "wsys/qt/window.h"
#include "store/netops.h"

namespace {

// Numbered messages of the net commands.
const int MSGLOADED = 5;        // name of a loaded net
const int MSGNODEF = 6;         // net not definable
const int MSGNOREMOVE = 7;      // net not removable
const int MSGNOSUMMARY = 10;    // net summaries unavailable
const int MSGNODESC = 11;       // net description unavailable
const int MSGDLGFAIL = 18;      // dialog failed
const int MSGTRAINING = 26;     // net in training (Train)
const int MSGDELTRAINING = 30;  // net in training (Delete)
const int MSGNOSAVESTATE = 34;  // saved state not stored
const int MSGNOCOPY = 38;       // net file not copied
const int MSGNODELFILE = 39;    // net file not deleted
const int MSGGRPHLIST = 41;     // graph-window list broken
const int MSGTRWNDFULL = 42;    // training-window list full
const int MSGSHOWN = 43;        // net shown in a graph window
const int MSGTESTTRAINING = 44; // net in training (Test)
const int MSGWGTSHOWN = 61;     // net shown in a weight window

// Questions of the net commands.
const int QDELUNSAVED = 1;      // delete unsaved net
const int QCHANGEDOUT = 16;     // net file changed outside Talven, Save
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
const long32 BUSYCOPY = 6;
const long32 BUSYOFF = 0;

// What a question's answer makes of a dialog loop.
enum Steptype { STEPON, STEPAGAIN, STEPSTOP };

void fnbusyhook(long32 state) { maindialog.fnhandlesuspend(state); }

// The shared steps run on the controller's registry and file store.
// Each message of the steps carries the store's reason when a file failed.
Netopstype fnnetops(Dialogclass* dlg) { return {dlg, dlg, fnstoremsg, fnbusyhook}; }

Steptype fnanswer(int question, const char* s1, const char* s2) {
  int ans = fngetmsg(question, s1, s2);
  if (ans == ANSYES) return STEPON;
  if (ans == ANSNO) return STEPAGAIN;
  return STEPSTOP;  // Cancel (2), and any answer the library should not give
}

// The Load dialog starts at the most recently used net that is not loaded
// and whose file is there; else with no name.
void fnstartname(Dialogclass* d, char* netname) {
  for (const std::string& n : fnrecentnets()) {
    std::error_code ec;
    if (d->fncheckname(n.c_str()) == 0 &&
        std::filesystem::is_regular_file("NET/" + n + ".NET", ec)) {
      std::strncpy(netname, n.c_str(), 8);
      netname[8] = '\0';
      return;
    }
  }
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
  netdat.seed = -1;
  fnkinddefaults(&netdat.kindpar);
}

// 1 when a graph window shows the net, 0 when none does; -1 when the list
// of graph windows broke (message 41, the list emptied).
static int fnshowngraph(Dialogclass* dlg, const char* netname) {
  long32 n = dlg->grphwndlist.fnnel();
  for (long32 i = 0; i < n; i++) {
    Grphwndclass* wnd = nullptr;
    if (dlg->grphwndlist.fngetnext(&wnd) == 0 || !wnd) {
      fnprintmsg(MSGGRPHLIST);
      dlg->grphwndlist.fnempty();
      return -1;
    }
    if (wnd->fncomp(netname)) return 1;
  }
  return 0;
}

// The net file of a net, as the store names it.
static std::string fnnetpath(const char* netname) { return std::string("NET/") + netname + ".NET"; }

// Removes the net defined during a failed Load or Build.
static void fnremovenet(Dialogclass* dlg, long32 netnr) {
  if (!dlg->fndelnet(netnr)) fnprintmsg(MSGNOREMOVE);
}

Boolean Dialogclass::fnload() {
  fnresetnetdat();
  fnstartname(this, netdat.netname);
  for (;;) {
    if (!fnloaddlg(&netdat)) {
      fnprintmsg(MSGDLGFAIL);
      return F;
    }
    if (netdat.netname[0] == '\0') return T;
    if (fncheckname(netdat.netname) == 0) break;
    fnprintmsg(MSGLOADED);
  }
  return fnloadnamed();
}

Boolean Dialogclass::fnloadnamed() {
  Netopstype ops = fnnetops(this);
  // Stamped before the reading: a writer meanwhile shows at the next save.
  wsys::Filestamptype before = wsys::fnfilestamp(fnnetpath(netdat.netname).c_str());
  if (!fnopload(&ops, &netdat)) return F;
  netstamps[netdat.netname] = before;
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
  if (!ok) fnstoremsg(MSGNOCOPY);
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
    if (fnnetfilechanged(netdat.netname)) {
      if (!fnaskchangednet()) return T;
      break;
    }
    Steptype st = fnanswer(QSAVEOVER, netdat.netname, "");
    if (st == STEPSTOP) return T;
    if (st == STEPON) break;
  }
  Netopstype ops = fnnetops(this);
  if (!fnopsave(&ops, &netdat)) return F;
  fnstampnet(netdat.netname);
  return T;
}

void Dialogclass::fnstampnet(const char* netname) {
  netstamps[netname] = wsys::fnfilestamp(fnnetpath(netname).c_str());
}

Boolean Dialogclass::fnnetfilechanged(const char* netname) {
  auto known = netstamps.find(netname);
  if (known == netstamps.end()) return F;  // a built net: its file is no file of its own
  wsys::Filestamptype now = wsys::fnfilestamp(fnnetpath(netname).c_str());
  return now.exists && !wsys::fnsamestamp(known->second, now) ? T : F;
}

// The net of netdat: its file changed outside since it was read or written
// here. Yes overwrites; No keeps the other file and removes the net from
// memory (unsaved), where it can be; Cancel does neither.
Boolean Dialogclass::fnaskchangednet() {
  int ans = fngetmsg(QCHANGEDOUT, netdat.netname, "");
  if (ans == ANSYES) return T;
  if (ans != ANSNO) return F;
  if (fnistraining(netdat.netnr)) {
    fnprintmsg(MSGDELTRAINING);
    return F;
  }
  int shown = fnshowngraph(this, netdat.netname);
  if (shown != 0) {
    if (shown > 0) fnprintmsg(MSGSHOWN);
    return F;
  }
  if (!fndelnet(netdat.netnr)) fnprintmsg(MSGNOREMOVE);
  netstamps.erase(netdat.netname);
  if (fnnumnet() == 0) fndisablenetitems();  // as Net Delete leaves the menus
  return F;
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
  if (!fnfdel(FNET, netdat.netname)) fnstoremsg(MSGNODELFILE);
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
  Netopstype ops = fnnetops(this);
  // A built net has no file of its own yet: Save asks as before until it wrote one.
  netstamps.erase(netdat.netname);
  return fnopbuild(&ops, &netdat);
}

// The net leaves its training state with the trained flag, iteration count
// and error of the record, and releases its patterns.
static Boolean fngiveback(Dialogclass* dlg) {
  Netopstype ops = fnnetops(dlg);
  return fnopgiveback(&ops, &dlg->netdat);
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

const int MSGNOVALPAT = 70;  // validation file not read

Boolean Dialogclass::fntrain() {
  if (!fnnetlistdat(&listdat)) {
    fnprintmsg(MSGNOSUMMARY);
    return F;
  }
  if (!fnchoosetrained(this, fntraindlg, MSGTRAINING, T, QRETRAIN)) return T;
  netdat.netnr = listdat.chosennr;
  Netopstype ops = fnnetops(this);
  if (!fnoptrainpat(&ops, &netdat)) return F;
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
    trcntrl.trmethod = netdat.trmethod;
    trcntrl.vinpat = trcntrl.voutpat = nullptr;
    // A validation file that cannot be read shows its reason and the dialog again.
    for (;;) {
      if (!fntrainperdat(&trcntrl)) {
        fngiveback(this);
        return T;
      }
      trcntrl.valname[sizeof trcntrl.valname - 1] = 0;
      if (!trcntrl.valname[0]) break;
      if (fnoppatfile(this, &netdat, trcntrl.valname, &trcntrl.vnpat, &trcntrl.vinpat, &trcntrl.voutpat)) break;
      fnstoremsg(MSGNOVALPAT);
    }
    Boolean opened = fnperceptrainwnd();
    // The window took the validation patterns; a window never made did not.
    Memclass::fnsysfree(reinterpret_cast<char*>(trcntrl.vinpat));
    Memclass::fnsysfree(reinterpret_cast<char*>(trcntrl.voutpat));
    trcntrl.vinpat = trcntrl.voutpat = nullptr;
    if (!opened) {
      fngiveback(this);
      return F;
    }
    return T;
  }
  if (netdat.nettp == CARGROS || netdat.nettp == KOHONEN) return fntrainkindwnd();
  if (!fnoptrainonce(&ops, &netdat)) return F;
  if (netdat.nettp == HAM) fnshowexemplars();
  wsys::fnsetstatustext(fngethappwnd(), fnlearnedtext(netdat.netname, netdat.npat).c_str());
  return T;
}

const int MSGLABTESTED = 71;  // the summary of a labelled test
const int MSGNOLABPAT = 72;   // labelled file not read

// Net Test with a labelled file: the error, accuracy and confusion matrix of
// the net's answers, shown above the result table (in a message when the
// results are not shown); the answers go to the result file as a Test's.
Boolean Dialogclass::fntestlabelled() {
  long32 n;
  float *in, *out;
  if (!fnoppatfile(this, &netdat, listdat.labname, &n, &in, &out)) {
    fnstoremsg(MSGNOLABPAT);
    return F;
  }
  Labsumtype sum;
  Netbasclass* net = fngetnet(netdat.netnr);
  Boolean ok = net && fnlabelledtest(net, n, in, out, &sum) ? T : F;
  Netopstype ops = fnnetops(this);
  if (ok) ok = fnoptestinputs(&ops, &netdat, n, in);
  Memclass::fnsysfree(reinterpret_cast<char*>(in));
  Memclass::fnsysfree(reinterpret_cast<char*>(out));
  if (!ok) return F;
  std::string text = std::string("PATTERN/") + listdat.labname + ".PAT, net " + netdat.netname + "\n" +
                     fnlabelledtext(sum);
  char status[160];
  std::snprintf(status, sizeof status, "%s: accuracy %.2f%% (%ld of %ld) on PATTERN/%s.PAT, error %.5f",
                netdat.netname, sum.npat > 0 ? 100.0 * sum.correct / sum.npat : 0.0, (long)sum.correct,
                (long)sum.npat, listdat.labname, (double)sum.er);
  wsys::fnsetstatustext(fngethappwnd(), status);
  if (showtest) {
    tablenote = text;
    fnshowresult(netdat.netname);
    const Boolean shown = tablenote.empty() ? T : F;
    tablenote.clear();
    if (shown) return T;
  }
  fnprintmsgnote(MSGLABTESTED, text.c_str());
  return T;
}

Boolean Dialogclass::fntest() {
  if (!fnnetlistdat(&listdat)) {
    fnprintmsg(MSGNOSUMMARY);
    return F;
  }
  if (!fnchoosetrained(this, fntestdlg, MSGTESTTRAINING, F, QUNTRAINED)) return T;
  netdat.netnr = listdat.chosennr;
  listdat.labname[NETNAMELEN] = 0;
  if (listdat.labname[0] && fngetnetdat(&netdat) && (netdat.nettp == PER || netdat.nettp == MULPER))
    return fntestlabelled();
  Netopstype ops = fnnetops(this);
  // A Hopfield or BAM test is recorded for its recall window; the summary
  // is made while the record still holds the inputs and results.
  struct Watchtype {
    Dialogclass* dlg;
    Recallrecclass rec;
    Boolean recording;
    char status[200];
    std::vector<float> inputs;  // a Hamming or ART1 test's inputs, for its recall view
  } w;
  w.dlg = this;
  w.recording = F;
  w.status[0] = 0;
  Testwatchtype watch = {
      [](void* ctx, Netdattype* nd) {
        Watchtype* w = static_cast<Watchtype*>(ctx);
        Netbasclass* net = w->dlg->fngetnet(nd->netnr);
        if (w->dlg->showtest && net) w->recording = w->rec.fnstart(net, nd->inpat, nd->npat);
      },
      [](void* ctx, Netdattype* nd) {
        Watchtype* w = static_cast<Watchtype*>(ctx);
        if (w->dlg->showtest && (nd->nettp == HAM || nd->nettp == CARGROS) && nd->inpat)
          w->inputs.assign(nd->inpat, nd->inpat + (size_t)nd->npat * nd->ninneu);
        w->rec.fnstop();
        w->dlg->fnteststatus(w->status, sizeof w->status);
      },
      &w};
  Boolean ok = fnoptestwatched(&ops, &netdat, &watch);
  w.rec.fnstop();  // also after a failed test
  if (!ok) return F;
  wsys::fnsetstatustext(fngethappwnd(), w.status);
  if (showtest) fnshowtest(w.recording ? &w.rec : nullptr);
  if (showtest && !w.inputs.empty()) fnshowkindrecall(w.inputs);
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
    int shown = fnshowngraph(this, el->netname);
    if (shown < 0) return F;
    if (!shown && fnweightshown(el->netname)) {
      fnprintmsg(MSGWGTSHOWN);
      continue;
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
