// Plot settings of a training or graph window: the kinds of the four cells
// and what each cell shows. The controller fills the net-dependent fields,
// the plot-settings dialogs the rest; a window reads the record once.
#ifndef PLOTTYPES_H
#define PLOTTYPES_H

#include "base/talven.h"
#include "engine/trmethod.h"

// Kind of one plot cell (16-bit).
enum Celltype : int16 {
  ERPL1 = 0,  // error plot 1: the latest errors, restarts when full
  ERPL2 = 1,  // error plot 2: the whole error history, halved when full
  LNPL = 2,   // layer line plot: decision lines (and patterns) of a layer
  NOPL = 3    // no plot
};

const long32 MAXDECLN = 100;  // decision lines per line plot

// Settings of one cell.
struct Celldattype {
  Celltype cell;      // kind of plot
  long32 updtrate;    // training steps between two updates (used as 16-bit); ignored for ERPL2
  long32 nlay;        // line plot: 0 = input layer, k = hidden layer k (1-based)
  Boolean pat;        // line plot: also draw the training patterns
  long32 in1, in2;    // pattern plot: 1-based input components along x and y
  long32 out;         // pattern plot: 1-based target-output component for the colour
  long32 nln;         // number of decision lines, at most MAXDECLN
  // Line i (0-based): inout[3i], inout[3i+1] = 1-based positions in the input
  // list of the plotted neuron; inout[3i+2] = 1-based number of that neuron in
  // the layer after the chosen one.
  long32 inout[3 * MAXDECLN];
  Boolean regions;    // line plot: a map of the first line's neuron output behind the lines
};

// Control record of one plot window (the controller's trcntrl).
struct Trcntrltype {
  Handle hinst;                // program instance
  long32 ninneu;               // input neurons of the net
  long32 noutneu;              // output neurons
  long32 nhidneu[999];         // neurons of each hidden layer (at most 999)
  long32 nhidlay;              // number of hidden layers
  float errte;                 // required error (training window)
  float lrnrte;                // learning rate (training window)
  Boolean graphics;            // training window: T = show the cells
  int16 curnr;                 // the dialog library's working field
  Celldattype celldat[4];      // settings of up to four cells; NOPL = empty
  Boolean closeend;            // training window: closes when the training ends (else it stays)
  int16 speed;                 // training window: 0 full speed, 1..4 = 1000, 100, 10, 1 epochs a second
  Trmethodtype trmethod;       // training window: the learning rule (controller: the net's), then dialog
  char valname[9];             // training window: validation file PATTERN/valname.PAT, "" none (dialog)
  long32 patience;             // epochs without a lower validation error before the stop (dialog)
  long32 threads;              // threads of the rules that split epochs, 0 every core (dialog)
  long32 vnpat;                // the validation patterns the controller read: handed to the window,
  float* vinpat;               //   which owns them from its creation on (null: none)
  float* voutpat;
};

#endif
