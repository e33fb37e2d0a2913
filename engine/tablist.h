// The numbered list of pattern table windows owned by the controller. The element class
// is completed by its own module; include that header wherever elements are
// created or destroyed (fnnew, fndel, fnempty, the destructor).
#ifndef ENGINE_TABLIST_H
#define ENGINE_TABLIST_H

#include "engine/numlist.h"

class Tableclass;

class Tablelistclass : public Numlistclass<Tableclass> {};

#endif
