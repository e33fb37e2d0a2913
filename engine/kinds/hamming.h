// The Hamming net: n inputs, m exemplar neurons; an input scores
// s_k = n - (Hamming distance to exemplar k), then MAXNET leaves the winner.
#ifndef ENGINE_KINDS_HAMMING_H
#define ENGINE_KINDS_HAMMING_H

#include <cstddef>
#include <vector>

#include "engine/netbas.h"

// What one recall did, for the recall window.
struct Hamtracetype {
  std::vector<float> score;               // s_k
  std::vector<std::vector<float>> steps;  // a after each MAXNET step
  Boolean tie;                            // the highest score is shared: no MAXNET
  long32 winner;                          // 1..m, 0 none
};

// n INP inputs, m HLIM outputs fed by every input; weights 0, threshold -n/2.
Boolean fnhambuild(Netbasclass* net, Netdattype* netdat);
// w_kj = e_kj / 2 from the first m input rows (a unipolar 0 counts as -1);
// F when fewer than m patterns are held.
Boolean fnhamtrain(Netbasclass* net);
// The winner of input (1..m, 0 none); trace may be null.
long32 fnhamrecall(Netbasclass* net, const float* input, Hamtracetype* trace);
// One recall into output: the winner 1, the rest 0 (unipolar) or -1.
long32 fnhameval(Netbasclass* net, const float* input, float* output);
// One-hot of winner (1..m, 0 none) in a net's polarity; shared by the kinds.
void fnonehot(Netbasclass* net, long32 winner, float* output);

#endif
