// The dialog library: every dialog box and numbered message of the program.
// Each function forwards to the installed implementation (the Qt dialogs, or a
// scripted double in tests). Records are edited in place; T means accepted.
#ifndef PANELS_H
#define PANELS_H

#include "base/talven.h"

struct Netdattype;
struct Listdattype;
struct Netpattype;
struct Trcntrltype;
struct Noisedattype;
struct Gendlgtype;
struct Dataimpdlgtype;

// A file outside the workspace, chosen by the user (CSV and ONNX files).
struct Pathdattype {
  const char* title;   // the dialog's caption
  const char* filter;  // the file chooser's filter, e.g. "CSV files (*.csv)"
  Boolean save;        // T: a file to write, F: an existing file to read
  char path[1024];     // in: the proposal; out: the path chosen
};

// One entry per library function; an implementation fills all of them.
struct Panelsimpltype {
  Boolean (*initpanels)(Handle hwnd);
  Boolean (*aboutdlg)();
  Boolean (*loaddlg)(Netdattype* netdat);
  Boolean (*copydlg)(Netdattype* netdat);
  Boolean (*delnetfiledlg)(char* netname);
  Boolean (*savedlg)(Listdattype* listdat);
  Boolean (*traindlg)(Listdattype* listdat);
  Boolean (*testdlg)(Listdattype* listdat);
  Boolean (*delnetdlg)(Listdattype* listdat);
  Boolean (*patnetdlg)(Listdattype* listdat);
  Boolean (*viewdlg)(Listdattype* listdat);
  Boolean (*netinfdlg)(Netdattype* netdat);
  Boolean (*netheaddatdlg)(Netdattype* netdat);
  Boolean (*vwstructdlg)(Netdattype* netdat);
  Boolean (*trainperdat)(Trcntrltype* trcntrl);
  Boolean (*trgraphdatdlg)(Trcntrltype* trcntrl);
  Boolean (*pattypedlg)(Netpattype* netpat);
  Boolean (*patdatdlg)(Netpattype* netpat);
  Boolean (*patcopydlg)(Netpattype* netpat);
  Boolean (*pateditdlg)(Netpattype* netpat);
  Boolean (*patviewdlg)(Netpattype* netpat);
  Boolean (*patdeldlg)(Netpattype* netpat);
  Boolean (*errte)(Handle hwnd, float* rate);
  Boolean (*lrnrte)(Handle hwnd, float* rate);
  void (*printmsg)(int n);
  int (*getmsg)(int n, const char* s1, const char* s2);
  Boolean (*exportnetdlg)(Listdattype* listdat);
  Boolean (*pathdlg)(Pathdattype* pathdat);
  Boolean (*noisedlg)(Noisedattype* noise);
  Boolean (*weightsnetdlg)(Listdattype* listdat);
  Boolean (*gendlg)(Gendlgtype* gen);
  Boolean (*dataimpdlg)(Dataimpdlgtype* imp);
  Boolean (*patexportdlg)(Netpattype* netpat);
};

// Installs the implementation every function forwards to; returns the previous one.
const Panelsimpltype* fnsetpanels(const Panelsimpltype* impl);

Boolean fninitpanels(Handle hwnd);
Boolean fnaboutdlg();
Boolean fnloaddlg(Netdattype* netdat);
Boolean fncopydlg(Netdattype* netdat);
Boolean fndelnetfiledlg(char* netname);
Boolean fnsavedlg(Listdattype* listdat);
Boolean fntraindlg(Listdattype* listdat);
Boolean fntestdlg(Listdattype* listdat);
Boolean fndelnetdlg(Listdattype* listdat);
Boolean fnpatnetdlg(Listdattype* listdat);
Boolean fnviewdlg(Listdattype* listdat);
Boolean fnnetinfdlg(Netdattype* netdat);
Boolean fnnetheaddatdlg(Netdattype* netdat);
Boolean fnvwstructdlg(Netdattype* netdat);
Boolean fntrainperdat(Trcntrltype* trcntrl);
Boolean fntrgraphdatdlg(Trcntrltype* trcntrl);
Boolean fnpattypedlg(Netpattype* netpat);
Boolean fnpatdatdlg(Netpattype* netpat);
Boolean fnpatcopydlg(Netpattype* netpat);
Boolean fnpateditdlg(Netpattype* netpat);
Boolean fnpatviewdlg(Netpattype* netpat);
Boolean fnpatdeldlg(Netpattype* netpat);
Boolean fnerrte(Handle hwnd, float* rate);
Boolean fnlrnrte(Handle hwnd, float* rate);
void fnprintmsg(int n);
// Message n with a note beneath its text (what a lower layer found there);
// with an empty note, message n alone.
void fnprintmsgnote(int n, const char* note);
// The note of the message being shown; empty when it has none.
const char* fnmsgnote();
int fngetmsg(int n, const char* s1, const char* s2);  // 2 Cancel, 6 Yes, 7 No
// The loaded net to export (listdat->chosennr, 0 none); F cancelled.
Boolean fnexportnetdlg(Listdattype* listdat);
// A file's path; F cancelled.
Boolean fnpathdlg(Pathdattype* pathdat);
// Pattern Add Noise: source file, new name, percentage, seed. T and an
// empty fname when cancelled.
Boolean fnnoisedlg(Noisedattype* noise);
// Net Weights: the loaded net whose weights to show (listdat->chosennr, 0
// none); F cancelled.
Boolean fnweightsnetdlg(Listdattype* listdat);
// Pattern Generate: kind, counts, noise, seed, polarity, name, split, with a
// preview. F when cancelled.
Boolean fngendlg(Gendlgtype* gen);
// What an import of CSV, IDX or FANN data makes of the values (and the name
// of the file for IDX and FANN). F when cancelled.
Boolean fndataimpdlg(Dataimpdlgtype* imp);
// Pattern Export CSV: the kind and an existing file of it. F when cancelled.
Boolean fnpatexportdlg(Netpattype* netpat);

#endif
