// The frame window record: class names, frame, MDI client, the menus with
// their window-list popups and the suspend flag, read by every child window.
#ifndef BASE_WNDDAT_H
#define BASE_WNDDAT_H

#include "base/talven.h"

// The frame window record.
struct Wnddattype {
  char appname[81];      // class of the frame, "Talven"
  char tabchname[81];    // class of pattern tables, "Table"
  char trainclname[81];  // class of training windows, "Trainwnd"
  char grphclname[81];   // class of graph windows, "Graphwnd"
  char suspclname[81];   // class of the busy window, "Suspwnd"
  char recclname[81];    // class of recall windows, "Recallwnd"
  char wgtclname[81];    // class of weight windows, "Weightwnd"
  char kindclname[81];   // class of ART1 and Kohonen training windows, "Kindwnd"
  Handle hinst;          // the program instance
  Handle hwnd;           // the frame window
  Handle hclwnd;         // the MDI client
  Handle hmenu;          // "ComMenu": no child active
  Handle hdocmenu;       // its popup 0, the window list
  Handle htabmenu;       // "TableMenu"
  Handle htabdocmenu;    // its popup 4
  Handle htrmenu;        // "TrainMenu"
  Handle htrdocmenu;     // its popup 5
  Handle hgrmenu;        // "GrphMenu"
  Handle hgrdocmenu;     // its popup 4
  Handle hrecmenu;       // "RecallMenu"
  Handle hrecdocmenu;    // its popup 4
  Handle hwgtmenu;       // "WgtMenu"
  Handle hwgtdocmenu;    // its popup 5
  Handle hkindmenu;      // "KindMenu"
  Handle hkinddocmenu;   // its popup 5
  Boolean suspend;       // T while suspended or a long operation runs
};

#endif
