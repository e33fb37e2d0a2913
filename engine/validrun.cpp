/*
 * Tracks how a net does on a separate set of patterns during training and keeps a copy of its
 * weights from the best epoch. fnvalidepoch measures one whole pass through fnvalidpart and gives
 * the error to fnvalidjudge, which saves or restores weights. A pass may also be cut into parts,
 * with val->next holding the position; the weights must then stay unchanged until it is done.
 */
#include "engine/validrun.h"

#include <cstddef>

namespace {

template <class F>
void fneachparam(Netbasclass* net, F f) {
  // With nhidlay 2, k = 1 and 2 walk hidlist[0] and hidlist[1], and k = 3 walks outlist. Saving
  // and restoring both rely on this one order.
  for (long32 k = 1; k <= net->nhidlay + 1; k++)
    for (Neulisttype* e = k <= net->nhidlay ? net->hidlist[k - 1] : net->outlist; e; e = e->next) {
      f(&e->neu->thres);
      for (Neurontype::Ilisttype* in = e->neu->neuinlist; in; in = in->next) f(&in->weight);
    }
}

// Patterns [first, last) of the validation pass pattern by pattern on the
// records, added to *e.
Boolean fnrecorderror(Validruntype* val, Netbasclass* net, long32 first, long32 last, float* er) {
  if (net->noutneu < 1) return F;
  std::vector<float> o(net->noutneu);
  // Goes on from the earlier parts' sum, since adding separate subtotals would round differently
  // from one whole pass.
  float e = *er;
  for (long32 p = first; p < last; p++) {
    net->fnpereval(val->inpat + (size_t)p * net->ninneu, o.data());
    const float* t = val->outpat + (size_t)p * net->noutneu;
    for (long32 k = 0; k < net->noutneu; k++) {
      float d = t[k] - o[k];
      e = e + 0.5f * d * d;
    }
  }
  *er = e;
  return T;
}

}  // namespace

void fnnetweights(Netbasclass* net, std::vector<float>* w) {
  w->clear();
  fneachparam(net, [w](float* p) { w->push_back(*p); });
}

Boolean fnputnetweights(Netbasclass* net, const std::vector<float>& w) {
  size_t n = 0;
  // Counted first, so that a vector of the wrong length leaves the net untouched.
  fneachparam(net, [&n](float*) { n++; });
  if (n != w.size()) return F;
  n = 0;
  fneachparam(net, [&](float* p) { *p = w[n++]; });
  net->fnchanged();
  return T;
}

void fnvalidbegin(Validruntype* val, long32 npat, float* inpat, float* outpat, long32 patience) {
  fnvalidend(val);
  val->npat = npat;
  val->inpat = inpat;
  val->outpat = outpat;
  val->patience = patience;
  val->er = val->best = val->besttrain = 0.0f;
  val->bestepoch = 0;
  val->stopped = F;
  val->bestw.clear();
}

Boolean fnvalidpart(Validruntype* val, Netbasclass* net, long32 count, Boolean* done, float* e) {
  *done = F;
  if (!val->inpat || !val->outpat) return F;
  const long32 first = val->next;
  // Compared with what is left, so a huge count cannot overflow: npat 100, first 90, count 30
  // gives last 100.
  const long32 last = count < 1 || count >= val->npat - first ? val->npat : first + count;
  if (first == 0) {
    // On the contiguous layout, else pattern by pattern on the records.
    val->byrecords = F;
    val->partsum = 0.0f;
    // This call already covers the first part, so below only parts with first > 0 call it again.
    if (!net->fnpatternerrorpart(val->npat, val->inpat, val->outpat, 0, last, e))
      val->byrecords = T;
  }
  Boolean ok = T;
  if (val->byrecords)
    ok = fnrecorderror(val, net, first, last, &val->partsum);
  else if (first > 0)
    ok = net->fnpatternerrorpart(val->npat, val->inpat, val->outpat, first, last, e);
  if (!ok) {
    val->next = 0;
    return F;
  }
  if (last < val->npat) {
    val->next = last;
    return T;
  }
  if (val->byrecords) *e = val->partsum;
  val->next = 0;
  *done = T;
  return T;
}

Boolean fnvalidepoch(Validruntype* val, Netbasclass* net, Trainruntype* run) {
  float e;
  Boolean done;
  val->next = 0;
  if (!fnvalidpart(val, net, 0, &done, &e) || !done) return F;
  return fnvalidjudge(val, net, run, e);
}

Boolean fnvalidjudge(Validruntype* val, Netbasclass* net, Trainruntype* run, float e) {
  val->er = e;
  // An equal error is no improvement: the earlier epoch stays the best.
  if (val->bestepoch == 0 || e < val->best) {
    val->best = e;
    val->bestepoch = run->nit;
    val->besttrain = run->er;
    fnnetweights(net, &val->bestw);
    return F;
  }
  // Best epoch 30 with patience 20: epochs 31 to 49 go on, epoch 50 restores.
  if (!run->training || val->patience < 1 || run->nit - val->bestepoch < val->patience) return F;
  if (!fnputnetweights(net, val->bestw)) return F;
  val->stopped = T;
  run->er = val->besttrain;
  run->training = F;
  run->trained = T;
  return T;
}

void fnvalidend(Validruntype* val) {
  Memclass::fnsysfree(reinterpret_cast<char*>(val->inpat));
  Memclass::fnsysfree(reinterpret_cast<char*>(val->outpat));
  // Nulled so that a later call, as from the destructor, does not free the blocks twice.
  val->inpat = val->outpat = nullptr;
  val->npat = 0;
}
