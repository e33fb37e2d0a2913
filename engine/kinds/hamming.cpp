// The Hamming net: exemplar weights in one step, scores and MAXNET.
#include "engine/kinds/hamming.h"

#include "engine/kinds/kindrun.h"

namespace {

// An input value as the net compares it: a unipolar 0 counts as -1.
float fnhamvalue(const Netbasclass* net, float v) { return net->unipol && v == 0.0f ? -1.0f : v; }

}  // namespace

// Leaves at the first failure, so F can mean a partly built net; the settings are checked before
// any layer is made.
Boolean fnhambuild(Netbasclass* net, Netdattype* netdat) {
  net->unipol = netdat->unipol ? T : F;
  net->inbin = T;
  net->outbin = T;
  if (fnkindparerror(netdat)) return F;
  net->ninneu = netdat->ninneu;
  net->noutneu = netdat->noutneu;
  net->nhidlay = 0;
  net->kindpar = netdat->kindpar;
  fnkindresolve(&net->kindpar, HAM, net->noutneu);
  long32 nr = 1;
  net->inlist = fnmakelayer(net, net->ninneu, &nr, net->unipol, INP);
  if (!net->inlist) return F;
  net->outlist = fnmakelayer(net, net->noutneu, &nr, net->unipol, HLIM);
  if (!net->outlist || !net->fnconlay(net->inlist, net->outlist, F)) return F;
  // With weights of half the exemplar, d differing places out of n give a sum of n/2 - d, and
  // subtracting -n/2 makes it n - d: for n = 4 and d = 1, 1 + 2 = 3.
  for (Neulisttype* e = net->outlist; e; e = e->next) e->neu->thres = -0.5f * float(net->ninneu);
  return T;
}

// Refuses before touching a weight. Row k becomes the exemplar of output k, so the order of the
// rows numbers the winners; rows past the first m are not read.
Boolean fnhamtrain(Netbasclass* net) {
  if (net->noutneu < 1 || net->npat < net->noutneu || !net->inpat) return F;
  net->fnchanged();
  long32 k = 0;
  for (Neulisttype* e = net->outlist; e && k < net->noutneu; e = e->next, k++) {
    const float* ex = net->inpat + (size_t)k * net->ninneu;
    long32 j = 0;
    for (Neurontype::Ilisttype* in = e->neu->neuinlist; in && j < net->ninneu; in = in->next, j++)
      in->weight = 0.5f * fnhamvalue(net, ex[j]);
    e->neu->thres = -0.5f * float(net->ninneu);
  }
  return T;
}

long32 fnhamrecall(Netbasclass* net, const float* input, Hamtracetype* trace) {
  const long32 m = net->noutneu;
  std::vector<float> a;
  a.reserve(size_t(m));
  // s_k = sum_j w_kj x_j - thres_k, summed in neuron order.
  for (Neulisttype* e = net->outlist; e && long32(a.size()) < m; e = e->next) {
    float s = 0.0f;
    long32 j = 0;
    for (Neurontype::Ilisttype* in = e->neu->neuinlist; in && j < net->ninneu; in = in->next, j++)
      s += in->weight * fnhamvalue(net, input[j]);
    a.push_back(s - e->neu->thres);
  }
  if (trace) {
    trace->score = a;
    trace->steps.clear();
    trace->tie = F;
    trace->winner = 0;
  }
  // MAXNET cannot part equal highest scores.
  long32 best = 0, nbest = 0;
  // nbest starts at 0 because the first pass compares score 0 with itself and counts it there.
  for (long32 k = 0; k < long32(a.size()); k++) {
    if (a[size_t(k)] > a[size_t(best)]) {
      best = k;
      nbest = 1;
    } else if (a[size_t(k)] == a[size_t(best)]) {
      nbest++;
    }
  }
  if (a.empty() || nbest > 1) {
    if (trace) trace->tie = a.empty() ? F : T;
    return 0;
  }
  const float eps = net->kindpar.eps;
  auto positives = [&a]() {
    long32 n = 0;
    for (float v : a) n += v > 0.0f ? 1 : 0;
    return n;
  };
  // a_k <- max(0, a_k - eps (A - a_k)), A the sum of the previous step.
  for (long32 step = 0; step < MAXNETSTEPS && positives() > 1; step++) {
    // Summed before the loop changes a in place, so that every neuron sees the previous step. With
    // eps 0.25, scores 3 and 1 become 2.75 and 0.25, then 2.6875 and 0, and the first wins.
    float sum = 0.0f;
    for (float v : a) sum += v;
    for (float& v : a) {
      float nv = v - eps * (sum - v);
      v = nv > 0.0f ? nv : 0.0f;
    }
    if (trace) trace->steps.push_back(a);
  }
  // If the step limit leaves several positive scores, the largest wins; if none is positive, as
  // with a single exemplar opposite to the input, the result is 0.
  long32 winner = 0;
  for (long32 k = 0; k < long32(a.size()); k++)
    if (a[size_t(k)] > 0.0f && (winner == 0 || a[size_t(k)] > a[size_t(winner - 1)])) winner = k + 1;
  if (trace) trace->winner = winner;
  return winner;
}

void fnonehot(Netbasclass* net, long32 winner, float* output) {
  const float low = net->unipol ? 0.0f : -1.0f;
  // A winner of 0 matches no k + 1, so every output gets low.
  for (long32 k = 0; k < net->noutneu; k++) output[k] = k + 1 == winner ? 1.0f : low;
}

long32 fnhameval(Netbasclass* net, const float* input, float* output) {
  fnonehot(net, fnhamrecall(net, input, nullptr), output);
  return 1;
}
