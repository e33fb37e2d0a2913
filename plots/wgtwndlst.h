// The numbered list of weight windows owned by the controller. Include
// plots/weightwnd.h wherever elements are created or destroyed.
#ifndef PLOTS_WGTWNDLST_H
#define PLOTS_WGTWNDLST_H

#include "engine/numlist.h"

class Weightwndclass;

class Wgtwndlistclass : public Numlistclass<Weightwndclass> {};

#endif
