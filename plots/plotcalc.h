// Qt-free arithmetic of the plot windows.
#ifndef PLOTCALC_H
#define PLOTCALC_H
#include "plots/plottypes.h"
#endif
