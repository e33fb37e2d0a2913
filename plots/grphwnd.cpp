/*
 * Draws a net's decision lines and pattern markers in an MDI child, using numbers copied when the
 * window is created. Creation turns the chosen cells into entries of lnplot and then opens the
 * window; sizing places the entries in the four grid cells, and painting walks the placed ones.
 * Window messages lead back into the same sizing and painting steps, and the SVG export reuses the
 * painting. fnclose gives the view patterns back to the net, so it must run while the net still
 * exists.
 */
#include "plots/grphwnd.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/wnddat.h"
#include "engine/netbas.h"
#include "plots/lnplot.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/menu.h"
#include "wsys/qt/window.h"

using namespace plotcalc;

Grphwndclass::Grphwndclass() {
  std::memset(lnplot, 0, sizeof lnplot);
  std::memset(cellxy, 0, sizeof cellxy);
  viewing = F;
}

// A list emptied without closing its windows frees the objects only: the
// window system and the net may be gone by then.
Grphwndclass::~Grphwndclass() { fnfreemarks(); }

// ---------------------------------------------------------------- creation

Boolean Grphwndclass::fncreatgrwin(Wnddattype* wnddat, Trcntrltype* trc, Netbasclass* nt) {
  // A set net means the object already serves a window, so a second creation is refused; fnclose
  // and the failure path below clear it again.
  if (!wnddat || !trc || !nt || net) return F;
  net = nt;
  Netdattype rec;
  net->fngetdat(&rec);
  std::memcpy(netname, rec.netname, sizeof netname);
  netname[sizeof netname - 1] = 0;
  fntakenet(rec);
  fninitcelldat(trc);

  fntakehandles(wnddat, wnddat->hgrmenu, wnddat->hgrdocmenu);
  std::snprintf(caption, sizeof caption, "Train Results for Net %s", netname);
  fnopenchild(wnddat->grphclname);
  if (!hwnd) {
    // The caller takes the view patterns back; this object holds nothing.
    fnfreemarks();
    net = nullptr;
    return F;
  }
  // Set only once the window exists: fnclose calls fnrmviewpat when this is T, and after a failed
  // creation that is the caller's task.
  viewing = T;
  fnsetpaintdat();
  fnsizeprm();
  fnsetmenu(1);
  fnpaint();
  return T;
}

Handle Grphwndclass::fngethwnd() { return hwnd; }

Boolean Grphwndclass::fncomp(const char* name) {
  if (!net || !name) return F;
  // The stored name is terminated within the array, so comparing over its full size is an exact
  // match: a longer name that merely starts with it differs at the terminator.
  return std::strncmp(name, netname, sizeof netname) == 0 ? T : F;
}

// ---------------------------------------------------------------- messages

Boolean Grphwndclass::fnhandlecom(uint16_t msg, uint16_t wprm, int32_t lprm) {
  switch (msg) {
    case wsys::WMCREATE:
      return T;
    case wsys::WMSIZE:
      // Width sits in the low 16 bits and height in the high 16: 0x012C0190 gives 400 by 300.
      fnsetsize(lprm & 0xffff, (lprm >> 16) & 0xffff);
      wsys::fninvalidaterect(hwnd, T);  // the class repaints after every size change
      return F;
    case wsys::WMPAINT:
      fnpaint();
      return T;
    case wsys::WMMDIACTIVATE:
      fnsetmenu(wprm);
      return T;
    case wsys::WMCOMMAND:
      return fncommand(wprm);
    default:
      return F;
  }
}

Boolean Grphwndclass::fncommand(uint16_t command) {
  if (command != 157 && command != 158) return F;
  char path[40];
  Boolean ok = lnplot::fnoutputpath(netname, command == 157 ? ".PNG" : ".SVG", path, sizeof path);
  if (ok) ok = command == 157 ? fnsavepng(path) : fnsavesvg(path);
  lnplot::fnsavedbox(hwnd, "Talven Graph Message!", path, ok);
  return T;
}

Boolean Grphwndclass::fnsavepng(const char* path) { return wsys::fnsavewindowpng(hwnd, path); }

Boolean Grphwndclass::fnsavesvg(const char* path) {
  if (!fnbeginsvgdc(path)) return F;
  fnpaintall();
  return fnendsvgdc();
}

void Grphwndclass::fnsetmenu(uint16_t wprm) { lnplot::fnactivatemenu(wprm, hparwnd, happwnd, hmenu, hdocmenu, happmenu, happdocmenu); }

// ---------------------------------------------------------------- closing

void Grphwndclass::fnclose() {
  // Clearing viewing after the release keeps a second call from giving the patterns back twice.
  // net must still be valid here and is dropped at the end.
  if (viewing && net) net->fnrmviewpat();
  viewing = F;
  fndeleteobjects();
  fnfreemarks();
  if (hwnd) {
    // The frame gets its own menu back; another child that becomes active sets its own.
    if (wsys::fnmdigetactive(hparwnd) == hwnd) fnsetmenu(0);
    wsys::fnmdidestroy(hparwnd, hwnd);
    hwnd = 0;
  }
  net = nullptr;
  inpat = outpat = nullptr;
}

void Grphwndclass::fndeleteobjects() {
  Handle* objs[4] = {&hfont, &haxepen, &hcurvepen, &hbkbrush};
  for (Handle* h : objs) {
    if (*h) wsys::fndeleteobject(*h);  // the stock font: deleting it does nothing
    *h = 0;
  }
}

// Clearing pointer and count together lets this run repeatedly: after a failed creation, on close
// and again in the destructor, where delete[] of null does nothing.
void Grphwndclass::fnfreemarks() {
  for (Grlnplottype& ln : lnplot) {
    delete[] ln.marks;
    ln.marks = nullptr;
    ln.nmarks = 0;
  }
}

// ---------------------------------------------------------------- cells and layout

void Grphwndclass::fninitcelldat(Trcntrltype* trc) {
  Celltype* cells[4] = {&cell1, &cell2, &cell3, &cell4};
  for (int k = 0; k < 4; k++) {
    *cells[k] = NOPL;
    lnplot[k].plln = F;
  }
  // Chosen cells are packed to the front: settings in cells 1 and 3 land in cells 1 and 2. k moves
  // in step with the first free entry that fnsetcelldat takes, so cell k + 1 and lnplot[k]
  // describe the same plot. The ERPL kinds take an entry too for that reason, though fnsizeprm
  // later shows LNPL alone.
  int k = 0;
  for (int i = 0; i < 4; i++) {
    Celldattype* cd = &trc->celldat[i];
    if (cd->cell == ERPL1 || cd->cell == ERPL2 || cd->cell == LNPL) {
      *cells[k++] = cd->cell;
      fnsetcelldat(cd);
    }
  }
}

void Grphwndclass::fnsetcelldat(Celldattype* celldat) {
  Grlnplottype* ln = nullptr;
  for (Grlnplottype& l : lnplot)
    if (!l.plln && !ln) ln = &l;
  if (!ln) return;
  ln->plln = T;
  ln->hid = celldat->nlay != 0 ? T : F;
  ln->plpat = celldat->pat ? T : F;
  if (ln->plpat) {
    ln->patin1 = celldat->in1;
    ln->patin2 = celldat->in2;
    ln->patout = celldat->out;
    fncopymarks(ln);
  }
  ln->nln = celldat->nln >= 0 && celldat->nln <= MAXDECLN ? (int)celldat->nln : 0;
  fnsetlinedat(ln, celldat);
  // Must follow fnsetlinedat, which sets regfunc from the first line. With no lines regfunc is
  // left untouched there, so the count is tested first.
  ln->regions = celldat->regions && ln->nln > 0 && ln->regfunc >= 0 ? T : F;
}

// The three values of each pattern's marker; a component outside a pattern
// row, missing patterns or no memory for the copy: no markers.
void Grphwndclass::fncopymarks(Grlnplottype* ln) {
  delete[] ln->marks;
  ln->marks = lnplot::fncopymarks(inpat, outpat, npat, ninneu, noutneu, ln->patin1, ln->patin2,
                                  ln->patout);
  ln->nmarks = ln->marks ? npat : 0;
  // Without markers the plot counts as one without patterns, so title and legend do not announce
  // them.
  if (!ln->marks) ln->plpat = F;
}

// Resolves the index triples of inout into triples of two weights and a threshold. Layer 0 is the
// input layer, so hidlist[nlay] is already the layer after nlay: with two hidden layers, nlay 0
// gives hidlist[0], 1 gives hidlist[1] and 2 gives outlist.
void Grphwndclass::fnsetlinedat(Grlnplottype* ln, Celldattype* celldat) {
  Netdattype rec;
  net->fngetdat(&rec);
  long32 nlay = celldat->nlay;
  if (!fninrange(nlay, 0, rec.nhidlay) || !fninrange(celldat->nln, 0, MAXDECLN)) {
    ln->nln = 0;
    return;
  }
  ln->nln = (int)celldat->nln;
  // The layer after the chosen one (the output layer also after the input
  // layer of a net without hidden layers).
  Neulisttype* target = nlay == rec.nhidlay ? rec.outlist : rec.hidlist ? rec.hidlist[nlay] : nullptr;
  for (int i = 0; i < ln->nln; i++) {
    const long32* io = &celldat->inout[3 * i];
    float* v = &ln->lnprm[3 * i];
    Neurontype* n = lnplot::fnlayerneuron(target, io[2]);
    const float* w1 = n ? lnplot::fninputweight(n, io[0]) : nullptr;
    const float* w2 = n ? lnplot::fninputweight(n, io[1]) : nullptr;
    // The region map belongs to the first line alone. A non-null w1 implies a non-null n, so
    // n->func is read only for a neuron that exists.
    if (i == 0) ln->regfunc = w1 && w2 ? n->func : -1;  // -1: no map
    if (i == 0 && w1 && w2) ln->regunipol = n->unipol;
    if (w1 && w2) {
      v[0] = *w1;
      v[1] = *w2;
      v[2] = n->thres;
    } else {
      v[0] = v[1] = v[2] = 0.0f;  // numbers past a list: a line of length zero
    }
  }
}

void Grphwndclass::fnsetpaintdat() { fnpaintobjects(nullptr); }

void Grphwndclass::fnsetsize(int xsz, int ysz) {
  clientsz.x = xsz;
  clientsz.y = ysz;
  fnsizeprm();
}

void Grphwndclass::fnsizeprm() {
  const Celltype cells[4] = {cell1, cell2, cell3, cell4};
  Gridtype g = fngridprm();
  for (int k = 0; k < 4; k++) {
    int x, y;
    Boolean shown = fncellcorner(g, k, &x, &y);
    cellxy[k] = {x, y};
    // Worked out anew at each layout from the cell's kind, so a plot that loses its place in a
    // small window returns when there is room again.
    lnplot[k].plln = shown && cells[k] == LNPL ? T : F;
  }
}

// ---------------------------------------------------------------- painting

void Grphwndclass::fnpaint() {
  if (!hwnd) return;
  hdc = wsys::fnbeginpaint(hwnd);
  fnpaintall();
  wsys::fnendpaint(hwnd, hdc);
  hdc = 0;
}

void Grphwndclass::fnpaintall() {
  for (int n = 0; n < 4; n++)
    if (lnplot[n].plln) fnplotln(n);
}

Pointtype Grphwndclass::fnplotorigin(int n) {
  if (n < 0 || n > 3) return {0, 0};
  return {cellxy[n].x + pllnst.x, cellxy[n].y + pllnst.y};
}

void Grphwndclass::fnplotln1() { fnplotln(0); }
void Grphwndclass::fnplotln2() { fnplotln(1); }
void Grphwndclass::fnplotln3() { fnplotln(2); }
void Grphwndclass::fnplotln4() { fnplotln(3); }
void Grphwndclass::fnplotdecln1() { fnplotdeclnN(0); }
void Grphwndclass::fnplotdecln2() { fnplotdeclnN(1); }
void Grphwndclass::fnplotdecln3() { fnplotdeclnN(2); }
void Grphwndclass::fnplotdecln4() { fnplotdeclnN(3); }
void Grphwndclass::fnplotpat1() { fnplotpatN(0); }
void Grphwndclass::fnplotpat2() { fnplotpatN(1); }
void Grphwndclass::fnplotpat3() { fnplotpatN(2); }
void Grphwndclass::fnplotpat4() { fnplotpatN(3); }

lnplot::Lnviewtype Grphwndclass::fnlnview(int xl, int yl, int celly) {
  return fnlnviewat(xl, yl, celly);
}

// Labels, title and axes of the layer line plot, then its lines and patterns.
void Grphwndclass::fnplotln(int n) {
  const Grlnplottype* ln = &lnplot[n];
  const Pointtype o = fnplotorigin(n);
  lnplot::Lntitletype t = {ln->plpat, ln->hid, ln->patout, ln->patin1, ln->patin2};
  const lnplot::Lnviewtype v = fnlnview(o.x, o.y, cellxy[n].y);
  lnplot::fnlnframe(v, t);
  lnplot::fnlnlegend(v, ln->plpat, ln->regions, highcol, lowcol);
  // The map goes down before the lines and markers, which would otherwise be hidden under it.
  if (ln->regions)
    lnplot::fnregions(v, ln->lnprm[0], ln->lnprm[1], ln->lnprm[2], ln->regfunc, ln->regunipol);
  fnplotdeclnN(n);
  if (ln->plpat) fnplotpatN(n);
}

void Grphwndclass::fnplotdeclnN(int n) {
  const Grlnplottype* ln = &lnplot[n];
  const Pointtype o = fnplotorigin(n);
  wsys::fnselectobject(hdc, hcurvepen);
  for (int i = 0; i < 3 * ln->nln; i += 3)
    fnplotdecln(ln->lnprm[i], ln->lnprm[i + 1], ln->lnprm[i + 2], o.x, o.y);
}

void Grphwndclass::fnplotdecln(float w1, float w2, float th, int xdif, int ydif) {
  lnplot::fndecln(fnlnview(xdif, ydif, 0), w1, w2, th);
}

void Grphwndclass::fnplotpatN(int n) {
  const Grlnplottype* ln = &lnplot[n];
  // fnplotpat1 to fnplotpat4 get here without the test in fnplotln, so it is repeated.
  if (!ln->plpat || !ln->marks) return;
  const Pointtype o = fnplotorigin(n);
  const lnplot::Lnviewtype v = fnlnview(o.x, o.y, cellxy[n].y);
  for (long32 i = 0; i < ln->nmarks; i++) {
    const float* m = &ln->marks[3 * i];
    lnplot::fnpatmark(v, m[0], m[1], m[2], highcol, lowcol);
  }
}
