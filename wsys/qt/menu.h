// Menus: loaded by name from resources/menus.txt into menu objects of our
// own (items, popups, states); the frame's menu bar is built from them
// (window.h: fnmdisetmenu, fndrawmenubar). Choosing an item posts
// WMCOMMAND with its command number to the frame.
#ifndef WSYS_QT_MENU_H
#define WSYS_QT_MENU_H

#include <string>
#include <vector>

#include "base/talven.h"

namespace wsys {

// Item state bits (fngetmenustate, fnenablemenuitem).
enum Menuflagtype : uint16_t {
  MFENABLED = 0x0,
  MFGRAYED = 0x1,    // disabled and shown gray
  MFDISABLED = 0x2,  // disabled
  MFCHECKED = 0x8,
  MFPOPUP = 0x10,
  MFRIGHT = 0x4000,  // this and the following bar items are right-aligned
  MFSEPARATOR = 0x800
};

// Loads the menu of that name ("ComMenu", ...) as a new menu object with
// its popups; 0 when there is no such menu.
Handle fnloadmenu(const char* name);
// The names of all menus of the resource, in their order.
std::vector<std::string> fnmenunames();
// Destroys a menu and its popups (removing it from the frame if shown);
// F for an unknown handle.
Boolean fndestroymenu(Handle hmenu);
// The popup at position pos (0-based) of a menu; 0 when that item is no
// popup or out of range.
Handle fngetsubmenu(Handle hmenu, int pos);
// Sets the enabled state (MFENABLED, MFGRAYED or MFDISABLED) of every item
// with command cmd in the menu and its popups. F when there is none.
Boolean fnenablemenuitem(Handle hmenu, uint16_t cmd, uint16_t state);
// Sets or clears the check mark of every item with command cmd; F when
// there is none.
Boolean fncheckmenuitem(Handle hmenu, uint16_t cmd, Boolean check);
// The state bits of the first item with command cmd (searching popups);
// -1 when there is none.
int fngetmenustate(Handle hmenu, uint16_t cmd);

// Reading a menu (tests, window list): number of items (-1 when unknown);
// command of the item at pos (0 for a separator or popup, 0xffff out of
// range); flags (-1 out of range); text ("&Load", "\b&Help" keeps its
// "\b"; "" for a separator or out of range).
int fngetmenuitemcount(Handle hmenu);
uint16_t fngetmenuitemid(Handle hmenu, int pos);
int fngetmenuitemflags(Handle hmenu, int pos);
const char* fngetmenuitemtext(Handle hmenu, int pos);

}  // namespace wsys

#endif
