// The training window: an MDI child that trains one perceptron or
// multilayer perceptron one epoch per scheduler turn and plots the training
// in up to four cells (two error plots, two layer line plots). It draws into
// the window's backing image through device contexts of the windowing layer.
#ifndef PLOTS_TRAINWND_H
#define PLOTS_TRAINWND_H

#include <vector>

#include "base/talven.h"
#include "engine/sliceplan.h"
#include "engine/validrun.h"
#include "engine/trainrun.h"
#include "plots/lnplot.h"
#include "plots/plotcalc.h"
#include "plots/plottypes.h"

struct Wnddattype;
struct Netdattype;
class Netbasclass;

// One error plot (fields of error plot N: plN, erplN, bigerN, xdifN, ...).
struct Erplottype {
  Boolean pl;               // placed in a visible cell
  plotcalc::Ringtype erpl;  // the ring with npl (next write index) and npler (values shown)
  plotcalc::Ringtype verpl; // the validation errors beside, written with erpl
  float biger;              // top of the scale
  int xdif, ydif;           // top-left corner of its cell
  int eruprate;             // steps between two recordings; 0 = not in use
  int errate;               // countdown to the next recording
  long32 epoch0;            // epoch at the left end of the time axis
  long32 lastep;            // epoch of the newest recorded value
};

// One layer line plot (fields of line plot N: pllnN, xlndifN, ...).
struct Lnplottype {
  Boolean plln;               // placed in a visible cell
  int xlndif, ylndif;         // top-left corner of its cell
  int lnuprate;               // steps between two redraws; 0 = not in use
  int lnrate;                 // countdown to the next redraw
  Boolean plpat;              // the training patterns are drawn too
  Boolean hid;                // the chosen layer is a hidden layer (title)
  long32 patin1, patin2, patout;  // 1-based components for x, y and the colour
  int nln;                    // decision lines, 0..MAXDECLN
  float lnprm[3 * MAXDECLN];  // w1, w2, th of each line as last drawn
  float* lnpprm[3 * MAXDECLN];// where w1, w2, th live in the net (null: line not drawable)
  Boolean regions;            // the region map of line 1's neuron lies behind the lines
  int16 regfunc;              // that neuron's function and polarity
  Boolean regunipol;
  Boolean due;                // the map or the markers wait to be drawn when the drawing is shown
  float* marks;               // x, y, target of each pattern, copied at creation
  long32 nmarks;
};

class Trainwndclass : public lnplot::Plotwndclass {
 public:
  Trainwndclass();
  ~Trainwndclass();  // frees the pattern markers only

  // Sets the rates, runs the first epoch and opens the window. F when no
  // window was created: either the first epoch already met the required
  // error (fntrainedatonce() T; nothing is shown) or the child could not be
  // created. A large net's first epoch is left to the scheduler, in slices:
  // T with no window yet; the step that ends that epoch opens the window,
  // or returns T having shown box 1 (trained at once) or with
  // fnopenfailed() T, and the caller closes it as after any end.
  Boolean fncreattrainwin(Wnddattype* wnddat, Trcntrltype* trc, Netbasclass* trn);
  // T after a creation that returned F because the first epoch was enough.
  Boolean fntrainedatonce();
  // T when the window could not be created after the first epoch.
  Boolean fnopenfailed();
  Handle fngethwnd();
  // One message of this window; T = handled.
  Boolean fnhandlecom(uint16_t msg, uint16_t wprm, int32_t lprm);
  // One training step; T = the training has ended and was reported: the
  // caller closes the window with fnclose(T) and drops it from its list.
  Boolean fntrainses();
  // Stores the outcome in the net and destroys the window (none yet: only
  // the outcome). With shutdown F a running training asks box 3 first;
  // F = the user kept training, nothing was closed.
  Boolean fnclose(Boolean shutdown);
  // T when the window may close: no training runs, or box 3 was answered Yes.
  Boolean fnmayend();
  // Commands 144 Stop, 145 Suspend, 146 Error rate, 147 Learning rate,
  // 150-154 speed (full, 1000, 100, 10, 1 epochs a second), 155 Step,
  // 156 logarithmic error axis, 157/158 picture as PNG/SVG, 159 error
  // history as CSV; T for these.
  Boolean fncommand(uint16_t command);
  // What the scheduler may expect of this window at time now (fntickms):
  // 0 a step would do something now, n > 0 the next paced epoch is due in
  // n ms, -1 nothing until a message comes (suspended, finished, or an
  // ended training waiting for activation).
  long32 fnwaitms(int64_t now);
  // After fntrainses returned T: T when the window stays open showing its
  // last plots; the scheduler then calls fnhandback and keeps it.
  Boolean fnstays();
  // Stores the outcome in the net, marks it changed and lets go of it: the
  // window keeps only its own copies. An epoch in slices is finished first. Its title says "finished". Once.
  void fnhandback();
  // The error history as CSV, as talven-cli's --curve writes it:
  // "epoch,error" and one row for every epoch. F when the file could not be
  // written.
  Boolean fnsavecsv(const char* path);
  // The client area as PNG (backing image) or SVG (drawn again as vectors).
  Boolean fnsavepng(const char* path);
  Boolean fnsavesvg(const char* path);
  // 1 = activated (training menu), 0 = deactivated (frame menu).
  void fnsetmenu(uint16_t wprm);
  // End-of-training boxes 1 completed, 2 iteration limit, 3 end training?;
  // the button pressed, 0 for another number.
  int fnprintmsg(int msgnr);
  // Centred status texts: 1 "TRAINING"/"TRNG", 2 "STOP" on white.
  void fnplotmsg(long32 nr);

  // Layout and plotting.
  void fninitcelldat(Trcntrltype* trc);
  void fnsetcelldat(Celldattype* celldat);
  void fnsetlinedat(Lnplottype* ln, Celldattype* celldat);
  void fnsetpaintdat();
  void fnsetsize(int xsz, int ysz);
  void fnsizeprm();
  void fnpaint();
  void fnpaintall();  // every cell into hdc
  void fnplot1();
  void fnplot2();
  void fnplot2curve();
  void fnupdtpl1();
  void fnupdtpl2();
  void fnupdter2();
  void fnplotln1();
  void fnplotln2();
  void fnplotdecln1();
  void fnplotdecln2();
  void fnplotpat1();
  void fnplotpat2();
  void fnplotdecln(float w1, float w2, float th, int xdif, int ydif);

  // Shows what the last training steps drew: steps keep their device context
  // for up to 20 ms, so that the window is refreshed at most 50 times a second
  // and not after every epoch. Any message, command or close shows it first;
  // the scheduler calls it when its loop ends.
  void fnshow();

  // Test seam: sets the iteration count (to start near the limit).
  void fntestsetnit(long32 n);
  // Test seam: n patterns per slice (0 whole epochs), kept whatever the slices
  // take; set before fncreattrainwin, also the first epoch's.
  void fntestsetslice(long32 n);
  void fntestsetvalslice(long32 n);  // test seam: validation slices of n patterns (0: the whole pass)

  // State (read by the controller's tests and the benchmark), with that of
  // Plotwndclass.
  Handle hbkpen;
  Boolean trained, active, training, suspend;
  int speed;          // 0 full speed, 1..4 paced (plotcalc::fnpaceinterval)
  int64_t due;        // when the next paced epoch is due (wsys::fntickms)
  Boolean stepreq;    // Step: one epoch although suspended
  Boolean logaxis;    // logarithmic error axes
  Boolean closeend;   // the window closes when the training ends
  long32 slicenext;   // an epoch in slices: the pattern its next slice begins with (0: none)
  Sliceplantype sliceplan;  // patterns per slice (sliceplan.n; 0 = whole epochs)
  Boolean valpart;          // the epoch's validation pass runs in slices of the next turns
  float valepocher;         // that epoch's training error
  Sliceplantype valplan;    // validation patterns per slice (0 = the pass with the epoch)
  Boolean pending;    // the first epoch runs in slices; no window yet
  Boolean finished;   // the net was handed back; the window shows its last plots
                      // (the controller closes it on request)
  Trainsnaptype before;  // a net trained before this training: its state, put back on Stop
                         // (set by the controller before fncreattrainwin)
  Boolean stopped;       // Stop (or closing) was answered Yes
  long32 nit;
  float er, errte, lrnrte;
  // The error of every epoch, the first at [0]: the plots keep compacted
  // copies, the saved history all of it.
  std::vector<float> history;
  std::vector<float> vhistory;  // the validation error of every epoch, with a validation file
  plotcalc::Pointtype plst;
  int erszx, erszy;
  Erplottype erplot1, erplot2;
  Validruntype* val;  // the validation patterns of the run; null: none
  Handle hvalpen;     // the validation curve
  int pl2maxcnt, pl2cnt;
  Lnplottype lnplot1, lnplot2;

 private:
  Trainwndclass(const Trainwndclass&) = delete;
  Trainwndclass& operator=(const Trainwndclass&) = delete;

  Boolean fnstopquery();                 // box 3; T unless answered No
  void fnstep();                         // step 6: recordings and plot updates
  void fnneeddc();                       // hdc for the rest of a step
  void fnfinalupdate();                  // the end of a training, drawn
  void fnrecord(Erplottype* ep);         // stores the current error in a ring
  float fnscaletop();
  void fnplotter(Erplottype* ep, const char* title);
  void fnplotcurve(Erplottype* ep);
  void fnupdtpl(Erplottype* ep);         // one segment, or the restart of plot 1
  void fnclearer(Erplottype* ep);        // fills a plot-area interior black
  void fnredrawaxes(Erplottype* ep);     // axis parts after a restart or compaction
  void fnstatusline();
  plotcalc::Scaletype fnscale(const Erplottype* ep);
  void fnaxislabels(Erplottype* ep);     // values at both ends of the error axis
  void fnepochlabels(Erplottype* ep);    // epochs at both ends of the time axis
  void fnerlegend(Erplottype* ep);
  void fnmenustate();                    // checks and grays of the training menu
  void fnsave(uint16_t command);         // 157-159 to OUTPUT/<net>.PNG/.SVG/.CSV
  void fnredrawerplots();                // both error plots on a new scale
  void fnplotlnbody(Lnplottype* ln);     // map, lines and markers of a map cell
  void fnfreemarks();
  Boolean fnepochpart();                 // a whole epoch or the next slice of one
  Boolean fnopenwindow();                // the window, once the first epoch ran
  void fnendslices();                    // the rest of an epoch begun in slices
  Boolean fnvalidturn(Boolean rest, Boolean* done, float* e);  // a validation slice
  Boolean fnvalidslice();                // the next one of valpart; the epoch shown after the last
  void fnepochshown(float epocher, Boolean early);  // an epoch into the history and plots
  lnplot::Lnviewtype fnlnview(const Lnplottype* ln, int xdif, int ydif);  // plot area at (xdif, ydif)
  void fnplotln(Lnplottype* ln);
  void fnplotdeclnN(Lnplottype* ln);
  void fnplotpatN(Lnplottype* ln);
  void fnlabel(int x, int y, const char* text, int len);  // green on black
  void fnline(int x1, int y1, int x2, int y2);
  void fnline3(int x1, int y1, int x2, int y2, int x3, int y3);
  void fndeleteobjects();
  Boolean firstok;    // the first epoch met the required error
  Boolean openfailed; // the child could not be created after the first epoch
  Wnddattype* opendat;// where the window opens, kept for the end of the first epoch
  Trcntrltype opentrc;// the plot settings, likewise
  Handle stepdc;      // device context kept by the training steps (0 = none)
  int64_t stepdcat;   // when it was taken, in milliseconds of a steady clock
  Boolean statusdue;  // the status line is written when the steps' drawing is shown
};

#endif
