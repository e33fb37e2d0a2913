// The numbered list of graph windows owned by the controller. The element class
// is completed by its own module; include that header wherever elements are
// created or destroyed (fnnew, fndel, fnempty, the destructor).
#ifndef ENGINE_GRWNDLST_H
#define ENGINE_GRWNDLST_H

#include "engine/numlist.h"

class Grphwndclass;

class Grwndlistclass : public Numlistclass<Grphwndclass> {};

#endif
