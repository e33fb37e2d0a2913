// The arithmetic of the Kohonen and ART1 training windows, Qt-free: the
// U-matrix and hit counts of a map, the frame of its first two inputs, the
// place of a value in pixels, and the picture shape of a pattern.
#ifndef PLOTS_SOMCALC_H
#define PLOTS_SOMCALC_H

#include <vector>

#include "base/talven.h"

class Netbasclass;

namespace somcalc {

// The node weights of a map (m rows of n values, node order).
void fnweights(Netbasclass* net, std::vector<float>* w);
// Per node the mean distance of its weights to those of the nodes that share
// a side with it on the grid of rows x cols (0 for a single node).
void fnumatrix(const std::vector<float>& w, long32 n, long32 rows, long32 cols, std::vector<float>* u);
// Per node the inputs (npat rows of the net's inputs) it wins.
void fnhits(Netbasclass* net, const float* pats, long32 npat, std::vector<long32>* hits);

// The range of inputs 1 and 2 over the points and the weights, widened by a
// twentieth on each side (a range of width 0 by 1 about it).
struct Frametype {
  float x0, x1, y0, y1;
};
Frametype fnframe(const float* pats, long32 npat, long32 n, const std::vector<float>& w);
// v on [a, b] to a pixel on [p0, p1] (p1 may be below p0: y grows downwards).
int fnpixel(float v, float a, float b, int p0, int p1);
// v on [lo, hi] to a grey of 255 (lo) down to 0 (hi).
int fngrey(float v, float lo, float hi);
// Columns of the picture of a pattern of n values: the side of a square
// when n is one, else n (one row).
long32 fnpiccols(long32 n);
// The left edge of an input's lines in a recall view, whose picture (pc
// columns of cell pixels) and heading (headw pixels) both start at chx: a
// character's width right of the wider of them.
int fnrecalltextx(int chx, long32 pc, int cell, int headw);
// How many of m prototypes go in a row of w pixels: each block at least
// picw pixels (the picture at its smallest) and two characters wide, and a
// character wider than its label of labelw pixels, so labels never touch.
long32 fnprotopercol(long32 m, int w, int picw, int labelw, int chx);

}  // namespace somcalc

#endif
