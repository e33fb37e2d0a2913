/*
 * Shows nets of three kinds in MDI children and trains two of them in small portions. fnwaitms
 * tells how long to wait, and fnturn then runs one slice; a completed epoch extends the two curves
 * and redraws. The Suspend, Step and speed commands just set state that these two read. A window
 * opened for recall keeps its results in recalls, and a non-empty recalls switches title, drawing
 * and keys. Painting, redrawing and the SVG export share fndraw. A begun run is ended by
 * fnhandback, which fnclose also calls, so the net must exist until then.
 */
#include "plots/kindwnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/wnddat.h"
#include "engine/kinds/art1.h"
#include "engine/kinds/kohonen.h"
#include "engine/netbas.h"
#include "plots/lnplot.h"
#include "plots/somcalc.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/input.h"
#include "wsys/qt/menu.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/window.h"
#include "wsys/queue.h"

namespace {

// Indexed by command minus KINDFULL, so the order must match the menu items; 0 stands for no
// waiting.
const long32 SPEEDS[5] = {0, 1000, 100, 10, 1};  // epochs a second per Speed item

// A pen selected for the life of a block.
struct Pentype {
  // The declaration order matters: members are initialised in it, and old selects pen, which must
  // exist by then.
  Handle hdc, pen, old;
  Pentype(Handle dc, wsys::Colourtype c, int width = 0)
      : hdc(dc), pen(wsys::fncreatepen(0, width, c)), old(wsys::fnselectobject(dc, pen)) {}
  ~Pentype() {
    // The old pen goes back first, so the new one is no longer selected when it is deleted.
    wsys::fnselectobject(hdc, old);
    wsys::fndeleteobject(pen);
  }
};

void fnbox(Handle hdc, int x0, int y0, int x1, int y1, wsys::Colourtype c) {
  Handle b = wsys::fncreatesolidbrush(c);
  wsys::Recttype r = {x0, y0, x1, y1};
  wsys::fnfillrect(hdc, &r, b);
  wsys::fndeleteobject(b);
}

}  // namespace

Kindwndclass::Kindwndclass() { std::memset(&run, 0, sizeof run); }
Kindwndclass::~Kindwndclass() {}

// The run begins after the window is open, so a failed opening leaves no run to end. A HAM window
// starts finished: fnturn then does nothing and fnhandback has no run to end.
Boolean Kindwndclass::fncreatkindwin(Wnddattype* wnddat, Netbasclass* nt) {
  net = nt;
  if (!net || (net->nettp != HAM && net->nettp != CARGROS && net->nettp != KOHONEN)) return F;
  if (!fnopen(wnddat, net->nettp == HAM ? "Exemplars of net " : "Training of net ")) return F;
  npat = net->inpat ? net->npat : 0;
  pats.assign(net->inpat, net->inpat + size_t(npat) * size_t(net->ninneu));
  // A Hamming net has learned in one step already: its window only shows.
  if (net->nettp == HAM) finished = T;
  else fnkindrunbegin(&run, net, 0);
  fnsetmenu(1);
  fnredraw();
  return T;
}

Boolean Kindwndclass::fncreatrecallwin(Wnddattype* wnddat, Netbasclass* nt, const float* inpat, long32 n) {
  net = nt;
  if (!net || (net->nettp != HAM && net->nettp != CARGROS) || n < 1 || !inpat) return F;
  // The recalls are computed before the window opens, so its first drawing finds them. Row p
  // starts at p * ninneu: with 5 inputs, row 2 begins at float 10.
  recalls.resize(size_t(n));
  for (long32 p = 0; p < n; p++) fnkindrecall(net, inpat + size_t(p) * net->ninneu, &recalls[size_t(p)]);
  if (!fnopen(wnddat, "Recall of net ")) return F;
  finished = T;
  fnsetmenu(1);
  fnredraw();
  return T;
}

// The MDI child titled title + the net's name, cascading from the last.
Boolean Kindwndclass::fnopen(Wnddattype* wnddat, const char* title) {
  std::snprintf(netname, sizeof netname, "%s", net->netname);
  hparwnd = wnddat->hclwnd;
  happwnd = wnddat->hwnd;
  hmenu = wnddat->hkindmenu;
  hdocmenu = wnddat->hkinddocmenu;
  happmenu = wnddat->hmenu;
  happdocmenu = wnddat->hdocmenu;
  wsys::Recttype r;
  wsys::fngetclientrect(hparwnd, &r);
  int w = std::max(320, (r.right - r.left) * 3 / 4), h = std::max(240, (r.bottom - r.top) * 3 / 4);
  std::string caption = std::string(title) + netname;
  static int nopened = 0;  // new windows cascade
  // The offset runs 20, 44 and so on up to 188 and starts over with the ninth window; the counter
  // is shared by the objects of this class.
  const int at = 20 + 24 * (nopened++ % 8);
  hwnd = wsys::fnmdicreate(hparwnd, wnddat->kindclname, caption.c_str(), at, at, w, h,
                           wsys::WSOVERLAPPEDWINDOW | wsys::WSVISIBLE);
  if (!hwnd) return F;
  Handle hdc = wsys::fngetdc(hwnd);
  wsys::Textmetrictype tm;
  if (hdc && wsys::fngettextmetrics(hdc, &tm)) {
    chx = std::max(1, tm.tmavecharwidth);
    chy = std::max(1, tm.tmheight + tm.tmexternalleading);
  }
  if (hdc) wsys::fnreleasedc(hwnd, hdc);
  return T;
}

// Milliseconds until fnturn has work, or -1 when there is none (finished, or suspended without a
// wanted step). Suspension comes before speed and stops a run even in mid-epoch, while the speed
// limit applies just between epochs. At speed 10 epochs start at least 100 ms apart: with lastms
// 5000 and now 5030 the answer is 70.
long32 Kindwndclass::fnwaitms(int64_t now) const {
  if (finished) return -1;
  if (suspended) return stepwanted ? 0 : -1;
  if (speed <= 0 || slicenext > 0) return 0;  // an epoch begun goes on
  const int64_t due = lastms + 1000 / speed - now;
  return due <= 0 ? 0 : long32(due);
}

Boolean Kindwndclass::fnturn(int64_t now) {
  if (finished || fnwaitms(now) != 0) return F;
  // Taken at an epoch's start, so the interval set by speed includes the time the epoch itself
  // took.
  if (slicenext == 0) lastms = now;
  Trainsteptype st = fnkindrunslice(&run, net, &slicenext, SLICEPATS);
  // An unfinished epoch leaves below with stepwanted still set, so a Step goes on through its
  // remaining slices.
  if (st == TRSTEPSLICE) return F;
  stepwanted = F;  // a Step is one whole epoch
  if (st == TRSTEPEPOCH) {
    er1.push_back(run.er);
    er2.push_back(run.er2);
    // A run that has nothing left ends now rather than one turn later.
    if (run.stable || run.nit >= run.limit) st = fnkindrunstep(&run, net);
  }
  if (st != TRSTEPEPOCH) fnhandback();
  fnredraw();
  // finished was F on entry, so T comes back just once, from the turn that ended the run.
  return finished;
}

// Ends the run whether it came to its own end or was stopped by command or close. The flags in run
// are changed before fnkindrunend receives them. finished makes a repeated call do nothing, and it
// is set before fntitle and fnmenustate because both read it.
void Kindwndclass::fnhandback() {
  if (finished || net->nettp == HAM) return;
  if (run.training) {  // stopped by the user: the net keeps its weights, untrained
    run.training = F;
    run.trained = F;
  }
  fnkindrunend(&run, net);
  finished = T;
  fntitle();
  fnmenustate();
}

void Kindwndclass::fntitle() {
  if (net->nettp == HAM || !recalls.empty()) return;
  std::string caption = std::string("Training of net ") + netname + (finished ? " (finished)" : "") +
                        (suspended && !finished ? " (suspended)" : "");
  wsys::fnsetwindowtext(hwnd, caption.c_str());
}

// ---------------------------------------------------------------- drawing

void Kindwndclass::fndraw(Handle hdc) {
  wsys::Recttype r;
  wsys::fngetclientrect(hwnd, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  fnbox(hdc, 0, 0, w, h, wsys::fnrgb(255, 255, 255));
  wsys::fnsetbkmode(hdc, wsys::TRANSPARENT);
  wsys::fnsettextcolor(hdc, wsys::fnrgb(0, 0, 0));
  if (!recalls.empty()) {
    fndrawrecall(hdc, w, h);
    return;
  }
  char line[160];
  const Kindpartype& p = net->kindpar;
  if (net->nettp == HAM)
    std::snprintf(line, sizeof line, "%ld exemplars of %ld values; MAXNET step %g", long(net->noutneu),
                  long(net->ninneu), double(p.eps));
  else if (net->nettp == CARGROS)
    std::snprintf(line, sizeof line, "epoch %ld  changes %g  not placed %g  vigilance %g%s", long(run.nit),
                  double(run.er), double(run.er2), double(p.rho), finished ? (run.stable ? "  stable" : "  ended") : "");
  else
    std::snprintf(line, sizeof line, "epoch %ld of %ld  alpha %.4g  sigma %.4g  quantisation error %.4g  topographic error %.4g",
                  long(p.done), long(p.epochs), double(fnsomalpha(&p, p.done)), double(fnsomsigma(&p, p.done)),
                  double(run.er), double(run.er2));
  wsys::fntextout(hdc, chx, chy / 2, line, -1);
  // Picture and curves share the height below the text line. With h 400 and chy 16, top is 32, the
  // curves get 100 and the picture 252; the picture ends at 284 and the curves start at 292.
  const int top = chy * 2, curveh = std::max(60, h / 4);
  const int ph = std::max(40, h - top - curveh - chy);
  if (net->nettp == HAM) {
    fndrawart(hdc, chx, top, w - 2 * chx, h - top - chy);
    return;
  }
  if (net->nettp == CARGROS) fndrawart(hdc, chx, top, w - 2 * chx, ph);
  else if (net->ninneu == 2) fndrawmap(hdc, chx, top, w - 2 * chx, ph);
  else fndrawgrid(hdc, chx, top, w - 2 * chx, ph);
  fndrawcurves(hdc, chx, h - curveh - chy / 2, w - 2 * chx, curveh);
}

// Each category's prototype t_J as a picture (black 1, white 0) with its
// members below.
void Kindwndclass::fndrawart(Handle hdc, int x, int y, int w, int h) {
  const long32 m = net->noutneu, n = net->ninneu, pc = somcalc::fnpiccols(n), pr = (n + pc - 1) / pc;
  std::vector<long32> members(static_cast<size_t>(m), 0);
  if (net->nettp == CARGROS) fnart1members(net, pats.data(), npat, members.data());
  auto labelof = [&](long32 j, long32 count, char* label, size_t size) {
    if (net->nettp == HAM) std::snprintf(label, size, "%ld", long(j + 1));
    else std::snprintf(label, size, "%ld: %ld", long(j + 1), long(count));
  };
  char widest[48];
  // The highest number with the largest count stands for the longest label, whose width goes into
  // the choice of percol. max_element needs at least one element, hence the test of m.
  labelof(m - 1, m > 0 ? *std::max_element(members.begin(), members.end()) : 0, widest, sizeof widest);
  const long32 percol = somcalc::fnprotopercol(m, w, int(pc) * 4, int(std::strlen(widest)) * chx, chx);
  const long32 nrow = (m + percol - 1) / percol;
  const int cellw = int(std::max<long32>(1, (w / percol - chx * 2) / pc));
  // A row holds the label line, the picture and half a line of space.
  const int cellh = int(std::max<long32>(1, (h / std::max<long32>(1, nrow) - chy - chy / 2) / pr));
  // One square cell size serves all pictures, the smaller of what width and height permit. With h
  // 300, 3 rows, chy 16 and pr 5, a row has 100 - 24 = 76 pixels for the picture, so cellh is 15.
  const int cell = std::max(1, std::min(cellw, cellh));
  std::vector<float> t(static_cast<size_t>(n));
  for (long32 j = 0; j < m; j++) {
    // Categories fill row by row: with percol 4, j 5 sits in column 1 of row 1, both counted from
    // 0. nrow is not 0 here because the loop runs only when m is above 0.
    const int bx = x + int(j % percol) * (w / int(percol)), by = y + int(j / percol) * (h / int(nrow));
    fnkindprototype(net, j, t.data());
    for (long32 i = 0; i < n; i++) {
      const int cx = bx + int(i % pc) * cell, cy = by + chy + int(i / pc) * cell;
      fnbox(hdc, cx, cy, cx + cell, cy + cell, t[size_t(i)] > 0.5f ? wsys::fnrgb(0, 0, 0) : wsys::fnrgb(235, 235, 235));
    }
    char label[48];
    labelof(j, members[size_t(j)], label, sizeof label);
    wsys::fntextout(hdc, bx, by, label, -1);
  }
}

// The map in the plane of inputs 1 and 2: the training points grey, the
// nodes joined by their grid lines red.
void Kindwndclass::fndrawmap(Handle hdc, int x, int y, int w, int h) {
  std::vector<float> wts;
  somcalc::fnweights(net, &wts);
  const somcalc::Frametype f = somcalc::fnframe(pats.data(), npat, 2, wts);
  const int side = std::min(w, h), x0 = x + (w - side) / 2, y0 = y;
  {
    Pentype frame(hdc, wsys::fnrgb(160, 160, 160));
    wsys::fnrectangle(hdc, x0, y0, x0 + side, y0 + side);
  }
  auto px = [&](float v) { return somcalc::fnpixel(v, f.x0, f.x1, x0, x0 + side); };
  // The pixel bounds are swapped because pixel rows count downwards: f.y0 belongs to the bottom
  // edge.
  auto py = [&](float v) { return somcalc::fnpixel(v, f.y0, f.y1, y0 + side, y0); };
  for (long32 k = 0; k < npat; k++) {
    const int cx = px(pats[size_t(k) * 2]), cy = py(pats[size_t(k) * 2 + 1]);
    fnbox(hdc, cx - 1, cy - 1, cx + 2, cy + 2, wsys::fnrgb(150, 150, 150));
  }
  const long32 rows = net->kindpar.rows, cols = net->kindpar.cols;
  Pentype red(hdc, wsys::fnrgb(200, 0, 0));
  for (long32 j = 0; j < rows * cols; j++) {
    const int ax = px(wts[size_t(j) * 2]), ay = py(wts[size_t(j) * 2 + 1]);
    // Just the right and lower neighbours, so each grid line is drawn once. In a grid 4 wide, node
    // 3 ends its row: 3 % 4 + 1 is not below 4, so its right neighbour is -1 and is skipped.
    for (long32 nb : {j % cols + 1 < cols ? j + 1 : -1, j + cols < rows * cols ? j + cols : -1}) {
      if (nb < 0) continue;
      wsys::fnmoveto(hdc, ax, ay);
      wsys::fnlineto(hdc, px(wts[size_t(nb) * 2]), py(wts[size_t(nb) * 2 + 1]));
    }
    fnbox(hdc, ax - 2, ay - 2, ax + 3, ay + 3, wsys::fnrgb(200, 0, 0));
  }
}

// The U-matrix (dark: far from the neighbours) and the hit count of every
// node, side by side.
void Kindwndclass::fndrawgrid(Handle hdc, int x, int y, int w, int h) {
  const long32 rows = net->kindpar.rows, cols = net->kindpar.cols;
  std::vector<float> wts, u;
  std::vector<long32> hits;
  somcalc::fnweights(net, &wts);
  somcalc::fnumatrix(wts, net->ninneu, rows, cols, &u);
  somcalc::fnhits(net, pats.data(), npat, &hits);
  const float umax = u.empty() ? 0.0f : *std::max_element(u.begin(), u.end());
  // Two grids share the width, with chx taken off each half for the gap. With w 400, chx 8 and 10
  // columns the width allows 192 / 10 = 19; the second grid then starts 206 right of x and ends at
  // 396.
  const int cell = std::max(1, int(std::min<long32>((w / 2 - chx) / std::max<long32>(1, cols), (h - chy) / std::max<long32>(1, rows))));
  wsys::fntextout(hdc, x, y, "U-matrix", -1);
  const int x2 = x + int(cols) * cell + chx * 2;
  wsys::fntextout(hdc, x2, y, "hits", -1);
  for (long32 j = 0; j < rows * cols; j++) {
    const int cx = int(j % cols) * cell, cy = y + chy + int(j / cols) * cell;
    const int g = somcalc::fngrey(u[size_t(j)], 0.0f, umax);
    fnbox(hdc, x + cx, cy, x + cx + cell, cy + cell, wsys::fnrgb(g, g, g));
    Pentype frame(hdc, wsys::fnrgb(200, 200, 200));
    wsys::fnrectangle(hdc, x2 + cx, cy, x2 + cx + cell, cy + cell);
    if (hits[size_t(j)] > 0 && cell >= chx * 2) {
      const std::string t = std::to_string(hits[size_t(j)]);
      wsys::fntextout(hdc, x2 + cx + 2, cy + 2, t.c_str(), -1);
    }
  }
}

// Both measures of every epoch, each on its own scale: blue the first
// (changes, quantisation error), green the second.
void Kindwndclass::fndrawcurves(Handle hdc, int x, int y, int w, int h) {
  {
    Pentype frame(hdc, wsys::fnrgb(160, 160, 160));
    wsys::fnrectangle(hdc, x, y, x + w, y + h);
  }
  const char* names = net->nettp == CARGROS ? "blue: weight changes, green: not placed"
                                            : "blue: quantisation error, green: topographic error";
  wsys::fntextout(hdc, x + 4, y + 2, names, -1);
  for (int k = 0; k < 2; k++) {
    const std::vector<float>& v = k == 0 ? er1 : er2;
    if (v.empty()) continue;
    // The floor of 1e-6 keeps the scale from collapsing when a measure is 0 in all epochs.
    const float hi = std::max(*std::max_element(v.begin(), v.end()), 1e-6f);
    Pentype pen(hdc, k == 0 ? wsys::fnrgb(0, 0, 220) : wsys::fnrgb(0, 150, 0), 2);
    const long32 n = long32(v.size());
    for (long32 e = 0; e < n; e++) {
      // The lower bound of 1 keeps the range from being empty after one epoch, which just moves
      // the pen and draws no line. With 5 epochs, e 2 lies halfway.
      const int ex = somcalc::fnpixel(float(e), 0.0f, float(std::max<long32>(1, n - 1)), x + 2, x + w - 2);
      const int ey = somcalc::fnpixel(v[size_t(e)], 0.0f, hi, y + h - 2, y + chy + 4);
      if (e == 0) wsys::fnmoveto(hdc, ex, ey);
      else wsys::fnlineto(hdc, ex, ey);
    }
  }
}

// From the first input shown down: its picture, then its lines.
void Kindwndclass::fndrawrecall(Handle hdc, int w, int h) {
  const long32 n = net->ninneu, pc = somcalc::fnpiccols(n), pr = (n + pc - 1) / pc;
  // Cells are held between 2 and 12 pixels; otherwise the picture takes about a third of the
  // width. A w of 600 with pc 10 gives 20, cut to 12.
  const int cell = std::max(2, std::min(12, int(w / 3 / std::max<long32>(1, pc))));
  const float lo = net->unipol ? 0.0f : -1.0f;
  int y = chy / 2;
  for (long32 p = top; p < long32(recalls.size()) && y < h; p++) {
    const Kindrecalltype& r = recalls[size_t(p)];
    char head[40];
    std::snprintf(head, sizeof head, "input %ld", long(p + 1));
    wsys::fntextout(hdc, chx, y, head, -1);
    const int py = y + chy;
    for (long32 i = 0; i < n; i++) {
      const int cx = chx + int(i % pc) * cell, cy = py + int(i / pc) * cell;
      // Black means above the middle of the value range: 0.5 for a unipolar net, otherwise -1 +
      // 0.5 * 2 = 0.
      fnbox(hdc, cx, cy, cx + cell, cy + cell, r.input[size_t(i)] > lo + 0.5f * (1.0f - lo) ? wsys::fnrgb(0, 0, 0) : wsys::fnrgb(235, 235, 235));
    }
    const int tx = somcalc::fnrecalltextx(chx, pc, cell, int(std::strlen(head)) * chx);
    int ty = y;
    for (const std::string& line : r.lines) {
      wsys::fntextout(hdc, tx, ty, line.c_str(), -1);
      ty += chy;
    }
    y = std::max(py + int(pr) * cell, ty) + chy;
    Pentype rule(hdc, wsys::fnrgb(200, 200, 200));
    wsys::fnmoveto(hdc, 0, y - chy / 2);
    wsys::fnlineto(hdc, w, y - chy / 2);
  }
}

void Kindwndclass::fnredraw() {
  if (!hwnd) return;
  Handle hdc = wsys::fngetdc(hwnd);
  if (!hdc) return;
  fndraw(hdc);
  wsys::fnreleasedc(hwnd, hdc);
}

void Kindwndclass::fnpaint() {
  Handle hdc = wsys::fnbeginpaint(hwnd);
  if (!hdc) return;
  fndraw(hdc);
  wsys::fnendpaint(hwnd, hdc);
}

// ---------------------------------------------------------------- commands

void Kindwndclass::fnsave(uint16_t command) {
  const char* ext = command == KINDPNG ? ".PNG" : command == KINDSVG ? ".SVG" : ".CSV";
  char path[60];
  Boolean ok = lnplot::fnoutputpath(netname, ext, path, sizeof path);
  if (ok && command == KINDPNG) {
    ok = wsys::fnsavewindowpng(hwnd, path);
  } else if (ok && command == KINDSVG) {
    Handle hdc = wsys::fnbeginsvg(hwnd, path);
    ok = hdc ? T : F;
    if (hdc) {
      fndraw(hdc);
      ok = wsys::fnendsvg(hwnd, hdc);
    }
  } else if (ok) {
    std::FILE* f = std::fopen(path, "w");
    ok = f ? T : F;
    if (f) {
      std::fprintf(f, net->nettp == CARGROS ? "epoch,changes,not placed\n" : "epoch,quantisation error,topographic error\n");
      // Nine significant digits are enough to read a float back unchanged.
      for (size_t e = 0; e < er1.size(); e++)
        std::fprintf(f, "%zu,%.9g,%.9g\n", e + 1, double(er1[e]), double(er2[e]));
      // Buffered data may reach the file only on closing, so the result of fclose decides success.
      ok = std::fclose(f) == 0 ? T : F;
    }
  }
  lnplot::fnsavedbox(hwnd, "Talven Training Message!", path, ok);
}

Boolean Kindwndclass::fncommand(uint16_t command) {
  switch (command) {
    case KINDSUSPEND:
      if (finished) return T;
      suspended = suspended ? F : T;
      // A Step still pending must not survive the switch, or it would run at the next suspension.
      stepwanted = F;
      fntitle();
      fnmenustate();
      return T;
    case KINDSTEP:
      if (suspended && !finished) stepwanted = T;
      return T;
    case KINDSTOP:
      fnhandback();
      fnredraw();
      return T;
    case KINDPNG:
    case KINDSVG:
    case KINDCSV:
      fnsave(command);
      return T;
    default:
      if (command >= KINDFULL && command <= KINDSLOWEST) {
        speed = SPEEDS[command - KINDFULL];
        fnmenustate();
        return T;
      }
      return F;
  }
}

Boolean Kindwndclass::fnhandlecom(uint16_t msg, uint16_t wprm, int32_t) {
  switch (msg) {
    case wsys::WMCREATE:
      return T;
    case wsys::WMSIZE:
      if (hwnd) wsys::fninvalidaterect(hwnd, T);
      return F;
    case wsys::WMPAINT:
      fnpaint();
      return T;
    case wsys::WMMDIACTIVATE:
      fnsetmenu(wprm);
      return T;
    case wsys::WMCOMMAND:
      return fncommand(wprm);
    case wsys::WMKEYDOWN: {
      if (recalls.empty()) return F;
      const long32 last = long32(recalls.size()) - 1;
      long32 t = top;
      if (wprm == wsys::KEYDOWN) t++;
      else if (wprm == wsys::KEYUP) t--;
      else if (wprm == wsys::KEYNEXT) t += 4;
      else if (wprm == wsys::KEYPRIOR) t -= 4;
      else if (wprm == wsys::KEYHOME) t = 0;
      else if (wprm == wsys::KEYEND) t = last;
      else return F;
      // Clamped to a valid index: with 10 inputs and top 8, KEYNEXT asks for 12 and gets 9.
      top = std::max<long32>(0, std::min(t, last));
      fnredraw();
      return T;
    }
    default:
      return F;
  }
}

void Kindwndclass::fnmenustate() {
  if (!hmenu) return;
  wsys::fncheckmenuitem(hmenu, KINDSUSPEND, suspended);
  for (uint16_t c = KINDFULL; c <= KINDSLOWEST; c++) wsys::fncheckmenuitem(hmenu, c, SPEEDS[c - KINDFULL] == speed ? T : F);
  wsys::fnenablemenuitem(hmenu, KINDSTEP, suspended && !finished ? wsys::MFENABLED : wsys::MFGRAYED);
  wsys::fnenablemenuitem(hmenu, KINDSUSPEND, finished ? wsys::MFGRAYED : wsys::MFENABLED);
  wsys::fnenablemenuitem(hmenu, KINDSTOP, finished ? wsys::MFGRAYED : wsys::MFENABLED);
}

void Kindwndclass::fnsetmenu(uint16_t wprm) {
  // The menu comes from wnddat and is not made for this window, so on activation its check marks
  // and greyed items are first set to this window's state.
  if (wprm == 1) fnmenustate();
  lnplot::fnactivatemenu(wprm, hparwnd, happwnd, hmenu, hdocmenu, happmenu, happdocmenu);
}

// Must run while the net exists, because fnhandback ends the run on it and the destructor does
// not. The run ends before the window goes, since fntitle still uses the window; hwnd 0 makes a
// second call do nothing.
void Kindwndclass::fnclose() {
  if (!hwnd) return;
  fnhandback();
  if (wsys::fnmdigetactive(hparwnd) == hwnd) fnsetmenu(0);
  wsys::fnmdidestroy(hparwnd, hwnd);
  hwnd = 0;
}
