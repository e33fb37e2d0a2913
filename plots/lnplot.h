// Drawing shared by the training and the graph windows: texts in the plot
// font, lines, the neurons and weights a decision line reads, and the parts
// of a layer line plot (frame with labels and title, one decision line, one
// pattern marker). Everything draws into a device context of the windowing
// layer with the pens its caller selects, unless said otherwise.
#ifndef PLOTS_LNPLOT_H
#define PLOTS_LNPLOT_H

#include "app/talven.h"
#include "plots/plotcalc.h"

struct Neurontype;
struct Neulisttype;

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
  Boolean pltxt;     // texts and axes are drawn; pattern markers are crosses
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
// The marker of a pattern (x, y) with target o: high or low colour, a
// cross with pltxt, else one pixel.
void fnpatmark(const Lnviewtype& v, float x, float y, float o, uint32_t highcol, uint32_t lowcol);

}  // namespace lnplot

#endif
