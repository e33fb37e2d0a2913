// Scroll bars of a window created with WSHSCROLL / WSVSCROLL. The user's
// actions on a bar post WMHSCROLL / WMVSCROLL with a scroll code in wprm
// and, for the thumb codes, the thumb position in lprm; the bar itself
// moves only when the program sets its position.
#ifndef WSYS_QT_SCROLL_H
#define WSYS_QT_SCROLL_H

#include "base/talven.h"

namespace wsys {

// Which bar.
enum Scrollbartype { SBHORZ = 0, SBVERT = 1 };
// Scroll codes (wprm of WMHSCROLL / WMVSCROLL).
enum Scrollcodetype : uint16_t {
  SBLINEUP = 0,
  SBLINELEFT = 0,
  SBLINEDOWN = 1,
  SBLINERIGHT = 1,
  SBPAGEUP = 2,
  SBPAGELEFT = 2,
  SBPAGEDOWN = 3,
  SBPAGERIGHT = 3,
  SBTHUMBPOSITION = 4,  // thumb released at lprm
  SBTHUMBTRACK = 5,     // thumb dragged to lprm
  SBTOP = 6,
  SBLEFT = 6,
  SBBOTTOM = 7,
  SBRIGHT = 7,
  SBENDSCROLL = 8  // after every action
};

// Sets the range; min = max hides the bar, a larger range shows it again.
// The position is clamped into the range. F when the window has no such bar.
Boolean fnsetscrollrange(Handle hwnd, int bar, int min, int max, Boolean redraw);
Boolean fngetscrollrange(Handle hwnd, int bar, int* min, int* max);
// Sets the position (clamped to the range); returns the previous
// position, 0 when the window has no such bar.
int fnsetscrollpos(Handle hwnd, int bar, int pos, Boolean redraw);
int fngetscrollpos(Handle hwnd, int bar);
// Shows or hides a bar of the window; F when it has no such bar.
Boolean fnshowscrollbar(Handle hwnd, int bar, Boolean show);
Boolean fnisscrollbarshown(Handle hwnd, int bar);

}  // namespace wsys

#endif
