// The view dialogs of the Qt dialog library: the choice of a loaded net and
// of structure or graph (Net View), the read-only structure of a net, and
// the line-plot settings of a graph window ("Train Graphics Cell Data").
#ifndef PANELS_VIEWDLGS_H
#define PANELS_VIEWDLGS_H

#include <string>

#include "base/talven.h"

struct Netdattype;
struct Listdattype;
struct Trcntrltype;

// The Qt implementations behind the library functions of the same name.
Boolean fnqtviewdlg(Listdattype* listdat);
Boolean fnqtvwstructdlg(Netdattype* netdat);
Boolean fnqttrgraphdatdlg(Trcntrltype* trcntrl);

// Qt-free parts (also for tests).

// The cells the dialog offers: those accepted last when they were made for
// a net of the same shape, else the default line plots of a graph window: cell 1 the input layer with the
// patterns (components 1, 2 and output 1), cell 2 the first hidden layer
// when there is one; one line per neuron of the next layer (at most 100).
void fngraphdatoffer(Trcntrltype* trc);
void fngraphdatkeep(const Trcntrltype* trc);  // remembers accepted cells
void fngraphdatforget();                      // tests
// The reason the graph settings cannot be accepted, "" when they can; only
// line plots and empty cells are allowed; *cellnr as fntrcntrlerror.
std::string fngraphdaterror(const Trcntrltype* trc, int* cellnr);

// One text line per row of the structure view: the layers, each neuron with
// its function and threshold, and each neuron's input weights. At most
// maxrows rows; a last row then tells how many were left out.
struct Structrowtype {
  int depth;         // 0 layer, 1 neuron, 2 input connection
  std::string text;
};
void fnstructrows(const Netdattype* netdat, long32 maxrows, void (*add)(void* ctx, const Structrowtype& row),
                  void* ctx);

#endif
