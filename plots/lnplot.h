// Drawing shared by the training and the graph windows: texts in the plot
// font, lines, the neurons and weights a decision line reads, and the parts
// of a layer line plot (frame with labels and title, one decision line, one
// pattern marker). Everything draws into a device context of the windowing
// layer with the pens its caller selects, unless said otherwise. Also the
// state and the opening and layout steps both windows share (Plotwndclass).
#ifndef PLOTS_LNPLOT_H
#define PLOTS_LNPLOT_H

#include "base/talven.h"
#include "plots/plotcalc.h"
#include "plots/plottypes.h"

struct Neurontype;
struct Neulisttype;
struct Netdattype;
struct Wnddattype;
class Netbasclass;

namespace lnplot {

// The neuron at 1-based position k of a layer; null past its end.
Neurontype* fnlayerneuron(Neulisttype* list, long32 k);
// The weight of the k-th (1-based) input connection of a neuron; null past its end.
float* fninputweight(Neurontype* neu, long32 k);

// The character cell of font hfont in a device context of hwnd: average
// width; height plus external leading. *chsz is kept when it cannot be read.
void fnfontsize(Handle hwnd, Handle hfont, plotcalc::Pointtype* chsz);

// len characters of text at (x, y) in hfont, green on an opaque black background.
void fnlabel(Handle hdc, Handle hfont, int x, int y, const char* text, int len);
// Lines (x1, y1) -> (x2, y2) [-> (x3, y3)] in the selected pen.
void fnline(Handle hdc, int x1, int y1, int x2, int y2);
void fnline3(Handle hdc, int x1, int y1, int x2, int y2, int x3, int y3);

// Where one line plot lies and how it is drawn.
struct Lnviewtype {
  Handle hdc, hfont, haxepen;
  plotcalc::Pointtype chsz;
  int axdif;
  int xl, yl;        // top-left corner of the plot area
  int celly;         // top of its cell (the title's row)
  int lnszx, lnszy;  // size of the plot area
  int min, max;      // value range of both axes
  Boolean pltxt;     // texts and axes are drawn
  int markhalf;      // half the side of a pattern marker (0: one pixel)
};
// What a line plot shows, for its title.
struct Lntitletype {
  Boolean plpat, hid;
  long32 patout, patin1, patin2;
};
// Range labels, title (when it fits) and red axes; nothing without pltxt.
void fnlnframe(const Lnviewtype& v, const Lntitletype& t);
// The decision line w1*x + w2*y = th in the selected pen.
void fndecln(const Lnviewtype& v, float w1, float w2, float th);
// The marker of a pattern (x, y) with target o: with markhalf r > 0 a
// square of side 2r+1 in a black frame, solid in the high colour, or in the
// low colour with a black centre of side 2r-1 (so that the two differ in
// shape too, on black and on a region map); else one pixel.
void fnpatmark(const Lnviewtype& v, float x, float y, float o, uint32_t highcol, uint32_t lowcol);
// A legend in the row below the plot area when it fits: the two markers
// ("high", "low") with patterns, "map" with a region map.
void fnlnlegend(const Lnviewtype& v, Boolean plpat, Boolean regions, uint32_t highcol, uint32_t lowcol);
// The region map of the plot area (plotcalc::fnregionmap at the view's size and range).
void fnregions(const Lnviewtype& v, float w1, float w2, float th, int16 func, Boolean unipol);
// A copy of x, y and target of each of npat patterns (components 1-based);
// null when a component lies outside a row, the patterns are missing or
// memory is short.
float* fncopymarks(const float* inpat, const float* outpat, long32 npat, long32 ninneu,
                   long32 noutneu, long32 in1, long32 in2, long32 out);
// "OUTPUT/" + name + ext, the file of a saved picture or history; F (and
// no name in buf) unless name is 1 or more letters, digits, '_' or '-'.
Boolean fnoutputpath(const char* name, const char* ext, char* buf, int size);
// Tells the user where the file went, or that it could not be written.
void fnsavedbox(Handle hwnd, const char* caption, const char* path, Boolean ok);

// The state the training and the graph windows both keep, and the steps of
// opening and laying out they share. Both windows derive from it; the
// controllers' tests read the fields.
class Plotwndclass {
 public:
  // The program's handles in wnddat, with the window's own menus.
  void fntakehandles(const Wnddattype* wnddat, Handle menu, Handle docmenu);
  // Sizes, pattern blocks and value range of the net's record.
  void fntakenet(const Netdattype& rec);
  // Opens the MDI child of class clname with caption over 80 % of the frame
  // and reads its client size; hwnd is 0 when no window was created. While
  // the plot window opened last is still there, the new one cascades from
  // it by a title bar (back to the first place when it would not fit).
  void fnopenchild(const char* clname);
  // Font, colours, axis and curve pens, background brush, character size.
  // bkpen: also a black pen, made before the brush; may be null.
  void fnpaintobjects(Handle* bkpen);
  // The drawing view of a line plot whose area starts at (xl, yl), its cell at celly.
  Lnviewtype fnlnviewat(int xl, int yl, int celly) const;
  // An SVG file of the client area: fnbeginsvgdc points hdc at a vector
  // device context (F when the file cannot be begun), the window paints,
  // fnendsvgdc finishes the file (F when it was not written) and clears hdc.
  Boolean fnbeginsvgdc(const char* path);
  Boolean fnendsvgdc();
  // The cell grid of the client area: plszx, plszy, pltxt and the line-plot
  // geometry pllnst, lnszx, lnszy.
  plotcalc::Gridtype fngridprm();

  Handle hinst = 0, hwnd = 0, hparwnd = 0, happwnd = 0;
  Handle hmenu = 0, hdocmenu = 0, happmenu = 0, happdocmenu = 0;
  char caption[81] = {0};
  char netname[9] = {0};
  Handle hfont = 0;
  uint32_t highcol = 0, lowcol = 0;
  Handle haxepen = 0, hcurvepen = 0, hbkbrush = 0;
  Handle hdc = 0;
  plotcalc::Pointtype clientsz = {0, 0};
  plotcalc::Pointtype chsz = {8, 16};
  Netbasclass* net = nullptr;
  long32 ninneu = 0, noutneu = 0, npat = 0;
  float* inpat = nullptr;  // the net's patterns (owned by the net)
  float* outpat = nullptr;
  Celltype cell1 = NOPL, cell2 = NOPL, cell3 = NOPL, cell4 = NOPL;
  int plszx = 0, plszy = 0, axdif = 0, min = 0, max = 1;
  Boolean pltxt = F;
  plotcalc::Pointtype pllnst = {0, 0};
  int lnszx = 0, lnszy = 0;
};

// The menu bar at an MDI activation (the message's wprm): 1 the child's
// menu with its window list, 0 the frame's; the bar is redrawn either way.
void fnactivatemenu(uint16_t wprm, Handle client, Handle frame, Handle menu, Handle docmenu, Handle appmenu,
                    Handle appdocmenu);

}  // namespace lnplot

#endif
