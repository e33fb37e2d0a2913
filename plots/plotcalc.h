// Qt-free arithmetic of the plot windows: the cell grid, the error-plot and
// line-plot geometry, the error rings with restart and compaction, decision
// lines, pattern markers, label formats and text positions. Integer halvings
// truncate toward zero; float formulas are evaluated in float, left to right.
#ifndef PLOTCALC_H
#define PLOTCALC_H

#include "engine/trainrun.h"
#include "plots/plottypes.h"

namespace plotcalc {

const int RINGSZ = 1050;           // values an error ring holds
const int MAXSHOWN = RINGSZ - 1;   // most values a curve may show (ring bound)
const long32 MAXIT = TRAINRUNMAXIT;  // iteration limit of a training window

struct Pointtype {
  int x, y;
};

// The cell grid of a client area cx by cy with a character cell chx by chy.
struct Gridtype {
  int plszx, plszy;   // size of one cell
  Boolean twocols, tworows;
  Boolean pltxt;      // cells are large enough for texts and labels
};
Gridtype fngrid(int cx, int cy, int chx, int chy, const Celltype cells[4]);
// Top-left corner of grid cell k (0..3) into *x, *y; F when that cell is not
// shown (cell 2 needs two columns, cell 3 two rows, cell 4 both).
Boolean fncellcorner(const Gridtype& g, int k, int* x, int* y);

// Axis spacing of a character height: (3*chy)/4.
inline int fnaxdif(int chy) { return (3 * chy) / 4; }

// Geometry of a plot area inside a cell: offset from the cell's corner, size.
struct Areatype {
  Pointtype st;
  int szx, szy;
};
Areatype fnergeom(int plszx, int plszy, int chx, int chy, Boolean pltxt);
Areatype fnlngeom(int plszx, int plszy, int chx, int chy, Boolean pltxt);

// Height of a recorded value: y0 + erszy*(biger - v)/(biger - errte),
// truncated; a scale without height (biger <= errte) puts every value on
// the bottom line y0 + erszy.
int fnery(float v, float biger, float errte, int y0, int erszy);
// The value recorded for error er: min(max(er, errte), biger).
float fnclampval(float er, float errte, float biger);

// A ring index plus RINGSZ when negative (i >= -RINGSZ).
inline int fnringidx(int i) { return i < 0 ? i + RINGSZ : i; }
// The largest number of values a plot erszx pixels wide shows, bounded so
// that no index outside the ring is formed: erszx within [2, MAXSHOWN].
int fnshownmax(int erszx);

// One error plot's ring and counters.
struct Ringtype {
  float val[RINGSZ];
  int npl;      // next write index, 0..RINGSZ-1
  int npler;    // values currently shown
};
// Starts a ring with the first value: val[0] = v, npl = 1, npler = 0.
void fnringstart(Ringtype* r, float v);
// Stores v at npl (wrapping npl first when it reached RINGSZ) and counts it.
void fnringput(Ringtype* r, float v);
// The k-th oldest (k = 1..npler) of the npler shown values.
float fnringshown(const Ringtype* r, int k);
// The value of age a (0 = newest).
float fnringage(const Ringtype* r, int a);
// Halving: npler = width/2 and the value of age 2d goes to age d for
// d = 0..npler, newest first; width = fnshownmax(erszx).
void fncompact(Ringtype* r, int erszx);

// Decision line w1*x + w2*y = th inside [min, max]^2, in net values.
struct Segtype {
  float x1, y1, x2, y2;
};
Segtype fndeclnseg(float w1, float w2, float th, float min, float max);
// Pixel of a net-value point in a line plot whose area starts at (xdif, ydif)
// and is lnszx by lnszy: X = xdif + lnszx*(x - min)/R, Y = ydif + lnszy*(max - y)/R.
Pointtype fnlnpix(float x, float y, int xdif, int ydif, int lnszx, int lnszy, float min, float max);
// Offset of a pattern marker inside the plot area: dx = (x - min)*lnszx/R,
// dy = (max - y)*lnszy/R, each truncated.
Pointtype fnpatoff(float x, float y, int lnszx, int lnszy, float min, float max);
// T when a target output o counts as high: o > (max + min)/2.
inline Boolean fnpathigh(float o, float min, float max) { return o > (max + min) / 2 ? T : F; }

// Truncation of a float coordinate toward zero, bounded to +-30000 (NaN = 0)
// so that far-off points stay valid device coordinates.
int fntrunc(float v);

// Value labels: "%6.4f" below 10, "%6.3f" below 100, "%6.0f" otherwise;
// fnfmterror prefixes "Error: ". buf holds size characters; the length.
int fnfmtvalue(float v, char* buf, int size);
int fnfmterror(float v, char* buf, int size);

// Top-left of a text of len characters centred in the client area.
Pointtype fncentretext(int cx, int cy, int chx, int chy, int len);

// Status line: x of the "Iterations: " text (left half) and of the error text
// (right half), -1 when it does not fit; y = cy - (5*chy)/4.
int fnstatusleft(int cx, int chx, int len);
int fnstatusright(int cx, int chx, int len);
inline int fnstatusy(int cy, int chy) { return cy - (5 * chy) / 4; }

// A number from the plot settings checked against its range [lo, hi].
inline Boolean fninrange(long32 v, long32 lo, long32 hi) { return v >= lo && v <= hi ? T : F; }

}  // namespace plotcalc

#endif
