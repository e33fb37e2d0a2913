// The graph window: an MDI child that shows a trained net's decision lines
// and, on request, its training patterns in up to four layer line plots,
// drawn from the net's state when the window opens. It trains nothing and
// has no commands of its own.
#ifndef PLOTS_GRPHWND_H
#define PLOTS_GRPHWND_H

#include "base/talven.h"
#include "plots/lnplot.h"
#include "plots/plotcalc.h"
#include "plots/plottypes.h"

struct Wnddattype;
class Netbasclass;

// One line plot of a graph window (fields of line plot N: pllnN, plpatN, ...).
struct Grlnplottype {
  Boolean plln;                   // settings taken; after a layout: placed in a visible cell
  Boolean plpat;                  // the patterns are drawn too
  Boolean hid;                    // the chosen layer is a hidden layer (title)
  long32 patin1, patin2, patout;  // 1-based components for x, y and the colour
  int nln;                        // decision lines, 0..MAXDECLN
  float lnprm[3 * MAXDECLN];      // w1, w2, th of each line, read at creation
  // The pattern markers, copied at creation (x, y, target of each pattern):
  // the window never reads the net's pattern blocks after it opened.
  float* marks;
  long32 nmarks;
  Boolean regions;                // the region map of line 1's neuron lies behind the lines
  int16 regfunc;                  // that neuron's function and polarity
  Boolean regunipol;
};

class Grphwndclass : public lnplot::Plotwndclass {
 public:
  Grphwndclass();
  ~Grphwndclass();  // frees the markers only

  // Reads the net's record and lines, opens the window and paints it.
  // F when no window was created.
  Boolean fncreatgrwin(Wnddattype* wnddat, Trcntrltype* trc, Netbasclass* nt);
  Handle fngethwnd();
  // One message of this window; T = handled.
  Boolean fnhandlecom(uint16_t msg, uint16_t wprm, int32_t lprm);
  // T if name equals the shown net's name exactly.
  Boolean fncomp(const char* name);
  // The net releases its view patterns; the drawing objects go, the window
  // is destroyed. Nothing is asked. A second call does nothing.
  void fnclose();

  // Layout and plotting.
  void fninitcelldat(Trcntrltype* trc);
  void fnsetcelldat(Celldattype* celldat);
  void fnsetlinedat(Grlnplottype* ln, Celldattype* celldat);
  void fnsetpaintdat();
  // 1 = activated (graph menu), 0 = deactivated (frame menu).
  void fnsetmenu(uint16_t wprm);
  void fnpaint();
  void fnpaintall();  // every cell into hdc
  // Commands 157/158: the client area to OUTPUT/<net>.PNG or .SVG.
  Boolean fncommand(uint16_t command);
  Boolean fnsavepng(const char* path);
  Boolean fnsavesvg(const char* path);
  void fnsetsize(int xsz, int ysz);
  void fnsizeprm();
  void fnplotln1();
  void fnplotln2();
  void fnplotln3();
  void fnplotln4();
  void fnplotdecln1();
  void fnplotdecln2();
  void fnplotdecln3();
  void fnplotdecln4();
  void fnplotpat1();
  void fnplotpat2();
  void fnplotpat3();
  void fnplotpat4();
  void fnplotdecln(float w1, float w2, float th, int xdif, int ydif);

  // Top-left corner of the plot area of line plot n (0..3).
  plotcalc::Pointtype fnplotorigin(int n);

  // State (read by the controller's tests); inpat and outpat are the net's
  // view patterns at creation.
  Grlnplottype lnplot[4];  // line plot N is lnplot[N - 1] and sits in cell N

 private:
  Grphwndclass(const Grphwndclass&) = delete;
  Grphwndclass& operator=(const Grphwndclass&) = delete;

  void fnplotln(int n);
  void fnplotdeclnN(int n);
  void fnplotpatN(int n);
  void fncopymarks(Grlnplottype* ln);
  // The drawing state of a plot area at (xl, yl) in a cell whose top is celly.
  lnplot::Lnviewtype fnlnview(int xl, int yl, int celly);
  void fndeleteobjects();
  void fnfreemarks();
  plotcalc::Pointtype cellxy[4];  // corners of the four cells of the last layout
  Boolean viewing;                // the net holds a view for this window
};

#endif
