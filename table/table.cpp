#include "table/table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "base/wnddat.h"
#include "recall/bitmap.h"
#include "store/failure.h"
#include "wsys/files.h"
#include "wsys/qt/caret.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/input.h"
#include "wsys/qt/menu.h"
#include "wsys/qt/metrics.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/scroll.h"
#include "wsys/qt/window.h"
#include "wsys/queue.h"

namespace {

// Close Active: the table asks the router to close it.
const uint16_t CLOSECOMMAND = 143;

// Tables park their values in "TFILE.1", "TFILE.2", ...: one file each.
const char* const TMPNAME = "TFILE";
// Raised by each constructor, so two tables of one run never park their values in the same file;
// the first table gets "TFILE.1".
long32 lasttmpnr = 0;
// Values one table may hold; beyond this the storage counts as unavailable.
const int64_t MAXVALUES = int64_t(1) << 26;

int fnmaxi(int a, int b) { return a > b ? a : b; }
const wsys::Colourtype CURCOLOUR = wsys::fnrgb(255, 255, 0);
const wsys::Colourtype SELCOLOUR = wsys::fnrgb(0, 0, 128);
// The title bar's icon and buttons, in pixels (a window narrower cuts its title).
const int TITLEBUTTONS = 110;
int fnmini(int a, int b) { return a < b ? a : b; }

// Counts how often n can be divided by ten, so 1234 gives 4; zero and negative numbers give 1.
int fndigits(long32 n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    d++;
  }
  return d;
}

// Characters of the number column: four, and room for a blank beside the
// digits of the highest row number.
int fnnrwidth(int64_t rows) {
  // With 999 rows the column stays at four characters, with 1000 rows it becomes five. The row
  // count is capped before the cast because the caller computes it in 64 bits.
  return fnmaxi(4, fndigits(rows > INT32_MAX ? INT32_MAX : (long32)rows) + 1);
}

// Test seam: the n-th value allocation from now fails (0 none).
long32 allocfault = 0;

// Not zero-filled: a large table's fill would stall its opening, and the
// rows the file fills are read over at once; the caller clears the rest.
float* fnnewfloats(int64_t n) {
  if (allocfault > 0 && --allocfault == 0) return nullptr;
  if (n <= 0 || n > MAXVALUES) return nullptr;
  return new (std::nothrow) float[size_t(n)];
}

}  // namespace

void fntableallocfault(long32 n) { allocfault = n; }

float* Tableclass::fnnewvalues(int64_t n) { return fnnewfloats(n); }

// ---------------------------------------------------------------- scroll bars

void Scrollbarclass::fninit(int bar) {
  scrollbarid = bar == 0 ? wsys::SBVERT : wsys::SBHORZ;
  scrollmaxpos = 0;
  scrollpos = 0;
}

// A sheet smaller than its window gives a negative maxpos, which becomes 0. The position is pulled
// inside the new range before the bar is told, so range and position agree.
void Scrollbarclass::fnsetmax(Handle hwnd, int maxpos) {
  scrollmaxpos = maxpos < 0 ? 0 : maxpos;
  if (scrollpos > scrollmaxpos) scrollpos = scrollmaxpos;
  wsys::fnsetscrollrange(hwnd, scrollbarid, 0, scrollmaxpos, T);
  wsys::fnsetscrollpos(hwnd, scrollbarid, scrollpos, T);
}

// Gives the step really made after clamping, in the bar's own units: from 8 with a maximum of 10,
// asking for 13 moves to 10 and gives 2. Callers shift the picture by this result, not by the step
// they asked for.
int Scrollbarclass::fnmoveto(Handle hwnd, int pos) {
  if (pos < 0) pos = 0;
  if (pos > scrollmaxpos) pos = scrollmaxpos;
  int inc = pos - scrollpos;
  if (inc == 0) return 0;
  scrollpos = pos;
  wsys::fnsetscrollpos(hwnd, scrollbarid, scrollpos, T);
  return inc;
}

void Scrollbarclass::fnsetpos(Handle hwnd, int pos) { fnmoveto(hwnd, pos); }
int Scrollbarclass::fngetpos() { return scrollpos; }
int Scrollbarclass::fngetmax() { return scrollmaxpos; }
int Scrollbarclass::fnsetpostop(Handle hwnd) { return fnmoveto(hwnd, 0); }
int Scrollbarclass::fnsetposbottom(Handle hwnd) { return fnmoveto(hwnd, scrollmaxpos); }
// The bar reports only positions inside its range; clamped all the same.
int Scrollbarclass::fnsetposthumb(Handle hwnd, int thumbpos) { return fnmoveto(hwnd, thumbpos); }
int Scrollbarclass::fnincpos(Handle hwnd, int posinc) { return fnmoveto(hwnd, scrollpos + posinc); }

// ---------------------------------------------------------------- object

Tableclass::Tableclass() {
  // Leaves netpat.table null, so fnfree can run on a table that was never filled.
  std::memset(static_cast<void*>(&netpat), 0, sizeof netpat);
  hwnd = hparwnd = happwnd = hmenu = hdocmenu = happmenu = happdocmenu = 0;
  caption[0] = buf[0] = 0;
  hcaretbtmp = hfont = hpen = hdc = 0;
  wpos = clientsz = tablesz = chtablesz = maxtablesz = chsz = Tpointtype{0, 0};
  paint = insert = shift = saved = F;
  maxlen = bufpos = nowpos = 0;
  min = 0.0f;
  max = 1.0f;
  maxpat = 0;
  ncol = 0;
  for (int k = 0; k < 3; k++) {
    subcollen[k] = len[k] = 0;
    nsubcol[k] = 0;
    head[k][0] = 0;
    bintp[k] = F;
  }
  patsz = 0;
  tabpl = maxtabpl = locpos = Tpointtype{0, 0};
  nrheadlen = nrheadsz = headsz = subheadsz = 0;
  vscrollbar.fninit(0);
  hscrollbar.fninit(1);
  std::snprintf(tmppath, sizeof tmppath, "%s.%ld", TMPNAME, (long)++lasttmpnr);
}

Tableclass::~Tableclass() { fnfree(); }

void Tableclass::fnfree() {
  delete[] netpat.table;
  netpat.table = nullptr;
  // Only a failed growth can leave it; nothing there is the usual case.
  wsys::fndelete(tmppath);
  for (Handle* h : {&hpen, &hcaretbtmp, &hcurpen, &hbkpen, &hselpen, &hselbrush}) {
    if (*h) wsys::fndeleteobject(*h);
    *h = 0;
  }
}

Handle Tableclass::fngethwnd() { return hwnd; }

// Flags count as set when they are not zero, so both sides are reduced to T or F before they are
// compared. For a result table the test flag plays no part.
Boolean Tableclass::fncomp(Boolean output, Boolean test, const char* name) {
  if ((netpat.output ? T : F) != (output ? T : F)) return F;
  if (!output && (netpat.test ? T : F) != (test ? T : F)) return F;
  return name && std::strcmp(name, netpat.fname) == 0 ? T : F;
}

// ---------------------------------------------------------------- creation

Boolean Tableclass::fncreattablewin(Wnddattype* wnddat, Netpattype* src) {
  // Builds the table in a fixed order: fnsettabdat needs the column groups from fnsetcoldat and
  // the character size from fnsetpaintdat, and the window is made last because fnsizeprm fits it
  // to the finished sheet. A failure after the pen and bitmap exist goes through fnfree.
  if (!wnddat || !src) return F;
  std::memcpy(netpat.fname, src->fname, sizeof netpat.fname);
  netpat.fname[sizeof netpat.fname - 1] = 0;
  netpat.ninneu = src->ninneu;
  netpat.noutneu = src->noutneu;
  netpat.inbin = src->inbin;
  netpat.outbin = src->outbin;
  netpat.unipol = src->unipol;
  netpat.test = src->test;
  netpat.output = src->output;
  netpat.asinp = src->output ? src->asinp : F;
  netpat.view = src->view;
  netpat.npat = src->npat;
  // The sum is taken in 64 bits so that two large counts cannot overflow. A net with no neuron at
  // all is refused, since its sheet would have no column.
  if (netpat.ninneu < 0 || netpat.noutneu < 0 || netpat.npat < 0 ||
      netpat.ninneu + int64_t(netpat.noutneu) == 0)
    return F;
  fnsetcoldat();
  hparwnd = wnddat->hclwnd;
  happwnd = wnddat->hwnd;
  hmenu = wnddat->htabmenu;
  hdocmenu = wnddat->htabdocmenu;
  happmenu = wnddat->hmenu;
  happdocmenu = wnddat->hdocmenu;
  fnsetpaintdat();
  if (!fnsettabdat()) {
    fnfree();
    return F;
  }
  const char* kind = netpat.output ? "Result Patterns for Net "
                     : netpat.test ? "Test Patterns for Net "
                                   : "Train Patterns for Net ";
  std::snprintf(caption, sizeof caption, "%s%s", kind, netpat.fname);
  wsys::Recttype r;
  wsys::fngetwindowrect(happwnd, &r);
  // The window first takes 80 percent of the program window's size: 1000 pixels of width give 800,
  // set in by 100 from the left, while the top is set in by 5 percent. fnsizeprm then fits it to
  // the sheet.
  double w = r.right - r.left, h = r.bottom - r.top;
  int x = (int)(r.left + w * 0.2 / 2.0), y = (int)(r.top + h * 0.1 / 2.0);
  int cx = (int)(w * 0.8 > 10.0 ? w * 0.8 : 10.0), cy = (int)(h * 0.8 > 10.0 ? h * 0.8 : 10.0);
  wpos = Tpointtype{x, y};
  hwnd = wsys::fnmdicreate(hparwnd, wnddat->tabchname, caption, x, y, cx, cy,
                           wsys::WSOVERLAPPEDWINDOW | wsys::WSVSCROLL | wsys::WSHSCROLL |
                               wsys::WSVISIBLE);
  if (!hwnd) {
    fnfree();
    return F;
  }
  // Needs the finished window, because it measures the client area to find the size that suits the
  // sheet.
  fnsizeprm();
  wsys::fnshowwindow(hwnd, wsys::SWSHOWNORMAL);
  wsys::fnmdiactivate(hparwnd, hwnd);
  return T;
}

// Splits a row into one to three groups of neighbouring columns, whose order is also the order of
// the values in a row of the array. The associated input repeats the input group's size and kind.
void Tableclass::fnsetcoldat() {
  struct Grouptype {
    const char* title;
    long32 n;
    Boolean bin;
  } g[3];
  if (netpat.ninneu == 0) {
    ncol = 1;
    g[0] = {"Output", netpat.noutneu, netpat.outbin};
  } else if (netpat.noutneu == 0) {
    ncol = 1;
    g[0] = {"Input", netpat.ninneu, netpat.inbin};
  } else if (!netpat.asinp) {
    ncol = 2;
    g[0] = {"Input", netpat.ninneu, netpat.inbin};
    g[1] = {"Output", netpat.noutneu, netpat.outbin};
  } else {
    ncol = 3;
    g[0] = {"Input", netpat.ninneu, netpat.inbin};
    g[1] = {"Ass. input", netpat.ninneu, netpat.inbin};
    g[2] = {"Output", netpat.noutneu, netpat.outbin};
  }
  for (int k = 0; k < ncol; k++) {
    std::snprintf(head[k], sizeof head[k], "%s", g[k].title);
    nsubcol[k] = g[k].n;
    bintp[k] = g[k].bin ? T : F;
    // A column has room for its highest number and two characters more, with at least 4 for binary
    // and 8 for real values.
    int d = fndigits(g[k].n);
    int m = bintp[k] ? fnmaxi(d + 2, 4) : fnmaxi(d + 2, 8);
    // The title must fit over its group, so a small group gets wider columns. "Output" needs 6 + 2
    // = 8 characters: a single binary column becomes 8 wide, while three need only ceil(8 / 3) = 3
    // and keep their minimum of 4, a group width of 12.
    int t = (int)std::ceil((std::strlen(head[k]) + 2.0) / (double)g[k].n);
    subcollen[k] = (int16)fnmaxi(m, t);
    len[k] = subcollen[k] * g[k].n;
  }
}

void Tableclass::fnsetpaintdat() {
  hfont = wsys::fngetstockobject(wsys::SYSTEMFIXEDFONT);
  hpen = wsys::fncreatepen(wsys::PSSOLID, 1, wsys::fnrgb(255, 0, 0));
  // The current cell's frame, and what erases it; the selection's background.
  hcurpen = wsys::fncreatepen(wsys::PSSOLID, 1, CURCOLOUR);
  hbkpen = wsys::fncreatepen(wsys::PSSOLID, 1, wsys::fnrgb(0, 0, 0));
  hselpen = wsys::fncreatepen(wsys::PSSOLID, 1, SELCOLOUR);
  hselbrush = wsys::fncreatesolidbrush(SELCOLOUR);
  chsz = Tpointtype{8, 16};
  Handle dc = wsys::fngetdc(hparwnd);
  if (dc) {
    wsys::fnselectobject(dc, hfont);
    wsys::Textmetrictype tm;
    if (wsys::fngettextmetrics(dc, &tm))
      chsz = Tpointtype{fnmaxi(tm.tmavecharwidth, 1), fnmaxi(tm.tmheight + tm.tmexternalleading, 1)};
    wsys::fnreleasedc(hparwnd, dc);
  }
  hcaretbtmp = wsys::fnloadbitmap(chsz.x < 16 ? "Caret8" : "Caret16");
  paint = F;
}

// Why the table's values cannot be had: too many, or no memory for them.
Boolean Tableclass::fnfailsize(int64_t nvalues) {
  char path[81], what[160];
  Fileclass file;
  file.fnfgetpath(path, netpat.output ? FOUT : netpat.test ? FINP : FPAT, netpat.fname);
  // Three causes are told apart: the file alone is over the limit, the file fits but the spare
  // rows push it over, or the size is allowed and memory was short. The product is taken in 64
  // bits; patsz must already be set.
  int64_t infile = int64_t(netpat.npat) * patsz;
  if (infile > MAXVALUES)
    std::snprintf(what, sizeof what, "the file has %lld values and a table holds at most 2^26 (%lld)",
                  (long long)infile, (long long)MAXVALUES);
  else if (nvalues > MAXVALUES)
    std::snprintf(what, sizeof what,
                  "the file has %lld values; with room for new rows the table needs %lld, and a "
                  "table holds at most 2^26 (%lld)",
                  (long long)infile, (long long)nvalues, (long long)MAXVALUES);
  else
    std::snprintf(what, sizeof what, "no memory for a table of %lld values", (long long)nvalues);
  // The cause is only recorded here; this path opens no message box itself.
  fnsetfailure(path, 0, what);
  return F;
}

Boolean Tableclass::fnsettabdat() {
  nrheadlen = 4;
  notesz = (int16)(note.size() < 60 ? note.size() : 60);
  nrheadsz = (int16)(4 + notesz);
  headsz = 2;
  subheadsz = 2;
  patsz = 0;
  for (int k = 0; k < ncol; k++) patsz += nsubcol[k];
  maxpat = netpat.npat <= 10 ? 10 : (long32)((int64_t(netpat.npat) + 9) / 10 * 10);
  // An edit table keeps room for its empty row: a file of 10, 20, ...
  // patterns could not be extended otherwise.
  if (!netpat.view && maxpat == netpat.npat) maxpat += 10;
  int64_t nvalues = int64_t(maxpat) * patsz;
  if (maxpat < netpat.npat || nvalues > MAXVALUES) return fnfailsize(nvalues);
  if (!(netpat.table = fnnewfloats(nvalues))) return fnfailsize(nvalues);
  // Taken before the reading: a writer meanwhile shows at the next save.
  char path[81];
  fnpath(path);
  filestamp = wsys::fnfilestamp(path);
  if (netpat.npat > 0 && !fnfileop(F)) {
    fnprintmsg(1);
    return F;
  }
  fnclearrows(netpat.npat, maxpat);
  saved = T;
  insert = T;
  shift = F;
  min = netpat.unipol ? 0.0f : -1.0f;
  max = 1.0f;
  int64_t rows = netpat.view ? netpat.npat : int64_t(netpat.npat) + 1;
  nrheadlen = (int16)fnnrwidth(rows);
  int width = nrheadlen;
  for (int k = 0; k < ncol; k++) width += len[k];
  int64_t height = (nrheadsz + subheadsz * rows) * chsz.y;
  maxtablesz = Tpointtype{width * chsz.x, height > INT32_MAX ? INT32_MAX : (int)height};
  tabpl = netpat.view ? Tpointtype{0, 1} : Tpointtype{1, 1};
  maxtabpl = netpat.npat == 0 ? Tpointtype{0, 1} : Tpointtype{(int)patsz, (int)netpat.npat};
  bufpos = nowpos = 0;
  if (netpat.view) maxlen = bintp[0] ? 2 : 6;
  else fnloadbufdat();
  return T;
}

// ---------------------------------------------------------------- layout

int Tableclass::fngroupof(long32 c, long32* j) {
  // Walks the groups until c falls inside one, and gives the position within it from 0 in j, which
  // may be null. With 3 inputs and 2 outputs, column 5 is group 1 with j = 1. A column beyond the
  // end counts to the last group.
  long32 first = 1;
  for (int g = 0; g < ncol; g++) {
    if (c < first + nsubcol[g] || g == ncol - 1) {
      if (j) *j = c - first;
      return g;
    }
    first += nsubcol[g];
  }
  if (j) *j = 0;
  return 0;
}

// The left edge of column c in characters, measured on the unscrolled sheet. With a number column
// of 4, three inputs 4 wide and outputs 8 wide, column 5 starts at 4 + 12 + 8 = 24.
long32 Tableclass::fncolx(long32 c) {
  long32 x = nrheadlen, first = 1;
  for (int g = 0; g < ncol; g++) {
    if (c < first + nsubcol[g]) return x + (c - first) * subcollen[g];
    x += len[g];
    first += nsubcol[g];
  }
  return x;
}

// A binary column of a unipolar input file also holds its mid value "0.5".
int Tableclass::fnfield(int g) { return bintp[g] ? (fnmidpoint() ? 3 : 2) : 6; }

// Asks for a unipolar test table, where the mid value needs three characters. In a bipolar one the
// mid value is 0 and fits the two-character field.
Boolean Tableclass::fnmidpoint() { return netpat.test && min == 0.0f ? T : F; }

// Rows lie one after another in the array: with 5 values a row, cell {2, 3} is index 2 * 5 + 1 =
// 11. The cell must lie within the storage but not within the extent, so the append cell can be
// addressed before it counts as data.
float* Tableclass::fnval(Tpointtype cell) {
  return netpat.table + (int64_t(cell.y) - 1) * patsz + (cell.x - 1);
}

// The next free place in reading order. With 5 columns an extent of {2, 4} gives {3, 4}, and a
// completed row {5, 3} gives {1, 4}.
Tpointtype Tableclass::fnappendcell() {
  return maxtabpl.x < patsz ? Tpointtype{maxtabpl.x + 1, maxtabpl.y} : Tpointtype{1, maxtabpl.y + 1};
}

Boolean Tableclass::fnisappend(Tpointtype cell) {
  Tpointtype a = fnappendcell();
  return a.x == cell.x && a.y == cell.y ? T : F;
}

// The extent is a reading-order limit: rows above its last one are full, and the last row holds
// values up to maxtabpl.x.
Boolean Tableclass::fnisdata(long32 c, long32 r) {
  return r < maxtabpl.y || (r == maxtabpl.y && c <= maxtabpl.x) ? T : F;
}

// A last row that is still partly filled does not count: with 5 columns the extent {2, 4} has 3
// complete rows. An empty table gives 0.
long32 Tableclass::fncomplete() {
  long32 n = maxtabpl.x == patsz ? maxtabpl.y : maxtabpl.y - 1;
  return n < 0 ? 0 : n;
}

// Also counts the row that the text now being typed would complete. The text is not checked here;
// the count only tells whether a save could have something to write.
long32 Tableclass::fncompletetyped() {
  Boolean ends = !pictures && bufpos > 0 && fnisappend(tabpl) && tabpl.x == patsz ? T : F;
  return fncomplete() + (ends ? 1 : 0);
}

Boolean Tableclass::fntaketyped() {
  // The pictures were shown only after the cell was left: their clicks
  // change values the cell's old text must not overwrite.
  fnbeginstep();
  Boolean ok = !pictures && bufpos > 0 ? fnleavecell() : T;
  fnendstep();
  netpat.npat = fncomplete();
  return ok;
}

// ---------------------------------------------------------------- drawing

Boolean Tableclass::fnbegindraw() {
  // Opens a context for drawing outside a paint message. After T the caller must call fnenddraw;
  // after F there is nothing to release.
  hdc = wsys::fngetdc(hwnd);
  if (!hdc) return F;
  fnsetdcattr();
  return T;
}

void Tableclass::fnenddraw() {
  if (hdc) wsys::fnreleasedc(hwnd, hdc);
  hdc = 0;
}

// Text is drawn opaque, so writing blanks over a field wipes the characters that stood there.
void Tableclass::fnsetdcattr() {
  wsys::fnselectobject(hdc, hfont);
  wsys::fnselectobject(hdc, hpen);
  wsys::fnsettextcolor(hdc, wsys::fnrgb(0, 255, 0));
  wsys::fnsetbkcolor(hdc, wsys::fnrgb(0, 0, 0));
  wsys::fnsetbkmode(hdc, wsys::OPAQUE);
}

void Tableclass::fnline(int x0, int y0, int x1, int y1) {
  wsys::fnmoveto(hdc, x0, y0);
  wsys::fnlineto(hdc, x1, y1);
  wsys::fnsetpixel(hdc, x1, y1, wsys::fnrgb(255, 0, 0));  // the end point too
}

void Tableclass::fnframe(int x0, int y0, int x1, int y1) {
  wsys::fnmoveto(hdc, x0, y0);
  wsys::fnlineto(hdc, x1, y0);
  wsys::fnlineto(hdc, x1, y1);
  wsys::fnlineto(hdc, x0, y1);
  wsys::fnlineto(hdc, x0, y0);
}

void Tableclass::fntext(int x, int y, const char* text, int n) { wsys::fntextout(hdc, x, y, text, n); }

// Works in half characters: "Nr" in a box of 4 by 4 with 8 by 16 pixel characters is placed (4 -
// 2) * 8 / 2 = 8 pixels in and (4 - 1) * 16 / 2 = 24 pixels down.
void Tableclass::fncentred(int x0, int y0, int wch, int hch, const char* text) {
  int n = (int)std::strlen(text);
  fntext(x0 + (wch - n) * chsz.x / 2, y0 + (hch - 1) * chsz.y / 2, text, n);
}

void Tableclass::fndrawnrhead(int x0, int y0) {
  const int hch = nrheadsz - notesz;
  int x1 = x0 + nrheadlen * chsz.x - 1, y1 = y0 + hch * chsz.y - 1;
  fnframe(x0, y0, x1, y1);
  fnframe(x0 + 1, y0 + 1, x1 - 1, y1 - 1);
  fncentred(x0, y0, nrheadlen, hch, "Nr");
}

void Tableclass::fnsetnote(const std::string& text) {
  note.clear();
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    note.push_back(text.substr(at, end - at));
    at = end + 1;
  }
}

void Tableclass::fndrawhead(int g, int x0, int y0) {
  int x1 = x0 + len[g] * chsz.x - 1, y1 = y0 + headsz * chsz.y - 1;
  fnframe(x0, y0, x1, y1);
  fnline(x0, y0 + 1, x1, y0 + 1);
  fnline(x1 - 1, y0, x1 - 1, y1);
  fncentred(x0, y0, len[g], headsz, head[g]);
}

void Tableclass::fndrawcolnr(int g, int j, int x0, int y0) {
  int x1 = x0 + subcollen[g] * chsz.x - 1, y1 = y0 + subheadsz * chsz.y - 1;
  fnframe(x0, y0, x1, y1);
  fnline(x0, y0 + 1, x1, y0 + 1);
  fnline(x1 - 1, y0, x1 - 1, y1);
  fnline(x0, y1 - 1, x1, y1 - 1);
  char t[16];
  std::snprintf(t, sizeof t, "%i", j + 1);
  fncentred(x0, y0, subcollen[g], subheadsz, t);
}

void Tableclass::fndrawrownr(long32 r, int x0, int y0) {
  int x1 = x0 + nrheadlen * chsz.x - 1, y1 = y0 + subheadsz * chsz.y - 1;
  fnframe(x0, y0, x1, y1);
  fnline(x1 - 1, y0, x1 - 1, y1);
  fnline(x0, y1 - 1, x1, y1 - 1);
  fnline(x0 + 1, y0, x0 + 1, y1);
  char t[16];
  std::snprintf(t, sizeof t, "%i", (int)r);
  fncentred(x0, y0, nrheadlen, subheadsz, t);
}

void Tableclass::fndrawcell(int g, long32 j, long32 c, long32 r, int x0, int y0) {
  int w = subcollen[g] * chsz.x, h = subheadsz * chsz.y;
  Boolean sel = fnisselected(c, r);
  if (sel) {
    wsys::Recttype in = {x0, y0, x0 + w - 1, y0 + h - 1};
    wsys::fnfillrect(hdc, &in, hselbrush);
    wsys::fnsetbkcolor(hdc, SELCOLOUR);
  }
  fnframe(x0 - 1, y0 - 1, x0 + w - 1, y0 + h - 1);
  if (j == 0) fnline(x0, y0 - 1, x0, y0 + h - 1);
  if (j == nsubcol[g] - 1) fnline(x0 + w - 2, y0 - 1, x0 + w - 2, y0 + h - 1);
  if (r == 1) fnline(x0 - 1, y0, x0 + w - 1, y0);
  long32 endrow = maxtabpl.x < patsz || netpat.view ? maxtabpl.y : maxtabpl.y + 1;
  if (r == endrow) fnline(x0 - 1, y0 + h - 2, x0 + w - 1, y0 + h - 2);
  if (c == tabpl.x && r == tabpl.y) {
    int f = fnfield(g);
    int x = x0 + (subcollen[g] - f) * chsz.x / 2, y = y0 + (subheadsz - 1) * chsz.y / 2;
    fntext(x, y, "      ", f);
    fntext(x, y, buf, bufpos);
    fncellframe(c, r, hcurpen);
    framecell = tabpl;
  } else if (fnisdata(c, r)) {
    fnprintval(x0, y0, T, g, *fnval(Tpointtype{(int)c, (int)r}));
  }
  if (sel) wsys::fnsetbkcolor(hdc, wsys::fnrgb(0, 0, 0));
}

// The text of a value as the table shows it: "%2i" of the truncated value
// in a binary group (the mid value "0.5"), four decimals unipolar and three
// bipolar in a real one.
void Tableclass::fnformat(int g, float value, char* t, size_t size) {
  if (bintp[g] && fnmidpoint() && value == 0.5f) std::snprintf(t, size, "0.5");
  else if (bintp[g]) std::snprintf(t, size, "%2i", (int)value);
  else std::snprintf(t, size, netpat.unipol ? "%6.4f" : "%6.3f", (double)value);
}

// Takes two kinds of position: with cellpos T the cell's corner, from which the centred field is
// worked out, and with F the caret's place, from which nowpos characters are taken off to reach
// the start of the field.
void Tableclass::fnprintval(int xpos, int ypos, Boolean cellpos, int colnr, float value) {
  char t[81];
  int f = fnfield(colnr);
  fnformat(colnr, value, t, sizeof t);
  int x, y;
  if (cellpos) {
    x = xpos + (subcollen[colnr] - f) * chsz.x / 2;
    y = ypos + (subheadsz - 1) * chsz.y / 2;
  } else {
    x = xpos - nowpos * chsz.x;
    y = ypos;
  }
  // Blanks the whole field first, since the new text may be shorter than the old; the text itself
  // is cut at the field's width so that it cannot run into the frame.
  fntext(x, y, "      ", f);
  fntext(x, y, t, fnmini((int)std::strlen(t), f));
}

void Tableclass::fnpaint() {
  Handle dc = wsys::fnbeginpaint(hwnd);
  if (!dc) return;
  hdc = dc;
  if (pictures) {
    fnpaintpictures();
    wsys::fnendpaint(hwnd, dc);
    hdc = 0;
    paint = F;
    return;
  }
  fnsetdcattr();
  framecell = Tpointtype{0, 0};
  int h = hscrollbar.fngetpos(), v = vscrollbar.fngetpos();
  int W = chtablesz.x, H = chtablesz.y;
  int cw = chsz.x, ch = chsz.y;
  // Pattern rows, down to the bottom of the visible area; the rows and
  // columns scrolled under the fixed headings are drawn over below.
  long32 r0 = v / subheadsz + 1;
  for (long32 r = r0; nrheadsz + (r - 1) * subheadsz < v + H; r++) {
    int y0 = (int)(nrheadsz + (r - 1) * subheadsz - v) * ch;
    long32 gx = nrheadlen, c = 1;
    for (int g = 0; g < ncol && gx < h + W; c += nsubcol[g], gx += len[g], g++) {
      if (gx + len[g] <= h) continue;
      long32 j0 = gx >= h ? 0 : (h - gx) / subcollen[g];
      for (long32 j = j0; j < nsubcol[g] && gx + j * subcollen[g] < h + W; j++)
        fndrawcell(g, j, c + j, r, (int)(gx + j * subcollen[g] - h) * cw, y0);
    }
  }
  // The row numbers stay at the left and follow the vertical scroll only;
  // the heading rows stay at the top and follow the horizontal scroll only.
  Handle bk = wsys::fngetstockobject(wsys::BLACKBRUSH);
  wsys::Recttype col = {0, 0, nrheadlen * cw, (H + 1) * ch};
  wsys::fnfillrect(dc, &col, bk);
  for (long32 r = r0; nrheadsz + (r - 1) * subheadsz < v + H; r++)
    fndrawrownr(r, 0, (int)(nrheadsz + (r - 1) * subheadsz - v) * ch);
  wsys::Recttype band = {0, 0, (W + 1) * cw, nrheadsz * ch};
  wsys::fnfillrect(dc, &band, bk);
  long32 gx = nrheadlen;
  for (int g = 0; g < ncol && gx < h + W; gx += len[g], g++) {
    if (gx + len[g] <= h) continue;
    fndrawhead(g, (int)(gx - h) * cw, notesz * ch);
    long32 j0 = gx >= h ? 0 : (h - gx) / subcollen[g];
    for (long32 j = j0; j < nsubcol[g] && gx + j * subcollen[g] < h + W; j++)
      fndrawcolnr(g, (int)j, (int)(gx + j * subcollen[g] - h) * cw, (notesz + headsz) * ch);
  }
  // The corner last: a group title scrolled to the left reaches under it.
  wsys::Recttype corner = {0, notesz * ch, nrheadlen * cw, nrheadsz * ch};
  wsys::fnfillrect(dc, &corner, bk);
  fndrawnrhead(0, notesz * ch);
  // The note stays in place whatever the scroll.
  for (int k = 0; k < notesz; k++) fntext(cw, k * ch, note[k].c_str(), (int)note[k].size());
  wsys::fnendpaint(hwnd, dc);
  hdc = 0;
  paint = F;
}

// ---------------------------------------------------------------- sizing and scrolling

void Tableclass::fnresizeclient(int cx, int cy) {
  wsys::Recttype wr, cr;
  if (!wsys::fngetwindowrect(hwnd, &wr) || !wsys::fngetclientrect(hwnd, &cr)) return;
  // Nothing is done when the size already fits, so a size message caused by our own resize does
  // not start another one.
  if (cr.right - cr.left == cx && cr.bottom - cr.top == cy) return;
  // Moving a window takes its outer size, so the frame's share is added: with 820 outside and 800
  // inside, a client of 600 needs 620.
  int dw = (wr.right - wr.left) - (cr.right - cr.left);
  int dh = (wr.bottom - wr.top) - (cr.bottom - cr.top);
  wsys::fnmovewindow(hwnd, wpos.x, wpos.y, cx + dw, cy + dh, T);
}

// The client room below and right of the window's corner inside the frame.
Tpointtype Tableclass::fnroom() {
  wsys::Recttype mr, wr, cr;
  if (!wsys::fngetclientrect(hparwnd, &mr) || !wsys::fngetwindowrect(hwnd, &wr) ||
      !wsys::fngetclientrect(hwnd, &cr))
    return Tpointtype{clientsz.x, clientsz.y};
  int dw = (wr.right - wr.left) - (cr.right - cr.left);
  int dh = (wr.bottom - wr.top) - (cr.bottom - cr.top);
  // At least one character each way, even when the window stands outside its frame.
  return Tpointtype{fnmaxi(mr.right - wpos.x - dw, chsz.x), fnmaxi(mr.bottom - wpos.y - dh, chsz.y)};
}

void Tableclass::fnsizeprm() {
  vscrollbar.fninit(0);
  hscrollbar.fninit(1);
  clientsz = tablesz = Tpointtype{-1, -1};
  wsys::Recttype cr;
  wsys::fngetclientrect(hwnd, &cr);
  int tx = fnmini(maxtablesz.x, cr.right - cr.left), ty = fnmini(maxtablesz.y, cr.bottom - cr.top);
  // Wide enough for the whole title (and its buttons), a few rows high,
  // inside the frame.
  Tpointtype room = fnroom();
  int titlew = int(std::strlen(caption) + 4) * chsz.x + TITLEBUTTONS;
  for (int k = 0; k < notesz; k++) titlew = fnmaxi(titlew, int(note[k].size() + 2) * chsz.x);
  tx = fnmini(fnmaxi(tx, titlew), room.x);
  ty = fnmini(fnmaxi(ty, (nrheadsz + 3 * subheadsz) * chsz.y), room.y);
  fnresizeclient(tx, ty);
  fnsetsize(tx, ty);
}

// Takes a new client size in pixels, rounds it to whole characters and derives the visible part
// and both scroll ranges from it.
void Tableclass::fnsetsize(int xsz, int ysz) {
  // Rounds to the nearest multiple: with 8-pixel characters 803 becomes 800 and 805 becomes 808.
  Tpointtype n{(chsz.x / 2 + xsz) / chsz.x * chsz.x, (chsz.y / 2 + ysz) / chsz.y * chsz.y};
  // A window that fits its sheet grows by the width of a scroll bar when the
  // bar goes away; it keeps fitting the sheet.
  int bar[2] = {wsys::fngetsystemmetrics(wsys::SMCXVSCROLL),
                wsys::fngetsystemmetrics(wsys::SMCYHSCROLL)};
  // With a sheet of 400 pixels, a bar of 16 and characters of 8, a rounded width of 408 to 424
  // goes back to 400.
  if (clientsz.x == maxtablesz.x && n.x > clientsz.x && n.x - clientsz.x <= bar[0] + chsz.x)
    n.x = clientsz.x;
  if (clientsz.y == maxtablesz.y && n.y > clientsz.y && n.y - clientsz.y <= bar[1] + chsz.y)
    n.y = clientsz.y;
  // The rounded size is the old one, but the window itself may be a few pixels off and is set back
  // to it.
  if (n.x == clientsz.x && n.y == clientsz.y) {
    fnresizeclient(clientsz.x, clientsz.y);
    return;
  }
  clientsz = n;
  tablesz = Tpointtype{fnmini(clientsz.x, maxtablesz.x), fnmini(clientsz.y, maxtablesz.y)};
  chtablesz = Tpointtype{fnmaxi(tablesz.x / chsz.x, 1), fnmaxi(tablesz.y / chsz.y, 1)};
  // The furthest position shows the sheet's end at the window's edge: 100 characters with 60 in
  // view give 40.
  hscrollbar.fnsetmax(hwnd, maxtablesz.x / chsz.x - chtablesz.x);
  vscrollbar.fnsetmax(hwnd, maxtablesz.y / chsz.y - chtablesz.y);
  // After the bars: a bar shown or hidden changes the client area.
  fnresizeclient(clientsz.x, clientsz.y);
  wsys::fninvalidaterect(hwnd, T);
  if (!netpat.view && wsys::fngetcaretowner() == hwnd) fnupdatecaret();
}

// Keeps the position relative to the parent's client area, the form fnresizeclient passes on when
// it moves the window. Without it a resize would put a moved window back.
void Tableclass::fnsetpos() {
  wsys::Recttype wr;
  wsys::fngetwindowrect(hwnd, &wr);
  int x = 0, y = 0;
  wsys::fnclienttoscreen(hparwnd, &x, &y);
  wpos = Tpointtype{wr.left - x, wr.top - y};
}

// Expects the bars to stand at their new positions already, since fnpaint reads them. The steps
// are in characters and must be those really made; the contents move the opposite way.
void Tableclass::fnscrolltable(int hinc, int vinc) {
  if (hinc == 0 && vinc == 0) return;
  wsys::fnscrollwindow(hwnd, -hinc * chsz.x, -vinc * chsz.y);
  fnpaint();
  paint = F;
  int x, y;
  // The caret sits one line below the text position in locpos, hence the line taken off here and
  // added again when the caret is set.
  if (wsys::fngetcaretowner() == hwnd && wsys::fngetcaretpos(&x, &y)) {
    // The caret stays where it was on the screen; the text it marks moved.
    locpos = Tpointtype{x - hinc * chsz.x, y - vinc * chsz.y - chsz.y};
    wsys::fnsetcaretpos(locpos.x, locpos.y + chsz.y);
  }
}

// Turns a bar code into a clamped step and scrolls by that; a page is the whole visible height. At
// either end the step is 0 and fnscrolltable does nothing.
void Tableclass::fnvscroll(uint16_t code, int32_t thumb) {
  int inc = 0;
  switch (code) {
    case wsys::SBLINEUP: inc = vscrollbar.fnincpos(hwnd, -1); break;
    case wsys::SBLINEDOWN: inc = vscrollbar.fnincpos(hwnd, 1); break;
    case wsys::SBPAGEUP: inc = vscrollbar.fnincpos(hwnd, -chtablesz.y); break;
    case wsys::SBPAGEDOWN: inc = vscrollbar.fnincpos(hwnd, chtablesz.y); break;
    case wsys::SBTHUMBTRACK: inc = vscrollbar.fnsetposthumb(hwnd, thumb); break;
    case wsys::SBTOP: inc = vscrollbar.fnsetpostop(hwnd); break;
    case wsys::SBBOTTOM: inc = vscrollbar.fnsetposbottom(hwnd); break;
    default: break;
  }
  fnscrolltable(0, inc);
}

// Like fnvscroll, but the thumb counts at SBTHUMBPOSITION, where the vertical bar follows
// SBTHUMBTRACK.
void Tableclass::fnhscroll(uint16_t code, int32_t thumb) {
  int inc = 0;
  switch (code) {
    case wsys::SBLINELEFT: inc = hscrollbar.fnincpos(hwnd, -1); break;
    case wsys::SBLINERIGHT: inc = hscrollbar.fnincpos(hwnd, 1); break;
    case wsys::SBPAGELEFT: inc = hscrollbar.fnincpos(hwnd, -chtablesz.x); break;
    case wsys::SBPAGERIGHT: inc = hscrollbar.fnincpos(hwnd, chtablesz.x); break;
    case wsys::SBTHUMBPOSITION: inc = hscrollbar.fnsetposthumb(hwnd, thumb); break;
    case wsys::SBLEFT: inc = hscrollbar.fnsetpostop(hwnd); break;
    case wsys::SBRIGHT: inc = hscrollbar.fnsetposbottom(hwnd); break;
    default: break;
  }
  fnscrolltable(inc, 0);
}

void Tableclass::fnsetlocpos() {
  int hinc = 0, vinc = 0;
  // The cell must show beside the row numbers and below the headings.
  if (locpos.x < nrheadlen * chsz.x || locpos.x + chsz.x > clientsz.x)
    hinc = hscrollbar.fnincpos(hwnd, (locpos.x - (clientsz.x + nrheadlen * chsz.x) / 2) / chsz.x);
  if (locpos.y < nrheadsz * chsz.y || locpos.y + chsz.y > clientsz.y)
    vinc = vscrollbar.fnincpos(hwnd, (locpos.y - (clientsz.y + nrheadsz * chsz.y) / 2) / chsz.y);
  if (hinc || vinc) {
    locpos.x -= hinc * chsz.x;
    locpos.y -= vinc * chsz.y;
    wsys::fninvalidaterect(hwnd, T);
    paint = T;
  }
  if (paint) fnpaint();
  fnmarkcell();
  if (wsys::fngetcaretowner() == hwnd) wsys::fnsetcaretpos(locpos.x, locpos.y + chsz.y);
}

void Tableclass::fnsetfocus(uint16_t wprm) {
  if (wprm == 1) wsys::fncheckmenuitem(hmenu, TABPICTURES, pictures);
  if (wprm == 1) fnsetundomenu();
  if (wprm == 1) wsys::fnmdisetmenu(hparwnd, hmenu, hdocmenu);
  else if (wprm == 0) wsys::fnmdisetmenu(hparwnd, happmenu, happdocmenu);
  else return;
  wsys::fndrawmenubar(happwnd);
  if (netpat.view) return;
  if (wprm == 1 && pictures) {
    wsys::fnsetfocus(hwnd);
    return;
  }
  if (wprm == 1) {
    wsys::fnsetfocus(hwnd);
    wsys::fncreatecaret(hwnd, hcaretbtmp, 8, 2);
    fnupdatecaret();
    wsys::fnshowcaret(hwnd);
  } else if (wsys::fngetcaretowner() == hwnd) {
    wsys::fnhidecaret(hwnd);
    wsys::fndestroycaret();
  }
}

// ---------------------------------------------------------------- messages

Boolean Tableclass::fnhandlecom(uint16_t msg, uint16_t wprm, int32_t lprm) {
  if (filebusy) {
    switch (msg) {
      case wsys::WMKEYDOWN:
        // Shift and Tab only set the state the Tab character is read with.
        if (wprm == wsys::KEYSHIFT) shift = T;
        else if (wprm == wsys::KEYTAB) tabshift = shift;
        else if (nwaitkeys < MAXWAITKEYS) waitkeys[nwaitkeys++] = Keymsgtype{msg, wprm, lprm, F};
        return T;
      case wsys::WMCHAR:
        if (nwaitkeys < MAXWAITKEYS)
          waitkeys[nwaitkeys++] = Keymsgtype{msg, wprm, lprm, shift || tabshift ? T : F};
        if (wprm == 9) tabshift = F;
        return T;
      case wsys::WMLBUTTONDOWN:
      case wsys::WMMOUSEMOVE:
      case wsys::WMCOMMAND:
        return T;
      default:
        break;
    }
  }
  handledepth++;
  // Whatever one message changes is one step to undo.
  fnbeginstep();
  Boolean done = fnhandlemsg(msg, wprm, lprm);
  fnendstep();
  if (handledepth == 1) fnrunwaitkeys();
  handledepth--;
  return done;
}

// The waiting keys in the order they came; a key among them that makes the
// store work again queues the ones typed meanwhile behind the rest.
void Tableclass::fnrunwaitkeys() {
  while (nwaitkeys > 0 && !filebusy && hwnd) {
    Keymsgtype k = waitkeys[0];
    nwaitkeys--;
    std::memmove(waitkeys, waitkeys + 1, sizeof waitkeys[0] * size_t(nwaitkeys));
    fnbeginstep();
    if (k.msg == wsys::WMCHAR && k.wprm == 9) {
      Boolean now = shift;
      shift = tabshift = k.shifted;
      fnhandlemsg(k.msg, k.wprm, k.lprm);
      shift = now;
    } else {
      fnhandlemsg(k.msg, k.wprm, k.lprm);
    }
    fnendstep();
  }
}

Boolean Tableclass::fnhandlemsg(uint16_t msg, uint16_t wprm, int32_t lprm) {
  // Ctrl+Z and Ctrl+Y work in the pictures too.
  if (msg == wsys::WMCHAR && (wprm == 26 || wprm == 25) && !netpat.view) {
    if (wprm == 26) fnundo();
    else fnredo();
    return T;
  }
  if (pictures && fnpicturemsg(msg, wprm, lprm)) return T;
  switch (msg) {
    case wsys::WMCREATE:
      return T;
    case wsys::WMSIZE: {
      // The size now, not the one posted: a size message still queued from
      // before one of our own resizes would undo it.
      wsys::Recttype cr;
      if (wsys::fngetclientrect(hwnd, &cr)) fnsetsize(cr.right - cr.left, cr.bottom - cr.top);
      else fnsetsize(lprm & 0xffff, (lprm >> 16) & 0xffff);
      return F;
    }
    case wsys::WMMOVE:
      fnsetpos();
      return F;
    case wsys::WMMDIACTIVATE:
      fnsetfocus(wprm);
      return T;
    case wsys::WMPAINT:
      fnpaint();
      return T;
    case wsys::WMVSCROLL:
      fnvscroll(wprm, lprm);
      return T;
    case wsys::WMHSCROLL:
      fnhscroll(wprm, lprm);
      return T;
    case wsys::WMLBUTTONDOWN:
      if (!netpat.view) fnlbuttondown(lprm & 0xffff, (lprm >> 16) & 0xffff);
      return T;
    case wsys::WMMOUSEMOVE:
      if (!netpat.view && (wprm & 1)) fnmousemove(lprm & 0xffff, (lprm >> 16) & 0xffff);
      return T;
    case wsys::WMLBUTTONUP:
      dragging = F;
      if (selanchor.x == tabpl.x && selanchor.y == tabpl.y) selanchor = Tpointtype{0, 0};
      return T;
    case wsys::WMKEYDOWN:
      if (wprm == wsys::KEYSHIFT) shift = T;
      if (wprm == wsys::KEYCONTROL) ctrl = T;
      if (wprm == wsys::KEYTAB) tabshift = shift;
      // A key that types a character is no editing key, whatever its code:
      // '.' and '-' arrive with the codes of Delete and Insert.
      if (((lprm >> 16) & 0xffff) != 0) return T;
      if (netpat.view) fnviewkey(wprm);
      else fnkeydown(wprm);
      return T;
    case wsys::WMKEYUP:
      if (wprm == wsys::KEYSHIFT) shift = F;
      if (wprm == wsys::KEYCONTROL) ctrl = F;
      return T;
    case wsys::WMCHAR:
      if (!netpat.view) fnchar(wprm, lprm);
      return T;
    case wsys::WMCOMMAND:
      return fncommand(wprm);
    default:
      return F;
  }
}

// ---------------------------------------------------------------- messages of the table

int Tableclass::fnprintmsg(int msgnr) {
  const char* err = "Talven Table Error!";
  const char* warn = "Talven Table Warning!";
  char text[512];
  const char* caption_ = err;
  unsigned style = wsys::MBOK | wsys::MBICONEXCLAMATION;
  const char* n = netpat.fname;
  switch (msgnr) {
    case 1: std::snprintf(text, sizeof text, "Could not load patterns for table %s!", n); break;
    case 2:
      std::snprintf(text, sizeof text,
                    "Patterns in table %s have been changed!\nSave before closing?", n);
      caption_ = warn;
      style = wsys::MBYESNOCANCEL | wsys::MBICONQUESTION;
      break;
    case 4: std::snprintf(text, sizeof text, "Could not save patterns in table %s!", n); break;
    case 6: {
      char allowed[64];
      fnallowed(tabpl.x, allowed, sizeof allowed);
      std::snprintf(text, sizeof text, "Value not valid in table %s!\nAllowed: %s.", n, allowed);
      break;
    }
    case 7:
      std::snprintf(text, sizeof text,
                    "Could not temporary save patterns in table %s.\nNo further patterns can be "
                    "entered!", n);
      break;
    case 8:
      std::snprintf(text, sizeof text,
                    "Could not allocate further memory for table %s.\nNo further patterns can be "
                    "entered!", n);
      caption_ = warn;
      break;
    case 9:
      std::snprintf(text, sizeof text,
                    "Could not load temporary saved patterns for table %s.\nNo further patterns "
                    "can be entered!", n);
      break;
    case 12: {
      char path[81];
      fnpath(path);
      std::snprintf(text, sizeof text,
                    "%s was changed outside Talven since table %s read it: overwrite, or keep the "
                    "other and close?\n\nYes overwrites it with the table; No keeps the other file "
                    "and closes the table without saving; Cancel does neither.",
                    path, n);
      caption_ = warn;
      style = wsys::MBYESNOCANCEL | wsys::MBICONQUESTION;
      break;
    }
    default: return 0;
  }
  std::string shown = text;
  // After a failed file operation what the store found stands beneath, once.
  if ((msgnr == 1 || msgnr == 4 || msgnr == 7 || msgnr == 9) && fnhasfailure()) {
    shown += "\n\n" + fnfailuretext();
    fnclearfailure();
  }
  wsys::fnmessagebeep(style & wsys::MBICONMASK);
  return wsys::fnmessagebox(hwnd, shown.c_str(), caption_, style);
}

// What the current cell takes, in words.
void Tableclass::fnallowed(long32 c, char* text, size_t size) {
  Boolean bipolar = min < 0.0f ? T : F;
  if (!bintp[fngroupof(c, nullptr)])
    std::snprintf(text, size, "a number from %s to 1", bipolar ? "-1" : "0");
  else if (netpat.test)
    std::snprintf(text, size, "%s", bipolar ? "-1, 0 or 1" : "0, 0.5 or 1");
  else
    std::snprintf(text, size, "%s", bipolar ? "-1 or 1" : "0 or 1");
}

// ---------------------------------------------------------------- keys

long32 Tableclass::fnpagerows() {
  // The rows that fit below the headings: 24 lines give (24 - 4) / 2 = 10. At least 1, so the page
  // keys still move in a very low window.
  return fnmaxi(1, (chtablesz.y - nrheadsz) / fnmaxi(subheadsz, 1));
}

// The sheet's last row: the empty row after a complete extent when the
// storage has room for it, else the extent's last row.
long32 Tableclass::fnlastrow() {
  return maxtabpl.x == patsz && maxtabpl.y < maxpat ? maxtabpl.y + 1 : maxtabpl.y;
}

// A view table has no cursor, so keys scroll the sheet. Control turns Home and End from the ends
// of a row to the ends of the sheet.
void Tableclass::fnviewkey(uint16_t wprm) {
  switch (wprm) {
    case wsys::KEYUP: fnvscroll(wsys::SBLINEUP, 0); break;
    case wsys::KEYDOWN: fnvscroll(wsys::SBLINEDOWN, 0); break;
    case wsys::KEYPRIOR: fnvscroll(wsys::SBPAGEUP, 0); break;
    case wsys::KEYNEXT: fnvscroll(wsys::SBPAGEDOWN, 0); break;
    case wsys::KEYLEFT: fnhscroll(wsys::SBLINELEFT, 0); break;
    case wsys::KEYRIGHT: fnhscroll(wsys::SBLINERIGHT, 0); break;
    case wsys::KEYHOME: ctrl ? fnvscroll(wsys::SBTOP, 0) : fnhscroll(wsys::SBLEFT, 0); break;
    case wsys::KEYEND: ctrl ? fnvscroll(wsys::SBBOTTOM, 0) : fnhscroll(wsys::SBRIGHT, 0); break;
    default: break;
  }
}

Boolean Tableclass::fnkeydown(uint16_t wprm) {
  fnupdatecaret();
  if (shift && !ctrl) {
    switch (wprm) {
      case wsys::KEYUP: fnselectmove(0, -1); return T;
      case wsys::KEYDOWN: fnselectmove(0, 1); return T;
      case wsys::KEYLEFT: fnselectmove(-1, 0); return T;
      case wsys::KEYRIGHT: fnselectmove(1, 0); return T;
      default: break;
    }
  }
  switch (wprm) {
    case wsys::KEYUP:
    case wsys::KEYDOWN:
    case wsys::KEYPRIOR:
    case wsys::KEYNEXT:
    case wsys::KEYLEFT:
    case wsys::KEYRIGHT:
      fnclearselection();
      break;
    case wsys::KEYHOME:
    case wsys::KEYEND:
      if (ctrl) fnclearselection();
      break;
    default: break;
  }
  switch (wprm) {
    case wsys::KEYUP: fnmoverow(int64_t(tabpl.y) - 1); break;
    case wsys::KEYDOWN: fnmoverow(int64_t(tabpl.y) + 1); break;
    case wsys::KEYPRIOR: fnmoverow(int64_t(tabpl.y) - fnpagerows()); break;
    case wsys::KEYNEXT: fnmoverow(int64_t(tabpl.y) + fnpagerows()); break;
    case wsys::KEYHOME:
      if (ctrl) fnmoverow(1);
      else fnhandlekey(71, 0);
      break;
    case wsys::KEYEND:
      if (ctrl) fnmoverow(fnlastrow());
      else fnhandlekey(79, 0);
      break;
    // Left and Right move in the cell's text, and past its ends to the
    // neighbouring cell.
    case wsys::KEYLEFT:
      if (nowpos > 0) fnhandlekey(75, 0);
      else if (tabpl.x != 1 || tabpl.y != 1) fnprevcell();
      break;
    case wsys::KEYRIGHT:
      if (nowpos < bufpos && nowpos < maxlen - 1) fnhandlekey(77, 0);
      else if (!fnisappend(tabpl)) fnnextcell();
      break;
    case wsys::KEYINSERT: fnhandlekey(82, 0); break;
    case wsys::KEYDELETE: fnhandlekey(83, 0); break;
    default: break;
  }
  return T;
}

Boolean Tableclass::fnchar(uint16_t wprm, int32_t lprm) {
  wsys::fnhidecaret(hwnd);
  int rep = lprm & 0xffff;
  if (rep < 1) rep = 1;
  // Tab, Return and Backspace move the cursor alone, out of a selection.
  if (wprm == 8 || wprm == 9 || wprm == 13) fnclearselection();
  for (int i = 0; i < rep; i++) {
    if (wprm == 8) {
      if (nowpos > 0) fnhandlekey(8, 0);
      else if (tabpl.x != 1 || tabpl.y != 1) fnprevcelldelcur();
    } else if (wprm == 9 && !shift && !tabshift) {
      // Tab commits and moves on as Enter does; an empty append cell has
      // nothing to commit and nowhere to go.
      if (bufpos > 0 || !fnisappend(tabpl)) fnnextcell();
    } else if (wprm == 9) {
      if (tabpl.x != 1 || tabpl.y != 1) fnprevcell();
    } else if (wprm == 13) {
      fnnextcell();
    } else if (wprm == wsys::KEYESCAPE) {
      fnclearselection();
      fnreseteditor();  // the edit is dropped: the cell shows its value again
    } else if (wprm == 3) {
      fncopy();  // Ctrl+C
    } else if (wprm == 22) {
      fnpasteclipboard();  // Ctrl+V
    } else if (wprm >= 32 && wprm < 127) {
      fnclearselection();
      fnhandlekey(0, (char)wprm);
    }  // other control characters never enter a cell
  }
  if (wprm == 9) tabshift = F;
  wsys::fnshowcaret(hwnd);
  return T;
}

void Tableclass::fnputch(char c) {
  if (c == 8) {
    locpos.x -= chsz.x;
    return;
  }
  if (fnbegindraw()) {
    fntext(locpos.x, locpos.y, &c, 1);
    fnenddraw();
  }
  locpos.x += chsz.x;
}

// The buffer from its field's start, a blank behind it for a freed place.
void Tableclass::fndrawbuf() {
  int x = locpos.x - nowpos * chsz.x;
  if (!fnbegindraw()) return;
  fntext(x, locpos.y, "      ", maxlen);
  fntext(x, locpos.y, buf, bufpos);
  fnenddraw();
}

void Tableclass::fnhandlekey(int sp, char c) {
  // The first character typed into a cell as it was loaded replaces its
  // text; any other key first makes the text one to edit in place.
  int start = locpos.x - nowpos * chsz.x;
  if (sp == 0 && fresh) bufpos = nowpos = 0;
  fresh = F;
  switch (sp) {
    case 0:
      if (insert) {
        if (bufpos >= maxlen) break;
        std::memmove(buf + nowpos + 1, buf + nowpos, size_t(bufpos - nowpos));
        buf[nowpos] = c;
        bufpos++;
        nowpos++;
        saved = F;
      } else {
        if (bufpos == maxlen && nowpos == bufpos) break;
        buf[nowpos] = c;
        if (nowpos == bufpos) bufpos++;
        nowpos++;
        saved = F;
      }
      break;
    case 8:
      if (nowpos > 0) {
        std::memmove(buf + nowpos - 1, buf + nowpos, size_t(bufpos - nowpos));
        bufpos--;
        nowpos--;
        saved = F;
      }
      break;
    case 71: nowpos = 0; break;
    case 75: if (nowpos > 0) nowpos--; break;
    case 77: if (nowpos < bufpos) nowpos++; break;
    case 79: nowpos = bufpos; break;
    case 82: insert = insert ? F : T; break;
    case 83:
      if (nowpos < bufpos) {
        std::memmove(buf + nowpos, buf + nowpos + 1, size_t(bufpos - nowpos - 1));
        bufpos--;
        saved = F;
      }
      break;
    default: break;
  }
  if (nowpos >= maxlen) nowpos = (int16)(maxlen - 1);
  if (!saved && (sp == 0 || sp == 8 || sp == 83)) edited = T;
  buf[bufpos] = 0;
  locpos.x = start + nowpos * chsz.x;
  if (sp == 0 || sp == 8 || sp == 83) fndrawbuf();
  fnsetlocpos();
}

// Works out the caret's pixel place from the cursor, the position in the text and both bars. Cell
// {1, 1} of a real group 8 wide, unscrolled, with 8 by 16 characters and a number column of 4,
// gives x = 32 + (8 - 6) * 8 / 2 = 40 and y = 64 + 8 = 72.
void Tableclass::fnupdatecaret() {
  long32 j;
  int g = fngroupof(tabpl.x, &j);
  long32 x = fncolx(tabpl.x);
  int f = fnfield(g);
  locpos.x = (int)(x * chsz.x + (subcollen[g] - f) * chsz.x / 2 -
                   hscrollbar.fngetpos() * chsz.x + nowpos * chsz.x);
  locpos.y = (int)((int64_t(tabpl.y - 1) * subheadsz + nrheadsz) * chsz.y +
                   (subheadsz - 1) * chsz.y / 2 - int64_t(vscrollbar.fngetpos()) * chsz.y);
  fnsetlocpos();
}

void Tableclass::fnloadbufdat() {
  int g = fngroupof(tabpl.x, nullptr);
  maxlen = (int16)fnfield(g);
  if (fnisappend(tabpl) || !fnisdata(tabpl.x, tabpl.y)) {
    bufpos = 0;
  } else {
    float v = *fnval(tabpl);
    char t[81];
    fnformat(g, v, t, sizeof t);
    bufpos = (int16)fnmini((int)std::strlen(t), maxlen);
    std::memcpy(buf, t, size_t(bufpos));
  }
  buf[bufpos] = 0;
  fresh = bufpos > 0 ? T : F;
  edited = F;
  if (hwnd) {
    int16 keep = nowpos;
    nowpos = 0;
    fndrawbuf();
    nowpos = keep;
  }
  nowpos = (int16)fnmini(bufpos, maxlen - 1);
  locpos.x += nowpos * chsz.x;
  if (hwnd && wsys::fngetcaretowner() == hwnd) wsys::fnsetcaretpos(locpos.x, locpos.y + chsz.y);
}

// Must follow any change of tabpl. nowpos is cleared before fnupdatecaret so that locpos lands on
// the start of the field, and the new cell is scrolled into view on the way.
void Tableclass::fnreseteditor() {
  bufpos = nowpos = 0;
  buf[0] = 0;
  fnupdatecaret();
  fnloadbufdat();
}

// ---------------------------------------------------------------- values

Boolean Tableclass::fnstoretableval(float* val) {
  buf[bufpos] = 0;
  int g = fngroupof(tabpl.x, nullptr);
  float v;
  // The value kept is the one the file gives back: three decimals.
  Fileclass file;
  if (!fnparse(&v, buf, bintp[g] ? F : T) || !file.fnpatstored(&v, bintp[g], netpat.test)) {
    fnprintmsg(6);
    return F;
  }
  fnsetvalue(val - netpat.table, v);
  edited = F;
  if (fnbegindraw()) {
    fnprintval(locpos.x, locpos.y, F, g, v);
    fnenddraw();
  }
  return T;
}

// Blanks, an optional minus, digits with (real only) one point followed by
// at least one digit; trailing blanks ignored. A minus before zero is
// refused.
Boolean Tableclass::fnparse(float* val, const char* str, Boolean real) {
  if (!str) return F;
  int n = (int)std::strlen(str);
  while (n > 0 && str[n - 1] == ' ') n--;
  int i = 0;
  while (i < n && str[i] == ' ') i++;
  // An empty or blank text is no value, so a data cell cannot be left empty.
  if (i == n) return F;
  Boolean neg = F;
  if (str[i] == '-') {
    neg = T;
    i++;
  }
  // The digits are gathered as one whole number and the point becomes a divisor: "-0.25" gives 25
  // / 100, then the sign.
  double num = 0.0, scale = 1.0;
  int digits = 0, after = 0;
  Boolean point = F;
  for (; i < n; i++) {
    char c = str[i];
    if (c >= '0' && c <= '9') {
      if (digits > 30) return F;
      num = num * 10.0 + (c - '0');
      digits++;
      if (point) {
        after++;
        scale *= 10.0;
      }
    } else if (c == '.' && (real || fnmidpoint()) && !point) {
      point = T;
    } else {
      return F;
    }
  }
  // ".5" is accepted, "5." and a lone point or minus are not.
  if (digits == 0 || (point && after == 0)) return F;
  num /= scale;
  if (neg && num == 0.0) return F;
  float v = (float)(neg ? -num : num);
  if (real) {
    if (v < min || v > max) return F;
  } else if (v != min && v != max && !(netpat.test && v == (min + max) / 2)) {
    return F;  // an input file's binary columns take the mid value too
  }
  *val = v;
  return T;
}

Boolean Tableclass::fnatoi(float* val, const char* str) { return fnparse(val, str, F); }
Boolean Tableclass::fnatof(float* val, const char* str) { return fnparse(val, str, T); }

// ---------------------------------------------------------------- moving

void Tableclass::fnsheetrows(int delta) {
  // A window that shows the whole sheet grows with its rows, up to the frame.
  Boolean fits = clientsz.y >= maxtablesz.y ? T : F;
  // The sheet's height changes first; window, bars and number column are then fitted to it.
  maxtablesz.y += delta * subheadsz * chsz.y;
  if (delta > 0 && fits) {
    int cy = fnmini(maxtablesz.y, fnroom().y) / chsz.y * chsz.y;
    if (cy > clientsz.y) {
      Tpointtype keep = clientsz;
      fnresizeclient(keep.x, cy);
      // An impossible height makes fnsetsize accept the new size as a change, and also keeps it
      // from undoing the growth as if a scroll bar had vanished.
      clientsz.y = -1;
      fnsetsize(keep.x, cy);
    }
  }
  int vis = fnmini(clientsz.y + chsz.y - 1, maxtablesz.y) / chsz.y * chsz.y;
  tablesz.y = vis;
  chtablesz.y = fnmaxi(vis / chsz.y, 1);
  vscrollbar.fnsetmax(hwnd, maxtablesz.y / chsz.y - chtablesz.y);
  // A row number with one digit more widens the number column.
  int n = fnnrwidth((maxtablesz.y / chsz.y - nrheadsz) / subheadsz);
  if (n > nrheadlen) {
    maxtablesz.x += (n - nrheadlen) * chsz.x;
    nrheadlen = (int16)n;
    Tpointtype keep = clientsz;
    clientsz.x = -1;
    fnsetsize(keep.x, keep.y);
  }
  wsys::fninvalidaterect(hwnd, T);
  // Makes the next fnsetlocpos repaint even if it has nothing to scroll.
  paint = T;
}

// The committed current cell was the append cell: the extent takes it in; a
// completed row adds an empty row to the sheet when the storage has room.
void Tableclass::fngrowextent() {
  // With 3 columns the extent goes from {3, 4} to {1, 5}, then to {2, 5}. At {3, 5} the row is
  // complete and the sheet needs a further empty one.
  if (maxtabpl.x == patsz) maxtabpl = Tpointtype{1, maxtabpl.y + 1};
  else maxtabpl.x++;
  if (maxtabpl.x != patsz) return;
  // If the storage cannot grow, the value just entered still counts, but no empty row follows and
  // entry ends there.
  if (maxtabpl.y == maxpat && !fnalloctable()) return;
  fnsheetrows(1);
}

void Tableclass::fnnextcell() {
  // Asked before anything is stored, because growing the extent makes the next place the append
  // cell. The value must be in the array before the growth, which writes the array out and may
  // replace it.
  Boolean append = fnisappend(tabpl);
  if (!fnstoretableval(fnval(tabpl))) return;
  if (append) fngrowextent();
  // In the last column the cursor goes to the start of the next row; with the storage full it
  // stays where it is.
  if (tabpl.x < patsz) tabpl.x++;
  else if (tabpl.y < maxpat) tabpl = Tpointtype{1, tabpl.y + 1};
  fnreseteditor();
}

void Tableclass::fnmoveback() {
  if (tabpl.x > 1) tabpl.x--;
  else if (tabpl.y > 1) tabpl = Tpointtype{(int)patsz, tabpl.y - 1};
  fnreseteditor();
}

void Tableclass::fnprevcell() {
  // An untouched append cell has nothing to commit and may be left; otherwise invalid text holds
  // the cursor.
  if (!(bufpos == 0 && fnisappend(tabpl)) && !fnstoretableval(fnval(tabpl))) return;
  fnmoveback();
}

// Backspace at the start of a cell. If the cell is the last value and its text is empty, the
// extent gives that value up: with 3 columns {1, 4} becomes {3, 3}, and {1, 1} becomes the empty
// {0, 1}. An emptied cell further up is refused as invalid, since the values have no gaps.
void Tableclass::fnprevcelldelcur() {
  Boolean last = tabpl.x == maxtabpl.x && tabpl.y == maxtabpl.y ? T : F;
  if (bufpos > 0 || (fnisdata(tabpl.x, tabpl.y) && !last)) {
    if (!fnstoretableval(fnval(tabpl))) return;
  } else if (last) {
    Boolean wascomplete = maxtabpl.x == patsz ? T : F;
    if (maxtabpl.x == 1) maxtabpl = maxtabpl.y > 1 ? Tpointtype{(int)patsz, maxtabpl.y - 1} : Tpointtype{0, 1};
    else maxtabpl.x--;
    // A complete last row had an empty row below it, which goes once the row is broken. When the
    // extent falls back to the end of the row before, the emptied row itself serves as the empty
    // one.
    if (wascomplete) fnsheetrows(-1);
  }
  fnmoveback();
}

// Commits the current cell before the cursor jumps elsewhere; F when the
// value is invalid (the cursor stays).
Boolean Tableclass::fnleavecell() {
  // Asked before the commit for the same reason as in fnnextcell; an empty append cell is left as
  // it is.
  Boolean append = fnisappend(tabpl);
  if (bufpos == 0 && append) return T;
  if (!fnstoretableval(fnval(tabpl))) return F;
  if (append) fngrowextent();
  return T;
}

// Value c of row r, or the append cell when that lies beyond the extent.
void Tableclass::fnplacecell(long32 c, int64_t r) {
  // Keeps the cursor on a value or the append cell, so no gap can arise. With 3 columns and the
  // extent {1, 5}, both {3, 5} and any cell of a later row lead to {2, 5}. With the storage full
  // and complete, the last value is taken.
  if (r == maxtabpl.y && c > maxtabpl.x) {
    tabpl = fnappendcell();
  } else if (r > maxtabpl.y) {
    if (maxtabpl.x < patsz) tabpl = fnappendcell();
    else if (maxtabpl.y < maxpat) tabpl = Tpointtype{1, maxtabpl.y + 1};
    else tabpl = maxtabpl;
  } else {
    tabpl = Tpointtype{(int)c, (int)r};
  }
}

void Tableclass::fnmoverow(int64_t r) {
  // The cell is committed before the row is clamped, because the commit may add the row that
  // fnlastrow then counts.
  if (!fnleavecell()) return;
  if (r < 1) r = 1;
  if (r > fnlastrow()) r = fnlastrow();
  fnplacecell(tabpl.x, r);
  fnreseteditor();
}

Boolean Tableclass::fnlbuttondown(int xpos, int ypos) {
  if (!fnleavecell()) return T;
  // Shift+click selects from the current cell; a press starts a drag.
  Tpointtype anchor = shift && selanchor.x == 0 ? tabpl : selanchor;
  long32 c;
  int64_t r;
  fncellat(xpos, ypos, &c, &r);
  fnplacecell(c, r);
  fnclearselection();
  selanchor = shift ? anchor : tabpl;
  dragging = T;
  if (shift) {
    wsys::fninvalidaterect(hwnd, T);
    paint = T;
  }
  fnreseteditor();
  return T;
}

// ---------------------------------------------------------------- storage and files

Boolean Tableclass::fnalloctable() {
  if (maxtabpl.x != patsz || maxtabpl.y != maxpat) return F;
  netpat.npat = maxpat;
  Boolean wrote = fnfileop(T, T);
  if (!wrote) {
    fnprintmsg(7);
    return F;
  }
  float* old = netpat.table;
  float* fresh = fnnewfloats((int64_t(maxpat) + 10) * patsz);
  if (!fresh) {
    wsys::fndelete(tmppath);
    fnprintmsg(8);
    return F;
  }
  netpat.table = fresh;
  Boolean read = fnfileop(F, T);
  if (!read) {
    netpat.table = old;
    delete[] fresh;
    wsys::fndelete(tmppath);
    fnprintmsg(9);
    return F;
  }
  fnclearrows(maxpat, maxpat + 10);
  maxpat += 10;
  delete[] old;
  return T;
}

// Rows from (0-based) to before upto hold no data yet: zeros, as in a new file.
void Tableclass::fnclearrows(long32 from, long32 upto) {
  if (upto > from)
    std::fill(netpat.table + int64_t(from) * patsz, netpat.table + int64_t(upto) * patsz, 0.0f);
}

Boolean Tableclass::fnfileop(Boolean save, Boolean park) {
  Fileclass file;
  filebusy = T;
  Boolean ok = park ? (save ? file.fnfputtmppat(&netpat, tmppath) : file.fnfgettmppat(&netpat, tmppath))
               : save ? file.fnfputpat(&netpat)
                      : file.fnfgetpat(&netpat);
  filebusy = F;
  if (ok && save && !park) {
    char path[81];
    fnpath(path);
    filestamp = wsys::fnfilestamp(path);
  }
  return ok;
}

void Tableclass::fnpath(char* path) {
  Fileclass file;
  file.fnfgetpath(path, netpat.output ? FOUT : netpat.test ? FINP : FPAT, netpat.fname);
  for (char* p = path; *p; p++)
    if (*p == '\\') *p = '/';  // as the messages name files
}

// Before the table writes its file: when another writer changed the file
// since the table read or wrote it, question 12 decides. IDYES overwrites;
// IDNO keeps the other file and the table is closed without saving;
// IDCANCEL does neither.
int Tableclass::fnaskchanged() {
  char path[81];
  fnpath(path);
  // A file gone since is overwritten by nobody's loss.
  wsys::Filestamptype now = wsys::fnfilestamp(path);
  if (!now.exists || wsys::fnsamestamp(filestamp, now)) return wsys::IDYES;
  int ans = fnprintmsg(12);
  if (ans == wsys::IDNO) discard = T;
  return ans;
}

Boolean Tableclass::fncommand(uint16_t command) {
  switch (command) {
    case TABPICTURES: fnsetpictures(pictures ? F : T); return T;
    case TABUNDO: fnundo(); return T;
    case TABREDO: fnredo(); return T;
    case TABCOPY: fncopy(); return T;
    case TABPASTE: fnpasteclipboard(); return T;
    default: break;
  }
  if (command != 141) return F;
  if (netpat.view) return T;
  netpat.npat = fncomplete();
  if (saved || fncompletetyped() == 0) return T;
  int ans = fnaskchanged();
  if (ans == wsys::IDNO) wsys::fnpost(hwnd, wsys::WMCOMMAND, CLOSECOMMAND, 0);
  if (ans != wsys::IDYES) return T;
  if (!fntaketyped()) return T;
  if (!fnfileop(T)) {
    fnprintmsg(4);
  } else {
    saved = T;
    fnforgetsteps();
  }
  return T;
}

Boolean Tableclass::fnoffersave() {
  if (filebusy) return F;  // asked while its file is being written: later
  if (netpat.view || discard) return T;
  netpat.npat = fncomplete();
  if (saved || fncompletetyped() == 0) return T;
  int ans = fnprintmsg(2);
  if (ans == wsys::IDCANCEL) return F;
  if (ans != wsys::IDYES) return T;
  ans = fnaskchanged();
  if (ans != wsys::IDYES) return ans == wsys::IDNO ? T : F;
  if (!fntaketyped()) return F;
  // A failed save keeps the table open: closing would lose the values.
  if (!fnfileop(T)) {
    fnprintmsg(4);
    return F;
  }
  saved = T;
  fnforgetsteps();
  return T;
}

// A shutdown skips the question about changes but not the wait for a running file operation. F
// means the table is still open and whole.
Boolean Tableclass::fnclose(Boolean shutdown) {
  if (filebusy) return F;  // asked while its file is being written: later
  if (!shutdown && !fnoffersave()) return F;
  if (wsys::fngetcaretowner() == hwnd && hwnd) wsys::fndestroycaret();
  fnfree();
  Handle h = hwnd;
  // Cleared before the window is destroyed, so messages that arrive during the destruction find a
  // table without a window and no waiting keys are run.
  hwnd = 0;
  if (h) {
    // The frame gets its own menu back; another child that becomes active sets its own.
    if (wsys::fngetmenu(happwnd) == hmenu) {
      wsys::fnmdisetmenu(hparwnd, happmenu, happdocmenu);
      wsys::fndrawmenubar(happwnd);
    }
    wsys::fnmdidestroy(hparwnd, h);
  }
  return T;
}

// ---------------------------------------------------------------- pictures

namespace {

// The grid columns of each group, per file, while the program runs.
std::map<std::string, std::array<long32, 3>> piccolsmemo;

// Pixels left free at the window's edge and after each picture.
const int PICGAP = 12;

}  // namespace

long32 fnpicturecols(const char* fname) {
  auto it = piccolsmemo.find(std::string("P/") + fname);
  return it != piccolsmemo.end() ? it->second[0] : 0;
}

// The prefix keeps the result, test and training tables of one net apart, so each remembers its
// own grid widths.
std::string Tableclass::fnpickey() {
  return std::string(netpat.output ? "O/" : netpat.test ? "I/" : "P/") + netpat.fname;
}

// Only binary groups can be drawn as pictures; a table with real values alone stays a sheet.
Boolean Tableclass::fnhaspictures() {
  for (int g = 0; g < ncol; g++)
    if (bintp[g]) return T;
  return F;
}

void Tableclass::fnsetpictures(Boolean on) {
  if (on == pictures) return;
  if (on) {
    if (!fnhaspictures()) {
      wsys::fnmessagebeep(wsys::MBICONEXCLAMATION);
      return;
    }
    if (!netpat.view && !fnleavecell()) return;  // an invalid value stays to be mended
    auto it = piccolsmemo.find(fnpickey());
    for (int g = 0; g < ncol; g++)
      piccols[g] = it != piccolsmemo.end() ? it->second[g] : fnsquarecols(nsubcol[g]);
    // The width first shown counts as given: the weight window takes it.
    if (bintp[0]) piccolsmemo[fnpickey()] = {piccols[0], piccols[1], piccols[2]};
    pictures = T;
    pictop = 0;
    if (wsys::fngetcaretowner() == hwnd) {
      wsys::fnhidecaret(hwnd);
      wsys::fndestroycaret();
    }
    fnpiclayout();
  } else {
    pictures = F;
    fnsizeprm();
    if (!netpat.view) fnreseteditor();
    if (!netpat.view && wsys::fnmdigetactive(hparwnd) == hwnd) fnsetfocus(1);
  }
  wsys::fncheckmenuitem(hmenu, TABPICTURES, pictures);
  wsys::fninvalidaterect(hwnd, T);
}

// Changes the grid width of the groups by the same step, holding each between 1 and its number of
// values, and remembers the result for the file.
void Tableclass::fnsetpiccols(long32 delta) {
  for (int g = 0; g < ncol; g++) {
    long32 c = piccols[g] + delta;
    piccols[g] = c < 1 ? 1 : c > nsubcol[g] ? nsubcol[g] : c;
  }
  std::array<long32, 3> keep = {piccols[0], piccols[1], piccols[2]};
  piccolsmemo[fnpickey()] = keep;
  fnpiclayout();
  wsys::fninvalidaterect(hwnd, T);
}

// Rows shown in the picture view: the data rows (an edit table's rows
// cannot be added here).
long32 Tableclass::fnpicrows() { return maxtabpl.x == 0 ? 0 : maxtabpl.y; }

// Works out cell size, item size, patterns per line and the vertical range from the grid widths
// and clientsz. It must run after any change of these, before fnpicture or painting uses the
// results.
void Tableclass::fnpiclayout() {
  long32 side = 1;
  for (int g = 0; g < ncol; g++)
    if (bintp[g]) side = std::max({side, piccols[g], fngridrows(nsubcol[g], piccols[g])});
  // One cell size serves all pictures, so the longest side decides: 5 cells give 72 / 5 = 14, held
  // at 12, 16 give 4 and 60 give 1, raised to 2.
  piccell = fnmaxi(2, fnmini(12, 72 / (int)side));
  long32 h = 1;
  for (int g = 0; g < ncol; g++)
    if (bintp[g]) h = std::max(h, fngridrows(nsubcol[g], piccols[g]));
  // Patterns flow left to right, as many to a line as the window is wide;
  // each has its number above its pictures.
  picrowh = chsz.y + (int)h * piccell + PICGAP;
  int itemw = 0;
  for (int g = 0; g < ncol; g++)
    if (bintp[g]) itemw += (int)piccols[g] * piccell + PICGAP;
  // Wide enough for the pattern number even above a very small picture.
  itemw = fnmaxi(itemw, 4 * chsz.x + PICGAP);
  // With 800 pixels and items of 72 this is (800 - 12) / 72 = 10 to a line; a narrow window still
  // shows one.
  picperline = fnmaxi(1, (clientsz.x - PICGAP) / itemw);
  picitemw = itemw;
  // Rounded up so that a last line with few patterns counts: 25 patterns at 10 to a line make 3
  // lines.
  long32 lines = (fnpicrows() + picperline - 1) / picperline;
  long32 shown = fnmaxi(1, (clientsz.y - PICGAP) / fnmaxi(picrowh, 1));
  long32 maxtop = std::max<long32>(0, lines - shown);
  wsys::fnsetscrollrange(hwnd, wsys::SBVERT, 0, (int)maxtop, T);
  wsys::fnsetscrollrange(hwnd, wsys::SBHORZ, 0, 0, T);
  // Wider lines mean fewer of them, so the old top line may now lie past the end.
  pictop = std::min(pictop, maxtop);
  wsys::fnsetscrollpos(hwnd, wsys::SBVERT, (int)pictop, T);
}

Bitmaptype Tableclass::fnpicture(long32 r, int g) {
  long32 line = (r - 1) / picperline, at = (r - 1) % picperline;
  int x = PICGAP + (int)at * picitemw;
  for (int k = 0; k < g; k++)
    if (bintp[k]) x += (int)piccols[k] * piccell + PICGAP;
  return Bitmaptype{x, PICGAP + chsz.y + (int)(line - pictop) * picrowh, piccell, piccols[g]};
}

void Tableclass::fnpaintpictures() {
  fnsetdcattr();
  long32 c = 1;
  long32 first[3];
  // Where each group's values begin within a row. Real groups are not drawn, but their values must
  // still be passed over.
  for (int g = 0; g < ncol; c += nsubcol[g], g++) first[g] = c - 1;
  for (long32 r = pictop * picperline + 1; r <= fnpicrows(); r++) {
    Bitmaptype b0 = fnpicture(r, 0);
    // Ends once the pattern number itself would fall below the window.
    if (b0.y - chsz.y > clientsz.y) break;
    char t[16];
    std::snprintf(t, sizeof t, "%ld", (long)r);
    fntext(PICGAP + (int)((r - 1) % picperline) * picitemw, b0.y - chsz.y, t, -1);
    for (int g = 0; g < ncol; g++)
      if (bintp[g])
        fndrawbitmap(hdc, fnpicture(r, g), netpat.table + (size_t)(r - 1) * patsz + first[g],
                     nsubcol[g], min, max);
  }
  if (fnpicrows() == 0) fntext(chsz.x, PICGAP, "No patterns yet.", -1);
}

// Takes the wanted top line and clamps it to the range fnpiclayout gave the bar, so callers may
// ask for lines before the start or past the end.
void Tableclass::fnpicscroll(long32 top) {
  int mn = 0, mx = 0;
  wsys::fngetscrollrange(hwnd, wsys::SBVERT, &mn, &mx);
  top = std::max<long32>(0, std::min<long32>(top, mx));
  if (top == pictop) return;
  pictop = top;
  wsys::fnsetscrollpos(hwnd, wsys::SBVERT, (int)pictop, T);
  wsys::fninvalidaterect(hwnd, T);
}

// A click on a value of an edit table's picture flips it between the
// lowest and the highest value (a mid value becomes the highest), as if
// that value had been typed in its cell.
Boolean Tableclass::fnpicclick(int x, int y) {
  if (netpat.view) return T;
  long32 c = 0;
  for (int g = 0; g < ncol; c += nsubcol[g], g++) {
    if (!bintp[g]) continue;
    for (long32 r = pictop * picperline + 1; r <= fnpicrows(); r++) {
      long32 k = fnbitmaphit(fnpicture(r, g), nsubcol[g], x, y);
      if (k < 0) continue;
      int64_t at = int64_t(r - 1) * patsz + c + k;
      fnsetvalue(at, netpat.table[at] == max ? min : max);
      wsys::fninvalidaterect(hwnd, T);
      return T;
    }
  }
  return T;
}

// Handles what differs in the picture view and gives F for the rest. Sizes and keys must not reach
// the sheet's code, which would lay out the sheet or move its hidden cursor.
Boolean Tableclass::fnpicturemsg(uint16_t msg, uint16_t wprm, int32_t lprm) {
  // The lines that fit in the window, at least 1 so that the page keys still move.
  long32 page = fnmaxi(1, (clientsz.y - PICGAP) / fnmaxi(picrowh, 1));
  switch (msg) {
    case wsys::WMSIZE: {
      wsys::Recttype cr;
      if (wsys::fngetclientrect(hwnd, &cr)) clientsz = Tpointtype{cr.right, cr.bottom};
      fnpiclayout();
      wsys::fninvalidaterect(hwnd, T);
      return T;
    }
    case wsys::WMLBUTTONDOWN:
      return fnpicclick(lprm & 0xffff, (lprm >> 16) & 0xffff);
    case wsys::WMVSCROLL:
      fnpicscroll(fnscrollrow(wprm, lprm, pictop, page, fnpicrows()));
      return T;
    case wsys::WMHSCROLL:
      return T;
    case wsys::WMKEYDOWN:
      if (wprm == wsys::KEYCONTROL) ctrl = T;
      switch (wprm) {
        case wsys::KEYUP: fnpicscroll(pictop - 1); break;
        case wsys::KEYDOWN: fnpicscroll(pictop + 1); break;
        case wsys::KEYPRIOR: fnpicscroll(pictop - page); break;
        case wsys::KEYNEXT: fnpicscroll(pictop + page); break;
        case wsys::KEYHOME: if (ctrl) fnpicscroll(0); break;
        // The number of patterns is never less than the number of lines, so this reaches the end
        // once fnpicscroll has clamped it.
        case wsys::KEYEND: if (ctrl) fnpicscroll(fnpicrows()); break;
        default: break;
      }
      return T;
    case wsys::WMKEYUP:
      if (wprm == wsys::KEYCONTROL) ctrl = F;
      // F lets the sheet's handling see the release too, which also clears the Shift state.
      return F;
    case wsys::WMCHAR:
      // '+' and '-' give the grids one column more or less.
      if (wprm == '+') fnsetpiccols(1);
      else if (wprm == '-') fnsetpiccols(-1);
      // Characters stop here, so typing cannot change the cell hidden behind the pictures.
      return T;
    default:
      return F;
  }
}
