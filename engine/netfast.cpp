// Perceptron and backpropagation training on contiguous arrays.
//
// Layer l has n[l] neurons; for l >= 1 its weights form the matrix
// w[l][j * n[l] + r] = weight of the connection from neuron j of layer l-1 to
// neuron r of layer l (entry j of r's incoming list). Loops run over r inside,
// so every neuron's sum still adds its inputs in list order, one at a time,
// and the results are those of the walks over the records, bit for bit.
#include "engine/netfast.h"

#include <cstdint>
#include <cstring>

#include "engine/netcalc.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define FASTCLONES __attribute__((target_clones("avx2", "default")))
#else
#define FASTCLONES
#endif

struct Fastlaytype {
  long32 n;
  float* w;   // n[l-1] x n[l], sender-major; null for the input layer
  float* th;  // thresholds
  float* o;   // outputs
  float* s;   // net input sums
  float* d;   // error terms
  float* ed;  // learning rate x error term
  unsigned char* uni;
  unsigned char* fn;
  Neurontype** neu;
};

struct Fastnettype {
  long32 nlay;
  int64_t bytes;
  Fastlaytype* lay;
};

namespace {

int64_t fnround32(int64_t b) { return (b + 31) & ~int64_t(31); }

long32 fnchainlen(Neulisttype* e) {
  long32 n = 0;
  for (; e; e = e->next) n++;
  return n;
}

// The incoming list of neu names exactly the neurons of prev, in order.
Boolean fnfedby(Neurontype* neu, Neulisttype* prev) {
  Neurontype::Ilisttype* in = neu->neuinlist;
  for (; prev; prev = prev->next, in = in->next)
    if (!in || in->prevneu != prev->neu) return F;
  return in ? F : T;
}

Boolean fnfuncok(int16 func) { return func == HLIM || func == THRES || func == SIGM ? T : F; }

Neulisttype* fnlay(Netbasclass* net, long32 k) {
  if (k == 0) return net->inlist;
  if (k <= net->nhidlay) return net->hidlist[k - 1];
  return net->outlist;
}

// The builders' shape: layer sizes as counted, inputs INP without incoming
// connections, every other neuron fed by the whole previous layer in order.
Boolean fnshapeok(Netbasclass* net) {
  long32 nl = net->nhidlay + 2;
  for (long32 k = 0; k < nl; k++) {
    long32 want = k == 0 ? net->ninneu : (k == nl - 1 ? net->noutneu : net->nhidneu[k - 1]);
    if (want < 1 || fnchainlen(fnlay(net, k)) != want) return F;
  }
  for (Neulisttype* e = net->inlist; e; e = e->next)
    if (e->neu->func != INP || e->neu->neuinlist) return F;
  for (long32 k = 1; k < nl; k++)
    for (Neulisttype* e = fnlay(net, k); e; e = e->next)
      if (!fnfuncok(e->neu->func) || !fnfedby(e->neu, fnlay(net, k - 1))) return F;
  return T;
}

// Bytes of the layout of a net with the given layer sizes.
int64_t fnlayoutbytes(Netbasclass* net) {
  long32 nl = net->nhidlay + 2;
  int64_t b = fnround32((int64_t)nl * sizeof(Fastlaytype)) + 64;  // head, alignment
  for (long32 k = 0; k < nl; k++) {
    int64_t n = fnchainlen(fnlay(net, k));
    if (k > 0) b += fnround32(fnchainlen(fnlay(net, k - 1)) * n * (int64_t)sizeof(float));
    b += 5 * fnround32(n * (int64_t)sizeof(float)) + 2 * fnround32(n);
    b += fnround32(n * (int64_t)sizeof(Neurontype*));
  }
  return b;
}

Boolean fnlayoutfits(Fastnettype* fast, Netbasclass* net) {
  if (fast->nlay != net->nhidlay + 2) return F;
  for (long32 k = 0; k < fast->nlay; k++)
    if (fast->lay[k].n != fnchainlen(fnlay(net, k))) return F;
  return T;
}

Fastnettype* fnfastalloc(Netbasclass* net, int64_t bytes) {
  if (bytes > INT32_MAX) return nullptr;
  char* block = Memclass::fnsysalloc(static_cast<long32>(bytes));
  if (!block) return nullptr;
  // The head at the start of the block; the arrays follow from the next
  // 32-byte boundary after it.
  Fastnettype* head = reinterpret_cast<Fastnettype*>(block);
  static_assert(sizeof(Fastnettype) <= 32, "head fits in 32 bytes");
  char* p = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(block) + 63) & ~uintptr_t(31));
  long32 nl = net->nhidlay + 2;
  head->nlay = nl;
  head->bytes = bytes;
  head->lay = reinterpret_cast<Fastlaytype*>(p);
  p += fnround32((int64_t)nl * sizeof(Fastlaytype));
  auto take = [&p](int64_t b) {
    char* r = p;
    p += fnround32(b);
    return r;
  };
  long32 prevn = 0;
  for (long32 k = 0; k < nl; k++) {
    Fastlaytype* l = &head->lay[k];
    long32 n = fnchainlen(fnlay(net, k));
    l->n = n;
    l->w = k > 0 ? reinterpret_cast<float*>(take((int64_t)prevn * n * sizeof(float))) : nullptr;
    l->th = reinterpret_cast<float*>(take(n * (int64_t)sizeof(float)));
    l->o = reinterpret_cast<float*>(take(n * (int64_t)sizeof(float)));
    l->s = reinterpret_cast<float*>(take(n * (int64_t)sizeof(float)));
    l->d = reinterpret_cast<float*>(take(n * (int64_t)sizeof(float)));
    l->ed = reinterpret_cast<float*>(take(n * (int64_t)sizeof(float)));
    l->uni = reinterpret_cast<unsigned char*>(take(n));
    l->fn = reinterpret_cast<unsigned char*>(take(n));
    l->neu = reinterpret_cast<Neurontype**>(take(n * (int64_t)sizeof(Neurontype*)));
    prevn = n;
  }
  return head;
}

// ---- kernels: the loops over r vectorise; the order per neuron is kept ----

FASTCLONES void fnaccum(float* __restrict s, const float* __restrict w, const float* __restrict x,
                        long32 nprev, long32 n) {
  for (long32 r = 0; r < n; r++) s[r] = 0.0f;
  for (long32 j = 0; j < nprev; j++) {
    const float xj = x[j];
    const float* __restrict row = w + (size_t)j * n;
    for (long32 r = 0; r < n; r++) s[r] += row[r] * xj;
  }
}

// w[j][r] += e[r] * x[j]: the weight step (learning rate x error term, or the
// perceptron step, times the sender's output).
FASTCLONES void fnstep(float* __restrict w, const float* __restrict e, const float* __restrict x,
                       long32 nprev, long32 n) {
  for (long32 j = 0; j < nprev; j++) {
    const float xj = x[j];
    float* __restrict row = w + (size_t)j * n;
    for (long32 r = 0; r < n; r++) row[r] = row[r] + e[r] * xj;
  }
}

// Error terms of the senders h: d[h] = 0 + sum over r in order of
// (f'(o[h]) * w[h][r]) * dr[r].
FASTCLONES void fnbackterms(float* __restrict d, const float* __restrict fd,
                            const float* __restrict w, const float* __restrict dr, long32 nprev,
                            long32 n) {
  for (long32 h = 0; h < nprev; h++) {
    const float* __restrict row = w + (size_t)h * n;
    const float f = fd[h];
    float acc = 0.0f;
    for (long32 r = 0; r < n; r++) acc += f * row[r] * dr[r];
    d[h] = acc;
  }
}

void fnforward(Fastnettype* fast, const float* input) {
  Fastlaytype* lay = fast->lay;
  std::memcpy(lay[0].o, input, (size_t)lay[0].n * sizeof(float));
  for (long32 k = 1; k < fast->nlay; k++) {
    Fastlaytype* l = &lay[k];
    fnaccum(l->s, l->w, lay[k - 1].o, lay[k - 1].n, l->n);
    for (long32 r = 0; r < l->n; r++)
      l->o[r] = fnfuncval(l->fn[r], l->uni[r], l->s[r] - l->th[r], l->o[r], 0.0f);
  }
}

void fnperlearn(Fastnettype* fast, const float* target, float eta) {
  Fastlaytype* l = &fast->lay[1];
  for (long32 r = 0; r < l->n; r++) {
    fnperstep(l->fn[r], l->uni[r], target[r], l->o[r], eta, &l->ed[r]);
    l->th[r] = l->th[r] - l->ed[r];
  }
  fnstep(l->w, l->ed, fast->lay[0].o, fast->lay[0].n, l->n);
}

void fnbacklearn(Fastnettype* fast, const float* target, float eta) {
  long32 last = fast->nlay - 1;
  Fastlaytype* lay = fast->lay;
  Fastlaytype* lo = &lay[last];
  for (long32 r = 0; r < lo->n; r++) lo->d[r] = 0.0f + fnoutdelta(lo->uni[r], target[r], lo->o[r]);
  for (long32 k = last; k >= 2; k--) {
    Fastlaytype* lp = &lay[k - 1];
    // The derivative factors go into the senders' ed, which is free here.
    for (long32 h = 0; h < lp->n; h++) lp->ed[h] = fnderiv(lp->uni[h], lp->o[h]);
    fnbackterms(lp->d, lp->ed, lay[k].w, lay[k].d, lp->n, lay[k].n);
  }
  for (long32 k = 1; k <= last; k++) {
    Fastlaytype* l = &lay[k];
    for (long32 r = 0; r < l->n; r++) {
      l->ed[r] = eta * l->d[r];
      l->th[r] = l->th[r] - l->ed[r];
    }
    fnstep(l->w, l->ed, lay[k - 1].o, lay[k - 1].n, l->n);
  }
}

// The outgoing lists are the builders' too (each layer feeds the whole next
// one in order, the output layer feeds nothing) and all marks agree: then
// every neuron takes part in every sweep without a walk to prove it.
Boolean fnoutgoingok(Netbasclass* net) {
  long32 nl = net->nhidlay + 2;
  Boolean mark = net->inlist->neu->updated;
  for (long32 k = 0; k < nl; k++) {
    Neulisttype* next = k + 1 < nl ? fnlay(net, k + 1) : nullptr;
    for (Neulisttype* e = fnlay(net, k); e; e = e->next) {
      if (e->neu->updated != mark) return F;
      Neurontype::Olisttype* o = e->neu->neuoutlist;
      for (Neulisttype* r = next; r; r = r->next, o = o->next)
        if (!o || o->nextneu != r->neu) return F;
      if (o) return F;
    }
  }
  return T;
}

}  // namespace

Fastshapetype fnfastshape(Netbasclass* net) {
  if (!fnshapeok(net)) return FASTNONE;
  return fnoutgoingok(net) ? FASTFULL : FASTINCOMING;
}

Boolean fnfastload(Netbasclass* net, Fastnettype** fast) {
  if (*fast && !fnlayoutfits(*fast, net)) {
    fnfastfree(*fast);
    *fast = nullptr;
  }
  if (!*fast) {
    *fast = fnfastalloc(net, fnlayoutbytes(net));
    if (!*fast) return F;
  }
  Fastnettype* f = *fast;
  for (long32 k = 0; k < f->nlay; k++) {
    Fastlaytype* l = &f->lay[k];
    long32 r = 0;
    for (Neulisttype* e = fnlay(net, k); e; e = e->next, r++) {
      Neurontype* neu = e->neu;
      l->neu[r] = neu;
      l->th[r] = neu->thres;
      l->o[r] = neu->outval;
      l->uni[r] = neu->unipol ? 1 : 0;
      l->fn[r] = static_cast<unsigned char>(neu->func);
      if (k == 0) continue;
      long32 j = 0;
      for (Neurontype::Ilisttype* in = neu->neuinlist; in; in = in->next, j++)
        l->w[(size_t)j * l->n + r] = in->weight;
    }
  }
  return T;
}

float fnfastpatterns(Netbasclass* net, Fastnettype* fast, long32 first, long32 last,
                     Boolean mulper, float er) {
  Fastlaytype* lo = &fast->lay[fast->nlay - 1];
  long32 nin = net->ninneu;
  long32 nout = net->noutneu;
  float eta = net->lrnrte;
  for (long32 p = first; p < last; p++) {
    const float* target = net->outpat + (size_t)p * nout;
    fnforward(fast, net->inpat + (size_t)p * nin);
    for (long32 k = 0; k < nout; k++) {
      float d = target[k] - lo->o[k];
      er = er + 0.5f * d * d;
    }
    if (mulper)
      fnbacklearn(fast, target, eta);
    else
      fnperlearn(fast, target, eta);
  }
  return er;
}

void fnfaststore(Netbasclass* net, Fastnettype* fast, Boolean mulper, Boolean ran) {
  for (long32 k = 0; k < fast->nlay; k++) {
    Fastlaytype* l = &fast->lay[k];
    for (long32 r = 0; r < l->n; r++) {
      Neurontype* neu = l->neu[r];
      if (ran) {
        neu->outval = l->o[r];
        // Inputs keep the clamped value; the others hold the last error term
        // (backpropagation) or the consumed net input.
        neu->inval = k == 0 ? l->o[r] : (mulper ? l->d[r] : 0.0f);
        neu->updated = F;
      }
      if (k == 0) continue;
      neu->thres = l->th[r];
      long32 j = 0;
      for (Neurontype::Ilisttype* in = neu->neuinlist; in; in = in->next, j++)
        in->weight = l->w[(size_t)j * l->n + r];
    }
  }
  if (ran && net->out) std::memcpy(net->out, fast->lay[fast->nlay - 1].o, (size_t)net->noutneu * sizeof(float));
}

void fnfastfree(Fastnettype* fast) { Memclass::fnsysfree(reinterpret_cast<char*>(fast)); }

void Netbasclass::fnfreefast() {
  fnfastfree(fast);
  fast = nullptr;
}
