// The numbered list of recall windows owned by the controller. Include
// recall/recallwnd.h wherever elements are created or destroyed.
#ifndef RECALL_RECWNDLST_H
#define RECALL_RECWNDLST_H

#include "engine/numlist.h"

class Recallwndclass;

class Recwndlistclass : public Numlistclass<Recallwndclass> {};

#endif
