// The Kohonen map: n continuous inputs, rows x cols nodes (the outputs) in
// row order; node j's weights w_j sit on its incoming connections.
#ifndef ENGINE_KINDS_KOHONEN_H
#define ENGINE_KINDS_KOHONEN_H

#include "engine/netbas.h"

// Learning rate and radius of epoch t (from 0) of the net's schedule.
float fnsomalpha(const Kindpartype* par, long32 t);
float fnsomsigma(const Kindpartype* par, long32 t);

// n INP inputs, rows x cols HLIM nodes fed by every input, weights from the
// build seed (as a perceptron's).
Boolean fnsombuild(Netbasclass* net, Netdattype* netdat);
// The nearest node (0-based, lowest on ties) and, when second is not null,
// the next nearest; *dist the distance to the winner when not null.
long32 fnsomwinner(Netbasclass* net, const float* input, long32* second, float* dist);
long32 fnsomeval(Netbasclass* net, const float* input, float* output);
// Patterns [first, last) of epoch net->kindpar.done, online.
void fnsompatterns(Netbasclass* net, long32 first, long32 last);
// Over the patterns the net holds, with its weights as they are: the mean
// distance of an input to its winner (quantisation error) and the share of
// inputs whose two nearest nodes are no grid neighbours (topographic error).
void fnsomerrors(Netbasclass* net, float* qe, float* te);
// The labels of the nodes from the classes of the patterns the net holds
// (kindpar.nclass outputs a row: the class is the largest output above the
// middle of the range, 1-based): each node takes the class most of the
// inputs it wins have (the lowest of equals), 0 when it wins none with a
// class. Kept as the nodes' thresholds. Nothing without classes.
void fnsomlabels(Netbasclass* net);
// T when some node has a label.
Boolean fnsomlabelled(Netbasclass* net);
// The label of the node that input wins; 0 none.
long32 fnsomlabel(Netbasclass* net, const float* input);
// T when nodes a and b (0-based) share a side of the grid.
Boolean fnsomneighbours(const Kindpartype* par, long32 a, long32 b);

#endif
