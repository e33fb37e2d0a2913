/*
 * Replaces the dialog table with functions that open no window: they log the call, and dialogs and
 * questions then take their result from a queue filled beforehand. Answers are used strictly in
 * order, each only by the function it names. Queue, log and mismatch flag are shared by the whole
 * file, and fnscriptpanels empties them on every switch, so queue answers after switching on and
 * read results before switching off.
 */
#include "panels/script.h"

#include <deque>

namespace {

struct Answertype {
  std::string fn;
  Boolean result;
  int button;
  std::function<void(void*)> edit;
};

std::deque<Answertype> answers;
std::vector<Panelscalltype> calls;
Boolean mismatch = F;
const Panelsimpltype* before = nullptr;
Boolean installed = F;

const int BUTTONCANCEL = 2;

void fnrecord(const char* fn, int n, const char* s1, const char* s2) {
  calls.push_back(Panelscalltype{fn, n, s1 ? s1 : "", s2 ? s2 : ""});
}

// The front answer when it is meant for fn (taken off the queue), else null.
Boolean fntake(const char* fn, Answertype* a) {
  if (answers.empty()) return F;
  // A wrong name leaves the answer in front. With fnloaddlg queued, a call of fncopydlg sets
  // mismatch and counts as cancelled; a later fnloaddlg still gets its answer.
  if (answers.front().fn != fn) {
    mismatch = T;
    return F;
  }
  *a = answers.front();
  answers.pop_front();
  return T;
}

// A dialog: recorded, then the scripted edit and result.
Boolean fndialog(const char* fn, void* rec) {
  fnrecord(fn, 0, "", "");
  Answertype a;
  if (!fntake(fn, &a)) return F;
  // The edit fills the caller's record as a user would, and runs even when the scripted result is
  // F.
  if (a.edit && rec) a.edit(rec);
  return a.result;
}

// This and fnsabout take no answer; one queued under their names would block all those behind it.
Boolean fnsinit(Handle) {
  fnrecord("fninitpanels", 0, "", "");
  return T;
}
Boolean fnsabout() {
  fnrecord("fnaboutdlg", 0, "", "");
  return T;
}
void fnsprintmsg(int n) { fnrecord("fnprintmsg", n, fnmsgnote(), ""); }
int fnsgetmsg(int n, const char* s1, const char* s2) {
  fnrecord("fngetmsg", n, s1, s2);
  Answertype a;
  if (!fntake("fngetmsg", &a)) return BUTTONCANCEL;
  return a.button;
}

// SCRIPTDLG(loaddlg, ...) defines fnsloaddlg, logged and matched as "fnloaddlg". The edit gets the
// argument as void* and must cast it back to exactly argtype.
#define SCRIPTDLG(name, argtype) \
  Boolean fns##name(argtype rec) { return fndialog("fn" #name, rec); }
SCRIPTDLG(loaddlg, Netdattype*)
SCRIPTDLG(copydlg, Netdattype*)
SCRIPTDLG(delnetfiledlg, char*)
SCRIPTDLG(savedlg, Listdattype*)
SCRIPTDLG(traindlg, Listdattype*)
SCRIPTDLG(testdlg, Listdattype*)
SCRIPTDLG(delnetdlg, Listdattype*)
SCRIPTDLG(patnetdlg, Listdattype*)
SCRIPTDLG(viewdlg, Listdattype*)
SCRIPTDLG(netinfdlg, Netdattype*)
SCRIPTDLG(netheaddatdlg, Netdattype*)
SCRIPTDLG(vwstructdlg, Netdattype*)
SCRIPTDLG(trainperdat, Trcntrltype*)
SCRIPTDLG(trgraphdatdlg, Trcntrltype*)
SCRIPTDLG(pattypedlg, Netpattype*)
SCRIPTDLG(patdatdlg, Netpattype*)
SCRIPTDLG(patcopydlg, Netpattype*)
SCRIPTDLG(pateditdlg, Netpattype*)
SCRIPTDLG(patviewdlg, Netpattype*)
SCRIPTDLG(patdeldlg, Netpattype*)
SCRIPTDLG(exportnetdlg, Listdattype*)
SCRIPTDLG(pathdlg, Pathdattype*)
SCRIPTDLG(noisedlg, Noisedattype*)
SCRIPTDLG(weightsnetdlg, Listdattype*)
SCRIPTDLG(gendlg, Gendlgtype*)
SCRIPTDLG(dataimpdlg, Dataimpdlgtype*)
SCRIPTDLG(patexportdlg, Netpattype*)
#undef SCRIPTDLG

Boolean fnserrte(Handle, float* rate) { return fndialog("fnerrte", rate); }
Boolean fnslrnrte(Handle, float* rate) { return fndialog("fnlrnrte", rate); }

const Panelsimpltype scripttable = {
    fnsinit,        fnsabout,          fnsloaddlg,       fnscopydlg,    fnsdelnetfiledlg,
    fnssavedlg,     fnstraindlg,       fnstestdlg,       fnsdelnetdlg,  fnspatnetdlg,
    fnsviewdlg,     fnsnetinfdlg,      fnsnetheaddatdlg, fnsvwstructdlg, fnstrainperdat,
    fnstrgraphdatdlg, fnspattypedlg,   fnspatdatdlg,     fnspatcopydlg, fnspateditdlg,
    fnspatviewdlg,  fnspatdeldlg,      fnserrte,         fnslrnrte,     fnsprintmsg,
    fnsgetmsg,      fnsexportnetdlg,   fnspathdlg,
    fnsnoisedlg,    fnsweightsnetdlg,  fnsgendlg,        fnsdataimpdlg,
    fnspatexportdlg};

}  // namespace

const Panelsimpltype* fnscripttable() { return &scripttable; }

void fnscriptpanels(Boolean on) {
  fnscriptclear();
  if (on) {
    const Panelsimpltype* prev = fnsetpanels(&scripttable);
    // Only the first switch on saves the table; on a second one prev is the script table itself,
    // and switching off would restore that.
    if (!installed) before = prev;
    installed = T;
  } else if (installed) {
    fnsetpanels(before);
    installed = F;
  }
}

void fnscriptdialograw(const char* fn, Boolean result, std::function<void(void*)> edit) {
  answers.push_back(Answertype{fn, result, 0, std::move(edit)});
}

void fnscriptbutton(int button) { answers.push_back(Answertype{"fngetmsg", F, button, nullptr}); }

// A reference to the live log: later calls add to it and fnscriptclear empties it.
const std::vector<Panelscalltype>& fnscriptcalls() { return calls; }

static std::vector<int> fnnumbers(const char* fn) {
  std::vector<int> v;
  for (const Panelscalltype& c : calls)
    if (c.fn == fn) v.push_back(c.n);
  return v;
}

std::vector<int> fnscriptmessages() { return fnnumbers("fnprintmsg"); }
std::vector<int> fnscriptquestions() { return fnnumbers("fngetmsg"); }
// Above 0 at the end of a script means that some expected dialog or question never came.
long32 fnscriptleft() { return (long32)answers.size(); }
Boolean fnscriptmismatch() { return mismatch; }

void fnscriptclear() {
  answers.clear();
  calls.clear();
  mismatch = F;
}
