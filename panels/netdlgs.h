// The net dialogs of the Qt dialog library: net files (load, copy, delete),
// the choice of a loaded net (save, train, test, delete) and the two dialogs
// that define a new net (name and kind, then its layer sizes and flags).
// Each validates its fields before it returns; an impossible entry is refused
// inside the dialog with the reason shown in red.
#ifndef PANELS_NETDLGS_H
#define PANELS_NETDLGS_H

#include "base/talven.h"
#include "panels/netcheck.h"

struct Netdattype;
struct Listdattype;
struct Pathdattype;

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
Boolean fnqtexportnetdlg(Listdattype* listdat);
Boolean fnqtweightsnetdlg(Listdattype* listdat);
Boolean fnqtpathdlg(Pathdattype* pathdat);

// The Qt-free checks these dialogs use are in panels/netcheck.h.

#endif
