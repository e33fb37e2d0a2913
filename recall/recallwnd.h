// The recall window: an MDI child that shows, for every input pattern of a
// Hopfield or BAM test, the input picture, the state after each sweep, the
// energy per sweep as a small curve and the stored pattern nearest to the
// state the net ended in. It draws from its own copy of the record and
// never touches the net, its files or the result file.
#ifndef RECALL_RECALLWND_H
#define RECALL_RECALLWND_H

#include <string>
#include <vector>

#include "base/talven.h"
#include "recall/bitmap.h"
#include "recall/recallrec.h"

struct Wnddattype;

class Recallwndclass {
 public:
  Recallwndclass();
  ~Recallwndclass();

  // Takes the record over (rec is left empty), opens the window titled
  // "Recall of net " + netname and paints it. stored: nstored states the
  // net was trained on, for the nearest-pattern lines (may be none); lo, hi
  // the value range. F when no window was created.
  Boolean fncreatrecwin(Wnddattype* wnddat, Recallrecclass* rec, const char* netname,
                        float lo, float hi);
  Handle fngethwnd();
  // One message of this window; T = handled.
  Boolean fnhandlecom(uint16_t msg, uint16_t wprm, int32_t lprm);
  // Destroys the window; nothing is asked. A second call does nothing.
  void fnclose();

  // The text line of pattern p (0-based), as shown above its pictures
  // (its energies are worked out first when they are due).
  std::string fnsummary(long32 p);
  // Where the pictures of pattern p lie in the client area while it is
  // shown (first pattern at the top): the input, then kept state k.
  Bitmaptype fninputpic(long32 p) const;
  Bitmaptype fnstatepic(long32 p, long32 k) const;
  // The pattern shown at the top.
  long32 fntop() const { return top; }

  Recallrecclass rec;
  char netname[9] = {0};

 private:
  Recallwndclass(const Recallwndclass&) = delete;
  Recallwndclass& operator=(const Recallwndclass&) = delete;

  void fnlayout();
  void fnpaint();
  void fnpaintall(Handle hdc);
  Boolean fncommand(uint16_t command);
  void fnpaintpattern(Handle hdc, long32 p, int y);
  void fnpaintenergy(Handle hdc, const Recalltype& r, int x, int y, int w, int h);
  void fnscroll(long32 newtop);
  // Columns (characters) scrolled off the left edge: a summary line wider
  // than the window is reached with the horizontal bar.
  void fnhscroll(long32 newleft);
  void fnsethrange();
  void fnsetmenu(uint16_t wprm);
  int fnblocky(long32 p) const;       // top of pattern p's block, 0 for the top one
  int fnstatex(long32 k) const;       // left of kept state k's picture
  int fnpicwidth() const;             // width of one state picture

  Handle hwnd = 0, hparwnd = 0, happwnd = 0;
  Handle hmenu = 0, hdocmenu = 0, happmenu = 0, happdocmenu = 0;
  float lo = -1.0f, hi = 1.0f;
  long32 top = 0;
  int clientx = 0, clienty = 0;
  int chx = 8, chy = 16;     // character cell
  int cell = 8;              // pixels per picture cell
  long32 xcols = 1, ycols = 1;  // grid columns of the X group (HOP: all) and the Y group
  int blockh = 0;            // height of one pattern's block
  long32 left = 0;           // columns scrolled off the left edge
  int widest = 0;            // the widest line painted yet, in pixels
};

#endif
