// The weight window: an MDI child that shows the weights of one net (a
// Hinton diagram or an image per layer pair, receptive fields where the
// senders form a picture), the fan-in and fan-out of a chosen neuron, and
// on request the outputs of every neuron for one pattern. It follows a net
// that trains (fnfollow) and never changes the net's weights.
#ifndef PLOTS_WEIGHTWND_H
#define PLOTS_WEIGHTWND_H

#include <vector>

#include "base/talven.h"
#include "plots/weightcalc.h"
#include "plots/weightpic.h"

struct Wnddattype;
class Netbasclass;

// The window's commands (its menu "WgtMenu").
enum Wgtcmdtype : uint16_t {
  WGTFIELDS = 191,    // receptive fields on or off (checked)
  WGTSTATE = 192,     // the outputs of one pattern on or off (checked)
  WGTNEXTPAT = 193,   // the next pattern (state on)
  WGTPREVPAT = 194,   // the previous pattern
  WGTINPUTFILE = 195, // the patterns of the input file instead of the training file (checked)
  WGTCSV = 196,       // the chosen layer pair as CSV
  WGTPNG = 157, WGTSVG = 158
};

class Weightwndclass {
 public:
  Weightwndclass();
  ~Weightwndclass();

  // Opens the window titled "Weights of net " + the net's name and paints
  // it. piccols: the picture width of the input patterns (0 none known);
  // trainin, inpin: the inputs of the training and of the input file (ninneu
  // values a pattern; either may be empty). F when the net has no weights
  // to show (nothing is opened) or no window was created.
  Boolean fncreatwgtwin(Wnddattype* wnddat, Netbasclass* nt, long32 piccols,
                        const std::vector<float>& trainin, const std::vector<float>& inpin);
  Handle fngethwnd();
  // One message of this window; T = handled.
  Boolean fnhandlecom(uint16_t msg, uint16_t wprm, int32_t lprm);
  void fnclose();  // a second call does nothing
  // T if the window shows the net of this name.
  Boolean fncomp(const char* name);

  // The net trained a step (at time now, fntickms): the weights are read
  // and drawn again at most every REFRESHMS, and seldom enough that the
  // drawing takes at most 1/40 of the time; a step left undrawn is drawn by
  // a later call or fnflush. force: at once (the end of a training).
  void fnfollow(Netbasclass* trained, int64_t now, Boolean force);
  // Draws a step fnfollow left undrawn, once its time has come (force: now).
  void fnflush(int64_t now, Boolean force);
  // Reads the weights and the state again and draws them.
  void fnrefresh();
  // Suspend training (145) checked and Step (155) enabled as the training
  // window of the net has them; training F: no training of the net runs.
  void fnshowtraining(Boolean training, Boolean suspended);

  // State, read by the tests.
  Netbasclass* net = nullptr;
  char netname[9] = {0};
  std::vector<weightcalc::Matrixtype> mats;
  weightcalc::Layouttype lay;
  weightcalc::Viewtype view = {0, 0, 8, 16, T, F};
  weightpic::Seltype sel;
  weightpic::Statetype state;
  Boolean inputfile = F;  // the state's patterns: the input file's, else the training file's
  long32 patnr = 0;       // 0-based, in the chosen file
  long32 nrefresh = 0;    // refreshes drawn (live and forced)
  int64_t interval = 0;   // ms between two live refreshes, from the last one's cost

  static constexpr int64_t REFRESHMS = 20;  // at most 50 refreshes a second

 private:
  Weightwndclass(const Weightwndclass&) = delete;
  Weightwndclass& operator=(const Weightwndclass&) = delete;

  void fnshowstep(int64_t now);  // a live refresh, timed
  void fnlayout();
  void fnpicture(weightpic::Picturetype* pic);
  void fndraw(Handle hdc);
  void fnpaint();
  void fnredraw();            // draws into the window now
  Boolean fncommand(uint16_t command);
  void fnsave(uint16_t command);
  void fnkey(uint16_t key);
  void fnclick(int x, int y);
  void fnchoose(long32 panel, long32 neuron, long32 col);
  void fnsetstate(Boolean on);
  void fnstepstate(long32 delta);
  void fncomputestate();
  void fnmenustate();
  void fnsetmenu(uint16_t wprm);
  long32 fnnpat() const;
  const std::vector<float>& fnpats() const;

  Handle hwnd = 0, hparwnd = 0, happwnd = 0;
  Handle hmenu = 0, hdocmenu = 0, happmenu = 0, happdocmenu = 0;
  long32 piccols = 0;
  std::vector<float> trainin, inpin;
  long32 ninneu = 0;
  Boolean pending = F;  // a trained step waits to be drawn
  int64_t lastms = 0;   // when the last live refresh was drawn
};

#endif
