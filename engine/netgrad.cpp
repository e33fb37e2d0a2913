// The slope rules on a contiguous layout.
//
// Layer l has n neurons padded to np (a multiple of 8). The parameters of
// all layers lie in one array: layer l's weights as the sender-major matrix
// w[woff + j * np + r] (weight from neuron j of layer l-1 to neuron r, the
// matrix has np(l-1) rows) and its thresholds at toff. The slope, last
// slope and step arrays run parallel to it; padding stays zero in all.
//
// Patterns pass in tiles of 8: a tile's values are stored neuron-major,
// [neuron][pattern], so every vector operation works on the 8 patterns of
// one neuron, and each pattern's lane sees the same float operations in the
// same order whatever the tile, the thread or the machine. The slopes of a
// tile are added pattern by pattern.
#include "engine/netgrad.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/netcalc.h"
#include "engine/netfast.h"
#include "engine/trmethod.h"
#include "engine/workpool.h"

namespace {

const long32 LANES = 8;  // patterns of a tile
const long32 MAXCHUNKS = 64;
const long32 CHUNKPATTERNS = 4 * LANES;  // the fewest patterns of a chunk, unless there is one chunk
const int64_t CHUNKFLOATS = int64_t(32) << 20;  // all chunks' slopes together at most
const int64_t ONETHREADWORK = int64_t(1) << 18;  // patterns x parameters below: one thread

typedef float Lanetype __attribute__((vector_size(32), may_alias));

#define GRADINLINE inline __attribute__((always_inline))

struct Gradlaytype {
  long32 n, np, nprev, prevnp;  // neurons, padded; the layer before, padded
  int64_t woff, toff;           // its weights and thresholds in the parameters
  int64_t oofs, dofs, tofs;     // its tile values, error terms and their transpose in a workspace
  long32 sigm;                  // 1: unipolar sigmoids only, 2: bipolar, 0: mixed
  std::vector<unsigned char> uni, fn;
  std::vector<Neurontype*> neu;
};

}  // namespace

struct Gradnettype {
  std::vector<Gradlaytype> lay;
  int64_t nparam = 0;
  char* block = nullptr;  // w, slope, last, step
  float *w = nullptr, *slope = nullptr, *last = nullptr, *step = nullptr;
  long32 nchunk = 0;
  char* chunkblock = nullptr;
  float* chunk = nullptr;  // nchunk x nparam slopes
  float chunker[MAXCHUNKS];
  float errchunker[MAXCHUNKS];  // an error pass in parts (fngraderrorpart)
  int64_t workfloats = 0;  // one workspace
  std::vector<char*> workblock;
  std::vector<float*> work;
  uint64_t stamp = 0;
  Boolean loaded = F;
  Boolean fresh = T;  // the rules' state is to start
  uint64_t rng = 1;
  std::vector<long32> order;  // the epoch's pattern order (online, shuffled)
};

namespace {

// ---- kernels -----------------------------------------------------------------

// S[r] = sum over j < nprev, in order, of X[j] * w[j][r], for the receivers
// r < np, eight at a time.
template <int DUMMY>
GRADINLINE void fnkforward(const float* __restrict w, long32 nprev, long32 np,
                           const Lanetype* __restrict x, Lanetype* __restrict s) {
  for (long32 r0 = 0; r0 < np; r0 += 8) {
    Lanetype acc[8];
    for (int q = 0; q < 8; q++) acc[q] = Lanetype{};
    const float* wr = w + r0;
    for (long32 j = 0; j < nprev; j++, wr += np) {
      const Lanetype xv = x[j];
      for (int q = 0; q < 8; q++) acc[q] = acc[q] + xv * wr[q];
    }
    for (int q = 0; q < 8; q++) s[r0 + q] = acc[q];
  }
}

// A[h] = sum over r < n, in order, of D[r] * w[h][r], for the senders
// h < prevnp (padding rows are zero), eight at a time.
template <int DUMMY>
GRADINLINE void fnkback(const float* __restrict w, long32 prevnp, long32 n, long32 np,
                        const Lanetype* __restrict d, Lanetype* __restrict a) {
  for (long32 h0 = 0; h0 < prevnp; h0 += 8) {
    Lanetype acc[8];
    for (int q = 0; q < 8; q++) acc[q] = Lanetype{};
    const float* wh = w + (size_t)h0 * np;
    for (long32 r = 0; r < n; r++) {
      const Lanetype dv = d[r];
      for (int q = 0; q < 8; q++) acc[q] = acc[q] + dv * wh[(size_t)q * np + r];
    }
    for (int q = 0; q < 8; q++) a[h0 + q] = acc[q];
  }
}

// g[j][r] += X[j][b] * dt[b][r], pattern b after pattern b, for j < nprev
// and r < np.
template <int CNT>
GRADINLINE void fnkslopefix(float* __restrict g, const Lanetype* __restrict x, long32 nprev,
                            long32 np, const float* __restrict dt, long32 cnt) {
  const long32 nb = CNT > 0 ? CNT : cnt;
  for (long32 j = 0; j < nprev; j++) {
    const float* xb = reinterpret_cast<const float*>(&x[j]);
    float* row = g + (size_t)j * np;
    for (long32 c = 0; c < np; c += 8) {
      Lanetype gv = *reinterpret_cast<Lanetype*>(row + c);
      for (long32 b = 0; b < nb; b++)
        gv = gv + *reinterpret_cast<const Lanetype*>(dt + (size_t)b * np + c) * xb[b];
      *reinterpret_cast<Lanetype*>(row + c) = gv;
    }
  }
}

struct Gradkerneltype {
  void (*forward)(const float*, long32, long32, const Lanetype*, Lanetype*);
  void (*back)(const float*, long32, long32, long32, const Lanetype*, Lanetype*);
  void (*slope)(float*, const Lanetype*, long32, long32, const float*, long32);
};

#define GRADKERNELS(NAME, ATTR)                                                                 \
  ATTR void fnforward##NAME(const float* w, long32 nprev, long32 np, const Lanetype* x,        \
                            Lanetype* s) {                                                     \
    fnkforward<0>(w, nprev, np, x, s);                                                         \
  }                                                                                            \
  ATTR void fnback##NAME(const float* w, long32 prevnp, long32 n, long32 np, const Lanetype* d, \
                         Lanetype* a) {                                                        \
    fnkback<0>(w, prevnp, n, np, d, a);                                                        \
  }                                                                                            \
  ATTR void fnslope##NAME(float* g, const Lanetype* x, long32 nprev, long32 np, const float* dt, \
                          long32 cnt) {                                                        \
    if (cnt == LANES)                                                                          \
      fnkslopefix<8>(g, x, nprev, np, dt, cnt);                                                \
    else                                                                                       \
      fnkslopefix<0>(g, x, nprev, np, dt, cnt);                                                \
  }                                                                                            \
  const Gradkerneltype gradkernels##NAME = {fnforward##NAME, fnback##NAME, fnslope##NAME};

GRADKERNELS(base, )
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define GRADX86 1
GRADKERNELS(avx2, __attribute__((target("avx2"))))
#else
#define GRADX86 0
#endif

Boolean fnhasavx2() {
#if GRADX86
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? T : F;
#else
  return F;
#endif
}

const Gradkerneltype* fnbest() {
#if GRADX86
  if (fnhasavx2()) return &gradkernelsavx2;
#endif
  return &gradkernelsbase;
}

const Gradkerneltype* gkern = fnbest();

// ---- memory ------------------------------------------------------------------

long32 fnpad8(long32 n) { return (n + 7) & ~long32(7); }

// bytes rounded up, aligned to 32; *raw is what fnsysfree takes. Null when
// refused or too large.
float* fnalignedalloc(int64_t floats, char** raw) {
  *raw = nullptr;
  int64_t bytes = floats * (int64_t)sizeof(float) + 32;
  if (floats < 0 || bytes > INT32_MAX) return nullptr;
  *raw = Memclass::fnsysalloc(static_cast<long32>(bytes));
  if (!*raw) return nullptr;
  std::memset(*raw, 0, static_cast<size_t>(bytes));
  return reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(*raw) + 31) & ~uintptr_t(31));
}

Neulisttype* fnlay(Netbasclass* net, long32 k) {
  if (k == 0) return net->inlist;
  if (k <= net->nhidlay) return net->hidlist[k - 1];
  return net->outlist;
}

long32 fnlen(Neulisttype* e) {
  long32 n = 0;
  for (; e; e = e->next) n++;
  return n;
}

void fnfreework(Gradnettype* g) {
  for (char* b : g->workblock) Memclass::fnsysfree(b);
  g->workblock.clear();
  g->work.clear();
}

void fnfreechunks(Gradnettype* g) {
  Memclass::fnsysfree(g->chunkblock);
  g->chunkblock = nullptr;
  g->chunk = nullptr;
  g->nchunk = 0;
}

// The layout still has the net's layer sizes.
Boolean fnsameshape(Gradnettype* g, Netbasclass* net) {
  if ((long32)g->lay.size() != net->nhidlay + 2) return F;
  for (long32 k = 0; k < (long32)g->lay.size(); k++)
    if (g->lay[k].n != fnlen(fnlay(net, k))) return F;
  return T;
}

// Sizes, offsets and the parameter arrays for the net's shape.
Boolean fnshape(Gradnettype* g, Netbasclass* net) {
  long32 nl = net->nhidlay + 2;
  g->lay.assign(nl, Gradlaytype());
  int64_t off = 0, ws = 0;
  for (long32 k = 0; k < nl; k++) {
    Gradlaytype& l = g->lay[k];
    l.n = fnlen(fnlay(net, k));
    l.np = fnpad8(l.n);
    l.nprev = k > 0 ? g->lay[k - 1].n : 0;
    l.prevnp = k > 0 ? g->lay[k - 1].np : 0;
    l.woff = off;
    if (k > 0) off += (int64_t)l.prevnp * l.np;
    l.toff = off;
    if (k > 0) off += l.np;
    l.oofs = ws;
    l.dofs = ws + (int64_t)l.np * LANES;
    l.tofs = ws + 2 * (int64_t)l.np * LANES;
    ws += 3 * (int64_t)l.np * LANES;
    l.uni.assign(l.n, 0);
    l.fn.assign(l.n, 0);
    l.neu.assign(l.n, nullptr);
    long32 r = 0;
    for (Neulisttype* e = fnlay(net, k); e; e = e->next, r++) l.neu[r] = e->neu;
  }
  g->nparam = off;
  g->workfloats = ws;
  Memclass::fnsysfree(g->block);
  g->block = nullptr;
  float* p = fnalignedalloc(4 * off, &g->block);
  if (!p) return F;
  g->w = p;
  g->slope = p + off;
  g->last = p + 2 * off;
  g->step = p + 3 * off;
  fnfreework(g);
  fnfreechunks(g);
  g->fresh = T;
  return T;
}

// Copies the records' weights, thresholds, functions and polarities in.
void fnload(Gradnettype* g, Netbasclass* net) {
  for (long32 k = 1; k < (long32)g->lay.size(); k++) {
    Gradlaytype& l = g->lay[k];
    Boolean allsig = T, alluni = T, allbi = T;
    for (long32 r = 0; r < l.n; r++) {
      Neurontype* neu = l.neu[r];
      l.uni[r] = neu->unipol ? 1 : 0;
      l.fn[r] = static_cast<unsigned char>(neu->func);
      if (neu->func != SIGM) allsig = F;
      if (neu->unipol) allbi = F; else alluni = F;
      g->w[l.toff + r] = neu->thres;
      long32 j = 0;
      for (Neurontype::Ilisttype* in = neu->neuinlist; in && j < l.nprev; in = in->next, j++)
        g->w[l.woff + (int64_t)j * l.np + r] = in->weight;
    }
    l.sigm = allsig && alluni ? 1 : (allsig && allbi ? 2 : 0);
  }
  g->stamp = net->nchange;
  g->loaded = T;
}

// Writes weights and thresholds back; the net counts it as a change, so the
// online layout reloads, and this layout stays current.
void fnstore(Gradnettype* g, Netbasclass* net) {
  for (long32 k = 1; k < (long32)g->lay.size(); k++) {
    Gradlaytype& l = g->lay[k];
    for (long32 r = 0; r < l.n; r++) {
      Neurontype* neu = l.neu[r];
      neu->thres = g->w[l.toff + r];
      long32 j = 0;
      for (Neurontype::Ilisttype* in = neu->neuinlist; in && j < l.nprev; in = in->next, j++)
        in->weight = g->w[l.woff + (int64_t)j * l.np + r];
    }
  }
  net->fnchanged();
  g->stamp = net->nchange;
}

// The layout for the net, loaded from the records when reload is T or the
// records changed since. F when memory was refused.
Boolean fnready(Netbasclass* net, Gradnettype** grad, Boolean reload) {
  if (!*grad) *grad = new Gradnettype();
  Gradnettype* g = *grad;
  if (!g->block || !fnsameshape(g, net)) {
    if (!fnshape(g, net)) return F;
    reload = T;
  }
  if (reload || !g->loaded || g->stamp != net->nchange) fnload(g, net);
  return T;
}

Boolean fnworkspaces(Gradnettype* g, long32 n) {
  while ((long32)g->work.size() < n) {
    char* raw;
    float* p = fnalignedalloc(g->workfloats, &raw);
    if (!p) return F;
    g->workblock.push_back(raw);
    g->work.push_back(p);
  }
  return T;
}

Boolean fnchunks(Gradnettype* g, long32 nchunk) {
  if (g->nchunk == nchunk && g->chunk) return T;
  fnfreechunks(g);
  g->chunk = fnalignedalloc((int64_t)nchunk * g->nparam, &g->chunkblock);
  if (!g->chunk) return F;
  g->nchunk = nchunk;
  return T;
}

long32 fnthreads(Netbasclass* net, long32 items, int64_t work) {
  // More threads than cores would only wait for each other.
  long32 t = net->nthreads > 0 && net->nthreads < fnworkcores() ? net->nthreads : fnworkcores();
  if (work < ONETHREADWORK) t = 1;
  return t < items ? t : items;
}

// ---- passes ------------------------------------------------------------------

struct Pattype {
  const float* in;
  const float* out;
  long32 nin, nout;
};

// The outputs of layer k of a tile from its sums, in place.
void fnoutputs(const Gradlaytype& l, const float* th, Lanetype* o) {
  for (long32 r = 0; r < l.n; r++) {
    float* v = reinterpret_cast<float*>(&o[r]);
    for (long32 b = 0; b < LANES; b++) {
      float x = v[b] - th[r];
      if (l.sigm)
        v[b] = fnsigmfrom(l.sigm == 1 ? T : F, std::exp(-static_cast<double>(x)));
      else
        v[b] = fnfuncval(l.fn[r], l.uni[r], x, 0.0f, 0.0f);
    }
  }
}

// The output a sigmoid's derivative is taken at.
GRADINLINE float fnderivat(Boolean flat, unsigned char fn, unsigned char uni, float o) {
  return flat && fn == SIGM ? fnflatclip(uni, o) : o;
}

// A tile of cnt patterns (indices p[0..cnt)): the forward pass, the error
// added to *er pattern by pattern, and with g the slopes added to g. flat:
// the derivatives from outputs kept off the flat ends.
void fntile(Gradnettype* gr, Boolean mulper, Boolean flat, float* ws, const Pattype& pat,
            const long32* p, long32 cnt, float* g, float* er) {
  std::vector<Gradlaytype>& lay = gr->lay;
  const long32 last = (long32)lay.size() - 1;
  Lanetype* x = reinterpret_cast<Lanetype*>(ws + lay[0].oofs);
  for (long32 j = 0; j < pat.nin; j++) {
    float* v = reinterpret_cast<float*>(&x[j]);
    for (long32 b = 0; b < LANES; b++) v[b] = b < cnt ? pat.in[(size_t)p[b] * pat.nin + j] : 0.0f;
  }
  for (long32 k = 1; k <= last; k++) {
    Gradlaytype& l = lay[k];
    Lanetype* o = reinterpret_cast<Lanetype*>(ws + l.oofs);
    gkern->forward(gr->w + l.woff, l.nprev, l.np,
                   reinterpret_cast<const Lanetype*>(ws + lay[k - 1].oofs), o);
    fnoutputs(l, gr->w + l.toff, o);
  }
  Gradlaytype& lo = lay[last];
  const float* o = ws + lo.oofs;
  float* d = ws + lo.dofs;
  std::memset(d, 0, sizeof(float) * lo.np * LANES);
  float e = *er;
  for (long32 b = 0; b < cnt; b++) {
    const float* t = pat.out + (size_t)p[b] * pat.nout;
    for (long32 r = 0; r < lo.n; r++) {
      float ov = o[r * LANES + b];
      float dd = t[r] - ov;
      e = e + 0.5f * dd * dd;
      float od = fnderivat(flat, lo.fn[r], lo.uni[r], ov);
      float delta = 0.0f;
      if (mulper)
        delta = fnoutdeltaat(lo.uni[r], t[r], ov, od);
      else if (!fnperstepat(lo.fn[r], lo.uni[r], t[r], ov, od, 1.0f, &delta))
        delta = 0.0f;
      d[r * LANES + b] = delta;
    }
  }
  *er = e;
  if (!g) return;
  for (long32 k = last; k >= 2; k--) {
    Gradlaytype& lr = lay[k];
    Gradlaytype& lp = lay[k - 1];
    float* dp = ws + lp.dofs;
    gkern->back(gr->w + lr.woff, lr.prevnp, lr.n, lr.np,
                reinterpret_cast<const Lanetype*>(ws + lr.dofs), reinterpret_cast<Lanetype*>(dp));
    const float* op = ws + lp.oofs;
    for (long32 h = 0; h < lp.n; h++)
      for (long32 b = 0; b < LANES; b++)
        dp[h * LANES + b] =
            fnderiv(lp.uni[h], fnderivat(flat, lp.fn[h], lp.uni[h], op[h * LANES + b])) *
            dp[h * LANES + b];
  }
  for (long32 k = 1; k <= last; k++) {
    Gradlaytype& l = lay[k];
    const float* dl = ws + l.dofs;
    float* dt = ws + l.tofs;
    for (long32 b = 0; b < cnt; b++)
      for (long32 r = 0; r < l.np; r++) dt[(size_t)b * l.np + r] = dl[r * LANES + b];
    gkern->slope(g + l.woff, reinterpret_cast<const Lanetype*>(ws + lay[k - 1].oofs), l.nprev,
                 l.np, dt, cnt);
    float* gt = g + l.toff;
    for (long32 r = 0; r < l.n; r++) {
      float s = gt[r];
      for (long32 b = 0; b < cnt; b++) s = s - dl[r * LANES + b];  // net input falls by the threshold
      gt[r] = s;
    }
  }
}

// ---- the rules' steps ------------------------------------------------------------

float fnsign(float s) { return s > 0.0f ? 1.0f : (s < 0.0f ? -1.0f : 0.0f); }

// The rule's step on parameters [i0, i1) from the slopes s; s is cleared.
void fnsteps(Gradnettype* g, const Trmethodtype& m, float eta, float eps, float* s, int64_t i0,
             int64_t i1) {
  float* w = g->w;
  float* last = g->last;
  float* step = g->step;
  const float lam = m.decay;
  switch (m.rule) {
    case LONLINE:
    case LBATCH:
      for (int64_t i = i0; i < i1; i++) {
        float c = eta * (s[i] - lam * w[i]) + m.momentum * step[i];
        step[i] = c;
        w[i] = w[i] + c;
        s[i] = 0.0f;
      }
      break;
    case LRPROP:
      for (int64_t i = i0; i < i1; i++) {
        float si = s[i] - lam * w[i];
        float turn = si * last[i];
        if (turn < 0.0f) {
          float d = step[i] * 0.5f;
          step[i] = d > m.deltamin ? d : m.deltamin;
          last[i] = 0.0f;  // iRPROP-: no move, and no sign to compare next time
        } else {
          if (turn > 0.0f) {
            float d = step[i] * 1.2f;
            step[i] = d < m.deltamax ? d : m.deltamax;
          }
          w[i] = w[i] + fnsign(si) * step[i];
          last[i] = si;
        }
        s[i] = 0.0f;
      }
      break;
    case LQUICKPROP: {
      const float mu = m.momentum;
      const float shrink = mu / (1.0f + mu);
      for (int64_t i = i0; i < i1; i++) {
        float si = s[i] - lam * w[i];
        float prev = step[i];  // the last change
        float ls = last[i];
        float c = 0.0f;
        if (prev > 0.001f || prev < -0.001f) {
          Boolean up = prev > 0.0f ? T : F;
          // The linear term only while the slope still points the way the last change went.
          if (up ? si > 0.0f : si < 0.0f) c = c + eps * si;
          Boolean steep = up ? si > shrink * ls : si < shrink * ls;
          if (steep || ls == si)
            c = c + mu * prev;  // the largest step the parabola may take
          else
            c = c + prev * si / (ls - si);
        } else {
          c = eps * si;
        }
        if (!std::isfinite(c)) c = 0.0f;
        step[i] = c;
        w[i] = w[i] + c;
        last[i] = si;
        s[i] = 0.0f;
      }
      break;
    }
  }
}

void fnrestart(Gradnettype* g, const Trmethodtype& m) {
  for (int64_t i = 0; i < g->nparam; i++) {
    g->last[i] = 0.0f;
    g->step[i] = m.rule == LRPROP ? m.delta0 : 0.0f;
    g->slope[i] = 0.0f;
  }
  // Padding never moves: its step stays 0.
  for (size_t k = 1; k < g->lay.size(); k++) {
    Gradlaytype& l = g->lay[k];
    for (long32 j = 0; j < l.prevnp; j++)
      for (long32 r = 0; r < l.np; r++)
        if (j >= l.nprev || r >= l.n) g->step[l.woff + (int64_t)j * l.np + r] = 0.0f;
    for (long32 r = l.n; r < l.np; r++) g->step[l.toff + r] = 0.0f;
  }
  g->rng = 0x9e3779b97f4a7c15ull ^ (uint64_t)(m.seed & 0xffff);
  g->fresh = F;
}

// The shuffled order of an epoch: Fisher-Yates from the run's generator.
void fnshuffle(Gradnettype* g, long32 npat) {
  g->order.resize(npat);
  for (long32 i = 0; i < npat; i++) g->order[i] = i;
  for (long32 i = npat - 1; i > 0; i--) {
    g->rng = g->rng * 6364136223846793005ull + 1442695040888963407ull;
    long32 j = (long32)((g->rng >> 33) % (uint64_t)(i + 1));
    long32 t = g->order[i];
    g->order[i] = g->order[j];
    g->order[j] = t;
  }
}

// ---- one epoch of a batch rule, in chunks ------------------------------------------

struct Chunkjobtype {
  Gradnettype* g;
  Pattype pat;
  Boolean mulper;
  Boolean flat;    // the derivatives off the flat ends
  Boolean learn;   // slopes too, not only the error
  Boolean begin;   // the chunks start from zero
  long32 first, last, nchunk;
  float* er;       // per chunk
};

void fnchunkjob(void* ctx, long32 worker, long32 c) {
  Chunkjobtype* job = static_cast<Chunkjobtype*>(ctx);
  Gradnettype* g = job->g;
  float* slopes = job->learn ? g->chunk + (int64_t)c * g->nparam : nullptr;
  if (job->begin) {
    job->er[c] = 0.0f;
    if (slopes) std::memset(slopes, 0, sizeof(float) * (size_t)g->nparam);
  }
  long32 q = job->first + ((c - job->first % job->nchunk) + job->nchunk) % job->nchunk;
  long32 p[LANES];
  long32 cnt = 0;
  for (; q < job->last; q += job->nchunk) {
    p[cnt++] = q;
    if (cnt == LANES) {
      fntile(g, job->mulper, job->flat, g->work[worker], job->pat, p, cnt, slopes, &job->er[c]);
      cnt = 0;
    }
  }
  if (cnt > 0)
    fntile(g, job->mulper, job->flat, g->work[worker], job->pat, p, cnt, slopes, &job->er[c]);
}

struct Stepjobtype {
  Gradnettype* g;
  Trmethodtype m;
  float eta, eps;
  int64_t per;  // parameters per item
};

// Adds the chunks' slopes in chunk order and steps a range of parameters.
void fnstepjob(void* ctx, long32, long32 item) {
  Stepjobtype* job = static_cast<Stepjobtype*>(ctx);
  Gradnettype* g = job->g;
  int64_t i0 = item * job->per;
  int64_t i1 = i0 + job->per < g->nparam ? i0 + job->per : g->nparam;
  for (int64_t i = i0; i < i1; i++) {
    float s = g->chunk[i];
    for (long32 c = 1; c < g->nchunk; c++) s = s + g->chunk[(int64_t)c * g->nparam + i];
    g->slope[i] = s;
  }
  fnsteps(g, job->m, job->eta, job->eps, g->slope, i0, i1);
}

Boolean fnbatchslice(Netbasclass* net, Gradnettype* g, long32 first, long32 last, float* er) {
  const long32 nchunk = fngradchunks(net->npat, g->nparam);
  if (!fnchunks(g, nchunk)) return F;
  long32 threads = fnthreads(net, nchunk, (int64_t)(last - first) * g->nparam);
  if (!fnworkspaces(g, threads)) return F;
  Chunkjobtype job = {g, {net->inpat, net->outpat, net->ninneu, net->noutneu},
                      net->nettp == MULPER ? T : F, fnmethodflatclip(net->trmethod.rule), T,
                      first == 0 ? T : F, first, last, nchunk,
                      g->chunker};
  fnworkrun(threads, nchunk, fnchunkjob, &job);
  if (last < net->npat) return T;
  float e = 0.0f;
  for (long32 c = 0; c < nchunk; c++) e = e + g->chunker[c];
  *er = e;
  Stepjobtype step = {g, net->trmethod, net->lrnrte,
                      net->npat > 0 ? net->lrnrte / (float)net->npat : 0.0f, 0};
  long32 items = threads * 4;
  step.per = ((g->nparam + items - 1) / items + 7) & ~int64_t(7);
  if (step.per < 8) step.per = 8;
  items = (long32)((g->nparam + step.per - 1) / step.per);
  fnworkrun(threads, items, fnstepjob, &step);
  fnstore(g, net);
  return T;
}

// Online with momentum, decay or a shuffled order: a step after each pattern.
Boolean fnonlineslice(Netbasclass* net, Gradnettype* g, long32 first, long32 last, float* er) {
  if (!fnworkspaces(g, 1)) return F;
  const Trmethodtype& m = net->trmethod;
  if (first == 0 && m.shuffle) fnshuffle(g, net->npat);
  Pattype pat = {net->inpat, net->outpat, net->ninneu, net->noutneu};
  Boolean mulper = net->nettp == MULPER ? T : F;
  float e = first == 0 ? 0.0f : *er;
  for (long32 q = first; q < last; q++) {
    long32 p = m.shuffle && (long32)g->order.size() == net->npat ? g->order[q] : q;
    fntile(g, mulper, fnmethodflatclip(m.rule), g->work[0], pat, &p, 1, g->slope, &e);
    fnsteps(g, m, net->lrnrte, 0.0f, g->slope, 0, g->nparam);
  }
  *er = e;
  if (last > first) fnstore(g, net);
  return T;
}

}  // namespace

Boolean fngradfits(Netbasclass* net) {
  if (net->nettp != PER && net->nettp != MULPER) return F;
  return fnfastshape(net) != FASTNONE ? T : F;
}

long32 fngradchunks(long32 npat, int64_t nparam) {
  int64_t c = MAXCHUNKS;
  if (nparam > 0 && CHUNKFLOATS / nparam < c) c = CHUNKFLOATS / nparam;
  // Every chunk fills a few whole tiles: a chunk of one or two patterns
  // would leave most lanes of its tiles empty and still cost its slopes.
  if (npat / CHUNKPATTERNS < c) c = npat / CHUNKPATTERNS;
  return c < 1 ? 1 : (long32)c;
}

Boolean fngradpatterns(Netbasclass* net, Gradnettype** grad, long32 first, long32 last, float* er) {
  if (!fngradfits(net)) return F;
  if (net->npat > 0 && (!net->inpat || !net->outpat)) return F;
  if (!fnready(net, grad, first == 0 ? T : F)) return F;
  Gradnettype* g = *grad;
  if (g->fresh) fnrestart(g, net->trmethod);
  if (net->trmethod.rule == LONLINE) return fnonlineslice(net, g, first, last, er);
  return fnbatchslice(net, g, first, last, er);
}

Boolean fngraderror(Netbasclass* net, Gradnettype** grad, long32 npat, const float* inpat,
                    const float* outpat, float* er) {
  return fngraderrorpart(net, grad, npat, inpat, outpat, 0, npat, er);
}

Boolean fngraderrorpart(Netbasclass* net, Gradnettype** grad, long32 npat, const float* inpat,
                        const float* outpat, long32 first, long32 last, float* er) {
  if (!fngradfits(net)) return F;
  if (npat > 0 && (!inpat || !outpat)) return F;
  if (first < 0 || last > npat || first > last) return F;
  if (!fnready(net, grad, T)) return F;
  Gradnettype* g = *grad;
  // The chunks are those of the whole pass; each part adds to their sums.
  const long32 nchunk = fngradchunks(npat, g->nparam);
  long32 threads = fnthreads(net, nchunk, (int64_t)(last - first) * g->nparam);
  if (!fnworkspaces(g, threads)) return F;
  Chunkjobtype job = {g, {inpat, outpat, net->ninneu, net->noutneu}, net->nettp == MULPER ? T : F,
                      F, F, first == 0 ? T : F, first, last, nchunk, g->errchunker};
  fnworkrun(threads, npat > 0 ? nchunk : 0, fnchunkjob, &job);
  if (last < npat) return T;
  float e = 0.0f;
  for (long32 c = 0; npat > 0 && c < nchunk; c++) e = e + g->errchunker[c];
  *er = e;
  return T;
}

void fngradrestart(Gradnettype* grad) {
  if (grad) grad->fresh = T;
}

void fngradfree(Gradnettype* grad) {
  if (!grad) return;
  Memclass::fnsysfree(grad->block);
  fnfreework(grad);
  fnfreechunks(grad);
  delete grad;
}

Boolean fngradvector(Boolean on) {
#if GRADX86
  gkern = on && fnhasavx2() ? &gradkernelsavx2 : &gradkernelsbase;
  return gkern == &gradkernelsavx2 ? T : F;
#else
  (void)on;
  return F;
#endif
}
