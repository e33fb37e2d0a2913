// The training window of ART1 and Kohonen nets (and the exemplars of a
// Hamming net after its one step): an MDI child that runs the
// net's epochs (engine/kinds/kindrun) one per turn of the scheduler and
// draws after each: ART1 the picture of every category's prototype with its
// members and the weight changes per epoch; a Kohonen map of 2 inputs the
// nodes and their grid lines over the training points, of more inputs the
// U-matrix and the hit counts; both error curves. Suspend, Step, Speed and
// Stop as in the perceptrons' training window; the picture as PNG or SVG,
// the errors of every epoch as CSV.
#ifndef PLOTS_KINDWND_H
#define PLOTS_KINDWND_H

#include <vector>

#include "base/talven.h"
#include "engine/kinds/kindrun.h"
#include "recall/kindrecall.h"

struct Wnddattype;
class Netbasclass;

// The window's commands (menu "KindMenu"), those of the training window.
enum Kindcmdtype : uint16_t {
  KINDSTOP = 144, KINDSUSPEND = 145, KINDFULL = 150, KINDSLOWEST = 154, KINDSTEP = 155,
  KINDPNG = 157, KINDSVG = 158, KINDCSV = 159
};

class Kindwndclass {
 public:
  Kindwndclass();
  ~Kindwndclass();

  // The net holds its training patterns. Opens "Training of net " + name
  // and readies the run; F when no window was created (the net is not
  // touched then).
  Boolean fncreatkindwin(Wnddattype* wnddat, Netbasclass* nt);
  // The recall view of a Hamming or ART1 test of npat input rows: "Recall of
  // net " + name, each input's picture with what the net did (scores and
  // MAXNET steps; categories tried, reset or resonance). Up, Down, Page Up,
  // Page Down, Home and End choose the first input shown.
  Boolean fncreatrecallwin(Wnddattype* wnddat, Netbasclass* nt, const float* inpat, long32 npat);
  Handle fngethwnd() { return hwnd; }
  // One turn: an epoch unless suspended (then only a Step) or paced.
  // T when the run ended in this turn (the net is handed back).
  Boolean fnturn(int64_t now);
  // ms until this window wants a turn: 0 now, -1 never (finished,
  // suspended without a Step waiting).
  long32 fnwaitms(int64_t now) const;
  Boolean fnhandlecom(uint16_t msg, uint16_t wprm, int32_t lprm);
  // Stops a run still going (the net keeps what it learned), closes.
  void fnclose();

  Netbasclass* net = nullptr;
  char netname[9] = {0};
  Kindruntype run;
  std::vector<float> er1, er2;  // per epoch
  std::vector<float> pats;      // the training inputs, kept after the net gives them back
  long32 npat = 0;
  std::vector<Kindrecalltype> recalls;  // the recall view's inputs; empty in training
  long32 top = 0;                       // the first input shown
  Boolean finished = F, suspended = F, stepwanted = F;
  long32 speed = 0;  // epochs a second; 0 full speed
  long32 slicenext = 0;  // the next pattern of an epoch begun in slices; 0 none
  static const long32 SLICEPATS = 64;  // patterns a turn: events are handled between slices

 private:
  Kindwndclass(const Kindwndclass&) = delete;
  Kindwndclass& operator=(const Kindwndclass&) = delete;
  void fnhandback();
  void fndraw(Handle hdc);
  void fndrawart(Handle hdc, int x, int y, int w, int h);
  void fndrawmap(Handle hdc, int x, int y, int w, int h);
  void fndrawgrid(Handle hdc, int x, int y, int w, int h);
  void fndrawcurves(Handle hdc, int x, int y, int w, int h);
  void fndrawrecall(Handle hdc, int w, int h);
  Boolean fnopen(Wnddattype* wnddat, const char* title);
  void fnredraw();
  void fnpaint();
  Boolean fncommand(uint16_t command);
  void fnsave(uint16_t command);
  void fnsetmenu(uint16_t wprm);
  void fnmenustate();
  void fntitle();

  Handle hwnd = 0, hparwnd = 0, happwnd = 0;
  Handle hmenu = 0, hdocmenu = 0, happmenu = 0, happdocmenu = 0;
  int chx = 8, chy = 16;
  int64_t lastms = 0;
};

#endif
