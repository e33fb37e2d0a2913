// The pattern commands of the "&Pattern" menu: new, copy, edit, view and
// delete pattern files, and the opening of a table window for netpat.
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/dialog.h"
#include "interchange/csv.h"
#include "panels/panels.h"
#include "wsys/qt/window.h"
#include "store/failure.h"

namespace {

const int MSGNOSUMMARY = 10;  // net summaries unavailable
const int MSGNODESC = 11;     // net description unavailable
const int MSGOPEN = 14;       // the file is open in a table
const int MSGNOWNDNR = 15;    // no free table number
const int MSGNOWNDOBJ = 16;   // table object missing
const int MSGNOWND = 17;      // table window not created
const int MSGDLGFAIL = 18;    // dialog failed
const int MSGNODIM = 19;      // pattern file sizes unreadable
const int MSGTABLIST = 32;    // table list broken
const int MSGNODEL = 35;      // pattern file not deleted
const int MSGNOCOPY = 36;     // pattern file not copied
const int MSGNOTBINARY = 48;  // a noisy copy needs binary values
const int64_t MAXNOISEVALUES = 16000000;  // values of a file Add Noise reads (64 MB)
const int QEXISTS = 3;        // the new file exists
const int QOPENDEL = 8;       // delete a file open in a table
const int QDELETE = 9;        // delete the file
const int QOPENCOPY = 10;     // copy a file open in a table
const int QOVERWRITE = 11;    // the copy's target exists
const long32 BUSYCOPYPAT = 7;
const long32 BUSYOFF = 0;
const int ANSCANCEL = 2;
const int ANSYES = 6;

Filetype fnkind(const Netpattype* p) { return p->output ? FOUT : p->test ? FINP : FPAT; }
const char* fnword(const Netpattype* p) { return p->output ? "result" : p->test ? "test" : "train"; }
const char* fnWord(const Netpattype* p) { return p->output ? "Result" : p->test ? "Test" : "Train"; }

void fnsetname(char* dst, const char* src) {
  std::snprintf(dst, 9, "%.8s", src);
}

}  // namespace

// Walks the tables for one that shows the file: 1 found (its number in
// *nr), 0 none, -1 the list was broken (message shown, list emptied).
int fnfindtable(Tablelistclass* list, Boolean output, Boolean test, const char* name, long32* nr,
                Tableclass** found) {
  long32 n = list->fnnel();
  for (long32 i = 0; i < n; i++) {
    Tableclass* t;
    long32 k = list->fngetnext(&t);
    if (!t) {
      fnprintmsg(MSGTABLIST);
      list->fnempty();
      return -1;
    }
    if (t->fncomp(output, test, name)) {
      if (nr) *nr = k;
      if (found) *found = t;
      return 1;
    }
  }
  return 0;
}

void Dialogclass::fnnewpat() {
  if (!fnnewpatdesc()) return;
  netpat.npat = 0;
  fnnewtable();
}

Boolean Dialogclass::fnnewpatdesc(Boolean askexists, long32 ncol) {
  netpat.owned = fnnumnet() > 0 ? T : F;
  netpat.view = netpat.output = netpat.asinp = F;
  if (!fnpattypedlg(&netpat)) return F;
  if (netpat.owned) {
    if (!fnnetlistdat(&listdat)) {
      fnprintmsg(MSGNOSUMMARY);
      return F;
    }
    for (;;) {
      listdat.chosennr = 0;
      if (!fnpatnetdlg(&listdat)) return F;
      netdat.netnr = listdat.chosennr;
      if (!fngetnetdat(&netdat)) {
        fnprintmsg(MSGNODESC);
        return F;
      }
      int open = fnfindtable(&tablelist, F, netpat.test, netdat.netname, nullptr, nullptr);
      if (open < 0) return F;
      if (open > 0) {
        fnprintmsg(MSGOPEN);
        continue;
      }
      if (askexists && fnfileexists(netpat.test ? FINP : FPAT, netdat.netname)) {
        int ans = fngetmsg(QEXISTS, netdat.netname, "");
        if (ans == ANSCANCEL) return F;
        if (ans != ANSYES) continue;
      }
      break;
    }
    fnsetname(netpat.fname, netdat.netname);
    if (netpat.test) {
      netpat.ninneu = netdat.ninneu;
      netpat.noutneu = 0;
    } else {
      netpat.ninneu = netdat.nettp == HOP ? 0 : netdat.ninneu;
      netpat.noutneu = netdat.noutneu;
    }
    netpat.inbin = netdat.inbin;
    netpat.outbin = netdat.outbin;
    netpat.unipol = netdat.unipol;
    netpat.asinp = F;
  } else {
    for (;;) {
      netpat.fname[0] = 0;
      // The dialog proposes these inputs (a training file has 1 output at first).
      netpat.ninneu = ncol > 0 ? fncsvproposedinputs(ncol, netpat.test ? 0 : 1) : 0;
      if (!fnpatdatdlg(&netpat)) return F;
      int open = fnfindtable(&tablelist, F, netpat.test, netpat.fname, nullptr, nullptr);
      if (open < 0) return F;
      if (open > 0) {
        fnprintmsg(MSGOPEN);
        continue;
      }
      if (askexists) {
        int ans = fnnewpatexists();
        if (ans == ANSCANCEL) return F;
        if (ans != ANSYES) continue;
      }
      break;
    }
  }
  return T;
}

int Dialogclass::fnnewpatexists() {
  if (!fnfileexists(fnkind(&netpat), netpat.fname)) return ANSYES;
  return fngetmsg(QEXISTS, netpat.fname, "");
}

// Edit (view F) and View (view T): the dialog, the open-table check, the
// file's dimensions, the table.
static void fnopenpat(Dialogclass* d, Boolean view) {
  Netpattype* p = &d->netpat;
  p->view = view;
  p->output = F;
  if (!view) p->asinp = F;
  for (;;) {
    p->fname[0] = 0;
    p->test = F;
    if (!(view ? fnpatviewdlg(p) : fnpateditdlg(p))) {
      fnprintmsg(MSGDLGFAIL);
      return;
    }
    if (!p->fname[0]) return;
    int open = fnfindtable(&d->tablelist, p->output, p->test, p->fname, nullptr, nullptr);
    if (open < 0) return;
    if (open == 0) break;
    fnprintmsg(MSGOPEN);
  }
  d->fnopentable();
}

void Dialogclass::fnopentable() {
  Netpattype* p = &netpat;
  int open = fnfindtable(&tablelist, p->output, p->test, p->fname, nullptr, nullptr);
  if (open < 0) return;
  if (open > 0) {
    fnprintmsg(MSGOPEN);
    return;
  }
  // A table saves into PATTERN or INPUT only: a result file opens read-only,
  // and may hold the mid value (an output of exactly the threshold).
  if (p->output) p->view = p->test = T;
  if (!fnfgetpatdim(p)) {
    fnstoremsg(MSGNODIM);
    return;
  }
  fnnewtable();
}

void Dialogclass::fneditpat() { fnopenpat(this, F); }
void Dialogclass::fnviewpat() { fnopenpat(this, T); }

void Dialogclass::fnnewtable() {
  long32 nr = tablelist.fnnew();
  if (!nr) {
    fnprintmsg(MSGNOWNDNR);
    tablelist.fnempty();
    return;
  }
  Tableclass* t = tablelist.fnnrget(nr);
  if (!t) {
    fnprintmsg(MSGNOWNDOBJ);
    tablelist.fnempty();
    return;
  }
  fnclearfailure();
  t->fnsetnote(tablenote);
  if (t->fncreattablewin(fngetwnddat(), &netpat)) tablenote.clear();
  else {
    fnstoremsg(MSGNOWND);
    if (!tablelist.fndel(nr)) {
      fnprintmsg(MSGTABLIST);
      tablelist.fnempty();
    }
  }
}

void Dialogclass::fncopypat() {
  for (;;) {
    netpat.fname[0] = netpat.fnewname[0] = 0;
    netpat.output = netpat.test = F;
    if (!fnpatcopydlg(&netpat)) {
      fnprintmsg(MSGDLGFAIL);
      return;
    }
    if (!netpat.fname[0]) return;
    if (!netpat.fnewname[0]) return;
    if (fnfileexists(fnkind(&netpat), netpat.fnewname)) {
      int ans = fngetmsg(QOVERWRITE, fnword(&netpat), netpat.fnewname);
      if (ans == ANSCANCEL) return;
      if (ans != ANSYES) continue;
    }
    int open = fnfindtable(&tablelist, netpat.output, netpat.test, netpat.fname, nullptr, nullptr);
    if (open < 0) return;
    if (open > 0) {
      int ans = fngetmsg(QOPENCOPY, fnWord(&netpat), netpat.fname);
      if (ans == ANSCANCEL) return;
      if (ans != ANSYES) continue;
    }
    break;
  }
  fnhandlesuspend(BUSYCOPYPAT);
  Boolean ok = fnfcopy(fnkind(&netpat), netpat.fnewname, netpat.fname);
  fnhandlesuspend(BUSYOFF);
  if (!ok) fnstoremsg(MSGNOCOPY);
}

void Dialogclass::fndelpat() {
  for (;;) {
    netpat.fname[0] = 0;
    netpat.output = netpat.test = F;
    if (!fnpatdeldlg(&netpat)) {
      fnprintmsg(MSGDLGFAIL);
      return;
    }
    if (!netpat.fname[0]) return;
    long32 nr = 0;
    Tableclass* t = nullptr;
    int open = fnfindtable(&tablelist, netpat.output, netpat.test, netpat.fname, &nr, &t);
    if (open < 0) return;
    if (open > 0) {
      int ans = fngetmsg(QOPENDEL, fnWord(&netpat), netpat.fname);
      if (ans == ANSCANCEL) return;
      if (ans != ANSYES) continue;
      if (!t->fnclose(T)) continue;
      if (!tablelist.fndel(nr)) {
        fnprintmsg(MSGTABLIST);
        tablelist.fnempty();
        return;
      }
    } else {
      int ans = fngetmsg(QDELETE, fnword(&netpat), netpat.fname);
      if (ans == ANSCANCEL) return;
      if (ans != ANSYES) continue;
    }
    break;
  }
  if (!fnfdel(fnkind(&netpat), netpat.fname)) fnstoremsg(MSGNODEL);
}

void Dialogclass::fnshowresult(const char* netname) {
  long32 nr = 0;
  Tableclass* open = nullptr;
  int found = fnfindtable(&tablelist, T, F, netname, &nr, &open);
  if (found < 0) return;
  // A table of a result file only views it: it is closed without a question.
  if (found == 1) {
    if (!open->fnclose(T)) return;
    if (!tablelist.fndel(nr)) {
      fnprintmsg(MSGTABLIST);
      tablelist.fnempty();
      return;
    }
  }
  if (tablelist.fnmaxnel()) return;  // the result is there to be opened by hand
  std::memset(&netpat, 0, sizeof netpat);
  fnsetname(netpat.fname, netname);
  netpat.output = netpat.view = T;
  netpat.test = T;  // results may hold the mid value (an output of exactly the threshold)
  if (!fnfgetpatdim(&netpat)) {
    fnstoremsg(MSGNODIM);
    return;
  }
  fnnewtable();
}

// The source's value group that becomes the noisy inputs: its inputs, or
// its outputs when it has none (a Hopfield training file).
static Boolean fnnoisegroup(const Netpattype& src, long32* first, long32* n) {
  Boolean useinputs = src.ninneu > 0 ? T : F;
  *first = useinputs ? 0 : src.ninneu * (src.asinp ? 2 : 1);
  *n = useinputs ? src.ninneu : src.noutneu;
  return *n > 0 && (useinputs ? src.inbin : src.outbin) ? T : F;
}

// The source of Add Noise read whole into *rows, with the group of values
// that becomes the noisy inputs; F after its message.
Boolean Dialogclass::fnnoisesource(Netpattype* src, std::vector<float>* rows, long32* first, long32* n) {
  const Noisedattype& nd = noisedat;
  std::memset(src, 0, sizeof *src);
  fnsetname(src->fname, nd.fname);
  src->test = nd.test;
  src->output = nd.output;
  if (!fnfgetpatdim(src)) {
    fnstoremsg(MSGNODIM);
    return F;
  }
  if (!fnnoisegroup(*src, first, n)) {
    fnprintmsg(MSGNOTBINARY);
    return F;
  }
  int64_t width = (int64_t)src->ninneu * (src->asinp ? 2 : 1) + src->noutneu;
  if (src->npat < 0 || width * src->npat > MAXNOISEVALUES) {
    const std::string why = std::string(src->test ? "INPUT/" : src->output ? "OUTPUT/" : "PATTERN/") +
                            src->fname + (src->test ? ".INP" : src->output ? ".OUT" : ".PAT") + ": " +
                            std::to_string(width * src->npat) + " values; Add Noise reads at most " +
                            std::to_string(MAXNOISEVALUES);
    fnprintmsgnote(MSGNODIM, why.c_str());
    return F;
  }
  rows->assign((size_t)(width * src->npat) + 1, 0.0f);
  src->table = rows->data();
  if (!fnfgetpat(src)) {
    fnstoremsg(MSGNODIM);
    return F;
  }
  return T;
}

// The source is read before the question about an existing target, so that
// no one is asked to overwrite for a run that then fails.
void Dialogclass::fnnoisepat() {
  Noisedattype& nd = noisedat;
  Netpattype src;
  std::vector<float> rows;
  long32 first, n;
  for (;;) {
    nd.fname[0] = nd.newname[0] = 0;
    if (!fnnoisedlg(&nd)) {
      fnprintmsg(MSGDLGFAIL);
      return;
    }
    if (!nd.fname[0] || !nd.newname[0]) return;
    if (fnfindtable(&tablelist, F, T, nd.newname, nullptr, nullptr) != 0) {
      fnprintmsg(MSGOPEN);
      continue;
    }
    if (!fnnoisesource(&src, &rows, &first, &n)) return;
    if (!fnfileexists(FINP, nd.newname)) break;
    int ans = fngetmsg(QOVERWRITE, "test", nd.newname);
    if (ans == ANSCANCEL) return;
    if (ans == ANSYES) break;
  }
  const int64_t width = (int64_t)src.ninneu * (src.asinp ? 2 : 1) + src.noutneu;
  std::vector<float> vals((size_t)n * src.npat + 1);
  for (long32 p = 0; p < src.npat; p++)
    for (long32 k = 0; k < n; k++) vals[(size_t)p * n + k] = rows[(size_t)(p * width + first + k)];
  float lo = src.unipol ? 0.0f : -1.0f;
  long32 flipped = fnaddnoise(vals.data(), n * src.npat, nd.percent, nd.seed, lo, 1.0f);
  Netpattype dst;
  std::memset(&dst, 0, sizeof dst);
  fnsetname(dst.fname, nd.newname);
  dst.test = T;
  dst.ninneu = n;
  dst.npat = src.npat;
  dst.inbin = dst.outbin = T;
  dst.unipol = src.unipol;
  dst.table = vals.data();
  if (!fnfputpat(&dst)) {
    fnstoremsg(MSGNOCOPY);
    return;
  }
  char status[160];
  std::snprintf(status, sizeof status, "INPUT/%s.INP: %ld of %ld values flipped (%ld %%, seed %lu)",
                dst.fname, (long)flipped, (long)(n * src.npat), (long)nd.percent,
                (unsigned long)nd.seed);
  wsys::fnsetstatustext(fngethappwnd(), status);
}
