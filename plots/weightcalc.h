// The Qt-free arithmetic of the weight window and of talven-cli weights:
// the weight matrices of a net, the forward pass of one input, the layout
// of the diagrams in a client area, the colour maps and the hit test. The
// picture itself is put together in weightpic.
#ifndef PLOTS_WEIGHTCALC_H
#define PLOTS_WEIGHTCALC_H

#include <string>
#include <vector>

#include "base/talven.h"

class Netbasclass;

namespace weightcalc {

// A colour as the windowing layer has it: red | green << 8 | blue << 16.
typedef uint32_t Colourtype;
inline Colourtype fnrgb(int r, int g, int b) {
  return (Colourtype)(r & 255) | (Colourtype)(g & 255) << 8 | (Colourtype)(b & 255) << 16;
}

// The weights into one layer from another: nrecv rows of nsend weights, a
// row per receiving neuron in layer order, and each receiver's threshold
// when the receivers have one.
struct Matrixtype {
  std::string title;      // "Layer 1 -> 2", "Weights", "X -> Y"
  long32 from, to;        // layers in the net, 0 the input layer
  long32 nsend, nrecv;
  Boolean hasth;
  long32 firstsend;       // net neuron number of the first sender
  long32 firstrecv;       // and of the first receiver
  std::vector<float> w;   // w[r * nsend + s]
  std::vector<float> th;  // nrecv values when hasth
  long32 piccols;         // the senders as a picture of this many columns; 0: none
  long32 gridcols;        // the receivers' fields in a grid of this many columns (a map); 0: any
  Boolean proto;          // the rows are a competitive kind's prototypes (engine/kinds/kindrun)
  float maxabs;           // the largest magnitude of w and th (0 when all are 0)
};

// The matrices of a net: PER and MULPER one per pair of adjacent layers,
// HOP the n x n matrix of the output neurons, BAM the Y neurons' weights
// from X; the prototypes of the competitive kinds: HAM its exemplars (the
// outputs' weights, e / 2), ART1 the top-down pattern of each category and
// its bottom-up weights, KOHONEN each node's weights (in the map's grid).
// inpiccols: the picture width of the input patterns, 0 when none is
// known. F (out empty) for a kind with no weights to show.
Boolean fnmatrices(Netbasclass* net, long32 inpiccols, std::vector<Matrixtype>* out);
// Reads the weights again into matrices fnmatrices made of the same net;
// F when its shape no longer fits them.
Boolean fnreload(Netbasclass* net, std::vector<Matrixtype>* mats);
// Layers of the net as fnmatrices counts them (input layer first) and
// their sizes; 0 for a kind with no weights to show.
long32 fnnlayers(Netbasclass* net);
long32 fnlayersize(Netbasclass* net, long32 layer);

// The engine's forward pass of one input (ninneu values): outs[k] the
// outputs of layer k. F for a kind with no weights to show.
Boolean fnstate(Netbasclass* net, const float* input, std::vector<std::vector<float>>* outs);

// Columns of the picture n senders form: given when it is at least 1 and
// at most n; else the side of n when n is a square of 3 x 3 or more; else 0.
// Only the senders of the input layer (a Hopfield net's neurons, BAM's X)
// are taken as a picture.
long32 fnpiccols(long32 n, long32 given);

// Colour maps. fnweightcolour: white for 0, towards red for positive and
// blue for negative weights, full at maxabs (and beyond). fnsigncolour:
// the square of a Hinton diagram. fnoutcolour: an output from white (lo)
// to black (hi).
const Colourtype POSCOLOUR = 0x1e1ec8;  // rgb(200, 30, 30)
const Colourtype NEGCOLOUR = 0xc83c1e;  // rgb(30, 60, 200)
Colourtype fnweightcolour(float v, float maxabs);
Colourtype fnsigncolour(float v);
Colourtype fnoutcolour(float v, float lo, float hi);
// Side of the square of weight v in a Hinton cell of cell pixels: its area
// in proportion to |v| / maxabs within the cell less one pixel of gap.
int fnhintonside(float v, float maxabs, int cell);

enum Drawtype : int16 {
  HINTON = 0,  // a square per weight
  IMAGE = 1,   // a pixel block per weight (large layers)
  FIELDS = 2   // each receiver's weights as a picture of its senders
};

// What the layout is asked for.
struct Viewtype {
  int w, h;        // client area
  int chx, chy;    // character cell
  Boolean fields;  // receptive fields where the senders form a picture
  Boolean state;   // room for the outputs of one input
};

const int MARGIN = 8;
const int GAP = 12;     // between panels
const int FGAP = 3;     // between fields
const int MINCELL = 4;  // smallest Hinton cell; below it a matrix is an image
const int MAXCELL = 64;
const int NDETAIL = 4;  // text lines of the chosen neuron below the panels

// One matrix's place. HINTON and IMAGE: rows by cols cells (cols = nsend
// + hasth) in x, y, w, h; the weights of a row are spread over w so that
// column c starts at x + c * w / cols. FIELDS: gcols by grows fields of
// piccols by picrows cells of fcell pixels, FGAP apart.
struct Paneltype {
  Drawtype draw;
  int x, y, w, h;        // the diagram
  long32 rows, cols;
  int cell;              // HINTON
  long32 gcols, grows;   // FIELDS
  long32 piccols, picrows;
  int fcell;
  int strip;             // state on: outputs strip of this width left of and above it (0 none)
  int inputx;            // FIELDS, state on: left of the input picture (at y, cells of fcell); -1 none
  int left;              // left edge of the panel and its legend
  int legendy;           // top of the two legend lines
};

struct Layouttype {
  std::vector<Paneltype> panels;
  int detaily;  // top of the detail lines
};

Layouttype fnlayout(const std::vector<Matrixtype>& mats, const Viewtype& view);

// Where receiver row r of a panel lies (HINTON and IMAGE: its strip of
// cells; FIELDS: its field) and where column c lies (HINTON and IMAGE).
struct Recttype {
  int x, y, w, h;
};
Recttype fnrowrect(const Paneltype& p, long32 r);
Recttype fncolrect(const Paneltype& p, long32 c);
// The field of receiver r and the cell of sender s in it (FIELDS).
Recttype fnfieldrect(const Paneltype& p, long32 r);
// The receiver row and column under (x, y) in panel p; col -1 in a field
// or the gap around it. F when nothing is hit.
Boolean fnhit(const Paneltype& p, int x, int y, long32* row, long32* col);

// The weight shown at pixel column px of n weights spread over w pixels:
// the one of largest magnitude among those the pixel covers.
long32 fnsample(const float* vals, long32 n, int w, int px);

// A number for the texts: up to 4 significant digits, as "%.4g".
std::string fnnum(float v);

}  // namespace weightcalc

#endif
