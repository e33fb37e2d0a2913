// Pixel probes and client resizing for the tests of the plot windows
// (training and graph windows read alike).
#ifndef TESTS_PLOTS_WNDPIXELS_H
#define TESTS_PLOTS_WNDPIXELS_H

#include "base/talven.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/window.h"

namespace wndpixels {

inline wsys::Colourtype fnpix(Handle hwnd, int x, int y) { return wsys::fngetwindowpixel(hwnd, x, y); }

// T when a pixel of colour c lies within d pixels of (x, y).
inline bool fnnear(Handle hwnd, int x, int y, wsys::Colourtype c, int d) {
  for (int dy = -d; dy <= d; dy++)
    for (int dx = -d; dx <= d; dx++)
      if (fnpix(hwnd, x + dx, y + dy) == c) return true;
  return false;
}

// Pixels of colour c in [x0, x1) x [y0, y1).
inline long32 fncount(Handle hwnd, int x0, int y0, int x1, int y1, wsys::Colourtype c) {
  long32 n = 0;
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++) n += fnpix(hwnd, x, y) == c;
  return n;
}

// Moves the MDI child hwnd of client hclient in place so that its client
// area becomes cx by cy; the caller lets the messages through.
inline void fnresize(Handle hclient, Handle hwnd, int cx, int cy) {
  wsys::Recttype wr, cr;
  wsys::fngetwindowrect(hwnd, &wr);
  wsys::fngetclientrect(hwnd, &cr);
  int fx = (wr.right - wr.left) - cr.right, fy = (wr.bottom - wr.top) - cr.bottom;
  int x = 0, y = 0;
  wsys::fnscreentoclient(hclient, &x, &y);
  wsys::fnmovewindow(hwnd, wr.left + x, wr.top + y, cx + fx, cy + fy, T);
}

}  // namespace wndpixels

#endif
