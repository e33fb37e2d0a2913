// The numbered list of nets owned by the registry.
#ifndef ENGINE_NETLIST_H
#define ENGINE_NETLIST_H

#include "engine/netbas.h"
#include "engine/numlist.h"

class Netlistclass : public Numlistclass<Netbasclass> {};

#endif
