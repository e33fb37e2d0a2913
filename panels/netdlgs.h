// The net dialogs of the Qt dialog library: net files (load, copy, delete),
// the choice of a loaded net (save, train, test, delete) and the two dialogs
// that define a new net (name and kind, then its layer sizes and flags).
// Each validates its fields before it returns; an impossible entry is refused
// inside the dialog with the reason shown in red.
#ifndef PANELS_NETDLGS_H
#define PANELS_NETDLGS_H

#include "app/talven.h"

struct Netdattype;
struct Listdattype;

// The Qt implementations behind the library functions of the same name.
Boolean fnqtloaddlg(Netdattype* netdat);
Boolean fnqtcopydlg(Netdattype* netdat);
Boolean fnqtdelnetfiledlg(char* netname);
Boolean fnqtsavedlg(Listdattype* listdat);
Boolean fnqttraindlg(Listdattype* listdat);
Boolean fnqttestdlg(Listdattype* listdat);
Boolean fnqtdelnetdlg(Listdattype* listdat);
Boolean fnqtnetinfdlg(Netdattype* netdat);
Boolean fnqtnetheaddatdlg(Netdattype* netdat);

// Qt-free checks the dialogs use (also for tests). Each returns null when the
// entry is acceptable, else the reason shown to the user.
const char* fnnetnameerror(const char* name);       // 1-8 of A-Z a-z 0-9 _ -
const char* fnnetheaderror(const Netdattype* netdat);  // sizes, flags and pool

// Pool blocks of 16384 bytes the engine takes to build the net the record
// describes (the first block included); stops counting past the limit, so
// any result above 2048 means "does not fit".
long32 fnpoolblocks(const Netdattype* netdat);
const long32 POOLBLOCKS = 2048;

#endif
