// The numbered list of ART1 and Kohonen training windows owned by the
// controller. Include plots/kindwnd.h wherever elements are created or
// destroyed.
#ifndef PLOTS_KINDWNDLST_H
#define PLOTS_KINDWNDLST_H

#include "engine/numlist.h"

class Kindwndclass;

class Kindwndlistclass : public Numlistclass<Kindwndclass> {};

#endif
