// The application controller: frame holder, registry of nets and file store
// in one object, with the records that travel between dialogs, registry,
// engine and files, and the lists of open child windows. Its methods live
// in several files: dialog.cpp (start-up, command dispatch, child routers,
// menu state), suspend.cpp (busy window), shutdown.cpp, dialognet.cpp (net
// commands), dialogpat.cpp (pattern commands), dialogtrain.cpp (training
// scheduler), dialogview.cpp (view command), dialoginter.cpp (CSV import
// and export, ONNX export).
#ifndef APP_DIALOG_H
#define APP_DIALOG_H

#include <map>
#include <string>
#include <vector>

#include "app/childwnds.h"
#include "base/talven.h"
#include "app/userdlg.h"
#include "engine/grwndlst.h"
#include "engine/net.h"
#include "engine/netbas.h"
#include "engine/tablist.h"
#include "engine/trwndlst.h"
#include "plots/plottypes.h"
#include "recall/noise.h"
#include "interchange/csv.h"
#include "panels/datarec.h"
#include "plots/kindwndlst.h"
#include "plots/wgtwndlst.h"
#include "recall/recwndlst.h"
#include "store/file.h"
#include "wsys/files.h"

// Commands of the menus and the two the program posts to itself.
enum Commandtype : uint16_t {
  CMLOAD = 101, CMCOPY = 102, CMSAVE = 103, CMDELETE = 104, CMEXIT = 105,
  CMEXPORTONNX = 106,
  CMOPEN = 107,         // File: Open... (a net, pattern or CSV file by path)
  CMBUILD = 111, CMTRAIN = 112, CMTEST = 113, CMVIEW = 114, CMDELNET = 116,
  CMPATNEW = 121, CMPATCOPY = 122, CMPATEDIT = 123, CMPATVIEW = 124, CMPATDEL = 125,
  CMPATNOISE = 120,     // Pattern: Add Noise
  CMIMPORTCSV = 137, CMEXPORTCSV = 138,
  CMPATGENERATE = 161, CMIMPORTIDX = 162, CMIMPORTFANN = 163,  // Pattern: Generate, Import IDX, FANN
  CMCASCADE = 126, CMTILE = 127, CMARRANGE = 128, CMCLOSEALL = 129,
  CMTESTSHOW = 117,     // Net: show the results after Test (checked)
  CMHELP = 130, CMHELPTRAIN = 131, CMABOUT = 132,
  CMHELPACTIVE = 171,   // F1: the help page of the active window
  CMSCHEDULE = 133,     // posted: run the training scheduler
  CMKINDSCHEDULE = 10212, // posted: run the ART1 and Kohonen training windows
  CMTABSAVE = 141,      // table: save
  CMCLOSEACTIVE = 143,  // table and graph window: close
  CMTABPICTURES = 148,  // table: the number sheet or the pictures (TABPICTURES)
  CMTRSTOP = 144, CMTRSUSPEND = 145, CMTRERRTE = 146, CMTRLRNRTE = 147,
  CMTRSTEP = 155,       // training window: one epoch while suspended
  CMWEIGHTS = 190,      // Net: Weights (the weight window)
  CMENDAPP = 10203,     // posted: end the program
  CMCALLED = 10211,     // posted: a second copy was started (wsys::fntakeinstancetext)
  CMSUSPEND = 30201
};

// The help set and its first page.
extern const char* const HELPFILE;  // "HELP1.HLP"
const uint32_t HELPCONTEXT1 = 1001;
const uint32_t HELPCONTEXTTRAIN = 1010;  // the training window and its plot settings
const uint32_t HELPCONTEXTTABLE = 1031;  // pattern tables
const uint32_t HELPCONTEXTGRAPH = 1032;  // graph windows
const uint32_t HELPCONTEXTRECALL = 1033; // recall windows
const uint32_t HELPCONTEXTWEIGHTS = 1034; // weight windows
const uint32_t HELPCONTEXTKINDS = 1035;   // Hamming, ART1 and Kohonen nets and their training window

// Walks the tables for one that shows the file: 1 found (its number in
// *nr), 0 none, -1 the list was broken (message shown, list emptied).
int fnfindtable(Tablelistclass* list, Boolean output, Boolean test, const char* name, long32* nr,
                Tableclass** found);

class Dialogclass : public Userdlgclass, public Netclass, public Fileclass {
 public:
  Dialogclass();

  // ---- Start-up and dispatch (dialog.cpp) ----
  Boolean fninit(Handle hinst, Handle hprevinst);
  // One menu or posted command; T = handled.
  Boolean fnhandlecom(uint16_t wprm, int32_t lprm);
  // Child-window messages, routed to the window's object; T = handled.
  Boolean fnhandletabcom(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);
  Boolean fnhandletraincom(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);
  Boolean fnhandlegrphcom(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);
  Boolean fnhandlespndcom(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);
  Boolean fnhandlereccom(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);
  Boolean fnhandlewgtcom(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);
  Boolean fnhandlekindcom(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);
  // ART1 and Kohonen training windows (dialogkinds.cpp): one turn of each
  // (T when one trained), the windows still training, and the loop that
  // runs them when the perceptrons' scheduler does not.
  Boolean fnkindturn();
  long32 fnkindunfinished();
  void fnkindschedule();
  Handle fngethappwnd();
  // The help context of the active window's kind; the contents without one.
  uint32_t fnactivehelp();
  Handle fngethclientwnd();
  Handle fngethappinst();
  // "&Save" (103) enabled exactly while a loaded net is unsaved.
  void fnsetsavemenu();
  // Empties a training-window list found broken. The windows it still
  // reaches are closed first (fnclose(T): each hands its result back to its
  // net, which leaves training), so no net stays in training without a
  // window; the scheduler stops and "&Save" follows the nets. Their messages
  // meanwhile go to the default procedure.
  void fnclosetrainlist();

  // ---- Busy window and suspension (suspend.cpp) ----
  // 1..8 opens the busy window with its text, 0 ends it, -1 repaints it.
  void fnhandlesuspend(long32 state);

  // ---- Net commands (dialognet.cpp) ----
  void fnresetnetdat();
  Boolean fnload();
  // Loads the net file named by netdat.netname (no dialog); F failed.
  Boolean fnloadnamed();
  void fncopy();
  Boolean fnsave();
  void fndelete();
  Boolean fnbuild();
  Boolean fntrain();
  Boolean fntrainkindwnd();  // ART1 and Kohonen: the run of epochs
  void fnshowexemplars();    // Hamming: its exemplars as pictures, after Train
  // Hamming and ART1: the recall view of a test of these inputs.
  void fnshowkindrecall(const std::vector<float>& inputs);
  Boolean fntest();
  Boolean fntestlabelled();
  Boolean fndel();

  // ---- Pattern commands (dialogpat.cpp) ----
  void fnnewpat();
  void fncopypat();
  void fneditpat();
  void fnviewpat();
  void fndelpat();
  void fnnewtable();
  // Opens netpat's file (kind and name set) in a table.
  void fnopentable();
  // Which new pattern file (and its counts and flags) netpat describes, as
  // Pattern New asks it; F when the user ended the command.
  // F: no question about an existing file; ncol: the columns of a file to be imported
  Boolean fnnewpatdesc(Boolean askexists = T, long32 ncol = 0);
  // The question before a new pattern file replaces netpat's existing one;
  // the answer, ANSYES (6) when there is none.
  int fnnewpatexists();

  // ---- Interchange (dialoginter.cpp) ----
  // path: the CSV file, chosen already (null: the path dialog asks).
  void fnimportcsv(const char* path = nullptr);
  void fnexportcsv();
  void fnexportonnx();

  // ---- Data (dialogdata.cpp) ----
  void fngeneratepat();
  void fnimportidx();
  void fnimportfann();
  // The options of a CSV import (class column, scaling) into imp; F when
  // the user ended the command or the scaling file named cannot be read.
  Boolean fncsvoptions(Csvimporttype* imp, Csvscalingtype* like);
  // The question before the data files of the command replace existing
  // ones: T to go on.
  Boolean fndatareplace(Filetype ftp, const char* name);

  // ---- Files opened by name: drops and File Open (dialogopen.cpp) ----
  // A net file is loaded, a pattern file opened in a table, a CSV file
  // imported; a file outside the workspace is copied in first, after a
  // question. Anything else gets a message.
  void fnopenfile(const char* path);
  void fnopendropped();  // the files dropped on the frame
  void fnopenask();      // File Open: the path dialog, then fnopenfile
  // After File Load (or a net opened by name): the recent nets and the Net items.
  void fnafterload(Boolean ok);

  // ---- Training scheduler (dialogtrain.cpp) ----
  Boolean fnperceptrainwnd();
  void fnperceptrain();

  // ---- Shutdown (shutdown.cpp) ----
  // Asks every question of the exit (tables, trainings, nets) before anything
  // closes; a Cancel or a kept training leaves everything as it was.
  void fncloseapp();
  Boolean fncloseallMDI();
  // Ends the trainings, saves the nets chosen at the questions, closes the
  // windows and ends the program; a failed save asks whether to end anyway.
  void fnendapp();

  // ---- Pattern noise (dialogpat.cpp) ----
  void fnnoisepat();
  Boolean fnnoisesource(Netpattype* src, std::vector<float>* rows, long32* first, long32* n);

  // ---- View command (dialogview.cpp) ----
  void fnview();

  // ---- Weight windows (dialogweights.cpp) ----
  // Net Weights: a weight window of the chosen net.
  void fnweights();
  // The weight windows of a net that trained a step follow it (force: at
  // once); with no weight window open this costs one test.
  void fnfollowweights(Netbasclass* net, Boolean force);
  // Steps the weight windows left undrawn are drawn: when their time has
  // come (the scheduler idles), or now (force: the scheduler ends).
  void fnflushweights(Boolean force);
  // T if a weight window shows the net of this name (it cannot be deleted
  // then); F also when the list is broken (it is shown and emptied).
  Boolean fnweightshown(const char* name);

  // ---- Members ----
  Netdattype netdat;
  Listdattype listdat;
  Netpattype netpat;
  Trcntrltype trcntrl;
  Tablelistclass tablelist;
  Trwndlistclass trainwndlist;
  Grwndlistclass grphwndlist;
  Recwndlistclass recwndlist;
  Wgtwndlistclass wgtwndlist;
  Kindwndlistclass kindwndlist;
  // T: a test opens its result file in a view table (and a Hopfield or BAM
  // test its recall window); the check mark of CMTESTSHOW follows it.
  Boolean showtest;
  void fnsetshowtest(Boolean on);  // with the check mark
  Noisedattype noisedat;
  Gendlgtype gendat;       // the Generate dialog's last answers
  Dataimpdlgtype impdat;   // the import options' last answers  // the Add Noise dialog's last answers, its seed kept
  Boolean train;  // T while the training scheduler may go on

 private:
  void fnenablenetitems();
  // After a test (dialogrecall.cpp): the summary line of the test in
  // netdat, made before its arrays are released; the result table and the
  // recall window of the recorded test (rec may be null).
  void fnteststatus(char* text, int size);
  void fnshowtest(Recallrecclass* rec);
  void fnopenrecall(Recallrecclass* rec);
  // Opens OUTPUT/netname.OUT in a view table, in place of one that shows
  // it already (dialogpat.cpp).
  void fnshowresult(const char* netname);
  std::string tablenote;  // the summary lines of the next table made (cleared once shown)
  void fndisablenetitems();
  Boolean fnmdicommand(uint16_t wprm);
  // The exit's questions; F when the user kept the program.
  Boolean fnexitquestions();
  Boolean fnasknets();
  // Saves the nets chosen at the exit; F when one failed and the user kept the program.
  Boolean fnsaveatexit();
  // Closes graph windows, tables and (when no table is left) training
  // windows; shutdown T asks nothing. T when every child window is closed.
  Boolean fnclosechildren(Boolean shutdown);

  // Each net file as this program last read or wrote it, by net name: a
  // File Save over a file another writer changed since asks first.
  std::map<std::string, wsys::Filestamptype> netstamps;
  void fnstampnet(const char* netname);
  // T when another writer changed the net file since it was read or written here.
  Boolean fnnetfilechanged(const char* netname);
  // Question 16 for a net file changed outside; T: go on and save.
  Boolean fnaskchangednet();

  // The nets the exit saves, by number, as the questions chose them.
  long32 exitsave[NUMLISTMAX];
  long32 nexitsave = 0;
  Boolean exitasked = F;  // the questions ran for the pending end
};

// The controller; constructed before the entry point runs.
extern Dialogclass maindialog;

// Message n, with what the store found beneath it when its last operation
// failed; that reason is then forgotten, so it is shown once.
void fnstoremsg(int n);

#endif
