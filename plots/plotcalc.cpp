#include "plots/plotcalc.h"
