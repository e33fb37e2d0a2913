// Grid pictures of binary values.
#include "recall/bitmap.h"

#include <cmath>

#include "wsys/qt/draw.h"
#include "wsys/qt/scroll.h"

// Takes the rounded-up square root and then corrects it. The 1e-9 keeps a root that comes out a
// hair above a whole number from being rounded up to the next one, and the loop adds a column if
// the square is still too small. For n = 10 the root 3.16 gives 4.
long32 fnsquarecols(long32 n) {
  if (n <= 1) return 1;
  long32 c = (long32)std::ceil(std::sqrt((double)n) - 1e-9);
  while ((int64_t)c * c < n) c++;
  return c;
}

long32 fngridrows(long32 n, long32 cols) {
  if (cols < 1) cols = 1;
  // Rounds up, so a partly filled last row counts: 7 values in 3 columns give (7 + 2) / 3 = 3
  // rows.
  long32 r = (n + cols - 1) / cols;
  return r < 1 ? 1 : r;
}

void fndrawbitmap(Handle hdc, const Bitmaptype& b, const float* vals, long32 n, float lo, float hi) {
  long32 cols = b.cols < 1 ? 1 : b.cols;
  long32 rows = fngridrows(n, cols);
  Handle gray = wsys::fncreatesolidbrush(wsys::fnrgb(128, 128, 128));
  Handle black = wsys::fngetstockobject(wsys::BLACKBRUSH);
  Handle white = wsys::fngetstockobject(wsys::WHITEBRUSH);
  Handle frame = wsys::fncreatesolidbrush(wsys::fnrgb(160, 160, 160));
  wsys::Recttype r = {b.x - 1, b.y - 1, b.x + (int)cols * b.cell + 1, b.y + (int)rows * b.cell + 1};
  wsys::fnfillrect(hdc, &r, frame);
  // Runs over the whole grid, not just the n values. With 7 values in 3 columns, cells 7 and 8
  // take the frame colour and vals is not read for them.
  for (long32 k = 0; k < cols * rows; k++) {
    int cx = b.x + (int)(k % cols) * b.cell, cy = b.y + (int)(k / cols) * b.cell;
    wsys::Recttype c = {cx, cy, cx + b.cell, cy + b.cell};
    Handle br = white;
    if (k < n) br = vals[k] == hi ? black : (vals[k] == lo ? white : gray);
    wsys::fnfillrect(hdc, &c, k < n ? br : frame);
  }
  // Only the two created brushes are deleted; black and white are stock objects.
  wsys::fndeleteobject(gray);
  wsys::fndeleteobject(frame);
}

long32 fnscrollrow(uint16_t code, int32_t thumb, long32 top, long32 page, long32 last) {
  switch (code) {
    case wsys::SBLINEUP: return top - 1;
    case wsys::SBLINEDOWN: return top + 1;
    case wsys::SBPAGEUP: return top - page;
    case wsys::SBPAGEDOWN: return top + page;
    case wsys::SBTHUMBTRACK:
    case wsys::SBTHUMBPOSITION: return thumb;
    case wsys::SBTOP: return 0;
    case wsys::SBBOTTOM: return last;
    default: return top;
  }
}

long32 fnbitmaphit(const Bitmaptype& b, long32 n, int px, int py) {
  // Points left of or above the grid must go before the division, which truncates toward zero and
  // would put them in column or row 0.
  if (b.cell < 1 || b.cols < 1 || px < b.x || py < b.y) return -1;
  long32 col = (px - b.x) / b.cell, row = (py - b.y) / b.cell;
  if (col >= b.cols) return -1;
  long32 k = row * b.cols + col;
  return k < n ? k : -1;
}
