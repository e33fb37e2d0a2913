// A plot cell for the tests of the plot windows.
#ifndef TESTS_PLOTS_PLOTCELLS_H
#define TESTS_PLOTS_PLOTCELLS_H

#include <cstring>
#include <vector>

#include "plots/plottypes.h"

// A cell of kind with update rate, layer nlay, the decision lines (x, y,
// neuron) and, with pat, the patterns (components 1, 2, 1).
inline Celldattype fnplotcell(Celltype kind, long32 rate, long32 nlay,
                              const std::vector<std::vector<long32>>& lines, Boolean pat) {
  Celldattype c;
  std::memset(&c, 0, sizeof c);
  c.cell = kind;
  c.updtrate = rate;
  c.nlay = nlay;
  c.nln = (long32)lines.size();
  for (size_t i = 0; i < lines.size(); i++)
    for (int j = 0; j < 3; j++) c.inout[3 * i + j] = lines[i][j];
  c.pat = pat;
  c.in1 = 1;
  c.in2 = 2;
  c.out = 1;
  return c;
}

#endif
