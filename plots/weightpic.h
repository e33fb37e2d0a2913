// The picture of the weight views as a list of filled rectangles, frames,
// pixel blocks and texts, made once from the matrices and their layout and
// then drawn by the window (wsys), written as SVG, or rasterised without
// any window (talven-cli) and written as PNG; and the CSV of one matrix.
// No Qt.
#ifndef PLOTS_WEIGHTPIC_H
#define PLOTS_WEIGHTPIC_H

#include <string>
#include <vector>

#include "plots/weightcalc.h"

namespace weightpic {

using weightcalc::Colourtype;

enum Itemkindtype : int16 {
  FILL = 0,   // w by h pixels in colour
  FRAME = 1,  // a one-pixel outline of w by h
  TEXT = 2,   // text with its top-left corner at x, y
  BLOCK = 3   // w by h pixels of images[image], row after row
};

struct Itemtype {
  Itemkindtype kind;
  int x, y, w, h;
  Colourtype colour;
  std::string text;
  size_t image;
};

struct Picturetype {
  int w = 0, h = 0;
  std::vector<Itemtype> items;  // in drawing order
  std::vector<std::vector<Colourtype>> images;
};

// The chosen neuron: a receiver of matrix panel (row neuron), and the
// sender column col (-1 none; nsend is the threshold).
struct Seltype {
  long32 panel = 0, neuron = 0, col = -1;
};

// The outputs of one input drawn over the diagrams (on F: none).
struct Statetype {
  Boolean on = F;
  std::vector<std::vector<float>> outs;  // per layer, as weightcalc::fnstate
  float lo = 0.0f, hi = 1.0f;
  std::string label;                     // "training pattern 3"
};

const Colourtype BKCOLOUR = 0xffffff;
const Colourtype CELLCOLOUR = 0xf0f0f0;   // behind the weights of a Hinton diagram
const Colourtype THCOLOUR = 0xdcdcdc;     // behind the thresholds
const Colourtype SELCOLOUR = 0x000000;    // frame of the chosen neuron
const Colourtype OUTSELCOLOUR = 0x00a000; // frame of its fan-out
const Colourtype TEXTCOLOUR = 0x000000;

// The whole view. sel may name no panel (sel.panel out of range: nothing chosen).
void fnpicture(const std::vector<weightcalc::Matrixtype>& mats, const weightcalc::Layouttype& lay,
               const weightcalc::Viewtype& view, const Seltype& sel, const Statetype& state,
               Picturetype* pic);

// The picture of the matrices (only mats[k] when k >= 0) without a chosen
// neuron or a state: what talven-cli weights draws.
void fnplainpicture(const std::vector<weightcalc::Matrixtype>& mats, long32 k,
                    const weightcalc::Viewtype& view, Picturetype* pic);

// The legend of matrix m: its sizes, and the largest weight; each line
// within maxchars (0: any length).
std::vector<std::string> fnlegend(const weightcalc::Matrixtype& m, weightcalc::Drawtype draw, int maxchars);
// The lines about the chosen neuron: who it is (with its threshold, the
// chosen weight, its output), its fan-in and its fan-out with their
// numbers, and the state's label; each at most maxchars characters
// (numbers left out are counted: "... 12 more").
std::vector<std::string> fndetail(const std::vector<weightcalc::Matrixtype>& mats, const Seltype& sel,
                                  const Statetype& state, int maxchars);
// The fan-out of receiver r of matrix k: the weights from it in the matrix
// whose senders are k's receivers (none for the last layer).
Boolean fnfanout(const std::vector<weightcalc::Matrixtype>& mats, long32 k, long32 r,
                 std::vector<float>* out);

// Rasterises pic into w * h colours; texts drawn with the built-in font
// when text is T.
void fnraster(const Picturetype& pic, Boolean text, std::vector<Colourtype>* rgb);
// The PNG file of a w by h raster (8-bit RGB); F when it could not be
// written (an older file then stays).
Boolean fnwritepng(const char* path, int w, int h, const std::vector<Colourtype>& rgb);
// The picture as an SVG document.
std::string fnsvg(const Picturetype& pic);
// Matrix m as CSV: "neuron,from 1,...,from n[,threshold]", then a row per
// receiving neuron, its number in the layer first; shortest round-trip numbers.
std::string fncsv(const weightcalc::Matrixtype& m);

// The built-in font's character cell (for rasterised texts).
const int FONTW = 6, FONTH = 10;

}  // namespace weightpic

#endif
