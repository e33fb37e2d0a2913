// Pattern tables: an MDI child that shows one pattern file as a sheet (one
// row per pattern, one column per value, grouped under "Input", "Ass. input"
// and "Output"), scrolls it in character units and, unless it is a view
// table, edits, grows and saves it.
#ifndef TABLE_TABLE_H
#define TABLE_TABLE_H

#include <cstddef>

#include <string>
#include <vector>

#include "base/talven.h"
#include "recall/bitmap.h"
#include "store/file.h"
#include "wsys/files.h"

// The table's command that switches between the number sheet and the pictures.
const uint16_t TABPICTURES = 148;
// The table's Edit menu.
const uint16_t TABUNDO = 181, TABREDO = 182, TABCOPY = 183, TABPASTE = 184;
// The grid columns Pattern Pictures last gave the first group of training
// file fname while Talven runs; 0 when it was never shown.
long32 fnpicturecols(const char* fname);

struct Wnddattype;

// A point or size in pixels or characters.
struct Tpointtype {
  int x, y;
};

// Scroll state of one bar, in characters.
class Scrollbarclass {
 public:
  // bar 0 vertical, 1 horizontal; max and position 0.
  void fninit(int bar);
  void fnsetmax(Handle hwnd, int maxpos);
  void fnsetpos(Handle hwnd, int pos);
  int fngetpos();
  int fngetmax();
  // Each moves the bar and returns the change in position.
  int fnsetpostop(Handle hwnd);
  int fnsetposbottom(Handle hwnd);
  int fnsetposthumb(Handle hwnd, int thumbpos);
  int fnincpos(Handle hwnd, int posinc);

  int scrollbarid = 0;  // wsys::SBVERT or wsys::SBHORZ
  int scrollmaxpos = 0;
  int scrollpos = 0;

 private:
  int fnmoveto(Handle hwnd, int pos);
};

// Test seam: the n-th allocation of a table's values from now fails; 0 none.
void fntableallocfault(long32 n);

class Tableclass {
 public:
  Tableclass();
  ~Tableclass();  // frees what a table dropped without fnclose still holds
  Tableclass(const Tableclass&) = delete;
  Tableclass& operator=(const Tableclass&) = delete;

  // Builds the table for the description and opens its window; F (nothing
  // left open) when there is no memory or the file does not load.
  Boolean fncreattablewin(Wnddattype* wnddat, Netpattype* netpat);
  // Lines shown above the sheet of the table about to be made (a labelled
  // test's summary beside its results); set before fncreattablewin.
  void fnsetnote(const std::string& text);
  // The window's messages; T = handled.
  Boolean fnhandlecom(uint16_t msg, uint16_t wprm, int32_t lprm);
  // T when this table shows that file: kind and exact name.
  Boolean fncomp(Boolean output, Boolean test, const char* name);
  // Unsaved changes: asks whether to save them (message 2) and saves on Yes.
  // T = the table may close (saved, or No); F = keep it open (Cancel, or
  // the save failed).
  Boolean fnoffersave();
  // T = closed (window destroyed). shutdown T closes without questions.
  Boolean fnclose(Boolean shutdown);
  Handle fngethwnd();

  // ---- painting and scrolling ----
  void fnpaint();
  void fnsetsize(int xsz, int ysz);
  void fnsetpos();
  void fnsetfocus(uint16_t wprm);
  void fnvscroll(uint16_t code, int32_t thumb);
  void fnhscroll(uint16_t code, int32_t thumb);

  // ---- editing ----
  Boolean fnkeydown(uint16_t wprm);
  Boolean fnchar(uint16_t wprm, int32_t lprm);
  Boolean fnlbuttondown(int xpos, int ypos);
  Boolean fncommand(uint16_t command);
  // Numbered message box of the table; the button pressed.
  int fnprintmsg(int msgnr);
  // Parse a cell's text against the table's range; F = invalid.
  Boolean fnatoi(float* val, const char* str);
  Boolean fnatof(float* val, const char* str);

  // ---- fields ----
  Handle hwnd, hparwnd, happwnd;
  Handle hmenu, hdocmenu, happmenu, happdocmenu;
  char caption[81];
  Handle hcaretbtmp, hfont, hpen, hdc;
  Tpointtype wpos, clientsz, tablesz, chtablesz, maxtablesz, chsz;
  Boolean paint;
  Scrollbarclass vscrollbar, hscrollbar;
  char buf[81];
  int16 maxlen, bufpos, nowpos;
  Boolean insert, shift;
  // The cell's text is as loaded: the first character typed replaces it.
  Boolean fresh = F;
  Boolean ctrl = F;  // Control is down (Ctrl+Home, Ctrl+End)
  // The picture view of the binary groups (command TABPICTURES): each
  // pattern's groups as grids of piccols[g] columns, rows from pictop.
  Boolean pictures = F;
  long32 piccols[3] = {1, 1, 1};
  long32 pictop = 0;
  int piccell = 8, picrowh = 20;  // cell size; height of one line of patterns
  int picitemw = 20;               // width of one pattern's pictures
  long32 picperline = 1;           // patterns on one line
  void fnsetpictures(Boolean on);
  void fnsetpiccols(long32 delta);  // every group one column more or fewer
  // Where row r's picture of group g lies while shown.
  Bitmaptype fnpicture(long32 r, int g);
  // ---- selection, clipboard, undo (tableedit.cpp) ----
  // The block from selanchor to the current cell is selected; x 0: none.
  Tpointtype selanchor = {0, 0};
  Boolean dragging = F;  // the left button went down on the sheet
  // The cell drawn with the frame of the current cell; x 0: none.
  Tpointtype framecell = {0, 0};
  Handle hcurpen = 0, hbkpen = 0, hselpen = 0, hselbrush = 0;
  // One undoable step: the values it changed and the data extent around it.
  struct Cellchangetype {
    int64_t at;  // index into the values
    float before, after;
  };
  struct Undosteptype {
    std::vector<Cellchangetype> cells;
    Tpointtype extbefore, extafter;
  };
  // The steps since the last save, the last one at the back; the undone
  // ones, to redo.
  std::vector<Undosteptype> undos, redos;
  Boolean fncopy();
  // Tab-separated text put at the selection's corner (else the current
  // cell); the whole text or nothing.
  Boolean fnpaste(const std::string& text);
  Boolean fnpasteclipboard();
  void fnundo();
  void fnredo();
  // The selected block (corners, top-left first); F when none.
  Boolean fnselection(Tpointtype* from, Tpointtype* to);
  float min, max;
  Netpattype netpat;
  long32 maxpat;
  int16 ncol;
  int16 subcollen[3];
  long32 len[3];  // a group of 9999 values is wider than 16 bits
  long32 nsubcol[3];
  long32 patsz;
  char head[3][20];
  Boolean bintp[3];
  Tpointtype tabpl, maxtabpl, locpos;
  Boolean saved;
  char tmppath[24];  // the temporary file of this table alone, "TFILE.n"
  int16 nrheadlen, nrheadsz, headsz, subheadsz;
  std::vector<std::string> note;  // the lines above the headings
  int16 notesz = 0;               // their rows, part of nrheadsz

 private:
  void fnsetcoldat();
  void fnsetpaintdat();
  Boolean fnfailsize(int64_t nvalues);
  Boolean fnsettabdat();
  void fnsizeprm();
  Tpointtype fnroom();
  void fnresizeclient(int cx, int cy);
  void fnscrolltable(int hinc, int vinc);
  void fnsetlocpos();
  // Drawing outside the paint bracket.
  Boolean fnbegindraw();
  void fnenddraw();
  void fnsetdcattr();
  void fnframe(int x0, int y0, int x1, int y1);
  void fnline(int x0, int y0, int x1, int y1);
  void fntext(int x, int y, const char* text, int n);
  void fncentred(int x0, int y0, int wch, int hch, const char* text);
  void fndrawnrhead(int x0, int y0);
  void fndrawhead(int g, int x0, int y0);
  void fndrawcolnr(int g, int j, int x0, int y0);
  void fndrawrownr(long32 r, int x0, int y0);
  void fndrawcell(int g, long32 j, long32 c, long32 r, int x0, int y0);
  void fnformat(int g, float value, char* t, size_t size);
  void fnprintval(int xpos, int ypos, Boolean cellpos, int colnr, float value);
  // Layout helpers: group and sheet column (characters) of value c (1-based).
  int fngroupof(long32 c, long32* j);
  long32 fncolx(long32 c);
  int fnfield(int g);
  Boolean fnmidpoint();  // binary columns take the mid value 0.5
  void fnallowed(long32 c, char* text, size_t size);  // what value c takes
  float* fnval(Tpointtype cell);
  Boolean fnisappend(Tpointtype cell);
  Boolean fnisdata(long32 c, long32 r);
  Tpointtype fnappendcell();
  long32 fncomplete();
  // Complete rows once the value being typed is entered: it may end a row.
  long32 fncompletetyped();
  // Enters the value being typed as leaving its cell does; F when invalid.
  Boolean fntaketyped();
  // Editing.
  void fnhandlekey(int sp, char c);
  void fnputch(char c);
  void fndrawbuf();
  void fnupdatecaret();
  void fnloadbufdat();
  void fnreseteditor();
  Boolean fnstoretableval(float* val);
  Boolean fnparse(float* val, const char* str, Boolean real);
  void fngrowextent();
  void fnsheetrows(int delta);
  void fnnextcell();
  // Keyboard moves: the cell of row r in the current column (clamped to the
  // sheet), a page of rows, the sheet's last row; a view table scrolls.
  Boolean fnleavecell();
  void fnplacecell(long32 c, int64_t r);
  void fnmoverow(int64_t r);
  long32 fnpagerows();
  long32 fnlastrow();
  void fnviewkey(uint16_t wprm);
  std::string fnpickey();
  Boolean fnhaspictures();
  long32 fnpicrows();
  void fnpiclayout();
  void fnpaintpictures();
  void fnpicscroll(long32 top);
  Boolean fnpicclick(int x, int y);
  Boolean fnpicturemsg(uint16_t msg, uint16_t wprm, int32_t lprm);
  void fnprevcell();
  void fnprevcelldelcur();
  void fnmoveback();
  Boolean fnalloctable();
  void fnclearrows(long32 from, long32 upto);
  static float* fnnewvalues(int64_t n);  // null: too many, or no memory
  // The table's file (park F) or its own temporary file (park T).
  Boolean fnfileop(Boolean save, Boolean park = F);
  void fnfree();
  // The table's own file; the state it had when last read or written here.
  void fnpath(char* path);
  wsys::Filestamptype filestamp = {F, 0, 0, 0, 0};
  int fnaskchanged();
  Boolean discard = F;  // the user kept a file changed outside: close unsaved
  // Edits (tableedit.cpp).
  Undosteptype step;  // the step of the message being handled
  int stepdepth = 0;
  Boolean steptoolarge = F;  // the step changed more values than the history keeps
  size_t undocells = 0;      // changed values kept in undos and redos
  void fnbeginstep();
  void fnendstep();
  void fnforgetsteps();  // after a save
  void fnsetvalue(int64_t at, float v);
  void fnapplystep(const Undosteptype& s, Boolean redo);
  // The sheet's rows follow the extent: the data rows and the empty row
  // when the storage has room for it.
  void fnsyncsheet();
  Boolean fngrowto(long32 rows);
  Boolean fncellat(int xpos, int ypos, long32* c, int64_t* r);
  void fnmousemove(int xpos, int ypos);
  void fnselectmove(int dx, int dy);
  void fnclearselection();
  Boolean fnisselected(long32 c, long32 r);
  void fncellframe(long32 c, long32 r, Handle pen);
  void fnmarkcell();
  int fnpastemsg(int msgnr, long32 r, long32 c, const std::string& what);
  void fnsetundomenu();  // the Edit menu's Undo and Redo follow the active table
  Boolean edited = F;  // the current cell's text was changed by keys

  // T while the file store works on the values: it lets waiting messages
  // run, and none of them may change or free the values meanwhile.
  Boolean filebusy = F;
  // Shift was down when the Tab key went down: its character may come
  // after the Shift key is released.
  Boolean tabshift = F;
  // Keys typed while the file store works wait here and run when it is done:
  // a fast typist loses none of them.
  struct Keymsgtype {
    uint16_t msg, wprm;
    int32_t lprm;
    Boolean shifted;  // Shift was down for this Tab
  };
  static const int MAXWAITKEYS = 512;
  Keymsgtype waitkeys[MAXWAITKEYS];
  int nwaitkeys = 0;
  int handledepth = 0;
  Boolean fnhandlemsg(uint16_t msg, uint16_t wprm, int32_t lprm);
  void fnrunwaitkeys();
};

#endif
