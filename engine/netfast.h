// The contiguous layout of a perceptron while it trains: per layer the
// weights as a sender-major matrix, thresholds, outputs and error terms.
// It is loaded from the records when the net's change count differs from the
// one it was loaded at, and kept between training calls otherwise; every
// call writes weights and thresholds back. Each neuron's sums keep the order
// of its incoming list.
#ifndef ENGINE_NETFAST_H
#define ENGINE_NETFAST_H

#include "engine/netbas.h"

enum Fastshapetype {
  FASTNONE,      // not the builders' layered shape: train on the records
  FASTFULL,      // the builders' shape in both directions, marks uniform
  FASTINCOMING   // incoming lists as built; the sweeps must still be checked
};
Fastshapetype fnfastshape(Netbasclass* net);
// The layout still matches the records: loaded at the net's present change
// count, and all neurons carry the same mark.
Boolean fnfastcurrent(Netbasclass* net, Fastnettype* fast);
// Allocates (or reuses) the layout and copies the records in; F when the
// layout is refused, and the caller then trains on the records.
Boolean fnfastload(Netbasclass* net, Fastnettype** fast);
// Trains patterns [first, last) of the net's patterns once, online; returns
// er plus their errors, added in pattern order.
float fnfastpatterns(Netbasclass* net, Fastnettype* fast, long32 first, long32 last,
                     Boolean mulper, float er);
// Writes weights (with the step still owed made on the way) and thresholds
// back, and with ran the neuron state of the last pattern trained.
void fnfaststore(Netbasclass* net, Fastnettype* fast, Boolean mulper, Boolean ran);
void fnfastfree(Fastnettype* fast);
// Test seam: F makes the layout use its baseline kernels, as on machines
// without AVX2; T the AVX2 ones where the machine has them. Returns T when
// the AVX2 kernels are in use afterwards.
Boolean fnfastvector(Boolean on);

#endif
