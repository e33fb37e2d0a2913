// The Carpenter-Grossberg net (ART1, fast learning): n binary inputs (F1),
// m categories (F2), vigilance rho, L > 1. Bottom-up weights b_ij sit on the
// connections F1 i -> F2 j, top-down weights t_ji on F2 j -> F1 i.
#ifndef ENGINE_KINDS_ART1_H
#define ENGINE_KINDS_ART1_H

#include <cstddef>
#include <vector>

#include "engine/netbas.h"

struct Art1trytype {
  long32 cat;        // category tried, 1..m
  float y;           // its bottom-up sum
  float match;       // |s AND t_J| / |s|
  Boolean resonance; // match >= rho: placed here; else reset
};

struct Art1tracetype {
  std::vector<Art1trytype> tried;
  long32 ones;       // |s|
  long32 category;   // 1..m, 0 not placed
};

// n INP inputs, F1 of n neurons fed by every F2 neuron then by its input,
// F2 of m neurons fed by every F1 neuron: b_ij = 1/(1 + n), t_ji = 1.
Boolean fnart1build(Netbasclass* net, Netdattype* netdat);
// The search for input (a value above 0 counts as 1); with learn T the
// resonating category learns and *changed tells whether a weight changed.
// The category 1..m, 0 when not placed. changed and trace may be null.
long32 fnart1search(Netbasclass* net, const float* input, Boolean learn, Boolean* changed,
                    Art1tracetype* trace);
long32 fnart1eval(Netbasclass* net, const float* input, float* output);
// Patterns [first, last) of an epoch: adds to *changes the inputs that
// changed weights and to *unplaced those not placed.
void fnart1patterns(Netbasclass* net, long32 first, long32 last, long32* changes, long32* unplaced);
// Members of each category (m counts) among npat input rows.
void fnart1members(Netbasclass* net, const float* pats, long32 npat, long32* counts);

#endif
