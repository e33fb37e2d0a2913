// The straightforward forms, written out as plain recursion over the records,
// for small nets: the engine must match them bit for bit.
#ifndef TESTS_ENGINE_REFERENCE_H
#define TESTS_ENGINE_REFERENCE_H

#include <cmath>
#include <vector>

#include "engine/netbas.h"

namespace ref {

// Evaluates and trains small nets by following the neuron records directly, giving the tests
// results to compare with the engine's. A sweep first sums the weighted inputs backwards from the
// outputs, then applies the transfer functions forwards from the inputs; eval and stabeval repeat
// it. An epoch evaluates each pattern, adds up its error and then changes the weights. All walks
// share two fields of the neuron: updated marks visits, and inval holds the input sum during
// evaluation but the error term during backpropagation. Each walk relies on the flags the one
// before it left.
inline void transfer(Neurontype* n) {
  float x = n->inval - n->thres;
  switch (n->func) {
    case HLIM:
      // At x = 0 this gives the midpoint, 0.5 or 0, while THRES below already gives 1.
      n->outval = x > 0 ? 1.0f : (x < 0 ? (n->unipol ? 0.0f : -1.0f) : (n->unipol ? 0.5f : 0.0f));
      n->inval = 0;
      break;
    case THRES:
      n->outval = x >= 0 ? 1.0f : (n->unipol ? 0.0f : -1.0f);
      n->inval = 0;
      break;
    case SIGM:
      // The sum is done in double and narrowed to float once; rounding earlier could change the
      // last bits.
      n->outval = n->unipol ? (float)(1.0 / (1.0 + std::exp(-(double)x)))
                            : (float)(2.0 / (1.0 + std::exp(-(double)x)) - 1.0);
      n->inval = 0;
      break;
    case INP:
      // inval is kept here, so an input value lasts through all sweeps of an evaluation.
      n->outval = n->inval;
      break;
  }
}

inline void resetneu(Neurontype* n) {
  if (n->updated) return;
  // Marked before the recursion, so that a cycle of connections ends. The flags stay T until
  // calcneu clears them.
  n->updated = T;
  n->inval = 0;
  n->outval = 0;
  for (auto* o = n->neuoutlist; o; o = o->next) resetneu(o->nextneu);
}

inline void updatneu(Neurontype* n) {
  if (n->updated) return;
  n->updated = T;
  for (auto* i = n->neuinlist; i; i = i->next) {
    // Only inval changes during this walk, so every sum reads the outval of the previous sweep,
    // whatever the visiting order.
    n->inval += i->weight * i->prevneu->outval;
    updatneu(i->prevneu);
  }
}

inline void calcneu(Neurontype* n) {
  if (!n->updated) return;
  // A neuron this walk does not reach keeps its flag and its sum, and the next updatneu skips it.
  n->updated = F;
  transfer(n);
  for (auto* o = n->neuoutlist; o; o = o->next) calcneu(o->nextneu);
}

inline void sweep(Netbasclass& net) {
  for (auto* e = net.outlist; e; e = e->next) updatneu(e->neu);
  for (auto* e = net.inlist; e; e = e->next) calcneu(e->neu);
}

inline void eval(Netbasclass& net, const float* input, float* output) {
  for (auto* e = net.inlist; e; e = e->next) resetneu(e->neu);
  long32 k = 0;
  // The inputs go in after the reset, which would otherwise clear them.
  for (auto* e = net.inlist; e; e = e->next) e->neu->inval = input[k++];
  // After the reset all reached flags are T, so the first sweep sums nothing there and only passes
  // the inputs to outval. Each further sweep moves the values on by one layer: with one hidden
  // layer, three sweeps reach the output.
  for (long32 s = 0; s < net.nhidlay + 2; s++) sweep(net);
  k = 0;
  for (auto* e = net.outlist; e; e = e->next) output[k++] = e->neu->outval;
}

// Iteration to a stable output: the inputs only set the starting state.
inline long32 stabeval(Netbasclass& net, const float* input, float* output) {
  std::vector<float> old(net.noutneu);
  eval(net, input, output);
  // This shows only at the next calcneu: the first sweep below still reads the old outval of the
  // inputs.
  for (auto* e = net.inlist; e; e = e->next) e->neu->inval = 0;
  long32 count = 0;
  for (;;) {
    for (long32 k = 0; k < net.noutneu; k++) old[k] = output[k];
    for (long32 s = 0; s < net.nhidlay + 1; s++) sweep(net);
    long32 k = 0;
    for (auto* e = net.outlist; e; e = e->next) output[k++] = e->neu->outval;
    count++;
    bool same = true;
    for (k = 0; k < net.noutneu; k++)
      if (std::fabs(old[k] - output[k]) > 1e-6) same = false;
    // The count is at least 1, because the comparison follows a full round of sweeps.
    if (same || count >= 999999) return count;
  }
}

// Backpropagation exactly as the path-by-path recursion.
inline void calcdelta(Neurontype* n, float delta) {
  // The first visit clears the input sum so that inval can collect error terms. Later visits do
  // not return early: each path adds its own delta and passes just that delta on.
  if (!n->updated) {
    n->updated = T;
    n->inval = 0;
  }
  n->inval += delta;
  for (auto* i = n->neuinlist; i; i = i->next) {
    Neurontype* s = i->prevneu;
    if (s->func == INP) continue;
    float o = s->outval;
    float d = s->unipol ? o * (1 - o) * i->weight * delta : (1 - o * o) * 0.5f * i->weight * delta;
    calcdelta(s, d);
  }
}

inline void updatweights(Neurontype* n, float eta) {
  if (!n->updated) return;
  n->updated = F;
  // The threshold moves against the weights because it is subtracted from the input sum, like a
  // weight on a constant input of -1.
  n->thres = n->thres - eta * n->inval;
  for (auto* i = n->neuinlist; i; i = i->next) {
    if (i->prevneu->func != INP) updatweights(i->prevneu, eta);
    i->weight = i->weight + eta * n->inval * i->prevneu->outval;
  }
}

inline void backprop(Netbasclass& net, const float* t) {
  long32 k = 0;
  for (auto* e = net.outlist; e; e = e->next, k++) {
    float o = e->neu->outval;
    // The error times the slope of the sigmoid: for t = 1 and o = 0.5 in the unipolar case, 0.5 *
    // 0.5 * 0.5 = 0.125.
    float d = e->neu->unipol ? (t[k] - o) * (1 - o) * o : (t[k] - o) * 0.5f * (1 - o * o);
    calcdelta(e->neu, d);
  }
  // Starts only when all deltas are done, since calcdelta reads the weights changed here.
  for (auto* e = net.outlist; e; e = e->next) updatweights(e->neu, net.lrnrte);
}

// Backpropagation with the error terms computed layer by layer, from the
// last hidden layer to the first: each hidden term is 0 plus, over its
// receivers in layer order, f'(o) * w * delta of the receiver.
inline void backproplayers(Netbasclass& net, const float* t) {
  long32 k = 0;
  for (auto* e = net.outlist; e; e = e->next, k++) {
    Neurontype* n = e->neu;
    float o = n->outval;
    float d = n->unipol ? (t[k] - o) * (1 - o) * o : (t[k] - o) * 0.5f * (1 - o * o);
    n->updated = T;
    // Adding to 0.0f turns a delta of -0 into +0, as the sum in calcdelta does; a bit comparison
    // would see the sign.
    n->inval = 0.0f + d;
  }
  for (long32 h = net.nhidlay; h >= 1; h--) {
    // Hidden layer h is hidlist[h - 1], so hidlist[h] is the layer after it; the last one feeds
    // outlist.
    Neulisttype* next = h == net.nhidlay ? net.outlist : net.hidlist[h];
    for (auto* e = net.hidlist[h - 1]; e; e = e->next) {
      Neurontype* s = e->neu;
      float o = s->outval, acc = 0.0f;
      for (auto* r = next; r; r = r->next)
        for (auto* i = r->neu->neuinlist; i; i = i->next)
          if (i->prevneu == s)
            acc += s->unipol ? o * (1 - o) * i->weight * r->neu->inval
                             : (1 - o * o) * 0.5f * i->weight * r->neu->inval;
      // Without the flag updatweights would pass this neuron over.
      s->updated = T;
      s->inval = acc;
    }
  }
  for (auto* e = net.outlist; e; e = e->next) updatweights(e->neu, net.lrnrte);
}

inline void perstep(Netbasclass& net, const float* t, const float* out) {
  long32 k = 0;
  float eta = net.lrnrte;
  for (auto* e = net.outlist; e; e = e->next, k++) {
    Neurontype* n = e->neu;
    float o = out[k], s;
    if (n->func == SIGM)
      s = n->unipol ? (t[k] - o) * eta * o * (1 - o) : (t[k] - o) * eta * 0.5f * (1 - o * o);
    else
      s = n->unipol ? (t[k] - o) * eta : eta * 0.5f * (t[k] - o);
    for (auto* i = n->neuinlist; i; i = i->next) i->weight = i->weight + s * i->prevneu->outval;
    n->thres = n->thres - s;
  }
}

// One epoch of the perceptron kinds over the net's attached patterns.
inline float epoch(Netbasclass& net, bool mulper, bool layers = false) {
  float er = 0;
  std::vector<float> out(net.noutneu);
  for (long32 p = 0; p < net.npat; p++) {
    const float* t = net.outpat + p * net.noutneu;
    eval(net, net.inpat + p * net.ninneu, out.data());
    for (long32 k = 0; k < net.noutneu; k++) {
      float d = t[k] - out[k];
      // Summed before this pattern's weight change, so each pattern's error reflects the steps of
      // those before it.
      er = er + 0.5f * d * d;
    }
    if (mulper && layers)
      backproplayers(net, t);
    else if (mulper)
      backprop(net, t);
    else
      perstep(net, t, out.data());
  }
  return er;
}

}  // namespace ref

#endif
