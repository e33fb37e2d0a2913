// The learning rules of the perceptron kinds and their parameters. Every
// rule is a step over the same gradient: online steps after each pattern,
// batch, RPROP and Quickprop once per epoch over the gradient summed over
// all patterns. Slopes below are the negative gradient of the error
// E = sum 1/2 (t - o)^2, so a weight moves along its slope:
//   online, batch: dw = eta (S - lambda w) + mu dw'
//   RPROP (iRPROP-): S = S - lambda w; per weight a step D, x1.2 while S keeps
//     its sign, x0.5 (and S taken as 0) when it flips, D in [Dmin, Dmax];
//     w += sign(S) D, no move on a flip
//   Quickprop: S = S - lambda w; dw from the parabola through S' and S,
//     at most mu dw', plus (eta / patterns) S while S points the way dw' went
// Batch, RPROP and Quickprop take a sigmoid's derivative at its output
// clipped to 0.01..0.99 (bipolar -0.98..0.98): saturated neurons keep a slope.
#ifndef ENGINE_TRMETHOD_H
#define ENGINE_TRMETHOD_H

#include "base/talven.h"

enum Learntype : int16 {
  LONLINE = 0,    // pattern by pattern (the default)
  LBATCH = 1,     // one step per epoch along the summed gradient
  LRPROP = 2,     // resilient propagation, iRPROP-
  LQUICKPROP = 3  // Fahlman's quickprop
};
const int16 NLEARN = 4;

struct Trmethodtype {
  Learntype rule;
  float momentum;  // mu of online and batch (>= 0); quickprop: the growth limit (> 0)
  float decay;     // lambda, L2 weight decay (>= 0)
  float delta0;    // RPROP: first step
  float deltamin;  // RPROP: smallest step (>= 0)
  float deltamax;  // RPROP: largest step (>= deltamin)
  Boolean shuffle; // online: the patterns in a new order every epoch
  long32 seed;     // of the shuffled order, 0..65535
};

// The defaults of rule: online and batch mu 0, lambda 0; RPROP D0 0.1,
// Dmin 1e-6, Dmax 50, lambda 0; Quickprop mu 1.75, lambda 0.0001. File
// order, seed 1.
void fnmethoddefaults(Learntype rule, Trmethodtype* m);
// Online with mu 0 and lambda 0 in file order: the rule nets always had,
// which their files do not mention.
Boolean fnmethodplain(const Trmethodtype* m);
// Which parameters the rule reads.
Boolean fnmethodusesmomentum(Learntype rule);
Boolean fnmethodusesdeltas(Learntype rule);
Boolean fnmethodusesrate(Learntype rule);  // RPROP alone ignores the learning rate
// The rule takes a sigmoid's derivative from its output kept off the flat
// ends (fnflatclip): batch, RPROP and Quickprop; online keeps the exact one.
Boolean fnmethodflatclip(Learntype rule);
// Null when every parameter is in range, else the parameter and its range,
// e.g. "momentum: 0 or more".
const char* fnmethodcheck(const Trmethodtype* m);
// The rule's word in files and on the command line ("online", "batch",
// "rprop", "quickprop"), and back; F for an unknown word.
const char* fnlearnword(Learntype rule);
Boolean fnlearnfromword(const char* word, Learntype* rule);

#endif
