// The training dialogs of the Qt dialog library: the plot settings of a
// training window (the graphics flag, the required error, the learning rate
// and four cells: kind, update rate, layer, patterns, decision lines) and the
// two rate dialogs of a running training. Every number is checked against
// the net's layer sizes before the dialog accepts; a refused entry shows its
// reason in the dialog.
#ifndef PANELS_TRAINDLGS_H
#define PANELS_TRAINDLGS_H

#include <string>

#include "base/talven.h"

struct Trcntrltype;
struct Celldattype;

// The Qt implementations behind the library functions of the same name.
Boolean fnqttrainperdat(Trcntrltype* trcntrl);
Boolean fnqterrte(Handle hwnd, float* rate);
Boolean fnqtlrnrte(Handle hwnd, float* rate);

// Qt-free checks and memory of the settings (also for tests).

// Neurons of the layer a line plot chooses (0 = input layer, k = hidden
// layer k) and of the layer after it; 0 when nlay is out of range.
long32 fnchosenlayersize(const Trcntrltype* trc, long32 nlay);
long32 fntargetlayersize(const Trcntrltype* trc, long32 nlay);
// Makes cd a line plot of layer nlay (update rate 1, patterns when pat): one
// line per neuron of the next layer (at most MAXDECLN), each over the first
// two neurons of nlay; pattern components x 1, y 2 (1 with one input), colour 1.
void fndefaultlnplot(const Trcntrltype* trc, Celldattype* cd, long32 nlay, Boolean pat);
// The reason the settings cannot be accepted, "" when they can; *cellnr is
// set to the cell concerned (1..4) or 0 for the general fields.
std::string fntrcntrlerror(const Trcntrltype* trc, int* cellnr);
std::string fnrateerror(float rate, Boolean errte);  // errte >= 0, learning rate > 0
// Fills the cells and the graphics flag of trc: the last accepted settings
// when they were made for a net of the same shape, else a default layout
// (both error plots and the line plots of the input and first hidden layer).
void fntrcntrloffer(Trcntrltype* trc);
// Remembers accepted settings for the next net of the same shape.
void fntrcntrlkeep(const Trcntrltype* trc);
void fntrcntrlforget();  // tests

#endif
