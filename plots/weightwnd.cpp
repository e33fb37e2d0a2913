// The weight window: layout, painting, the chosen neuron, the state of one
// pattern, live refreshes and the saved pictures.
#include "plots/weightwnd.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "base/wnddat.h"
#include "engine/netbas.h"
#include "interchange/csv.h"
#include "plots/lnplot.h"
#include "wsys/qt/app.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/input.h"
#include "wsys/qt/menu.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/window.h"
#include "wsys/queue.h"

using namespace weightcalc;
using namespace weightpic;

namespace {

// The steady clock never steps back, so the difference of two readings is a valid duration.
// fnshowstep takes only such differences; the now it is handed comes from its caller and counts
// milliseconds, not these microseconds.
int64_t fnnowus() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Weightwndclass::Weightwndclass() {}
Weightwndclass::~Weightwndclass() {}

Handle Weightwndclass::fngethwnd() { return hwnd; }

// Compares case-sensitively with the stored name, of which at most 8 characters are kept.
Boolean Weightwndclass::fncomp(const char* name) { return std::strcmp(name, netname) == 0 ? T : F; }

Boolean Weightwndclass::fncreatwgtwin(Wnddattype* wnddat, Netbasclass* nt, long32 pc,
                                      const std::vector<float>& trin, const std::vector<float>& inp) {
  net = nt;
  piccols = pc;
  // The matrices must be read before the window exists, since the layout and the first painting
  // work on them. A null net or a failed read returns F with no window made.
  if (!net || !fnmatrices(net, piccols, &mats)) return F;
  std::strncpy(netname, net->netname, 8);
  // strncpy writes no terminating zero when the name has 8 characters or more.
  netname[8] = 0;
  ninneu = net->ninneu;
  trainin = trin;
  inpin = inp;
  // The output range of the state's scale: 0 to 1 for a unipolar net, otherwise -1 to 1.
  state.lo = net->unipol ? 0.0f : -1.0f;
  state.hi = 1.0f;
  hparwnd = wnddat->hclwnd;
  happwnd = wnddat->hwnd;
  hmenu = wnddat->hwgtmenu;
  hdocmenu = wnddat->hwgtdocmenu;
  happmenu = wnddat->hmenu;
  happdocmenu = wnddat->hdocmenu;
  char caption[81];
  std::snprintf(caption, sizeof caption, "Weights of net %s", netname);
  wsys::Recttype r;
  wsys::fngetclientrect(hparwnd, &r);
  // Nine tenths of the parent's client area, centred: a parent 1000 wide gives w = 900 at x = 50.
  // The minimum wins in a small parent: 200 wide gives w = 240 at x = -20.
  int w = std::max(240, (r.right - r.left) * 9 / 10), h = std::max(200, (r.bottom - r.top) * 9 / 10);
  hwnd = wsys::fnmdicreate(hparwnd, wnddat->wgtclname, caption, (r.right - r.left - w) / 2,
                           (r.bottom - r.top - h) / 2, w, h, wsys::WSOVERLAPPEDWINDOW | wsys::WSVISIBLE);
  if (!hwnd) return F;
  Handle hdc = wsys::fngetdc(hwnd);
  wsys::Textmetrictype tm;
  if (hdc && wsys::fngettextmetrics(hdc, &tm)) {
    // The character cell must be in view before fnlayout runs below; at least 1, so that no size
    // derived from it is zero.
    view.chx = std::max(1, tm.tmavecharwidth);
    view.chy = std::max(1, tm.tmheight + tm.tmexternalleading);
  }
  if (hdc) wsys::fnreleasedc(hwnd, hdc);
  fnlayout();
  fnsetmenu(1);
  fnpaint();
  return T;
}

// ---------------------------------------------------------------- layout and drawing

void Weightwndclass::fnlayout() {
  wsys::Recttype r;
  wsys::fngetclientrect(hwnd, &r);
  // A window shrunk to nothing still gives the layout a size of at least 1 by 1.
  view.w = std::max(1, r.right - r.left);
  view.h = std::max(1, r.bottom - r.top);
  lay = weightcalc::fnlayout(mats, view);
}

void Weightwndclass::fnpicture(Picturetype* pic) { weightpic::fnpicture(mats, lay, view, sel, state, pic); }

// The picture rasterised without its texts, which the window's font draws.
void Weightwndclass::fndraw(Handle hdc) {
  Picturetype pic;
  fnpicture(&pic);
  std::vector<Colourtype> rgb;
  fnraster(pic, F, &rgb);
  wsys::fnputpixels(hdc, 0, 0, pic.w, pic.h, rgb.data());
  wsys::fnsettextcolor(hdc, wsys::fnrgb(0, 0, 0));
  // The letters leave the pixels between their strokes as they are. The texts come after
  // fnputpixels, which would otherwise cover them.
  wsys::fnsetbkmode(hdc, wsys::TRANSPARENT);
  for (const Itemtype& it : pic.items)
    if (it.kind == TEXT) wsys::fntextout(hdc, it.x, it.y, it.text.c_str(), -1);
}

void Weightwndclass::fnpaint() {
  Handle hdc = wsys::fnbeginpaint(hwnd);
  if (!hdc) return;
  fndraw(hdc);
  wsys::fnendpaint(hwnd, hdc);
}

// Draws at once rather than waiting for a WMPAINT message, so a new choice or new weights show
// immediately.
void Weightwndclass::fnredraw() {
  Handle hdc = wsys::fngetdc(hwnd);
  if (!hdc) return;
  fndraw(hdc);
  wsys::fnreleasedc(hwnd, hdc);
}

void Weightwndclass::fnrefresh() {
  if (!hwnd) return;
  // A net whose layers changed under the window is read afresh.
  if (!fnreload(net, &mats)) {
    if (!fnmatrices(net, piccols, &mats)) return;
    fnlayout();
  }
  // The outputs depend on the weights, so they are computed again before drawing.
  if (state.on) fncomputestate();
  nrefresh++;
  fnredraw();
}

// ---------------------------------------------------------------- live

void Weightwndclass::fnfollow(Netbasclass* trained, int64_t now, Boolean force) {
  // Steps of another net are ignored. A step that comes too soon after the last drawing only sets
  // pending, and a later fnfollow or fnflush shows it; force skips the wait.
  if (trained != net || !hwnd) return;
  pending = T;
  if (force || now - lastms >= std::max(interval, REFRESHMS)) fnshowstep(now);
}

void Weightwndclass::fnflush(int64_t now, Boolean force) {
  if (pending && (force || now - lastms >= std::max(interval, REFRESHMS))) fnshowstep(now);
}

void Weightwndclass::fnshowstep(int64_t now) {
  int64_t t0 = fnnowus();
  fnrefresh();
  // Qt shows the new drawing now, so that its cost is counted too (its
  // events only become posted messages).
  wsys::fnpumpevents(F);
  int64_t cost = fnnowus() - t0;
  // The cost is in microseconds and the interval in milliseconds, so this waits 40 times the cost,
  // and refreshing takes about a fortieth of the time. A drawing of 5000 us asks for 200 ms;
  // REFRESHMS is the lower limit.
  interval = std::max<int64_t>(REFRESHMS, cost * 40 / 1000);
  lastms = now;
  pending = F;
}

// ---------------------------------------------------------------- the chosen neuron

void Weightwndclass::fnchoose(long32 panel, long32 neuron, long32 col) {
  if (mats.empty()) return;
  // Panel and neuron are clamped here, so fnkey may pass values one step outside. Going from
  // neuron 7 to a panel with 3 receivers chooses neuron 2. col is taken as it comes.
  panel = std::max<long32>(0, std::min<long32>(panel, (long32)mats.size() - 1));
  const Matrixtype& m = mats[(size_t)panel];
  sel.panel = panel;
  sel.neuron = std::max<long32>(0, std::min<long32>(neuron, m.nrecv - 1));
  sel.col = col;
  fnredraw();
}

void Weightwndclass::fnkey(uint16_t key) {
  if (mats.empty()) return;
  if (sel.panel < 0 || sel.panel >= (long32)mats.size()) sel.panel = 0;
  const Paneltype& p = lay.panels[(size_t)sel.panel];
  long32 n = mats[(size_t)sel.panel].nrecv;
  // In a grid of fields up and down go a grid row; elsewhere a neuron.
  long32 row = p.draw == FIELDS ? std::max<long32>(1, p.gcols) : 1;
  switch (key) {
    case wsys::KEYLEFT: fnchoose(sel.panel, sel.neuron - 1, -1); break;
    case wsys::KEYRIGHT: fnchoose(sel.panel, sel.neuron + 1, -1); break;
    // With 4 grid columns neuron 5 goes up to 1; neuron 2 would go to -2, which fnchoose turns
    // into 0.
    case wsys::KEYUP: fnchoose(sel.panel, sel.neuron - row, -1); break;
    case wsys::KEYDOWN: fnchoose(sel.panel, sel.neuron + row, -1); break;
    case wsys::KEYPRIOR: fnchoose(sel.panel - 1, sel.neuron, -1); break;
    case wsys::KEYNEXT: fnchoose(sel.panel + 1, sel.neuron, -1); break;
    case wsys::KEYHOME: fnchoose(sel.panel, 0, -1); break;
    case wsys::KEYEND: fnchoose(sel.panel, n - 1, -1); break;
    default: break;
  }
}

// The first panel that reports a hit takes the click; a click beside all panels leaves the choice
// as it was.
void Weightwndclass::fnclick(int x, int y) {
  for (size_t k = 0; k < lay.panels.size(); k++) {
    long32 row, col;
    if (fnhit(lay.panels[k], x, y, &row, &col)) {
      fnchoose((long32)k, row, col);
      return;
    }
  }
}

// ---------------------------------------------------------------- the state of one pattern

long32 Weightwndclass::fnnpat() const {
  // The patterns lie one after another, ninneu values each. An incomplete last one is not counted:
  // 10 values with 4 inputs make 2 patterns.
  return ninneu > 0 ? (long32)(fnpats().size() / (size_t)ninneu) : 0;
}

const std::vector<float>& Weightwndclass::fnpats() const { return inputfile ? inpin : trainin; }

void Weightwndclass::fncomputestate() {
  long32 n = fnnpat();
  if (n == 0) {
    state.on = F;
    return;
  }
  // Pulls the number back into range before it becomes an offset into the values; pattern number 2
  // with 4 inputs starts at value 8.
  patnr = std::max<long32>(0, std::min(patnr, n - 1));
  if (!weightcalc::fnstate(net, fnpats().data() + (size_t)patnr * ninneu, &state.outs)) {
    state.on = F;
    return;
  }
  char label[80];
  std::snprintf(label, sizeof label, "%s pattern %ld of %ld", inputfile ? "input" : "training",
                (long)patnr + 1, (long)n);
  state.label = label;
}

void Weightwndclass::fnsetstate(Boolean on) {
  if (on && fnnpat() == 0) {
    wsys::fnmessagebeep(wsys::MBICONEXCLAMATION);  // no patterns in that file
    on = F;
  }
  state.on = on;
  if (on) fncomputestate();
  // Read from state.on and not from on, because fncomputestate may have switched the state off.
  // The layout depends on it and so follows.
  view.state = state.on;
  fnlayout();
  fnmenustate();
  fnredraw();
}

void Weightwndclass::fnstepstate(long32 delta) {
  long32 n = fnnpat();
  if (n == 0) {
    wsys::fnmessagebeep(wsys::MBICONEXCLAMATION);
    return;
  }
  // Wraps at both ends. The second % is needed because C++ keeps the sign: with n = 5, from 0 by
  // -1, -1 % 5 is -1, plus 5 is 4, the last pattern.
  patnr = ((patnr + delta) % n + n) % n;
  // With the state off, the step also switches it on, at the pattern just reached.
  if (!state.on) {
    fnsetstate(T);
    return;
  }
  fncomputestate();
  fnredraw();
}

// ---------------------------------------------------------------- commands and messages

void Weightwndclass::fnsave(uint16_t command) {
  char name[40];
  // Only the CSV uses k; a choice outside the matrices falls back to the first. The file name
  // counts from 1, so k = 1 of net ABC gives ABC-W2.
  long32 k = sel.panel >= 0 && sel.panel < (long32)mats.size() ? sel.panel : 0;
  if (command == WGTCSV) std::snprintf(name, sizeof name, "%s-W%ld", netname, (long)k + 1);
  else std::snprintf(name, sizeof name, "%s-WEIGHTS", netname);
  const char* ext = command == WGTPNG ? ".PNG" : command == WGTSVG ? ".SVG" : ".CSV";
  char path[60];
  Boolean ok = lnplot::fnoutputpath(name, ext, path, sizeof path);
  if (ok && command == WGTPNG) {
    // The PNG is taken from the window itself, whereas the SVG is built from the list of items.
    ok = wsys::fnsavewindowpng(hwnd, path);
  } else if (ok && command == WGTSVG) {
    Picturetype pic;
    fnpicture(&pic);
    ok = fnwritetext(path, fnsvg(pic));
  } else if (ok) {
    ok = fnwritetext(path, fncsv(mats[(size_t)k]));
  }
  lnplot::fnsavedbox(hwnd, "Talven Weights Message!", path, ok);
}

Boolean Weightwndclass::fncommand(uint16_t command) {
  switch (command) {
    case WGTFIELDS:
      view.fields = view.fields ? F : T;
      fnlayout();
      fnmenustate();
      fnredraw();
      return T;
    case WGTSTATE:
      fnsetstate(state.on ? F : T);
      return T;
    case WGTINPUTFILE:
      inputfile = inputfile ? F : T;
      // The number belonged to the other set of patterns. If the state is on, fnsetstate computes
      // it from the new set, or beeps and switches it off when that set is empty.
      patnr = 0;
      if (state.on) fnsetstate(T);
      fnmenustate();
      return T;
    case WGTNEXTPAT:
      fnstepstate(1);
      return T;
    case WGTPREVPAT:
      fnstepstate(-1);
      return T;
    case WGTPNG:
    case WGTSVG:
    case WGTCSV:
      fnsave(command);
      return T;
    default:
      return F;
  }
}

Boolean Weightwndclass::fnhandlecom(uint16_t msg, uint16_t wprm, int32_t lprm) {
  switch (msg) {
    case wsys::WMCREATE:
      return T;
    case wsys::WMSIZE:
      // hwnd is set only once fnmdicreate has returned; a size message before that is skipped, and
      // fncreatwgtwin does the first layout itself.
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
      // What changed the net meanwhile (a training stopped and taken back) shows now.
      if (wprm == 1) fnrefresh();
      return T;
    case wsys::WMCOMMAND:
      return fncommand(wprm);
    case wsys::WMKEYDOWN:
      fnkey(wprm);
      return T;
    case wsys::WMCHAR:
      if (wprm == '+') fnstepstate(1);
      else if (wprm == '-') fnstepstate(-1);
      else return F;
      return T;
    case wsys::WMLBUTTONDOWN:
      // x is in the low 16 bits and y in the high ones: 0x00280064 is x = 100, y = 40.
      fnclick(lprm & 0xffff, (lprm >> 16) & 0xffff);
      return T;
    default:
      return F;
  }
}

void Weightwndclass::fnmenustate() {
  if (!hmenu) return;
  wsys::fncheckmenuitem(hmenu, WGTFIELDS, view.fields);
  wsys::fncheckmenuitem(hmenu, WGTSTATE, state.on);
  wsys::fncheckmenuitem(hmenu, WGTINPUTFILE, inputfile);
}

void Weightwndclass::fnshowtraining(Boolean training, Boolean suspended) {
  if (!hmenu) return;
  // Item 145 can be chosen during any training and is checked while it is suspended; item 155 can
  // be chosen only while it is suspended.
  wsys::fncheckmenuitem(hmenu, 145, training && suspended);
  wsys::fnenablemenuitem(hmenu, 145, training ? wsys::MFENABLED : wsys::MFGRAYED);
  wsys::fnenablemenuitem(hmenu, 155, training && suspended ? wsys::MFENABLED : wsys::MFGRAYED);
}

void Weightwndclass::fnsetmenu(uint16_t wprm) {
  // On activation the check marks are brought up to date before the menu is put in place.
  if (wprm == 1) fnmenustate();
  lnplot::fnactivatemenu(wprm, hparwnd, happwnd, hmenu, hdocmenu, happmenu, happdocmenu);
}

void Weightwndclass::fnclose() {
  if (!hwnd) return;
  // The menu is handed back while the window still exists, and only if this window is the active
  // one. Clearing hwnd afterwards makes a second fnclose, fnrefresh or fnfollow return without
  // effect.
  if (wsys::fnmdigetactive(hparwnd) == hwnd) fnsetmenu(0);
  wsys::fnmdidestroy(hparwnd, hwnd);
  hwnd = 0;
}
