// Qt-free arithmetic of the plot windows: the cell grid, the error-plot and
// line-plot geometry, the error rings with restart and compaction, decision
// lines, pattern markers, label formats and text positions. Integer halvings
// truncate toward zero; float formulas are evaluated in float, left to right.
#ifndef PLOTCALC_H
#define PLOTCALC_H

#include <cstdint>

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
// The lowest value a curve shows: ages 0..npler (NaN left out; +inf when none).
float fnringlow(const Ringtype* r);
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

// An axis label of value v with the fewest significant digits (2 to 7,
// "%.*g", exponents without leading zeros: "1.2e-5") that tell it from
// other, the value at the axis's other end; fewer digits when that does not
// fit in size - 1 characters.
int fnfmtaxis(float v, float other, char* buf, int size);

// The error scale of a plot: top and bottom values, whatever order the top
// of the recordings (biger) and the required error come in; a scale
// without height gets one (bottom*2, or 1 above a bottom of 0). On a
// logarithmic axis a bottom of 0 stands for top/10^6.
struct Scaletype {
  float top, bottom;
  Boolean logaxis;
};
Scaletype fnerscale(float biger, float errte, Boolean logaxis);
// The scale of a plot whose lowest shown value is low: fnerscale with its
// bottom lowered to low when low lies below it (on a logarithmic axis a low
// of 0 or less stands for top/10^6), so that a required error raised during
// training leaves no shown value below the axis.
Scaletype fnshownscale(float biger, float errte, float low, Boolean logaxis);
// Height of value v (clamped into the scale): linear y0 + erszy*(top - v)/(top - bottom),
// logarithmic y0 + erszy*ln(top/v)/ln(top/bottom); truncated.
int fnerpix(float v, const Scaletype& s, int y0, int erszy);

// Half the side of a pattern marker in a client area cx by cy: 0 (one
// pixel) without texts, else min(cx, cy)/110 within [1, 6].
int fnmarkhalf(int cx, int cy, Boolean pltxt);

// Decision-region map: the output of a neuron with the function func over
// the plotted plane, net input w1*x + w2*y - th, coloured from REGIONLOW
// (output min) to REGIONHIGH (output max), each channel
// low + (high - low)*t rounded, t = (out - min)/(max - min) in [0, 1].
const uint32_t REGIONLOW = 0x641e14u;   // red 20, green 30, blue 100
const uint32_t REGIONHIGH = 0x141e6eu;  // red 110, green 30, blue 20
struct Regiontype {
  float w1, w2, th;
  int16 func;
  Boolean unipol;
  float min, max;
};
uint32_t fnregioncolour(float out, float min, float max);
// Output at the net values (x, y).
float fnregionout(const Regiontype& r, float x, float y);
// The colours of an area lnszx by lnszy, row by row into out (lnszx*lnszy
// values): pixel (i, j) shows the point x = min + (i + 0.5)*R/lnszx,
// y = max - (j + 0.5)*R/lnszy, R = max - min.
void fnregionmap(const Regiontype& r, int lnszx, int lnszy, uint32_t* out);

// Paced training: the milliseconds between two epochs at a speed (0 full
// speed, 1..4 = 1000, 100, 10 and 1 epochs a second); 0 for full speed.
const int NSPEEDS = 5;
long32 fnpaceinterval(int speed);
// The time the epoch after one run at now is due, given it was due at due:
// due + interval, or now + interval when that lies in the past (no bursts
// to catch up after a pause).
int64_t fnnextdue(int64_t due, int64_t now, long32 interval);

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
