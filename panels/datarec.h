// The records of the data dialogs: Pattern Generate (what to generate, the
// file name, the split) and the imports of CSV, IDX and FANN files (the
// file name and what to make of the values). Qt-free.
#ifndef PANELS_DATAREC_H
#define PANELS_DATAREC_H

#include "base/talven.h"
#include "interchange/gen.h"

struct Gendlgtype {
  Gendattype gen;
  char name[9];     // the training file; empty when cancelled
  Boolean split;    // T: training, validation and test parts (part)
  double part[3];
};

enum Dataimptype : int16 { DATACSV, DATAIDX, DATAFANN };

struct Dataimpdlgtype {
  Dataimptype kind;
  char name[9];        // the training file (IDX, FANN); empty when cancelled
  Boolean unipol;      // IDX, FANN
  long32 classcol;     // CSV: the column of class names; 0 none
  int16 scale;         // CSV, FANN: 0 none, 1 min-max, 2 z-score, 3 like the file likename
  char likename[9];
  Boolean binary;      // IDX: thresholded
  long32 threshold;    // IDX: 1 .. 255
};

#endif
