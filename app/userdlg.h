// The frame window holder: the frame record that every child window reads
// (class names, frame, MDI client, the four menus with their window-list
// popups, the suspend flag) and the window-system plumbing of the frame.
#ifndef APP_USERDLG_H
#define APP_USERDLG_H

#include "base/talven.h"
#include "base/wnddat.h"

class Userdlgclass {
 public:
  // Fills the class names; every handle 0, suspend F.
  Userdlgclass();

  Wnddattype* fngetwnddat();
  // Refuses a second instance (hprevinst non-zero) with the warning box;
  // registers the classes, loads the menus, creates the frame and its MDI
  // client and shows the frame. F on any failure.
  Boolean fncreatewin(Handle hinst, Handle hprevinst);

  // Each change is made to the command in all four menus.
  void fnmenuenable(uint16_t menuitem);
  void fnmenudisable(uint16_t menuitem);  // grayed
  void fnmenucheck(uint16_t menuitem);
  void fnmenuuncheck(uint16_t menuitem);

  Boolean fnsuspend();
  // Sets the flag; the check mark of Suspend (30201) follows it.
  void fnsetsuspend(Boolean susp);
  // Destroys the four menus, then the frame.
  void fndestroyappwnd();

  Handle fngethwnd();
  Handle fngethclwnd();
  Handle fngethinst();

 public:
  Wnddattype wnddat;

 private:
  Boolean fnloadmenus();
};

#endif
