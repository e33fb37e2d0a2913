// The pattern dialogs of the Qt dialog library: the kind of a new pattern
// file, the net it is made for, the sizes of a free file, and the choice of
// an existing pattern file to copy, edit, view or delete. Each validates its
// fields before it returns; an impossible entry is refused inside the dialog
// with the reason shown in red.
#ifndef PANELS_PATDLGS_H
#define PANELS_PATDLGS_H

#include "base/talven.h"
#include "panels/netcheck.h"

struct Netpattype;
struct Listdattype;
struct Noisedattype;

// The Qt implementations behind the library functions of the same name.
// pattypedlg, patdatdlg and patnetdlg return F when cancelled; the file
// choices return T and an empty fname when cancelled.
Boolean fnqtpatnetdlg(Listdattype* listdat);
Boolean fnqtpattypedlg(Netpattype* netpat);
Boolean fnqtpatdatdlg(Netpattype* netpat);
Boolean fnqtpatcopydlg(Netpattype* netpat);
Boolean fnqtpateditdlg(Netpattype* netpat);
Boolean fnqtpatviewdlg(Netpattype* netpat);
Boolean fnqtpatdeldlg(Netpattype* netpat);
Boolean fnqtpatexportdlg(Netpattype* netpat);
Boolean fnqtnoisedlg(Noisedattype* noise);

// Qt-free checks (also for tests): null when acceptable, else the reason.
// The name itself goes through fnpatnameerror (panels/netcheck.h).
// Sizes of a new free file: a test file has inputs and no outputs, a
// training file at least one output; at most PATMAXVALUES values a row.
const char* fnpatdaterror(const Netpattype* netpat);
const long32 PATMAXVALUES = 9999;

#endif
