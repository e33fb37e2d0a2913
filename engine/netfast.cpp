// Perceptron and backpropagation training on contiguous arrays.
//
// Layer l has n[l] neurons, padded to np[l], a multiple of 8. For l >= 1 its
// weights form the matrix w[l][j * np[l] + r] = weight of the connection from
// neuron j of layer l-1 to neuron r of layer l (entry j of r's incoming
// list); the matrix has np[l-1] rows. Padding rows and columns never reach a
// real neuron's value. Every neuron's sum still adds its inputs in list
// order, one at a time, so the results are those of the walks over the
// records, bit for bit.
//
// One sweep per matrix and pattern: the weight step of pattern p is made
// while the sums of pattern p + 1 are formed (each weight is stepped before
// it is used, as in the sequential order), four sender rows at a time so a
// sum is loaded and stored once per four rows (layers of up to 32 receivers
// keep their sums in registers throughout). The step owed by the last
// pattern of a call stays owed in the matrices and is made in the next
// call's first sweep; the records get the stepped weights at once.
#include "engine/netfast.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/netcalc.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define FASTX86 1
#include <immintrin.h>
#else
#define FASTX86 0
#endif

struct Fastlaytype {
  long32 n;
  long32 np;      // n rounded up to a multiple of 8
  float* w;       // np[l-1] x np, sender-major; null for the input layer
  float* th;      // thresholds
  float* o;       // outputs of the present pattern
  float* oprev;   // outputs of the pattern before
  float* s;       // net input sums
  float* d;       // error terms
  float* ed;      // learning rate x error term: the weight step still owed
  float* fd;      // derivative factors while the error terms pass back
  double* ex;     // exponentials of a layer of sigmoids
  unsigned char* uni;
  unsigned char* fn;
  Neurontype** neu;
  long32 sigm;    // SIGMUNI, SIGMBI: all neurons sigmoids of that polarity
};

enum Sigmtype { SIGMMIXED = 0, SIGMUNI = 1, SIGMBI = 2 };

struct Fastnettype {
  long32 nlay;
  Boolean owed;          // the weight step of the last pattern is not made yet
  int64_t bytes;
  uint64_t stamp;        // the net's change count the layout matches
  const float* in;       // input row of the present pattern
  const float* inprev;   // input row of the pattern before
  float* inlast;         // copy of the last input row while its step is owed
  Fastlaytype* lay;
  Neurontype** allneu;   // the layers' neurons in order
  long32 nneu;
};

namespace {

// ---- kernels ---------------------------------------------------------------
//
// Written once on vectors of V (8 floats for AVX2, 4 for the baseline of the
// machine, its native widths) and compiled for each. Products and sums are
// single IEEE operations on each lane (a scalar operand stands for itself in
// every lane); nothing is contracted or reordered.

typedef float Vec8type __attribute__((vector_size(32), may_alias));
typedef float Vec4type __attribute__((vector_size(16), may_alias));

#define FASTINLINE inline __attribute__((always_inline))

template <class V>
FASTINLINE V* fnvec(float* p) {
  return reinterpret_cast<V*>(p);
}
template <class V>
FASTINLINE const V* fnvec(const float* p) {
  return reinterpret_cast<const V*>(p);
}

// The sums of G chunks of receivers from chunk c0 on stay in registers for
// the whole sweep down the rows, each lane adding its inputs in row order;
// with OWED each weight first takes its step e * xold[j].
template <class V, int G, bool OWED>
FASTINLINE void fnkgroup(float* __restrict w, float* __restrict s, const float* __restrict e,
                         const float* __restrict xold, const float* __restrict xnew,
                         long32 nprev, long32 np, long32 c0) {
  const long32 width = sizeof(V) / sizeof(float);
  V acc[G], ev[G];
  for (int g = 0; g < G; g++) {
    acc[g] = V{};
    ev[g] = OWED ? fnvec<V>(e)[c0 + g] : V{};
  }
  V* row = fnvec<V>(w + (size_t)c0 * width);
  const long32 stride = np / width;
  for (long32 j = 0; j < nprev; j++, row += stride) {
    const float b = xnew[j];
    if (OWED) {
      const float a = xold[j];
      for (int g = 0; g < G; g++) {
        V t = row[g] + ev[g] * a;
        row[g] = t;
        acc[g] = acc[g] + t * b;
      }
    } else {
      for (int g = 0; g < G; g++) acc[g] = acc[g] + row[g] * b;
    }
  }
  for (int g = 0; g < G; g++) fnvec<V>(s)[c0 + g] = acc[g];
}

// A layer of at most four chunks keeps all its sums in registers.
template <class V, bool OWED>
FASTINLINE Boolean fnknarrow(float* __restrict w, float* __restrict s, const float* __restrict e,
                             const float* __restrict xold, const float* __restrict xnew,
                             long32 nprev, long32 np) {
  switch (np / (long32)(sizeof(V) / sizeof(float))) {
    case 4: fnkgroup<V, 4, OWED>(w, s, e, xold, xnew, nprev, np, 0); return T;
    case 3: fnkgroup<V, 3, OWED>(w, s, e, xold, xnew, nprev, np, 0); return T;
    case 2: fnkgroup<V, 2, OWED>(w, s, e, xold, xnew, nprev, np, 0); return T;
    case 1: fnkgroup<V, 1, OWED>(w, s, e, xold, xnew, nprev, np, 0); return T;
    default: return F;
  }
}

// s = sums over the nprev rows of w times xnew, with OWED after the step of
// each row j by e * xold[j]; wider layers four rows at a time, so a sum is
// loaded and stored once per four rows.
template <class V, bool OWED>
FASTINLINE void fnksweep(float* __restrict w, float* __restrict s, const float* __restrict e,
                         const float* __restrict xold, const float* __restrict xnew,
                         long32 nprev, long32 np) {
  if (fnknarrow<V, OWED>(w, s, e, xold, xnew, nprev, np)) return;
  V* sv = fnvec<V>(s);
  const V* ev = fnvec<V>(e);
  long32 nc = np / (long32)(sizeof(V) / sizeof(float));
  if (nprev < 1)
    for (long32 c = 0; c < nc; c++) sv[c] = V{};
  long32 j = 0;
  for (; j + 4 <= nprev; j += 4) {
    V* w0 = fnvec<V>(w + (size_t)j * np);
    V *w1 = w0 + nc, *w2 = w1 + nc, *w3 = w2 + nc;
    const float b0 = xnew[j], b1 = xnew[j + 1], b2 = xnew[j + 2], b3 = xnew[j + 3];
    const float a0 = OWED ? xold[j] : 0.0f, a1 = OWED ? xold[j + 1] : 0.0f;
    const float a2 = OWED ? xold[j + 2] : 0.0f, a3 = OWED ? xold[j + 3] : 0.0f;
    for (long32 c = 0; c < nc; c++) {
      V acc = j > 0 ? sv[c] : V{};
      V t0 = w0[c], t1 = w1[c], t2 = w2[c], t3 = w3[c];
      if (OWED) {
        const V ec = ev[c];
        t0 = t0 + ec * a0;
        t1 = t1 + ec * a1;
        t2 = t2 + ec * a2;
        t3 = t3 + ec * a3;
        w0[c] = t0;
        w1[c] = t1;
        w2[c] = t2;
        w3[c] = t3;
      }
      acc = acc + t0 * b0;
      acc = acc + t1 * b1;
      acc = acc + t2 * b2;
      acc = acc + t3 * b3;
      sv[c] = acc;
    }
  }
  for (; j < nprev; j++) {
    V* w0 = fnvec<V>(w + (size_t)j * np);
    const float a0 = OWED ? xold[j] : 0.0f, b0 = xnew[j];
    for (long32 c = 0; c < nc; c++) {
      V t0 = w0[c];
      if (OWED) {
        t0 = t0 + ev[c] * a0;
        w0[c] = t0;
      }
      sv[c] = (j > 0 ? sv[c] : V{}) + t0 * b0;
    }
  }
}

// Error terms of the senders h: d[h] = 0 + sum over r < n in order of
// (fd[h] * w[h][r]) * dr[r]. Eight senders at a time, one chain each: the
// products of a tile of 8 senders by one chunk of receivers are formed row
// by row and summed column by column. Rows up to the next multiple of 8
// must exist (padding).
template <class V>
FASTINLINE void fnkback(float* __restrict d, const float* __restrict fd,
                        const float* __restrict w, const float* __restrict dr, long32 nprev,
                        long32 n, long32 np) {
  const long32 width = sizeof(V) / sizeof(float);
  alignas(32) float tile[8 * width];
  V* tv = fnvec<V>(tile);
  for (long32 h = 0; h < nprev; h += 8) {
    float acc[8] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const float* rows = w + (size_t)h * np;
    for (long32 r0 = 0; r0 < n; r0 += width) {
      const V dv = *fnvec<V>(dr + r0);
      for (long32 q = 0; q < 8; q++) tv[q] = (fd[h + q] * *fnvec<V>(rows + (size_t)q * np + r0)) * dv;
      long32 m = n - r0 < width ? n - r0 : width;
      for (long32 c = 0; c < m; c++)
        for (long32 q = 0; q < 8; q++) acc[q] = acc[q] + tile[q * width + c];
    }
    for (long32 q = 0; q < 8; q++) d[h + q] = acc[q];
  }
}

#if FASTX86
// The AVX2 form of fnkback: the tile of products is transposed in
// registers, so one vector holds the products of eight senders with one
// receiver and the eight chains advance together; two tiles of senders at a
// time keep the adder busy.
#define FASTAVX2 __attribute__((target("avx2")))

FASTAVX2 inline __attribute__((always_inline)) void fntranspose8(__m256* r) {
  __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
  __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
  __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
  __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
  __m256 u0 = _mm256_shuffle_ps(t0, t2, 0x44), u1 = _mm256_shuffle_ps(t0, t2, 0xee);
  __m256 u2 = _mm256_shuffle_ps(t1, t3, 0x44), u3 = _mm256_shuffle_ps(t1, t3, 0xee);
  __m256 u4 = _mm256_shuffle_ps(t4, t6, 0x44), u5 = _mm256_shuffle_ps(t4, t6, 0xee);
  __m256 u6 = _mm256_shuffle_ps(t5, t7, 0x44), u7 = _mm256_shuffle_ps(t5, t7, 0xee);
  r[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
  r[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
  r[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
  r[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
  r[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
  r[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
  r[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
  r[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
}

// Adds the products of senders h..h+7 with receivers r0..r0+m-1 to acc.
FASTAVX2 inline __attribute__((always_inline)) __m256 fnbacktile(
    __m256 acc, const float* fd, const float* rows, const float* dr, long32 r0, long32 m,
    long32 np) {
  __m256 dv = _mm256_load_ps(dr + r0);
  __m256 p[8];
  for (long32 q = 0; q < 8; q++)
    p[q] = _mm256_mul_ps(_mm256_mul_ps(_mm256_broadcast_ss(fd + q),
                                       _mm256_load_ps(rows + (size_t)q * np + r0)),
                         dv);
  fntranspose8(p);
  if (m == 8) {
    for (long32 c = 0; c < 8; c++) acc = _mm256_add_ps(acc, p[c]);
  } else {
    for (long32 c = 0; c < m; c++) acc = _mm256_add_ps(acc, p[c]);
  }
  return acc;
}

FASTAVX2 void fnbackavx2t(float* d, const float* fd, const float* w, const float* dr,
                          long32 nprev, long32 n, long32 np) {
  long32 h = 0;
  for (; h + 8 < nprev; h += 16) {
    __m256 acc0 = _mm256_setzero_ps(), acc1 = _mm256_setzero_ps();
    const float* rows = w + (size_t)h * np;
    for (long32 r0 = 0; r0 < n; r0 += 8) {
      long32 m = n - r0 < 8 ? n - r0 : 8;
      acc0 = fnbacktile(acc0, fd + h, rows, dr, r0, m, np);
      acc1 = fnbacktile(acc1, fd + h + 8, rows + (size_t)8 * np, dr, r0, m, np);
    }
    _mm256_store_ps(d + h, acc0);
    _mm256_store_ps(d + h + 8, acc1);
  }
  for (; h < nprev; h += 8) {
    __m256 acc = _mm256_setzero_ps();
    for (long32 r0 = 0; r0 < n; r0 += 8)
      acc = fnbacktile(acc, fd + h, w + (size_t)h * np, dr, r0, n - r0 < 8 ? n - r0 : 8, np);
    _mm256_store_ps(d + h, acc);
  }
}
#endif

// Layers of at most 8 neurons: plain loops over the neurons themselves,
// which cost less than a vector pass at this size.
const long32 SMALL = 8;
const long32 SMALLROWS = 64;  // senders of a small layer walked down its columns

// Sums and outputs of a small layer, neuron by neuron, each sum formed (with
// the owed step of its weights) and passed on at once; KIND is the layer's
// sigm, known to the compiler.
template <long32 KIND>
void fnsmallforward(Fastlaytype* l, const float* xold, const float* xnew, long32 nprev,
                    Boolean owed, float* o) {
  for (long32 r = 0; r < l->n; r++) {
    float* col = l->w + r;
    float acc = 0.0f;
    if (owed) {
      float e = l->ed[r];
      for (long32 j = 0; j < nprev; j++, col += l->np) {
        float t = *col + e * xold[j];
        *col = t;
        acc = acc + t * xnew[j];
      }
    } else {
      for (long32 j = 0; j < nprev; j++, col += l->np) acc = acc + *col * xnew[j];
    }
    float x = acc - l->th[r];
    if (KIND != SIGMMIXED)
      o[r] = fnsigmfrom(KIND == SIGMUNI ? T : F, std::exp(-static_cast<double>(x)));
    else
      o[r] = fnfuncval(l->fn[r], l->uni[r], x, 0.0f, 0.0f);
  }
}

struct Kerneltype {
  void (*accum)(float*, const float*, const float*, long32, long32);
  void (*fused)(float*, float*, const float*, const float*, const float*, long32, long32);
  void (*back)(float*, const float*, const float*, const float*, long32, long32, long32);
};

#define FASTKERNELS(NAME, ATTR, V, BACK)                                                          \
  ATTR void fnaccum##NAME(float* s, const float* w, const float* x, long32 nprev, long32 np) { \
    fnksweep<V, false>(const_cast<float*>(w), s, nullptr, nullptr, x, nprev, np);            \
  }                                                                                           \
  ATTR void fnfused##NAME(float* w, float* s, const float* e, const float* xold,              \
                          const float* xnew, long32 nprev, long32 np) {                       \
    fnksweep<V, true>(w, s, e, xold, xnew, nprev, np);                                        \
  }                                                                                           \
  const Kerneltype kernels##NAME = {fnaccum##NAME, fnfused##NAME, BACK};

void fnbackbase(float* d, const float* fd, const float* w, const float* dr, long32 nprev,
                long32 n, long32 np) {
  fnkback<Vec4type>(d, fd, w, dr, nprev, n, np);
}

FASTKERNELS(base, , Vec4type, fnbackbase)
#if FASTX86
FASTKERNELS(avx2, FASTAVX2, Vec8type, fnbackavx2t)
#endif

Boolean fnhasavx2() {
#if FASTX86
  __builtin_cpu_init();  // this may run before the library's own constructors
  return __builtin_cpu_supports("avx2") ? T : F;
#else
  return F;
#endif
}

const Kerneltype* fnbestkernels() {
#if FASTX86
  if (fnhasavx2()) return &kernelsavx2;
#endif
  return &kernelsbase;
}

const Kerneltype* kern = fnbestkernels();

// ---- shape -------------------------------------------------------------------

int64_t fnround32(int64_t b) { return (b + 31) & ~int64_t(31); }
long32 fnpad8(long32 n) { return (n + 7) & ~long32(7); }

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

// ---- the layout --------------------------------------------------------------

const long32 NVECS = 9;  // th, o, oprev, s, d, ed, fd, ex (two floats a neuron)

// Bytes of the layout of the net's layer sizes; -1 when too large.
int64_t fnlayoutbytes(Netbasclass* net) {
  long32 nl = net->nhidlay + 2;
  int64_t b = fnround32(sizeof(Fastnettype)) + fnround32((int64_t)nl * sizeof(Fastlaytype)) + 32;
  int64_t prevnp = 0, nneu = 0;
  for (long32 k = 0; k < nl; k++) {
    nneu += fnchainlen(fnlay(net, k));
    int64_t np = fnpad8(fnchainlen(fnlay(net, k)));
    if (k > 0) b += fnround32(prevnp * np * (int64_t)sizeof(float));
    b += NVECS * fnround32(np * (int64_t)sizeof(float)) + 2 * fnround32(np);
    prevnp = np;
    if (b > INT32_MAX) return -1;
  }
  b += fnround32(nneu * (int64_t)sizeof(Neurontype*));
  b += fnround32(fnpad8(fnchainlen(net->inlist)) * (int64_t)sizeof(float));
  return b > INT32_MAX ? -1 : b;
}

Boolean fnlayoutfits(Fastnettype* fast, Netbasclass* net) {
  if (fast->nlay != net->nhidlay + 2) return F;
  for (long32 k = 0; k < fast->nlay; k++)
    if (fast->lay[k].n != fnchainlen(fnlay(net, k))) return F;
  return T;
}

Fastnettype* fnfastalloc(Netbasclass* net, int64_t bytes) {
  if (bytes < 0 || bytes > INT32_MAX) return nullptr;
  char* block = Memclass::fnsysalloc(static_cast<long32>(bytes));
  if (!block) return nullptr;
  std::memset(block, 0, static_cast<size_t>(bytes));  // the padding stays zero
  Fastnettype* head = reinterpret_cast<Fastnettype*>(block);
  char* p = reinterpret_cast<char*>(
      (reinterpret_cast<uintptr_t>(block) + fnround32(sizeof(Fastnettype)) + 31) & ~uintptr_t(31));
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
  auto vec = [&take](long32 np) { return reinterpret_cast<float*>(take(np * (int64_t)sizeof(float))); };
  // The neurons of all layers in one run, for the check of the marks.
  long32 nneu = 0;
  for (long32 k = 0; k < nl; k++) nneu += fnchainlen(fnlay(net, k));
  head->nneu = nneu;
  head->allneu = reinterpret_cast<Neurontype**>(take(nneu * (int64_t)sizeof(Neurontype*)));
  Neurontype** nextneu = head->allneu;
  head->inlast = vec(fnpad8(fnchainlen(net->inlist)));
  long32 prevnp = 0;
  for (long32 k = 0; k < nl; k++) {
    Fastlaytype* l = &head->lay[k];
    l->n = fnchainlen(fnlay(net, k));
    l->np = fnpad8(l->n);
    long32 np = l->np;
    l->w = k > 0 ? reinterpret_cast<float*>(take((int64_t)prevnp * np * sizeof(float))) : nullptr;
    l->th = vec(np);
    l->o = vec(np);
    l->oprev = vec(np);
    l->s = vec(np);
    l->d = vec(np);
    l->ed = vec(np);
    l->fd = vec(np);
    l->ex = reinterpret_cast<double*>(take(np * (int64_t)sizeof(double)));
    l->uni = reinterpret_cast<unsigned char*>(take(np));
    l->fn = reinterpret_cast<unsigned char*>(take(np));
    l->neu = nextneu;
    nextneu += l->n;
    prevnp = np;
  }
  return head;
}

long32 fnsigmkind(Fastlaytype* l) {
  for (long32 r = 0; r < l->n; r++)
    if (l->fn[r] != SIGM || l->uni[r] != l->uni[0]) return SIGMMIXED;
  return l->uni[0] ? SIGMUNI : SIGMBI;
}

// Copies between the incoming lists of layer l and its matrix, eight
// receivers at a time, so that each row of the matrix is visited once per
// eight lists (to T: into the records). With x the step owed by the last
// pattern (inputs x) is made on the way into the records, as the next
// pattern's sweep will make it in the matrix.
void fncopyweights(Fastlaytype* l, long32 nprev, Boolean torecords, const float* x) {
  if (l->n <= SMALL && torecords) {
    for (long32 r = 0; r < l->n; r++) {
      const float* col = l->w + r;
      long32 j = 0;
      for (Neurontype::Ilisttype* in = l->neu[r]->neuinlist; in; in = in->next, col += l->np, j++)
        in->weight = x ? *col + l->ed[r] * x[j] : *col;
    }
    return;
  }
  Neurontype::Ilisttype* in[8];
  for (long32 r0 = 0; r0 < l->n; r0 += 8) {
    long32 m = l->n - r0 < 8 ? l->n - r0 : 8;
    const float* e = l->ed + r0;
    for (long32 q = 0; q < m; q++) in[q] = l->neu[r0 + q]->neuinlist;
    for (long32 j = 0; j < nprev; j++) {
      float* row = l->w + (size_t)j * l->np + r0;
      if (torecords && x)
        for (long32 q = 0; q < m; q++) in[q]->weight = row[q] + e[q] * x[j];
      else if (torecords)
        for (long32 q = 0; q < m; q++) in[q]->weight = row[q];
      else
        for (long32 q = 0; q < m; q++) row[q] = in[q]->weight;
      for (long32 q = 0; q < m; q++) in[q] = in[q]->next;
    }
  }
}

// ---- passes ------------------------------------------------------------------

// The outputs of a layer of sigmoids of one polarity, as fnfuncval gives
// them: the exponentials first, then the divisions, which vectorise.
void fnsigmoids(Fastlaytype* l, float* o) {
  double* e = l->ex;
  for (long32 r = 0; r < l->n; r++) e[r] = std::exp(-static_cast<double>(l->s[r] - l->th[r]));
  if (l->sigm == SIGMUNI)
    for (long32 r = 0; r < l->n; r++) o[r] = fnsigmfrom(T, e[r]);
  else
    for (long32 r = 0; r < l->n; r++) o[r] = fnsigmfrom(F, e[r]);
}

// The outputs of the present pattern; the sums of layer 1 onward are formed
// together with the weight step still owed.
void fnforward(Fastnettype* fast, const float* input) {
  Fastlaytype* lay = fast->lay;
  fast->inprev = fast->in;
  fast->in = input;
  const float* xnew = input;
  const float* xold = fast->inprev;
  for (long32 k = 1; k < fast->nlay; k++) {
    Fastlaytype* l = &lay[k];
    long32 nprev = lay[k - 1].n;
    // The outputs of the pattern before stay for the next layer's step.
    float* o = l->oprev;
    if (l->n <= SMALL && nprev <= SMALLROWS) {
      if (l->sigm == SIGMUNI)
        fnsmallforward<SIGMUNI>(l, xold, xnew, nprev, fast->owed, o);
      else if (l->sigm == SIGMBI)
        fnsmallforward<SIGMBI>(l, xold, xnew, nprev, fast->owed, o);
      else
        fnsmallforward<SIGMMIXED>(l, xold, xnew, nprev, fast->owed, o);
    } else {
      if (fast->owed)
        kern->fused(l->w, l->s, l->ed, xold, xnew, nprev, l->np);
      else
        kern->accum(l->s, l->w, xnew, nprev, l->np);
      if (l->sigm)
        fnsigmoids(l, o);
      else
        for (long32 r = 0; r < l->n; r++)
          o[r] = fnfuncval(l->fn[r], l->uni[r], l->s[r] - l->th[r], 0.0f, 0.0f);
    }
    l->oprev = l->o;
    l->o = o;
    xnew = l->o;
    xold = l->oprev;
  }
  fast->owed = F;
}

void fnperlearn(Fastnettype* fast, const float* target, float eta) {
  Fastlaytype* l = &fast->lay[1];
  for (long32 r = 0; r < l->n; r++) {
    fnperstep(l->fn[r], l->uni[r], target[r], l->o[r], eta, &l->ed[r]);
    l->th[r] = l->th[r] - l->ed[r];
  }
  fast->owed = T;
}

// The learning rate times the error terms of the layer's neurons, and the
// thresholds' steps.
void fnsteps(Fastlaytype* l, float eta) {
  for (long32 r = 0; r < l->n; r++) {
    l->ed[r] = eta * l->d[r];
    l->th[r] = l->th[r] - l->ed[r];
  }
}

// Error terms and steps of a small layer lp from its receivers lr, sender
// by sender, each term used at once; KIND as in fnsmallforward.
template <long32 KIND>
void fnsmallback(Fastlaytype* lp, Fastlaytype* lr, float eta) {
  for (long32 h = 0; h < lp->n; h++) {
    Boolean uni = KIND == SIGMMIXED ? lp->uni[h] : (KIND == SIGMUNI ? T : F);
    float f = fnderiv(uni, lp->o[h]);
    const float* row = lr->w + (size_t)h * lr->np;
    float acc = 0.0f;
    for (long32 r = 0; r < lr->n; r++) acc = acc + f * row[r] * lr->d[r];
    lp->d[h] = acc;
    lp->ed[h] = eta * acc;
    lp->th[h] = lp->th[h] - lp->ed[h];
  }
}

void fnbacklearn(Fastnettype* fast, const float* target, float eta) {
  long32 last = fast->nlay - 1;
  Fastlaytype* lay = fast->lay;
  Fastlaytype* lo = &lay[last];
  for (long32 r = 0; r < lo->n; r++) {
    lo->d[r] = 0.0f + fnoutdelta(lo->uni[r], target[r], lo->o[r]);
    lo->ed[r] = eta * lo->d[r];
    lo->th[r] = lo->th[r] - lo->ed[r];
  }
  for (long32 k = last; k >= 2; k--) {
    Fastlaytype* lp = &lay[k - 1];
    Fastlaytype* lr = &lay[k];
    if (lp->n <= SMALL && lr->n <= SMALL) {
      if (lp->sigm == SIGMUNI)
        fnsmallback<SIGMUNI>(lp, lr, eta);
      else if (lp->sigm == SIGMBI)
        fnsmallback<SIGMBI>(lp, lr, eta);
      else
        fnsmallback<SIGMMIXED>(lp, lr, eta);
      continue;
    }
    if (lp->sigm == SIGMUNI)
      for (long32 h = 0; h < lp->n; h++) lp->fd[h] = fnderiv(T, lp->o[h]);
    else if (lp->sigm == SIGMBI)
      for (long32 h = 0; h < lp->n; h++) lp->fd[h] = fnderiv(F, lp->o[h]);
    else
      for (long32 h = 0; h < lp->n; h++) lp->fd[h] = fnderiv(lp->uni[h], lp->o[h]);
    kern->back(lp->d, lp->fd, lr->w, lr->d, lp->n, lr->n, lr->np);
    fnsteps(lp, eta);
  }
  fast->owed = T;
}

}  // namespace

Fastshapetype fnfastshape(Netbasclass* net) {
  if (!fnshapeok(net)) return FASTNONE;
  return fnoutgoingok(net) ? FASTFULL : FASTINCOMING;
}

Boolean fnfastcurrent(Netbasclass* net, Fastnettype* fast) {
  if (!fast || fast->stamp != net->nchange) return F;
  Boolean mark = fast->allneu[0]->updated;
  Boolean same = T;
  for (long32 k = 1; k < fast->nneu; k++) same &= fast->allneu[k]->updated == mark;
  return same;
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
      l->uni[r] = neu->unipol ? 1 : 0;
      l->fn[r] = static_cast<unsigned char>(neu->func);
    }
    l->sigm = k > 0 ? fnsigmkind(l) : SIGMMIXED;
    if (k > 0) fncopyweights(l, f->lay[k - 1].n, F, nullptr);
  }
  f->owed = F;
  f->stamp = net->nchange;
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
  Fastlaytype* li = &fast->lay[0];
  if (ran) {
    // Inputs keep the clamped value. The step owed stays owed in the
    // matrices, so its inputs must outlive the pattern block.
    for (long32 r = 0; r < li->n; r++) {
      float o = fast->in[r];
      fast->inlast[r] = o;
      li->neu[r]->outval = o;
      li->neu[r]->inval = o;
      li->neu[r]->updated = F;
    }
    fast->in = fast->inlast;
  }
  long32 last = fast->nlay - 1;
  for (long32 k = 1; k <= last; k++) {
    Fastlaytype* l = &fast->lay[k];
    Boolean out = k == last && net->out ? T : F;
    for (long32 r = 0; r < l->n; r++) {
      Neurontype* neu = l->neu[r];
      neu->thres = l->th[r];
      if (!ran) continue;
      // The last error term (backpropagation) or the consumed net input.
      neu->outval = l->o[r];
      neu->inval = mulper ? l->d[r] : 0.0f;
      neu->updated = F;
      if (out) net->out[r] = l->o[r];
    }
    const float* x = k == 1 ? fast->in : fast->lay[k - 1].o;
    fncopyweights(l, fast->lay[k - 1].n, T, fast->owed ? x : nullptr);
  }
}

void fnfastfree(Fastnettype* fast) { Memclass::fnsysfree(reinterpret_cast<char*>(fast)); }

Boolean fnfastvector(Boolean on) {
#if FASTX86
  kern = on && fnhasavx2() ? &kernelsavx2 : &kernelsbase;
  return kern == &kernelsavx2 ? T : F;
#else
  (void)on;
  return F;
#endif
}

void Netbasclass::fnfreefast() {
  fnfastfree(fast);
  fast = nullptr;
}

void Netbasclass::fnchanged() { nchange++; }
