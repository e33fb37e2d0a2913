/*
 * Draws the parts of a layer line plot and holds the state and set-up steps that plot windows
 * inherit from Plotwndclass. Positions come from plotcalc, drawing goes through wsys. A window
 * takes its handles, opens its child, then makes its pens and measures its font. fngridprm turns
 * client and character size into plot geometry, and fnlnviewat packs that into the Lnviewtype the
 * drawing functions read. The last window's place and the marker images are static, so all windows
 * share them.
 */
#include "plots/lnplot.h"

#include <cstdio>
#include <new>
#include <vector>

#include "base/wnddat.h"
#include "engine/netbas.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/metrics.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/window.h"

using namespace plotcalc;

namespace lnplot {

// i counts nodes from 1, so k = 3 gives the third node's neuron; a k below 1 or an empty list
// gives null.
Neurontype* fnlayerneuron(Neulisttype* list, long32 k) {
  for (long32 i = 1; list && k >= 1; list = list->next, i++)
    if (i == k) return list->neu;
  return nullptr;
}

// The pointer leads into the connection itself: writing through it changes the net, and it lasts
// only as long as the connection.
float* fninputweight(Neurontype* neu, long32 k) {
  long32 i = 1;
  for (Neurontype::Ilisttype* in = neu->neuinlist; in && k >= 1; in = in->next, i++)
    if (i == k) return &in->weight;
  return nullptr;
}

void fnfontsize(Handle hwnd, Handle hfont, Pointtype* chsz) {
  Handle dc = wsys::fngetdc(hwnd);
  wsys::fnselectobject(dc, hfont);
  wsys::Textmetrictype tm;
  // A size of 0 is refused like a failed read, because the layouts reserve label room in multiples
  // of it.
  if (wsys::fngettextmetrics(dc, &tm) && tm.tmavecharwidth > 0 && tm.tmheight > 0) {
    chsz->x = tm.tmavecharwidth;
    chsz->y = tm.tmheight + tm.tmexternalleading;
  }
  wsys::fnreleasedc(hwnd, dc);
}

void fnlabel(Handle hdc, Handle hfont, int x, int y, const char* text, int len) {
  wsys::fnselectobject(hdc, hfont);
  wsys::fnsetbkmode(hdc, wsys::OPAQUE);
  wsys::fnsetbkcolor(hdc, wsys::fnrgb(0, 0, 0));
  wsys::fnsettextcolor(hdc, wsys::fnrgb(0, 255, 0));
  wsys::fntextout(hdc, x, y, text, len);
}

void fnline(Handle hdc, int x1, int y1, int x2, int y2) {
  wsys::fnmoveto(hdc, x1, y1);
  wsys::fnlineto(hdc, x2, y2);
}

void fnline3(Handle hdc, int x1, int y1, int x2, int y2, int x3, int y3) {
  wsys::fnmoveto(hdc, x1, y1);
  wsys::fnlineto(hdc, x2, y2);
  wsys::fnlineto(hdc, x3, y3);
}

void fnlnframe(const Lnviewtype& v, const Lntitletype& t) {
  if (!v.pltxt) return;
  const Handle dc = v.hdc;
  const int chx = v.chsz.x, chy = v.chsz.y, axdif = v.axdif;
  const int xl = v.xl, yl = v.yl, lnszx = v.lnszx, lnszy = v.lnszy;
  const int xa = xl - axdif, yx = yl + lnszy + axdif;
  char buf[81];
  int len = std::snprintf(buf, sizeof buf, "%i", v.max);
  fnlabel(dc, v.hfont, xa - chx / 2 - len * chx - 2, yl - chy / 2, buf, len);
  fnlabel(dc, v.hfont, xl + lnszx - (len * chx) / 2, yx + chy / 8 + 4, buf, len);
  len = std::snprintf(buf, sizeof buf, "%i", v.min);
  // Right-aligned to the axis: with chx 8, "-1" starts 4 + 16 + 2 = 22 pixels left of xa.
  fnlabel(dc, v.hfont, xa - chx / 2 - len * chx - 2, yl + lnszy - chy / 2, buf, len);
  fnlabel(dc, v.hfont, xl - (len * chx) / 2, yx + chy / 8 + 4, buf, len);
  if (t.plpat)
    len = std::snprintf(buf, sizeof buf, "Input Layer, %i(%i,%i)", (int)t.patout, (int)t.patin1,
                        (int)t.patin2);
  else
    len = std::snprintf(buf, sizeof buf, "%s", t.hid ? "Hidden Layer" : "Input Layer");
  // Even three full-length ints keep the title under the 81 bytes of buf, so len is what was
  // stored. A title as wide as the area is dropped.
  if (len * chx < lnszx) fnlabel(dc, v.hfont, xl + (lnszx - len * chx) / 2, v.celly + 2, buf, len);
  wsys::fnselectobject(dc, v.haxepen);
  fnline3(dc, xa - 4, yl - axdif + 4, xa, yl - axdif, xa + 5, yl - axdif + 5);
  fnline(dc, xa, yl - axdif, xa, yl + lnszy + (3 * axdif) / 2);
  fnline(dc, xa - 3, yl, xa + 4, yl);
  fnline(dc, xa - 3, yl + lnszy, xa + 4, yl + lnszy);
  const int xe = xl + lnszx + axdif;
  fnline3(dc, xl - (3 * axdif) / 2, yx, xe, yx, xe - 5, yx - 5);
  fnline(dc, xe, yx, xe - 5, yx + 5);
  fnline(dc, xl, yx - 3, xl, yx + 4);
  fnline(dc, xl + lnszx, yx - 3, xl + lnszx, yx + 4);
}

void fndecln(const Lnviewtype& v, float w1, float w2, float th) {
  const float fmin = (float)v.min, fmax = (float)v.max;
  Segtype s = fndeclnseg(w1, w2, th, fmin, fmax);
  Pointtype p1 = fnlnpix(s.x1, s.y1, v.xl, v.yl, v.lnszx, v.lnszy, fmin, fmax);
  Pointtype p2 = fnlnpix(s.x2, s.y2, v.xl, v.yl, v.lnszx, v.lnszy, fmin, fmax);
  fnline(v.hdc, p1.x, p1.y, p2.x, p2.y);
}

void fnpatmark(const Lnviewtype& v, float x, float y, float o, uint32_t highcol, uint32_t lowcol) {
  const float fmin = (float)v.min, fmax = (float)v.max;
  Pointtype d = fnpatoff(x, y, v.lnszx, v.lnszy, fmin, fmax);
  const Boolean high = fnpathigh(o, fmin, fmax);
  wsys::Colourtype c = high ? highcol : lowcol;
  const int px = v.xl + d.x, py = v.yl + d.y;
  const int r = v.markhalf;
  if (r <= 0) {
    wsys::fnsetpixel(v.hdc, px, py, c);
    return;
  }
  // Frame of one black pixel around the square of side 2r+1; the blocks of
  // both kinds are kept (thousands of markers share them).
  static wsys::Colourtype blocks[2][15 * 15];
  // Remembered per kind, or alternating high and low markers would rebuild the image each time. r
  // is at least 1 here, so -1 forces the first build. A 15 by 15 block holds r up to 6, the cap of
  // fnmarkhalf; markhalf must not exceed it.
  static int lastr[2] = {-1, -1};
  static wsys::Colourtype lastc[2] = {0, 0};
  const int n = 2 * r + 3;
  wsys::Colourtype* block = blocks[high ? 1 : 0];
  if (r != lastr[high ? 1 : 0] || c != lastc[high ? 1 : 0]) {
    for (int j = 0; j < n; j++)
      for (int i = 0; i < n; i++) {
        int di = i - (r + 1), dj = j - (r + 1);
        int a = di < 0 ? -di : di, b = dj < 0 ? -dj : dj;
        int m = a > b ? a : b;  // ring number around the centre
        // With r = 2 the image is 7 by 7: ring 3 is the black frame, a high marker fills rings 0
        // to 2, a low one colours only ring 2 and leaves a 3 by 3 black centre.
        block[j * n + i] = m == r + 1 ? 0 : (!high && m < r) ? 0 : c;
      }
    lastr[high ? 1 : 0] = r;
    lastc[high ? 1 : 0] = c;
  }
  wsys::fnputpixels(v.hdc, px - r - 1, py - r - 1, n, n, block);
}

void fnlnlegend(const Lnviewtype& v, Boolean plpat, Boolean regions, uint32_t highcol, uint32_t lowcol) {
  if (!v.pltxt || (!plpat && !regions)) return;
  const int chx = v.chsz.x, chy = v.chsz.y;
  // "# high  # low  map: ...": markers stand for the #.
  const char* maptext = "map: output of line 1's neuron";
  int maplen = regions ? 30 : 0;
  // The 8 spare cells keep the legend clear of the range labels, which are centred on the area's
  // two ends in the same row. With chx 8 and both parts, the long text needs (45 + 8) * 8 = 424
  // pixels and the short one (18 + 8) * 8 = 208; below that nothing is drawn.
  if ((maplen + (plpat ? 15 : 0) + 8) * chx > v.lnszx && regions) {
    maptext = "map";
    maplen = 3;
  }
  const int len = (plpat ? 15 : 0) + maplen;
  if ((len + 8) * chx > v.lnszx) return;
  int x = v.xl + (v.lnszx - len * chx) / 2;
  const int y = v.yl + v.lnszy + v.axdif + chy / 8 + 4;
  if (plpat) {
    Lnviewtype m = v;
    m.markhalf = v.markhalf > 0 ? v.markhalf : 1;
    // Markers at the centre of a character cell (fnpatoff of min/max puts them at xl, yl).
    m.xl = x + chx / 2;
    m.yl = y + chy / 2;
    fnpatmark(m, (float)v.min, (float)v.max, (float)v.max, highcol, lowcol);
    fnlabel(v.hdc, v.hfont, x + 2 * chx, y, "high", 4);
    m.xl = x + 8 * chx + chx / 2;
    fnpatmark(m, (float)v.min, (float)v.max, (float)v.min, highcol, lowcol);
    fnlabel(v.hdc, v.hfont, x + 10 * chx, y, "low", 3);
    x += 15 * chx;
  }
  if (regions) fnlabel(v.hdc, v.hfont, x, y, maptext, maplen);
}

// Covers the whole plot area, so decision lines and markers have to be drawn afterwards.
void fnregions(const Lnviewtype& v, float w1, float w2, float th, int16 func, Boolean unipol) {
  // A small cell can leave a negative size, which would turn into a huge size_t below.
  if (v.lnszx <= 0 || v.lnszy <= 0) return;
  const int w = v.lnszx, h = v.lnszy;
  std::vector<uint32_t> map((size_t)w * h);
  Regiontype r = {w1, w2, th, func, unipol, (float)v.min, (float)v.max};
  fnregionmap(r, w, h, map.data());
  // One pixel more on every side, the edge colours repeated: lines drawn on
  // the area's border (its right and bottom edges are pixels too) are
  // covered by the next map.
  std::vector<uint32_t> framed((size_t)(w + 2) * (h + 2));
  for (int j = 0; j < h + 2; j++) {
    // With h = 100, rows 0 and 1 both take map row 0, and rows 100 and 101 take row 99.
    int sj = j == 0 ? 0 : (j > h ? h - 1 : j - 1);
    for (int i = 0; i < w + 2; i++) {
      int si = i == 0 ? 0 : (i > w ? w - 1 : i - 1);
      framed[(size_t)j * (w + 2) + i] = map[(size_t)sj * w + si];
    }
  }
  wsys::fnputpixels(v.hdc, v.xl - 1, v.yl - 1, w + 2, h + 2, framed.data());
}

// The caller owns the returned array and releases it with delete[]; it holds values, so it can
// outlive the net's patterns.
float* fncopymarks(const float* inpat, const float* outpat, long32 npat, long32 ninneu,
                   long32 noutneu, long32 in1, long32 in2, long32 out) {
  if (!fninrange(in1, 1, ninneu) || !fninrange(in2, 1, ninneu) || !fninrange(out, 1, noutneu) ||
      !inpat || !outpat || npat < 1)
    return nullptr;
  float* marks = new (std::nothrow) float[3 * (size_t)npat];
  if (!marks) return nullptr;
  for (long32 i = 0; i < npat; i++) {
    // Each row is ninneu values long: with ninneu 3 and in1 2, i = 4 copies inpat[13] to
    // marks[12].
    marks[3 * i] = inpat[(size_t)i * ninneu + in1 - 1];
    marks[3 * i + 1] = inpat[(size_t)i * ninneu + in2 - 1];
    marks[3 * i + 2] = outpat[(size_t)i * noutneu + out - 1];
  }
  return marks;
}

Boolean fnoutputpath(const char* name, const char* ext, char* buf, int size) {
  // The name becomes part of a path: only a plain net name may.
  Boolean plain = name[0] ? T : F;
  for (const char* c = name; *c; c++)
    if (!((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') ||
          *c == '_' || *c == '-'))
      plain = F;
  // A refused name still leaves a string such as "OUTPUT/.png" in buf, so the result must be
  // checked before the path is used.
  std::snprintf(buf, size, "OUTPUT/%s%s", plain ? name : "", ext);
  return plain;
}

void fnsavedbox(Handle hwnd, const char* caption, const char* path, Boolean ok) {
  char text[120];
  if (ok)
    std::snprintf(text, sizeof text, "Saved as %s.", path);
  else
    std::snprintf(text, sizeof text, "%s could not be written.", path);
  unsigned style = wsys::MBOK | (ok ? wsys::MBICONINFORMATION : wsys::MBICONEXCLAMATION);
  wsys::fnmessagebeep(ok ? wsys::MBICONASTERISK : wsys::MBICONEXCLAMATION);
  wsys::fnmessagebox(hwnd, text, caption, style);
}

// Comes before fnopenchild, which reads hparwnd and happwnd. The frame's menus are kept so that
// fnactivatemenu can be given them to restore the bar.
void Plotwndclass::fntakehandles(const Wnddattype* wnddat, Handle menu, Handle docmenu) {
  hinst = wnddat->hinst;
  hparwnd = wnddat->hclwnd;
  happwnd = wnddat->hwnd;
  hmenu = menu;
  hdocmenu = docmenu;
  happmenu = wnddat->hmenu;
  happdocmenu = wnddat->hdocmenu;
}

void Plotwndclass::fntakenet(const Netdattype& rec) {
  ninneu = rec.ninneu;
  noutneu = rec.noutneu;
  npat = rec.npat;
  inpat = rec.inpat;
  outpat = rec.outpat;
  // Unipolar nets show 0 to 1, others -1 to 1, so the pixel mappings never divide by an empty
  // range.
  min = rec.unipol ? 0 : -1;
  max = 1;
}

namespace {

// The plot window opened last and where it was placed.
Handle lastchild = 0;
int lastx = 0, lasty = 0;

}  // namespace

// Needs caption and the handles filled in. In a 1000 by 800 frame at (0, 0) the first window is
// 800 by 640 at (100, 40). With a step of 24 the next four start at x 124, 148, 172 and 196; 220 +
// 800 would pass the right edge, so the one after begins at (100, 40) again.
void Plotwndclass::fnopenchild(const char* clname) {
  wsys::Recttype r;
  wsys::fngetwindowrect(happwnd, &r);
  double w = r.right - r.left, h = r.bottom - r.top;
  int x = (int)(r.left + w * 0.2 / 2.0);
  int y = (int)(r.top + h * 0.1 / 2.0);
  const int cw = (int)(w * 0.8), ch = (int)(h * 0.8);
  if (lastchild && wsys::fniswindow(lastchild)) {
    const int step = wsys::fngetsystemmetrics(wsys::SMCYCAPTION) + wsys::fngetsystemmetrics(wsys::SMCYFRAME);
    if (lasty + step + ch <= r.bottom && lastx + step + cw <= r.right) {
      x = lastx + step;
      y = lasty + step;
    }
  }
  hwnd = wsys::fnmdicreate(hparwnd, clname, caption, x, y, cw, ch,
                           wsys::WSOVERLAPPEDWINDOW | wsys::WSVISIBLE);
  if (!hwnd) return;
  lastchild = hwnd;
  lastx = x;
  lasty = y;
  wsys::fngetclientrect(hwnd, &r);
  clientsz.x = r.right - r.left;
  clientsz.y = r.bottom - r.top;
}

// Runs once per window, after fnopenchild has set hwnd: another call would overwrite the handles
// of the pens and the brush.
void Plotwndclass::fnpaintobjects(Handle* bkpen) {
  const wsys::Colourtype black = wsys::fnrgb(0, 0, 0);
  hfont = wsys::fngetstockobject(wsys::SYSTEMFIXEDFONT);
  highcol = wsys::fnrgb(255, 255, 0);
  lowcol = wsys::fnrgb(0, 255, 0);
  haxepen = wsys::fncreatepen(wsys::PSSOLID, 1, wsys::fnrgb(255, 0, 0));
  hcurvepen = wsys::fncreatepen(wsys::PSSOLID, 1, wsys::fnrgb(255, 255, 255));
  if (bkpen) *bkpen = wsys::fncreatepen(wsys::PSSOLID, 1, black);
  hbkbrush = wsys::fncreatesolidbrush(black);
  fnfontsize(hwnd, hfont, &chsz);
  axdif = fnaxdif(chsz.y);
}

// Views from fnlnviewat carry the member hdc, so the same paint code fills the file while hdc
// points here.
Boolean Plotwndclass::fnbeginsvgdc(const char* path) {
  hdc = wsys::fnbeginsvg(hwnd, path);
  return hdc ? T : F;
}

Boolean Plotwndclass::fnendsvgdc() {
  Handle dc = hdc;
  hdc = 0;
  return wsys::fnendsvg(hwnd, dc);
}

// Depends on clientsz and chsz, so it must run after either changes and before fnlnviewat. pllnst
// is relative to a cell's corner, not to the window.
Gridtype Plotwndclass::fngridprm() {
  const Celltype cells[4] = {cell1, cell2, cell3, cell4};
  Gridtype g = fngrid(clientsz.x, clientsz.y, chsz.x, chsz.y, cells);
  plszx = g.plszx;
  plszy = g.plszy;
  pltxt = g.pltxt;
  Areatype la = fnlngeom(plszx, plszy, chsz.x, chsz.y, pltxt);
  pllnst = la.st;
  lnszx = la.szx;
  lnszy = la.szy;
  return g;
}

void fnactivatemenu(uint16_t wprm, Handle client, Handle frame, Handle menu, Handle docmenu, Handle appmenu,
                    Handle appdocmenu) {
  if (wprm == 1) wsys::fnmdisetmenu(client, menu, docmenu);
  else if (wprm == 0) wsys::fnmdisetmenu(client, appmenu, appdocmenu);
  wsys::fndrawmenubar(frame);
}

}  // namespace lnplot

lnplot::Lnviewtype lnplot::Plotwndclass::fnlnviewat(int xl, int yl, int celly) const {
  // Filled by position: the order must match the members of Lnviewtype, where swapped ints would
  // compile without an error.
  return Lnviewtype{hdc,   hfont, haxepen, chsz, axdif, xl,    yl,
                    celly, lnszx, lnszy,   min,  max,   pltxt, fnmarkhalf(clientsz.x, clientsz.y, pltxt)};
}
