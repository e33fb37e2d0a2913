// Binary patterns as pictures: a group of values drawn as a grid of cells,
// black for the maximum, white for the minimum, gray for anything between.
// Used by the recall window and the bitmap view of the pattern tables.
#ifndef RECALL_BITMAP_H
#define RECALL_BITMAP_H

#include "base/talven.h"

// The default number of grid columns for n values: the side of the
// nearest square that holds them (25 -> 5, 6 -> 3, 1 -> 1, 0 -> 1).
long32 fnsquarecols(long32 n);
// Rows of a grid of n values in cols columns (at least 1).
long32 fngridrows(long32 n, long32 cols);

// A picture's place: top-left corner, cell size in pixels, columns.
struct Bitmaptype {
  int x, y, cell;
  long32 cols;
};
// Draws the n values as the grid b with a gray frame one pixel outside it.
void fndrawbitmap(Handle hdc, const Bitmaptype& b, const float* vals, long32 n, float lo, float hi);
// The index of the value under the point (px, py), -1 outside the grid.
long32 fnbitmaphit(const Bitmaptype& b, long32 n, int px, int py);

// The top row of a list of pictures scrolled by rows after a vertical
// scroll code (wprm of WMVSCROLL, thumb its position): page rows a page,
// last the highest top. The result is not clamped.
long32 fnscrollrow(uint16_t code, int32_t thumb, long32 top, long32 page, long32 last);

#endif
