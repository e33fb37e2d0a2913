// Pattern tables as spreadsheets: the frame of the current cell, block
// selection by Shift+arrows and drags, copy and paste of tab-separated
// text, and undo/redo of every change of values or extent since the last
// save.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "table/table.h"
#include "wsys/qt/clipboard.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/menu.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/window.h"

namespace {

const wsys::Colourtype CURCOLOUR = wsys::fnrgb(255, 255, 0);
// No table holds more rows than values (table.cpp: 2^26).
const int64_t MAXTABLEROWS = int64_t(1) << 26;
// Changed values the undo history keeps at most (16 bytes each): older
// steps are forgotten beyond it, and a larger step cannot be undone.
const size_t MAXUNDOCELLS = size_t(1) << 22;

// Lines of tab-separated cells; "\r\n" ends a line too, and the line end
// after the last line is no empty line.
std::vector<std::vector<std::string>> fnsplitcells(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells;
    size_t c = 0;
    for (;;) {
      size_t tab = line.find('\t', c);
      cells.push_back(line.substr(c, tab == std::string::npos ? std::string::npos : tab - c));
      if (tab == std::string::npos) break;
      c = tab + 1;
    }
    rows.push_back(cells);
    at = end + 1;
  }
  return rows;
}

std::string fntrim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Cell order in the sheet: by row, then by value.
bool fnbefore(Tpointtype a, Tpointtype b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

}  // namespace

// ---------------------------------------------------------------- steps

void Tableclass::fnbeginstep() {
  if (stepdepth++ > 0) return;
  step.cells.clear();
  step.extbefore = maxtabpl;
  steptoolarge = F;
}

void Tableclass::fnendstep() {
  if (--stepdepth > 0) return;
  step.extafter = maxtabpl;
  Boolean moved = step.extbefore.x != step.extafter.x || step.extbefore.y != step.extafter.y;
  if (steptoolarge) {
    // Nothing before this step can be reached any more.
    step.cells.clear();
    undos.clear();
    redos.clear();
    undocells = 0;
    fnsetundomenu();
    return;
  }
  if (step.cells.empty() && !moved) return;
  undocells += step.cells.size();
  undos.push_back(step);
  for (const Undosteptype& r : redos) undocells -= r.cells.size();
  redos.clear();
  step.cells.clear();
  while (undocells > MAXUNDOCELLS && undos.size() > 1) {
    undocells -= undos.front().cells.size();
    undos.erase(undos.begin());
  }
  fnsetundomenu();
}

void Tableclass::fnsetundomenu() {
  if (netpat.view || !hwnd || wsys::fnmdigetactive(hparwnd) != hwnd) return;
  wsys::fnenablemenuitem(hmenu, TABUNDO, undos.empty() ? wsys::MFGRAYED : wsys::MFENABLED);
  wsys::fnenablemenuitem(hmenu, TABREDO, redos.empty() ? wsys::MFGRAYED : wsys::MFENABLED);
}

void Tableclass::fnforgetsteps() {
  undos.clear();
  redos.clear();
  undocells = 0;
  fnsetundomenu();
}

void Tableclass::fnsetvalue(int64_t at, float v) {
  float* p = netpat.table + at;
  if (std::memcmp(p, &v, sizeof v) == 0) return;  // a value entered again as it was
  // A value written twice in one step is recorded twice: undone in reverse
  // order and redone in order, it comes back right either way.
  if (stepdepth > 0 && !steptoolarge) {
    if (step.cells.size() >= MAXUNDOCELLS) {
      steptoolarge = T;
      step.cells.clear();
      step.cells.shrink_to_fit();
    } else {
      step.cells.push_back(Cellchangetype{at, *p, v});
    }
  }
  *p = v;
  saved = F;
}

void Tableclass::fnsyncsheet() {
  int64_t want = std::min<int64_t>(int64_t(fncomplete()) + 1, maxpat);
  int64_t have = (maxtablesz.y / chsz.y - nrheadsz) / subheadsz;
  if (want != have) fnsheetrows((int)(want - have));
}

void Tableclass::fnapplystep(const Undosteptype& s, Boolean redo) {
  if (redo) {
    for (const Cellchangetype& c : s.cells) netpat.table[c.at] = c.after;
  } else {
    for (size_t k = s.cells.size(); k-- > 0;) netpat.table[s.cells[k].at] = s.cells[k].before;
  }
  maxtabpl = redo ? s.extafter : s.extbefore;
  fnsyncsheet();
  selanchor = Tpointtype{0, 0};
  // The cursor goes to the first value the step changed, as far as the
  // extent now reaches.
  if (!pictures && !s.cells.empty()) {
    int64_t at = s.cells.front().at;
    fnplacecell(long32(at % patsz) + 1, at / patsz + 1);
  } else if (!pictures) {
    fnplacecell(tabpl.x, tabpl.y);
  }
  wsys::fninvalidaterect(hwnd, T);
  paint = T;
  if (!pictures) fnreseteditor();
}

void Tableclass::fnundo() {
  if (netpat.view) return;
  // Typing not yet entered is undone first, as Escape drops it.
  if (!pictures && edited) {
    fnreseteditor();
  } else if (!undos.empty()) {
    Undosteptype s = undos.back();
    undos.pop_back();
    fnapplystep(s, F);
    redos.push_back(s);
  } else {
    wsys::fnmessagebeep(0);
  }
  saved = undos.empty() && !edited ? T : F;
  step.extbefore = maxtabpl;  // the step of this message changed nothing
  fnsetundomenu();
}

void Tableclass::fnredo() {
  if (netpat.view) return;
  if (redos.empty() || (!pictures && edited)) {
    wsys::fnmessagebeep(0);
    return;
  }
  Undosteptype s = redos.back();
  redos.pop_back();
  fnapplystep(s, T);
  undos.push_back(s);
  saved = F;
  step.extbefore = maxtabpl;
  fnsetundomenu();
}

// ---------------------------------------------------------------- the current cell and the selection

Boolean Tableclass::fnselection(Tpointtype* from, Tpointtype* to) {
  if (selanchor.x == 0 || tabpl.x == 0 || (selanchor.x == tabpl.x && selanchor.y == tabpl.y))
    return F;
  *from = Tpointtype{std::min(selanchor.x, tabpl.x), std::min(selanchor.y, tabpl.y)};
  *to = Tpointtype{std::max(selanchor.x, tabpl.x), std::max(selanchor.y, tabpl.y)};
  return T;
}

Boolean Tableclass::fnisselected(long32 c, long32 r) {
  Tpointtype a, b;
  return fnselection(&a, &b) && c >= a.x && c <= b.x && r >= a.y && r <= b.y ? T : F;
}

void Tableclass::fnclearselection() {
  if (selanchor.x == 0) return;
  Tpointtype a, b;
  Boolean shown = fnselection(&a, &b);
  selanchor = Tpointtype{0, 0};
  if (!shown) return;
  wsys::fninvalidaterect(hwnd, T);
  paint = T;
}

// A frame two pixels wide just inside the cell's grid lines, left out
// where the cell lies under the fixed headings.
void Tableclass::fncellframe(long32 c, long32 r, Handle pen) {
  long32 j;
  int g = fngroupof(c, &j);
  int x0 = (int)(fncolx(c) - hscrollbar.fngetpos()) * chsz.x;
  int y0 = (int)((int64_t(nrheadsz) + int64_t(r - 1) * subheadsz - vscrollbar.fngetpos()) * chsz.y);
  int w = subcollen[g] * chsz.x, h = subheadsz * chsz.y;
  int left = nrheadlen * chsz.x, top = nrheadsz * chsz.y;
  if (x0 + w <= left || y0 + h <= top || x0 >= clientsz.x || y0 >= clientsz.y) return;
  Handle old = wsys::fnselectobject(hdc, pen);
  for (int k = 1; k <= 2; k++) {
    int xa = x0 + k, xb = x0 + w - 2 - k, ya = y0 + k, yb = y0 + h - 2 - k;
    int cx = std::max(xa, left), cy = std::max(ya, top);
    if (xb < cx || yb < cy) continue;
    if (ya >= top) {
      wsys::fnmoveto(hdc, cx, ya);
      wsys::fnlineto(hdc, xb + 1, ya);
    }
    wsys::fnmoveto(hdc, cx, yb);
    wsys::fnlineto(hdc, xb + 1, yb);
    if (xa >= left) {
      wsys::fnmoveto(hdc, xa, cy);
      wsys::fnlineto(hdc, xa, yb + 1);
    }
    wsys::fnmoveto(hdc, xb, cy);
    wsys::fnlineto(hdc, xb, yb + 1);
  }
  wsys::fnselectobject(hdc, old);
}

// Moves the frame to the current cell.
void Tableclass::fnmarkcell() {
  if (netpat.view || pictures || !hwnd) return;
  if (framecell.x == tabpl.x && framecell.y == tabpl.y) return;
  if (!fnbegindraw()) return;
  if (framecell.x > 0 && framecell.x <= patsz)
    fncellframe(framecell.x, framecell.y, fnisselected(framecell.x, framecell.y) ? hselpen : hbkpen);
  fncellframe(tabpl.x, tabpl.y, hcurpen);
  framecell = tabpl;
  fnenddraw();
}

// Shift+arrow: the cursor moves a cell and the block from where it started
// to it is selected.
void Tableclass::fnselectmove(int dx, int dy) {
  if (!fnleavecell()) return;
  if (selanchor.x == 0) selanchor = tabpl;
  int64_t r = int64_t(tabpl.y) + dy;
  long32 c = tabpl.x + dx;
  if (c < 1) c = 1;
  if (c > patsz) c = patsz;
  if (r < 1) r = 1;
  if (r > fnlastrow()) r = fnlastrow();
  fnplacecell(c, r);
  wsys::fninvalidaterect(hwnd, T);
  paint = T;
  fnreseteditor();
}

// The cell under a point of the client area; the fixed headings and row
// numbers stand for the first row and column in view.
Boolean Tableclass::fncellat(int xpos, int ypos, long32* c, int64_t* r) {
  if (xpos < nrheadlen * chsz.x) xpos = nrheadlen * chsz.x;
  if (ypos < nrheadsz * chsz.y) ypos = nrheadsz * chsz.y;
  int64_t x = int64_t(xpos) + int64_t(hscrollbar.fngetpos()) * chsz.x - int64_t(nrheadlen) * chsz.x;
  *c = 1;
  if (x >= 0) {
    int64_t acc = 0;
    for (*c = 1; *c <= patsz; (*c)++) {
      acc += subcollen[fngroupof(*c, nullptr)] * chsz.x;
      if (x < acc) break;
    }
    if (*c > patsz) *c = patsz;
  }
  int64_t y = int64_t(ypos) + int64_t(vscrollbar.fngetpos()) * chsz.y - int64_t(nrheadsz) * chsz.y;
  *r = y < 0 ? 1 : y / (subheadsz * chsz.y) + 1;
  return T;
}

// A drag from a button press selects the block up to the cell under the pointer.
void Tableclass::fnmousemove(int xpos, int ypos) {
  if (!dragging || pictures) return;
  long32 c;
  int64_t r;
  fncellat(xpos, ypos, &c, &r);
  Tpointtype was = tabpl;
  fnplacecell(c, r);
  if (tabpl.x == was.x && tabpl.y == was.y) return;
  wsys::fninvalidaterect(hwnd, T);
  paint = T;
  fnreseteditor();
}

// ---------------------------------------------------------------- clipboard

Boolean Tableclass::fncopy() {
  if (pictures) return F;
  if (!netpat.view && !fnleavecell()) return F;
  Tpointtype a, b;
  if (!fnselection(&a, &b)) {
    if (tabpl.x == 0) return F;  // a view table has no current cell
    a = b = tabpl;
  }
  std::string text;
  char t[81];
  for (long32 r = a.y; r <= b.y; r++) {
    for (long32 c = a.x; c <= b.x; c++) {
      if (c > a.x) text += '\t';
      if (!fnisdata(c, r)) continue;
      fnformat(fngroupof(c, nullptr), netpat.table[(int64_t(r) - 1) * patsz + c - 1], t, sizeof t);
      text += fntrim(t);
    }
    text += '\n';
  }
  return wsys::fnsetclipboardtext(text);
}

Boolean Tableclass::fnpasteclipboard() {
  std::string text;
  if (netpat.view || pictures || !wsys::fngetclipboardtext(&text)) {
    wsys::fnmessagebeep(0);
    return F;
  }
  return fnpaste(text);
}

Boolean Tableclass::fnpaste(const std::string& text) {
  if (netpat.view || pictures) return F;
  if (!fnleavecell()) return F;
  std::vector<std::vector<std::string>> rows = fnsplitcells(text);
  // Empty cells at the end of a line are no values (a ragged block).
  for (auto& row : rows)
    while (!row.empty() && fntrim(row.back()).empty()) row.pop_back();
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  if (rows.empty()) {
    wsys::fnmessagebeep(0);
    return F;
  }
  Tpointtype at = tabpl, b;
  if (!fnselection(&at, &b)) at = tabpl;
  if (int64_t(at.y) + int64_t(rows.size()) > MAXTABLEROWS) {
    fnpastemsg(11, 0, 0, "rows");
    return F;
  }
  // Every value checked first: a refused one names its cell and nothing is pasted.
  std::vector<float> vals;
  Tpointtype end = maxtabpl;  // the extent once pasted
  Fileclass file;
  for (size_t i = 0; i < rows.size(); i++) {
    int64_t r = int64_t(at.y) + int64_t(i);
    for (size_t j = 0; j < rows[i].size(); j++) {
      long32 c = at.x + long32(j);
      std::string cell = fntrim(rows[i][j]);
      if (c > patsz) {
        fnpastemsg(11, (long32)r, c, cell);
        return F;
      }
      int g = fngroupof(c, nullptr);
      float v;
      if (!fnparse(&v, cell.c_str(), bintp[g] ? F : T) || !file.fnpatstored(&v, bintp[g], netpat.test))
      {
        fnpastemsg(10, (long32)r, c, cell);
        return F;
      }
      vals.push_back(v);
      Tpointtype p{(int)c, (int)r};
      if (fnbefore(end, p)) end = p;
    }
  }
  // The extent may grow only over pasted cells: no empty cell inside the data.
  Tpointtype first = fnappendcell();
  if (!fnbefore(end, first)) {
    for (int64_t r = first.y; r <= end.y; r++) {
      long32 lo = r == first.y ? first.x : 1, hi = r == end.y ? end.x : patsz;
      int64_t i = r - at.y;
      long32 n = i >= 0 && i < (int64_t)rows.size() ? (long32)rows[size_t(i)].size() : 0;
      long32 phi = at.x + n - 1;
      if (n == 0 || lo < at.x || hi > phi) {
        fnpastemsg(11, (long32)r, n == 0 || lo < at.x ? lo : phi + 1, "");
        return F;
      }
    }
  }
  if (end.y >= maxpat && !fngrowto(end.y + 1)) return F;
  size_t k = 0;
  for (size_t i = 0; i < rows.size(); i++)
    for (size_t j = 0; j < rows[i].size(); j++)
      fnsetvalue((int64_t(at.y) + int64_t(i) - 1) * patsz + at.x - 1 + int64_t(j), vals[k++]);
  maxtabpl = end;
  fnsyncsheet();
  // The pasted block stays selected, the cursor at its first value.
  long32 w = 0;
  for (const auto& row : rows) w = std::max<long32>(w, (long32)row.size());
  selanchor = Tpointtype{(int)(at.x + w - 1), (int)(at.y + (long32)rows.size() - 1)};
  tabpl = at;
  wsys::fninvalidaterect(hwnd, T);
  paint = T;
  fnreseteditor();
  return T;
}

// Storage for at least that many rows, in whole tens, values kept.
Boolean Tableclass::fngrowto(long32 rows) {
  long32 want = (long32)((int64_t(rows) + 9) / 10 * 10);
  if (want <= maxpat) return T;
  float* fresh = fnnewvalues(int64_t(want) * patsz);
  if (!fresh) {
    fnprintmsg(8);
    return F;
  }
  std::copy(netpat.table, netpat.table + int64_t(maxpat) * patsz, fresh);
  delete[] netpat.table;
  netpat.table = fresh;
  fnclearrows(maxpat, want);
  maxpat = want;
  return T;
}

// Message 10 (a value refused) or 11 (a cell outside the sheet, or one
// that would stay empty), naming the row and the column.
int Tableclass::fnpastemsg(int msgnr, long32 r, long32 c, const std::string& what) {
  char text[400], allowed[64], where[96];
  long32 j = 0;
  int g = c <= patsz ? fngroupof(c, &j) : 0;
  if (c <= patsz) std::snprintf(where, sizeof where, "row %ld, column %ld (%s %ld)", (long)r, (long)c, head[g], (long)(j + 1));
  else std::snprintf(where, sizeof where, "row %ld, column %ld", (long)r, (long)c);
  std::string shown = what.size() > 40 ? what.substr(0, 40) + "..." : what;
  if (msgnr == 10) {
    fnallowed(c, allowed, sizeof allowed);
    std::snprintf(text, sizeof text, "Nothing pasted into table %s:\n%s: \"%s\" is not valid.\nAllowed: %s.",
                  netpat.fname, where, shown.c_str(), allowed);
  } else if (what == "rows") {
    std::snprintf(text, sizeof text, "Nothing pasted into table %s:\nmore rows than a table holds.",
                  netpat.fname);
  } else if (c > patsz) {
    std::snprintf(text, sizeof text, "Nothing pasted into table %s:\n%s lies beyond the last column (%ld).",
                  netpat.fname, where, (long)patsz);
  } else {
    std::snprintf(text, sizeof text,
                  "Nothing pasted into table %s:\n%s would stay empty before the pasted values.",
                  netpat.fname, where);
  }
  wsys::fnmessagebeep(wsys::MBICONEXCLAMATION);
  return wsys::fnmessagebox(hwnd, text, "Talven Table Error!", wsys::MBOK | wsys::MBICONEXCLAMATION);
}
