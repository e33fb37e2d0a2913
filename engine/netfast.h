// The contiguous layout of a perceptron while it trains: per layer the
// weights as a sender-major matrix, thresholds, outputs and error terms,
// loaded from the records at the start of each training call and written back
// at its end. Each neuron's sums keep the order of its incoming list.
#ifndef ENGINE_NETFAST_H
#define ENGINE_NETFAST_H

#include "engine/netbas.h"

enum Fastshapetype {
  FASTNONE,      // not the builders' layered shape: train on the records
  FASTFULL,      // the builders' shape in both directions, marks uniform
  FASTINCOMING   // incoming lists as built; the sweeps must still be checked
};
Fastshapetype fnfastshape(Netbasclass* net);
// Allocates (or reuses) the layout and copies the records in; F when the
// layout is refused, and the caller then trains on the records.
Boolean fnfastload(Netbasclass* net, Fastnettype** fast);
// Trains patterns [first, last) of the net's patterns once, online; returns
// er plus their errors, added in pattern order.
float fnfastpatterns(Netbasclass* net, Fastnettype* fast, long32 first, long32 last,
                     Boolean mulper, float er);
// Writes weights and thresholds back, and with ran the neuron state of the
// last pattern trained.
void fnfaststore(Netbasclass* net, Fastnettype* fast, Boolean mulper, Boolean ran);
void fnfastfree(Fastnettype* fast);

#endif
