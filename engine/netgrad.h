// The training rules other than plain online backpropagation (trmethod.h),
// on a contiguous copy of a layered perceptron: the forward and backward
// passes are shared, the rules differ only in the step they make from the
// slopes.
//
// The epoch's patterns are dealt to a fixed number of chunks (pattern p to
// chunk p mod C, C fixed by the pattern count and the net's size); each
// chunk sums the slopes of its patterns in pattern order, and the chunks'
// sums are added in chunk order. Threads take whole chunks, so the weights
// are the same bits for every thread count, every slicing of the epoch and
// every vector width of the machine.
#ifndef ENGINE_NETGRAD_H
#define ENGINE_NETGRAD_H

#include "engine/netbas.h"

struct Gradnettype;

// The net has the layered shape these rules need (every neuron fed by the
// whole layer before it, in order; the builders make only such nets).
Boolean fngradfits(Netbasclass* net);
// Trains patterns [first, last) of the epoch by the net's rule (first 0
// begins an epoch). Online rules step after each pattern; the others step
// once, after the slice that ends the epoch. *er gets the epoch's error when
// last is the pattern count (for online rules also the error so far). The
// records hold the current weights afterwards. F: the net does not fit or
// memory was refused; nothing was trained.
Boolean fngradpatterns(Netbasclass* net, Gradnettype** grad, long32 first, long32 last, float* er);
// The error sum 1/2 (t - o)^2 over npat patterns on the net's present
// weights (the records), split over threads as an epoch is. F: the net does
// not fit or memory was refused.
Boolean fngraderror(Netbasclass* net, Gradnettype** grad, long32 npat, const float* inpat,
                    const float* outpat, float* er);
// The same in parts: patterns [first, last) of npat, first 0 beginning the
// pass; *er is set when last is npat, the same bits as fngraderror.
Boolean fngraderrorpart(Netbasclass* net, Gradnettype** grad, long32 npat, const float* inpat,
                        const float* outpat, long32 first, long32 last, float* er);
// The rules' state (steps, last slopes and changes) starts again.
void fngradrestart(Gradnettype* grad);
void fngradfree(Gradnettype* grad);
// The chunk count of an epoch of npat patterns for a net of nparam
// weights and thresholds.
long32 fngradchunks(long32 npat, int64_t nparam);
// Test seam: F makes the passes use the kernels of machines without AVX2.
Boolean fngradvector(Boolean on);

#endif
