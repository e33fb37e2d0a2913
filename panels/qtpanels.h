// The Qt dialog library. Its table is defined in qtpanels.cpp and filled
// from the functions of the dialog files beside it: every file
// panels/<name>dlgs.cpp with a header panels/<name>dlgs.h declaring
// fnqt<function> (fnqtloaddlg, fnqttrainperdat, fnqterrte, ...) for the
// library functions it implements. A function that no file provides shows
// a short "not available" box and counts as cancelled.
#ifndef PANELS_QTPANELS_H
#define PANELS_QTPANELS_H

#include "base/talven.h"
#include "panels/panels.h"

// The table of the Qt dialogs; install it with fnsetpanels.
const Panelsimpltype* fnqtpanels();

// The Qt implementations of this file's own library functions. The
// numbered messages and the questions are message boxes of wsys (so tests
// can answer them by script); Yes, No and Cancel return 6, 7 and 2.
Boolean fnqtinitpanels(Handle hwnd);
Boolean fnqtaboutdlg();
void fnqtprintmsg(int n);
int fnqtgetmsg(int n, const char* s1, const char* s2);

// The frame window given to fninitpanels (the owner of every box).
Handle fnqtpanelsowner();

#endif
