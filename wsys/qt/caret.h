// The caret: one for the whole program, owned by one window, drawn by the
// canvas over its backing image (never into it), blinking.
#ifndef WSYS_QT_CARET_H
#define WSYS_QT_CARET_H

#include "base/talven.h"

namespace wsys {

// Creates the caret for hwnd with the size of the bitmap hbitmap (draw.h:
// fnloadbitmap), or w x h pixels when hbitmap is 0; it starts hidden (one
// fnshowcaret shows it). Replaces a caret that existed. F for an unknown
// window or bitmap.
Boolean fncreatecaret(Handle hwnd, Handle hbitmap, int w, int h);
// Destroys the caret; F when there is none.
Boolean fndestroycaret();
// Hiding counts: each fnhidecaret needs one fnshowcaret to undo it (and
// fnshowcaret of a shown caret does nothing). F when hwnd does not own it.
Boolean fnshowcaret(Handle hwnd);
Boolean fnhidecaret(Handle hwnd);
// Position of the caret's top-left corner in the owner's client
// coordinates; F when there is no caret.
Boolean fnsetcaretpos(int x, int y);
Boolean fngetcaretpos(int* x, int* y);
// Tests: the owner (0 = no caret) and whether it is shown.
Handle fngetcaretowner();
Boolean fniscaretshown();

}  // namespace wsys

#endif
