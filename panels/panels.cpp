// Forwarding of the dialog-library functions to the installed implementation.
// Without one (or with an empty entry) a dialog counts as cancelled, a
// message is dropped and a question is answered Cancel, so a command ends
// without touching anything.
#include "panels/panels.h"

#include <string>

namespace {

// The table is held by pointer, not copied, so whoever installs it must keep it alive until
// another one, or null, takes its place.
const Panelsimpltype* impl = nullptr;
// Holds text only while fnprintmsgnote runs; printmsg takes just a number, so an implementation
// fetches the text through fnmsgnote from inside that call.
std::string note;

// Has to stay equal to the Cancel code that panels.h lists for fngetmsg, because callers cannot
// tell this default from a real answer.
const int ANSWERCANCEL = 2;

}  // namespace

// Handing back the previous table lets a caller swap in its own and restore the old one
// afterwards; null uninstalls.
const Panelsimpltype* fnsetpanels(const Panelsimpltype* next) {
  const Panelsimpltype* prev = impl;
  impl = next;
  return prev;
}

// Calls entry fn of the implementation, or gives def when there is none.
#define PANELSFORWARD(fn, def, ...) \
  return (impl && impl->fn) ? impl->fn(__VA_ARGS__) : (def)

Boolean fninitpanels(Handle hwnd) { PANELSFORWARD(initpanels, F, hwnd); }
// Written out because there is no argument to pass: before C++20 a variadic macro needs at least
// one for its ellipsis.
Boolean fnaboutdlg() { return (impl && impl->aboutdlg) ? impl->aboutdlg() : F; }
Boolean fnloaddlg(Netdattype* netdat) { PANELSFORWARD(loaddlg, F, netdat); }
Boolean fncopydlg(Netdattype* netdat) { PANELSFORWARD(copydlg, F, netdat); }
Boolean fndelnetfiledlg(char* netname) { PANELSFORWARD(delnetfiledlg, F, netname); }
Boolean fnsavedlg(Listdattype* listdat) { PANELSFORWARD(savedlg, F, listdat); }
Boolean fntraindlg(Listdattype* listdat) { PANELSFORWARD(traindlg, F, listdat); }
Boolean fntestdlg(Listdattype* listdat) { PANELSFORWARD(testdlg, F, listdat); }
Boolean fndelnetdlg(Listdattype* listdat) { PANELSFORWARD(delnetdlg, F, listdat); }
Boolean fnpatnetdlg(Listdattype* listdat) { PANELSFORWARD(patnetdlg, F, listdat); }
Boolean fnviewdlg(Listdattype* listdat) { PANELSFORWARD(viewdlg, F, listdat); }
Boolean fnnetinfdlg(Netdattype* netdat) { PANELSFORWARD(netinfdlg, F, netdat); }
Boolean fnnetheaddatdlg(Netdattype* netdat) { PANELSFORWARD(netheaddatdlg, F, netdat); }
Boolean fnvwstructdlg(Netdattype* netdat) { PANELSFORWARD(vwstructdlg, F, netdat); }
Boolean fntrainperdat(Trcntrltype* trcntrl) { PANELSFORWARD(trainperdat, F, trcntrl); }
Boolean fntrgraphdatdlg(Trcntrltype* trcntrl) { PANELSFORWARD(trgraphdatdlg, F, trcntrl); }
Boolean fnpattypedlg(Netpattype* netpat) { PANELSFORWARD(pattypedlg, F, netpat); }
Boolean fnpatdatdlg(Netpattype* netpat) { PANELSFORWARD(patdatdlg, F, netpat); }
Boolean fnpatcopydlg(Netpattype* netpat) { PANELSFORWARD(patcopydlg, F, netpat); }
Boolean fnpateditdlg(Netpattype* netpat) { PANELSFORWARD(pateditdlg, F, netpat); }
Boolean fnpatviewdlg(Netpattype* netpat) { PANELSFORWARD(patviewdlg, F, netpat); }
Boolean fnpatdeldlg(Netpattype* netpat) { PANELSFORWARD(patdeldlg, F, netpat); }
Boolean fnexportnetdlg(Listdattype* listdat) { PANELSFORWARD(exportnetdlg, F, listdat); }
Boolean fnpathdlg(Pathdattype* pathdat) { PANELSFORWARD(pathdlg, F, pathdat); }
Boolean fnerrte(Handle hwnd, float* rate) { PANELSFORWARD(errte, F, hwnd, rate); }
Boolean fnlrnrte(Handle hwnd, float* rate) { PANELSFORWARD(lrnrte, F, hwnd, rate); }
Boolean fnnoisedlg(Noisedattype* noise) { PANELSFORWARD(noisedlg, F, noise); }
Boolean fnweightsnetdlg(Listdattype* listdat) { PANELSFORWARD(weightsnetdlg, F, listdat); }
Boolean fngendlg(Gendlgtype* gen) { PANELSFORWARD(gendlg, F, gen); }
Boolean fndataimpdlg(Dataimpdlgtype* imp) { PANELSFORWARD(dataimpdlg, F, imp); }
Boolean fnpatexportdlg(Netpattype* netpat) { PANELSFORWARD(patexportdlg, F, netpat); }

void fnprintmsg(int n) {
  if (impl && impl->printmsg) impl->printmsg(n);
}

void fnprintmsgnote(int n, const char* note_) {
  // A null note becomes the empty string, which counts as no note.
  note = note_ ? note_ : "";
  fnprintmsg(n);
  // Clearing once printmsg has returned keeps this note from turning up under a later plain
  // fnprintmsg.
  note.clear();
}

// The pointer leads into the note's own buffer and holds only until the note next changes, so text
// wanted after printmsg returns must be copied.
const char* fnmsgnote() { return note.c_str(); }

int fngetmsg(int n, const char* s1, const char* s2) {
  // Null texts become empty strings, so the implementation never receives a null s1 or s2.
  if (!s1) s1 = "";
  if (!s2) s2 = "";
  PANELSFORWARD(getmsg, ANSWERCANCEL, n, s1, s2);
}
