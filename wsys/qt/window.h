// Windows: window classes, the frame with its MDI client, MDI children and
// their geometry. Every window has a handle (0 = none) and gets its
// messages through the queue (wsys/queue.h): WMCREATE and WMDESTROY are
// sent at once; all Qt input (close button, resize, move, activation,
// keys, mouse, scroll bars, menu choices) is posted. The end of the
// desktop session posts WMQUERYENDSESSION to the frame and is refused: the
// program then closes itself in its own order.
#ifndef WSYS_QT_WINDOW_H
#define WSYS_QT_WINDOW_H

#include <string>
#include <vector>

#include "base/talven.h"
#include "wsys/queue.h"

namespace wsys {

// Rectangle in pixels; right and bottom lie just outside.
struct Recttype {
  int left, top, right, bottom;
};

// Window styles (bits); only these are honoured.
enum Wstyletype : uint32_t {
  WSCAPTION = 0x1,     // title bar
  WSSYSMENU = 0x2,     // close button (and Ctrl+F4)
  WSTHICKFRAME = 0x4,  // sizing border
  WSMINIMIZEBOX = 0x8,
  WSMAXIMIZEBOX = 0x10,
  WSVSCROLL = 0x20,  // vertical scroll bar beside the client area
  WSHSCROLL = 0x40,  // horizontal scroll bar below it
  WSVISIBLE = 0x80,
  WSOVERLAPPEDWINDOW = WSCAPTION | WSSYSMENU | WSTHICKFRAME | WSMINIMIZEBOX | WSMAXIMIZEBOX
};

// Show states of fnshowwindow.
enum Showtype {
  SWHIDE = 0,
  SWSHOWNORMAL = 1,
  SWSHOWMINIMIZED = 2,
  SWSHOWMAXIMIZED = 3,
  SWSHOW = 5,
  SWRESTORE = 9
};

// Registers a window class: name -> procedure, background brush (a brush
// handle of draw.h, e.g. fngetstockobject(BLACKBRUSH); 0 = white) and icon
// name (resources/talven.icons; null or unknown = none). F when the name
// is empty, too long (80) or already registered, or proc is null.
Boolean fnregisterclass(const char* name, Wndproctype proc, Handle hbrush, const char* iconname);
// Forgets every class (tests).
void fnunregisterclasses();

// Creates the frame (one at a time): a QMainWindow of class classname with
// title, position, size and menu (0 = none), hidden until fnshowwindow.
// Sends WMCREATE. 0 when the class is unknown or a frame exists.
Handle fncreateframe(const char* classname, const char* title, int x, int y, int w, int h,
                     Handle hmenu);
// The frame takes files dropped on it: their paths are kept and
// WMFILESDROPPED is posted to it. The paths of the drops not yet taken,
// oldest first; taking them empties the list.
std::vector<std::string> fntakedroppedfiles();
// Creates the MDI client (QMdiArea) filling the frame; hwindowmenu is the
// popup that lists the children (ids from firstchildid). 0 when hframe is
// not the frame or it has a client already.
Handle fncreateclient(Handle hframe, Handle hwindowmenu, uint16_t firstchildid);
// Destroys a window: an MDI child as fnmdidestroy; the frame destroys its
// children first, then sends WMDESTROY to itself. F for an unknown handle.
Boolean fndestroywindow(Handle hwnd);

// Creates an MDI child of class classname in the client: title, position
// (client coordinates) and outer size, styles of Wstyletype (a child is
// always shown). Sends WMCREATE, then becomes the active child (posting
// WMMDIACTIVATE). 0 when the client or the class is unknown.
Handle fnmdicreate(Handle hclient, const char* classname, const char* title, int x, int y, int w,
                   int h, uint32_t style);
// Sends WMDESTROY to the child, drops its queued messages and destroys it;
// another child may become active. F when hwnd is not a child of hclient.
Boolean fnmdidestroy(Handle hclient, Handle hwnd);
// Makes the child active (WMMDIACTIVATE 0 to the old, 1 to the new one is
// posted). F when hwnd is not a child of hclient.
Boolean fnmdiactivate(Handle hclient, Handle hwnd);
// Activates the next child (previous with prev T); F with no children.
Boolean fnmdinext(Handle hclient, Boolean prev);
// The active child; 0 when there is none.
Handle fnmdigetactive(Handle hclient);
// Arrangements of the children; F for an unknown client.
Boolean fnmdicascade(Handle hclient);
Boolean fnmditile(Handle hclient);
Boolean fnmdiiconarrange(Handle hclient);  // lines up the minimised children
// Makes hmenu the frame's menu and hwindowmenu its window-list popup
// (either 0 = keep the current one). The bar shows it after fndrawmenubar.
// F for an unknown client or menu.
Boolean fnmdisetmenu(Handle hclient, Handle hmenu, Handle hwindowmenu);
// Rebuilds the frame's menu bar from its menu (window list included).
void fndrawmenubar(Handle hframe);
// The frame's current menu; 0 when none.
Handle fngetmenu(Handle hframe);
// The children of the client in creation order (at most max); the count.
int fnmdichildren(Handle hclient, Handle* hwnds, int max);

// The default procedures (call them for what a window procedure leaves):
// the frame's handles WMCOMMAND of a window-list id (activates that child);
// the child's does nothing, a close request included (windows go away
// only when the program destroys them). Both return 0.
long32 fndefframeproc(Handle hwnd, Handle hclient, uint16_t msg, uint16_t wprm, int32_t lprm);
long32 fndefmdichildproc(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);

Boolean fniswindow(Handle hwnd);
// The class name of the window ("" for an unknown handle).
const char* fngetclassname(Handle hwnd);
// Shows, hides, maximises, minimises or restores. F for an unknown handle.
Boolean fnshowwindow(Handle hwnd, int show);
Boolean fniswindowvisible(Handle hwnd);
Boolean fnisiconic(Handle hwnd);
Boolean fniszoomed(Handle hwnd);
// Outer rectangle in screen coordinates. F (rectangle 0) when unknown.
Boolean fngetwindowrect(Handle hwnd, Recttype* r);
// Client rectangle: (0, 0, width, height) of the area a DC draws into
// (an MDI child without its scroll bars). F (rectangle 0) when unknown.
Boolean fngetclientrect(Handle hwnd, Recttype* r);
// Client to screen coordinates and back; F when unknown.
Boolean fnclienttoscreen(Handle hwnd, int* x, int* y);
Boolean fnscreentoclient(Handle hwnd, int* x, int* y);
// Moves and sizes the outer window: x, y in the parent's client
// coordinates (the MDI client for a child, the screen for the frame).
// F when unknown.
Boolean fnmovewindow(Handle hwnd, int x, int y, int w, int h, Boolean repaint);
// The title: Latin-1 of at most 80 characters for a child, UTF-8 of any
// length for the frame. fngetwindowtext copies at most size - 1 bytes and
// returns their number (0 when unknown).
Boolean fnsetwindowtext(Handle hwnd, const char* text);
int fngetwindowtext(Handle hwnd, char* buf, int size);
// The frame's status line: shows text until the next one (empty clears it);
// F when hframe is not the frame. fngetstatustext copies as fngetwindowtext.
Boolean fnsetstatustext(Handle hframe, const char* text);
int fngetstatustext(Handle hframe, char* buf, int size);
// The frame's place (position, size, maximised or not) as a text to keep
// between runs ("" for an unknown handle), and back: fnsetframeplace gives
// a frame not yet shown that place (shown then with fnshowwindow(SWSHOW));
// F, with nothing done, for a text that is not a place. A place off the
// screens of this run is moved onto one.
std::string fngetframeplace(Handle hframe);
Boolean fnsetframeplace(Handle hframe, const char* place);
// Gives the keyboard focus to the window's client area; F when unknown.
Boolean fnsetfocus(Handle hwnd);

}  // namespace wsys

#endif
