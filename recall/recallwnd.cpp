// The recall window: layout, painting, scrolling by pattern.
#include "recall/recallwnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/wnddat.h"
#include "plots/lnplot.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/input.h"
#include "wsys/qt/scroll.h"
#include "wsys/qt/window.h"

namespace {

const int MARGIN = 8;
const int GAP = 10;       // between pictures
const int CURVEW = 140;   // the energy curve's box
const int PICMAX = 72;    // largest side of a picture

}  // namespace

Recallwndclass::Recallwndclass() {}
Recallwndclass::~Recallwndclass() {}

Handle Recallwndclass::fngethwnd() { return hwnd; }

Boolean Recallwndclass::fncreatrecwin(Wnddattype* wnddat, Recallrecclass* from, const char* name,
                                      float lov, float hiv) {
  // The recording must have been ended with fnstop before: the move copies its plain pointers, and
  // a net still being observed would go on reporting to from.
  rec = std::move(*from);
  from->pats.clear();
  std::strncpy(netname, name, 8);
  netname[8] = 0;
  lo = lov;
  hi = hiv;
  hparwnd = wnddat->hclwnd;
  happwnd = wnddat->hwnd;
  hmenu = wnddat->hrecmenu;
  hdocmenu = wnddat->hrecdocmenu;
  happmenu = wnddat->hmenu;
  happdocmenu = wnddat->hdocmenu;
  // A BAM state is drawn as two grids, the first ninneu values and the rest: 25 inputs and 34
  // state values give 5 columns for X and 3 for Y.
  if (rec.nettp == BAM) {
    xcols = fnsquarecols(rec.ninneu);
    ycols = fnsquarecols(rec.nstate - rec.ninneu);
  } else {
    xcols = fnsquarecols(rec.nstate);
  }
  char caption[81];
  std::snprintf(caption, sizeof caption, "Recall of net %s", netname);
  wsys::Recttype r;
  wsys::fngetclientrect(hparwnd, &r);
  // Nine tenths of the parent's client area, centred, but at least 200 by 150: a parent 1000 wide
  // gives a window 900 wide at x = 50.
  int w = std::max(200, (r.right - r.left) * 9 / 10), h = std::max(150, (r.bottom - r.top) * 9 / 10);
  hwnd = wsys::fnmdicreate(hparwnd, wnddat->recclname, caption, (r.right - r.left - w) / 2,
                           (r.bottom - r.top - h) / 2, w, h,
                           wsys::WSOVERLAPPEDWINDOW | wsys::WSVSCROLL | wsys::WSHSCROLL |
                               wsys::WSVISIBLE);
  if (!hwnd) return F;
  Handle hdc = wsys::fngetdc(hwnd);
  wsys::Textmetrictype tm;
  // The character size must be known before fnlayout, which builds the block height and the
  // horizontal scroll unit from it.
  if (hdc && wsys::fngettextmetrics(hdc, &tm)) {
    chx = std::max(1, tm.tmavecharwidth);
    chy = std::max(1, tm.tmheight + tm.tmexternalleading);
  }
  if (hdc) wsys::fnreleasedc(hwnd, hdc);
  fnlayout();
  fnsetmenu(1);
  fnpaint();
  return T;
}

// ---------------------------------------------------------------- layout

void Recallwndclass::fnlayout() {
  // Sizes the pictures and pattern blocks for the present client area, then sets both scroll bars
  // and brings top and left back into their new ranges.
  wsys::Recttype r;
  wsys::fngetclientrect(hwnd, &r);
  clientx = r.right - r.left;
  clienty = r.bottom - r.top;
  long32 ny = rec.nstate - (rec.nettp == BAM ? rec.ninneu : 0);
  long32 nx = rec.nettp == BAM ? rec.ninneu : rec.nstate;
  long32 side = std::max({xcols, fngridrows(nx, xcols), rec.nettp == BAM ? ycols : 1,
                          rec.nettp == BAM ? fngridrows(ny, ycols) : 1});
  // The longest grid side, counted in cells, sets the cell size: side 10 gives 7 pixels, side 5
  // would give 14 and is cut to 12. From side 37 on the minimum of 2 holds and the picture grows
  // beyond PICMAX.
  cell = std::max(2, std::min(12, PICMAX / (int)std::max<long32>(side, 1)));
  int pich = (int)std::max(fngridrows(nx, xcols), rec.nettp == BAM ? fngridrows(ny, ycols) : 1) * cell;
  // Two text lines, then the picture or at least 40 pixels for the energy curve, then the space
  // below. fnpaintpattern takes the same parts off again to get the curve's height, so the two
  // must change together.
  blockh = chy * 2 + std::max(pich, 40) + GAP + 4;
  long32 n = (long32)rec.pats.size();
  long32 shown = std::max<long32>(1, (clienty - MARGIN) / std::max(1, blockh));
  long32 maxtop = std::max<long32>(0, n - shown);
  // The range comes before fnscroll, which clamps to the range it reads back from the bar. With 20
  // patterns and 4 to a page the highest top is 16, so the last page is full.
  wsys::fnsetscrollrange(hwnd, wsys::SBVERT, 0, (int)maxtop, T);
  fnscroll(std::min(top, maxtop));
  fnsethrange();
}

void Recallwndclass::fnsethrange() {
  // Horizontal positions count characters, rounded up so that the last pixels can be reached: 900
  // pixels of text in a client area of 800 with chx 8 give 13. Text that fits gives 0.
  long32 maxleft = std::max(0, (widest - clientx + chx - 1) / std::max(1, chx));
  wsys::fnsetscrollrange(hwnd, wsys::SBHORZ, 0, (int)maxleft, T);
  fnhscroll(std::min(left, maxleft));
}

void Recallwndclass::fnhscroll(long32 newleft) {
  int mn = 0, mx = 0;
  wsys::fngetscrollrange(hwnd, wsys::SBHORZ, &mn, &mx);
  // Clamped here, so callers may pass positions outside the range; the window is drawn again only
  // if the position changes.
  newleft = std::max<long32>(0, std::min<long32>(newleft, mx));
  if (newleft != left) wsys::fninvalidaterect(hwnd, T);
  left = newleft;
  wsys::fnsetscrollpos(hwnd, wsys::SBHORZ, (int)left, T);
}

// Pattern top stands at MARGIN: with top 3 and blocks of 100 pixels, pattern 5 starts at y = 208.
int Recallwndclass::fnblocky(long32 p) const { return MARGIN + (int)(p - top) * blockh; }

int Recallwndclass::fnpicwidth() const {
  int w = (int)xcols * cell;
  if (rec.nettp == BAM) w += GAP / 2 + (int)ycols * cell;
  return w;
}

// The left edge of state slot k before horizontal scrolling, which the painting code subtracts.
// For a Hopfield net with 25 inputs, 25 neurons and cell 12, slot 0 is at 88 and slot 1 at 158.
int Recallwndclass::fnstatex(long32 k) const {
  int inw = (int)fnsquarecols(rec.ninneu) * cell;
  return MARGIN + inw + 2 * GAP + (int)k * (fnpicwidth() + GAP);
}

Bitmaptype Recallwndclass::fninputpic(long32 p) const {
  return Bitmaptype{MARGIN, fnblocky(p) + 2 * chy, cell, fnsquarecols(rec.ninneu)};
}

Bitmaptype Recallwndclass::fnstatepic(long32 p, long32 k) const {
  return Bitmaptype{fnstatex(k), fnblocky(p) + 2 * chy, cell, xcols};
}

// ---------------------------------------------------------------- texts

std::string Recallwndclass::fnsummary(long32 p) {
  // Energies are worked out when a pattern is first summarized. This needs fnenergyterms to have
  // been called on the recording; otherwise the list stays as it is, and an empty one leaves the
  // energy out of the line.
  rec.fnenergyof(p);
  const Recalltype& r = rec.pats[(size_t)p];
  char what[80], how[80], en[80] = "";
  if (r.nearest < 0) std::snprintf(what, sizeof what, "no stored patterns to compare");
  else if (r.dist == 0)
    std::snprintf(what, sizeof what, "recalled stored pattern %ld, 0 cells wrong", (long)r.nearest + 1);
  else
    std::snprintf(what, sizeof what, "spurious state, %ld cell%s from stored pattern %ld", (long)r.dist,
                  r.dist == 1 ? "" : "s", (long)r.nearest + 1);
  // The limit counts iterations, not sweeps: with 2 sweeps to an iteration, 12 sweeps are 6.
  // Reaching the limit is worded as no stable state.
  long32 its = r.nsweep / std::max<long32>(1, rec.nsweepstep);
  if (its >= MAXSTABIT) std::snprintf(how, sizeof how, "no stable state after %ld sweeps", (long)r.nsweep);
  else std::snprintf(how, sizeof how, "stable after %ld sweep%s", (long)r.nsweep, r.nsweep == 1 ? "" : "s");
  // One energy only: no state before the last was kept (the limit of the values).
  if (r.energy.size() == 1)
    std::snprintf(en, sizeof en, "; E %.6g at the end", r.energy.back());
  else if (!r.energy.empty())
    std::snprintf(en, sizeof en, "; E %.6g -> %.6g", r.energy.front(), r.energy.back());
  char line[300];
  std::snprintf(line, sizeof line, "Pattern %ld: %s; %s%s", (long)p + 1, what, how, en);
  return line;
}

// ---------------------------------------------------------------- painting

void Recallwndclass::fnpaint() {
  Handle hdc = wsys::fnbeginpaint(hwnd);
  if (!hdc) return;
  // fnpaintall may raise widest. The bar is then adjusted only after fnendpaint, because
  // fnsethrange can scroll and invalidate the window.
  int was = widest;
  fnpaintall(hdc);
  wsys::fnendpaint(hwnd, hdc);
  if (widest != was) fnsethrange();  // a wider line came into view
}

// Picture Save as PNG (157) and as SVG (158): OUTPUT/<net>-RECALL.PNG or .SVG.
Boolean Recallwndclass::fncommand(uint16_t command) {
  if (command != 157 && command != 158) return F;
  char name[40];
  std::snprintf(name, sizeof name, "%s-RECALL", netname);
  char path[60];
  Boolean ok = lnplot::fnoutputpath(name, command == 157 ? ".PNG" : ".SVG", path, sizeof path);
  if (ok && command == 157) {
    ok = wsys::fnsavewindowpng(hwnd, path);
  } else if (ok) {
    // The SVG comes from running fnpaintall on another device context, so it holds the patterns in
    // view at the present scroll position, not the whole recording.
    Handle dc = wsys::fnbeginsvg(hwnd, path);
    if (dc) fnpaintall(dc);
    ok = dc ? wsys::fnendsvg(hwnd, dc) : F;
  }
  // A failed path, PNG or SVG arrives here with ok F, and the command still counts as handled.
  lnplot::fnsavedbox(hwnd, "Talven Recall Message!", path, ok);
  return T;
}

void Recallwndclass::fnpaintall(Handle hdc) {
  wsys::fnsettextcolor(hdc, wsys::fnrgb(0, 0, 0));
  wsys::fnsetbkmode(hdc, wsys::TRANSPARENT);
  for (long32 p = top; p < (long32)rec.pats.size(); p++) {
    int y = fnblocky(p);
    // Stops at the first block that starts below the client area; one that is only partly visible
    // is still drawn.
    if (y > clienty) break;
    fnpaintpattern(hdc, p, y);
  }
  if (rec.pats.empty()) wsys::fntextout(hdc, MARGIN, MARGIN, "No patterns were kept.", -1);
  long32 n = (long32)rec.pats.size();
  int endy = fnblocky(n);
  // nseen counts the patterns that were not kept too. The note takes the place of the block after
  // the last one, so it shows only when that place is in view.
  if (rec.nseen > n && endy < clienty) {
    char note[120];
    std::snprintf(note, sizeof note, "Only the first %ld of %ld patterns are shown.", (long)n,
                  (long)rec.nseen);
    wsys::fntextout(hdc, MARGIN, endy, note, -1);
  }
}

void Recallwndclass::fnpaintpattern(Handle hdc, long32 p, int y) {
  const Recalltype& r = rec.pats[(size_t)p];
  // This call must come before the curve is painted: it fills r.energy, which fnpaintenergy reads
  // through the same reference.
  std::string line = fnsummary(p);
  int dx = (int)left * chx;  // everything moves with the horizontal bar
  // An estimate from the average character width. widest only grows, so scrolling to patterns with
  // shorter lines does not shrink the horizontal range.
  widest = std::max(widest, 2 * MARGIN + (int)line.size() * chx);
  wsys::fntextout(hdc, MARGIN - dx, y, line.c_str(), -1);
  int ly = y + chy, py = y + 2 * chy;
  wsys::fntextout(hdc, MARGIN - dx, ly, "input", -1);
  Bitmaptype in = fninputpic(p);
  in.x -= dx;
  fndrawbitmap(hdc, in, r.input.data(), (long32)r.input.size(), lo, hi);
  // Kept states while they fit; when some are left out, ".." and the last state.
  int endx = clientx - MARGIN - CURVEW - GAP;
  // Counts the slots that fit wholly to the left of the curve, without the scroll offset, so
  // scrolling sideways never changes which states are shown. With slots at 88, 158 and so on, 60
  // wide, and clientx 800, endx is 642 and 8 slots fit.
  long32 fit = 0;
  while (fnstatex(fit) + fnpicwidth() <= endx) fit++;
  // True if every sweep was kept and has a slot. Sweep 0 counts as a state, so 5 sweeps need 6
  // kept states.
  Boolean whole = r.nsweep == r.nkept - 1 && r.nkept <= fit;
  // Otherwise one slot is set aside for the last state: with 8 slots at most 7 kept states are
  // drawn. At least one is asked for, however narrow the window.
  long32 shown = whole ? r.nkept : std::min(r.nkept, std::max<long32>(fit - 1, 1));
  auto drawstate = [&](long32 slot, const float* s, long32 sweep) {
    Bitmaptype b = fnstatepic(p, slot);
    b.x -= dx;
    char lab[16];
    std::snprintf(lab, sizeof lab, "%ld", (long)sweep);
    wsys::fntextout(hdc, b.x, ly, lab, -1);
    long32 nx = rec.nettp == BAM ? rec.ninneu : rec.nstate;
    fndrawbitmap(hdc, b, s, nx, lo, hi);
    // The Y values follow the X values in the state, so the second grid starts nx values on and
    // stands half a GAP to the right of the first.
    if (rec.nettp == BAM) {
      Bitmaptype by = {b.x + (int)xcols * cell + GAP / 2, b.y, cell, ycols};
      fndrawbitmap(hdc, by, s + nx, rec.nstate - nx, lo, hi);
    }
  };
  for (long32 k = 0; k < shown; k++) drawstate(k, r.states.data() + (size_t)k * rec.nstate, k);
  if (!whole && !r.last.empty()) {
    // The dots appear only if a sweep is really missing: after slots for sweeps 0 to 6, a last
    // sweep 7 follows directly and gets none.
    if (r.nsweep > shown) wsys::fntextout(hdc, fnstatex(shown) - GAP / 2 - chx - dx, py, "..", -1);
    drawstate(shown, r.last.data(), r.nsweep);
  }
  // The curve follows the last slot used, which is one further on when the last state was drawn
  // separately.
  int cx = fnstatex(whole ? shown : shown + 1) + GAP - dx;
  int ch = blockh - 2 * chy - GAP - 4;
  wsys::fntextout(hdc, cx, ly, "energy", -1);
  fnpaintenergy(hdc, r, cx, py, CURVEW, ch);
}

void Recallwndclass::fnpaintenergy(Handle hdc, const Recalltype& r, int x, int y, int w, int h) {
  Handle pen = wsys::fncreatepen(wsys::PSSOLID, 1, wsys::fnrgb(160, 160, 160));
  Handle old = wsys::fnselectobject(hdc, pen);
  // With the null brush the rectangle is only a frame and leaves its inside unpainted.
  Handle nobrush = wsys::fngetstockobject(wsys::NULLBRUSH);
  Handle oldbr = wsys::fnselectobject(hdc, nobrush);
  wsys::fnrectangle(hdc, x, y, x + w, y + h);
  wsys::fnselectobject(hdc, oldbr);
  size_t n = r.energy.size();
  if (n > 0) {
    double emin = *std::min_element(r.energy.begin(), r.energy.end());
    double emax = *std::max_element(r.energy.begin(), r.energy.end());
    // Equal energies would divide by zero; they get a span of 1 and are drawn at half height
    // instead.
    double span = emax > emin ? emax - emin : 1.0;
    Handle curve = wsys::fncreatepen(wsys::PSSOLID, 2, wsys::fnrgb(0, 0, 200));
    wsys::fnselectobject(hdc, curve);
    // Points are spread evenly with a small inset: at w 140 the first is at x + 3 and the last at
    // x + 136, while a single one goes to x + 69.
    auto px = [&](size_t k) { return x + 3 + (n > 1 ? (int)((w - 7) * k / (n - 1)) : (w - 7) / 2); };
    auto py = [&](size_t k) {
      double f = emax > emin ? (r.energy[k] - emin) / span : 0.5;
      // Screen y grows downwards, so the fraction is turned round: the highest energy is at the
      // top and a falling energy gives a falling curve.
      return y + 3 + (int)std::lround((1.0 - f) * (h - 7));
    };
    wsys::fnmoveto(hdc, px(0), py(0));
    // A single energy has no line to draw, so a stroke of one pixel makes it visible.
    if (n == 1) wsys::fnlineto(hdc, px(0) + 1, py(0));
    for (size_t k = 1; k < n; k++) wsys::fnlineto(hdc, px(k), py(k));
    // The pen must be out of the device context before it is deleted, so the gray one is selected
    // again first.
    wsys::fnselectobject(hdc, pen);
    wsys::fndeleteobject(curve);
  }
  wsys::fnselectobject(hdc, old);
  wsys::fndeleteobject(pen);
}

// ---------------------------------------------------------------- messages

void Recallwndclass::fnscroll(long32 newtop) {
  int mn = 0, mx = 0;
  wsys::fngetscrollrange(hwnd, wsys::SBVERT, &mn, &mx);
  // Clamps for its callers, so the keys can ask for top - 1 at the first pattern or for the number
  // of patterns at the End key.
  newtop = std::max<long32>(0, std::min<long32>(newtop, mx));
  if (newtop != top) wsys::fninvalidaterect(hwnd, T);
  top = newtop;
  wsys::fnsetscrollpos(hwnd, wsys::SBVERT, (int)top, T);
}

Boolean Recallwndclass::fnhandlecom(uint16_t msg, uint16_t wprm, int32_t lprm) {
  long32 page = std::max<long32>(1, (clienty - MARGIN) / std::max(1, blockh));
  switch (msg) {
    case wsys::WMCREATE:
      return T;
    case wsys::WMSIZE:
      // hwnd is 0 until fnmdicreate has returned; a size message before that is left to the
      // fnlayout call in fncreatrecwin.
      if (hwnd) {
        fnlayout();
        wsys::fninvalidaterect(hwnd, T);
      }
      return F;
    case wsys::WMPAINT:
      fnpaint();
      return T;
    case wsys::WMMDIACTIVATE:
      fnsetmenu(wprm);
      return T;
    case wsys::WMCOMMAND:
      return fncommand(wprm);
    case wsys::WMVSCROLL:
      fnscroll(fnscrollrow(wprm, lprm, top, page, (long32)rec.pats.size()));
      return T;
    case wsys::WMHSCROLL:
      // Here a row is one character width. widest is in pixels and so never below the highest
      // position; fnhscroll brings the result back into range.
      fnhscroll(fnscrollrow(wprm, lprm, left, std::max(1, clientx / std::max(1, chx)), widest));
      return T;
    case wsys::WMKEYDOWN:
      switch (wprm) {
        case wsys::KEYUP: fnscroll(top - 1); break;
        case wsys::KEYDOWN: fnscroll(top + 1); break;
        case wsys::KEYPRIOR: fnscroll(top - page); break;
        case wsys::KEYNEXT: fnscroll(top + page); break;
        case wsys::KEYHOME: fnscroll(0); break;
        case wsys::KEYEND: fnscroll((long32)rec.pats.size()); break;
        case wsys::KEYLEFT: fnhscroll(left - 1); break;
        case wsys::KEYRIGHT: fnhscroll(left + 1); break;
        default: return F;
      }
      return T;
    default:
      return F;
  }
}

void Recallwndclass::fnsetmenu(uint16_t wprm) { lnplot::fnactivatemenu(wprm, hparwnd, happwnd, hmenu, hdocmenu, happmenu, happdocmenu); }

void Recallwndclass::fnclose() {
  if (!hwnd) return;
  // Asked before the window is destroyed, while hwnd still names it. The menus are switched back
  // only if this window is the active one.
  if (wsys::fnmdigetactive(hparwnd) == hwnd) fnsetmenu(0);
  wsys::fnmdidestroy(hparwnd, hwnd);
  hwnd = 0;
}
