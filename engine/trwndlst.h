// The numbered list of training windows owned by the controller. The element class
// is completed by its own module; include that header wherever elements are
// created or destroyed (fnnew, fndel, fnempty, the destructor).
#ifndef ENGINE_TRWNDLST_H
#define ENGINE_TRWNDLST_H

#include "engine/numlist.h"

class Trainwndclass;

class Trwndlistclass : public Numlistclass<Trainwndclass> {};

#endif
