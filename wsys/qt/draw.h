// Drawing: device contexts that draw into a window's client-sized backing
// image at any time (the canvas shows that image), GDI-like objects
// (pens, brushes, fonts, icons, bitmaps; handles, 0 = none) and the paint
// bracket. Coordinates are client pixels; nothing outside the image is
// drawn.
#ifndef WSYS_QT_DRAW_H
#define WSYS_QT_DRAW_H

#include "base/talven.h"
#include "wsys/qt/window.h"

namespace wsys {

// A colour: red | green << 8 | blue << 16.
typedef uint32_t Colourtype;
inline Colourtype fnrgb(int r, int g, int b) {
  return (Colourtype)(r & 255) | (Colourtype)(g & 255) << 8 | (Colourtype)(b & 255) << 16;
}
const Colourtype CLRINVALID = 0xffffffffu;

// Stock objects of fngetstockobject; never to be deleted (deleting one
// does nothing and returns T).
enum Stocktype {
  WHITEBRUSH = 0,
  LTGRAYBRUSH = 1,
  GRAYBRUSH = 2,
  DKGRAYBRUSH = 3,
  BLACKBRUSH = 4,
  NULLBRUSH = 5,
  WHITEPEN = 6,
  BLACKPEN = 7,
  NULLPEN = 8,
  SYSTEMFIXEDFONT = 16  // QFontDatabase::systemFont(FixedFont), without antialiasing
};
// Pen styles.
enum Penstyletype { PSSOLID = 0, PSDASH = 1, PSDOT = 2, PSDASHDOT = 3, PSNULL = 5 };
// Background modes of text.
enum Bkmodetype { TRANSPARENT = 1, OPAQUE = 2 };
// System icons of fnloadsysicon.
enum Sysicontype { ICONEXCLAMATION = 1, ICONQUESTION = 2, ICONINFORMATION = 3, ICONERROR = 4 };

// Text metrics of the font selected in a DC, in pixels.
struct Textmetrictype {
  int tmheight;  // ascent + descent
  int tmascent;
  int tmdescent;
  int tmavecharwidth;  // the advance of one character (fixed pitch)
  int tmmaxcharwidth;
  int tmexternalleading;  // extra space between lines, >= 0
};

// Device contexts. fngetdc: a DC of the window's client area, drawing into
// its backing image; defaults: black pen, white brush, the system fixed
// font, black text on an opaque white background, position (0, 0). 0 for
// an unknown window. fnreleasedc frees it and shows what was drawn; F when
// hdc is not a DC of hwnd.
Handle fngetdc(Handle hwnd);
Boolean fnreleasedc(Handle hwnd, Handle hdc);
// The paint bracket: fills the whole client area with the class's
// background brush, validates the window (its paint mark is dropped) and
// returns a DC as fngetdc; 0 for an unknown window. fnendpaint releases it.
Handle fnbeginpaint(Handle hwnd);
Boolean fnendpaint(Handle hwnd, Handle hdc);
// A DC that draws the window's client area as vectors into the SVG file
// path instead of into its backing image (filled first with the class
// background; fngetpixel reads nothing). 0 when the file cannot be begun.
// fnendsvg finishes the file and frees the DC; F when it was not written
// (no file is left then; an older one stays).
Handle fnbeginsvg(Handle hwnd, const char* path);
Boolean fnendsvg(Handle hwnd, Handle hdc);
// Marks the whole client area invalid: a WMPAINT follows when the queue is
// idle (erase is accepted for the shape of the call; beginpaint always
// erases). F when unknown.
Boolean fninvalidaterect(Handle hwnd, Boolean erase);
// Sends WMPAINT at once when the window is marked invalid. F when unknown.
Boolean fnupdatewindow(Handle hwnd);
// Moves the backing image's pixels by (dx, dy), fills the uncovered strip
// with the class background and marks the window invalid. F when unknown.
Boolean fnscrollwindow(Handle hwnd, int dx, int dy);

// Objects. 0 when the arguments are out of range.
Handle fngetstockobject(int stock);
Handle fncreatepen(int style, int width, Colourtype colour);  // width 0 = 1 pixel
Handle fncreatesolidbrush(Colourtype colour);
// Deletes a pen, brush, font or bitmap (not one selected where it is still
// used: a DC falls back to its default then). F for an unknown handle.
Boolean fndeleteobject(Handle hobj);
// Selects a pen, brush, font or bitmap into a DC; returns the object of the
// same kind selected before, 0 when hdc or hobj is unknown.
Handle fnselectobject(Handle hdc, Handle hobj);
// Colours and background mode; each returns the previous value
// (CLRINVALID / 0 for an unknown DC).
Colourtype fnsettextcolor(Handle hdc, Colourtype colour);
Colourtype fnsetbkcolor(Handle hdc, Colourtype colour);
int fnsetbkmode(Handle hdc, int mode);

// Drawing; each F for an unknown DC. fnlineto draws with the selected pen
// from the current position to (x, y), the end point itself excluded, and
// moves the position there. fnrectangle outlines left..right-1 by
// top..bottom-1 with the pen and fills the inside with the brush (a null
// pen: the brush fills left..right-2 by top..bottom-2).
Boolean fnmoveto(Handle hdc, int x, int y);
Boolean fnlineto(Handle hdc, int x, int y);
Boolean fnrectangle(Handle hdc, int left, int top, int right, int bottom);
Boolean fnfillrect(Handle hdc, const Recttype* r, Handle hbrush);  // right, bottom excluded
Boolean fnsetpixel(Handle hdc, int x, int y, Colourtype colour);
// A block of w by h pixels at (x, y), row after row in rgb; clipped.
Boolean fnputpixels(Handle hdc, int x, int y, int w, int h, const Colourtype* rgb);
Colourtype fngetpixel(Handle hdc, int x, int y);  // CLRINVALID outside
// Draws len characters of text (never past its terminator; len < 0: up to
// it) with the top-left corner at (x, y) in the selected font, character i
// at x + i * tmavecharwidth, in the text colour; with OPAQUE the cells
// behind them are first filled with the background colour.
Boolean fntextout(Handle hdc, int x, int y, const char* text, int len);
Boolean fngettextmetrics(Handle hdc, Textmetrictype* tm);

// Icons and bitmaps of resources/talven.icons ("WinIcon", "TabIcon",
// "Caret8", "Caret16"); 0 when there is no such one. System icons are
// shared and never freed (fndestroyicon on them returns T).
Handle fnloadicon(const char* name);
Handle fnloadsysicon(int icon);
Boolean fndestroyicon(Handle hicon);
Boolean fndrawicon(Handle hdc, int x, int y, Handle hicon);  // icons are 32 x 32
Handle fnloadbitmap(const char* name);
// Size of a bitmap or icon; F when unknown.
Boolean fngetbitmapsize(Handle hobj, int* w, int* h);

// Tests and screenshots: a pixel of the window's backing image
// (CLRINVALID outside or unknown), and saving that image (or, for the
// frame, a grab of the whole frame) as PNG. F when unknown or not written.
Colourtype fngetwindowpixel(Handle hwnd, int x, int y);
Boolean fnsavewindowpng(Handle hwnd, const char* path);

}  // namespace wsys

#endif
