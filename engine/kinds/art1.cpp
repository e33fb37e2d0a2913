// ART1 with fast learning: the search over the categories, resonance or
// reset by the vigilance test, and the weight changes of resonance.
#include "engine/kinds/art1.h"

#include <cmath>

#include "engine/kinds/hamming.h"
#include "engine/kinds/kindrun.h"

namespace {

// The weights of the net as pointers into its connections:
// b[j * n + i] = b_ij (F1 i -> F2 j), t[j * n + i] = t_ji (F2 j -> F1 i).
struct Art1weightstype {
  std::vector<float*> b, t;
};

Boolean fnart1weights(Netbasclass* net, Art1weightstype* w) {
  const long32 n = net->ninneu, m = net->noutneu;
  if (net->nhidlay != 1 || !net->hidlist[0]) return F;
  w->b.assign(size_t(n) * size_t(m), nullptr);
  w->t.assign(size_t(n) * size_t(m), nullptr);
  long32 j = 0;
  for (Neulisttype* e = net->outlist; e && j < m; e = e->next, j++) {
    long32 i = 0;
    for (Neurontype::Ilisttype* in = e->neu->neuinlist; in && i < n; in = in->next, i++)
      w->b[size_t(j) * n + i] = &in->weight;
    if (i < n) return F;
  }
  long32 i = 0;
  for (Neulisttype* e = net->hidlist[0]; e && i < n; e = e->next, i++) {
    long32 k = 0;
    for (Neurontype::Ilisttype* in = e->neu->neuinlist; in && k < m; in = in->next, k++)
      w->t[size_t(k) * n + i] = &in->weight;
    if (k < m) return F;
  }
  return j == m && i == n ? T : F;
}

}  // namespace

Boolean fnart1build(Netbasclass* net, Netdattype* netdat) {
  net->unipol = netdat->unipol ? T : F;
  net->inbin = T;
  net->outbin = T;
  if (fnkindparerror(netdat)) return F;
  const long32 n = netdat->ninneu, m = netdat->noutneu;
  net->ninneu = n;
  net->noutneu = m;
  net->nhidlay = 1;
  net->nhidneu[0] = n;
  net->kindpar = netdat->kindpar;
  fnkindresolve(&net->kindpar, CARGROS, m);
  long32 nr = 1;
  net->inlist = fnmakelayer(net, n, &nr, net->unipol, INP);
  if (!net->inlist) return F;
  net->hidlist[0] = fnmakelayer(net, n, &nr, net->unipol, HLIM);
  if (!net->hidlist[0]) return F;
  net->outlist = fnmakelayer(net, m, &nr, net->unipol, HLIM);
  if (!net->outlist) return F;
  if (!net->fnconlay(net->outlist, net->hidlist[0], F) || !net->fnconlay(net->hidlist[0], net->outlist, F) ||
      !net->fncondirlay(net->inlist, net->hidlist[0]))
    return F;
  Art1weightstype w;
  if (!fnart1weights(net, &w)) return F;
  const float b0 = 1.0f / (1.0f + float(n));
  for (float* p : w.b) *p = b0;
  for (float* p : w.t) *p = 1.0f;
  return T;
}

namespace {

// Half a unit of the last decimal a net file keeps of a weight: a bottom-up
// weight read back differs from its exact value by no more, so a loaded net
// that is stable does not count as changed when it is relearned.
static_assert(NETDECIMALS == 4, "BKEPT is half a unit of the fourth decimal");
const float BKEPT = 0.0000501f;

// The search over the weights w of the net.
long32 fnart1searchw(Netbasclass* net, const Art1weightstype& w, const float* input, Boolean learn,
                     Boolean* changed, Art1tracetype* trace) {
  const long32 n = net->ninneu, m = net->noutneu;
  if (changed) *changed = F;
  if (trace) {
    trace->tried.clear();
    trace->category = 0;
    trace->ones = 0;
  }
  std::vector<unsigned char> s(static_cast<size_t>(n));
  long32 ones = 0;
  for (long32 i = 0; i < n; i++) {
    s[size_t(i)] = input[i] > 0.0f ? 1 : 0;  // -1 and 0 count as 0
    ones += s[size_t(i)];
  }
  if (trace) trace->ones = ones;
  if (ones == 0) return 0;
  std::vector<unsigned char> barred(static_cast<size_t>(m), 0);
  const float rho = net->kindpar.rho, lpar = net->kindpar.lpar;
  for (long32 left = m; left > 0; left--) {
    long32 best = -1;
    float ybest = 0.0f;
    for (long32 j = 0; j < m; j++) {
      if (barred[size_t(j)]) continue;
      float y = 0.0f;
      for (long32 i = 0; i < n; i++)
        if (s[size_t(i)]) y += *w.b[size_t(j) * n + i];
      if (best < 0 || y > ybest) {
        best = j;
        ybest = y;
      }
    }
    // x = s AND t_J
    long32 nx = 0;
    for (long32 i = 0; i < n; i++)
      if (s[size_t(i)] && *w.t[size_t(best) * n + i] > 0.5f) nx++;
    const float match = float(nx) / float(ones);
    const Boolean resonance = match >= rho ? T : F;
    if (trace) trace->tried.push_back({best + 1, ybest, match, resonance});
    if (!resonance) {
      barred[size_t(best)] = 1;
      continue;
    }
    if (learn) {
      Boolean ch = F;
      for (long32 i = 0; i < n; i++) {
        const float x = s[size_t(i)] && *w.t[size_t(best) * n + i] > 0.5f ? 1.0f : 0.0f;
        const float b = lpar * x / (lpar - 1.0f + float(nx));
        float* pb = w.b[size_t(best) * n + i];
        float* pt = w.t[size_t(best) * n + i];
        if (std::fabs(*pb - b) > BKEPT || *pt != x) ch = T;
        *pb = b;
        *pt = x;
      }
      if (ch) net->fnchanged();
      if (changed) *changed = ch;
    }
    if (trace) trace->category = best + 1;
    return best + 1;
  }
  return 0;
}

}  // namespace

long32 fnart1search(Netbasclass* net, const float* input, Boolean learn, Boolean* changed,
                    Art1tracetype* trace) {
  Art1weightstype w;
  if (changed) *changed = F;
  if (!fnart1weights(net, &w)) return 0;
  return fnart1searchw(net, w, input, learn, changed, trace);
}

long32 fnart1eval(Netbasclass* net, const float* input, float* output) {
  fnonehot(net, fnart1search(net, input, F, nullptr, nullptr), output);
  return 1;
}

void fnart1patterns(Netbasclass* net, long32 first, long32 last, long32* changes, long32* unplaced) {
  Art1weightstype w;
  if (!fnart1weights(net, &w)) return;
  for (long32 p = first; p < last; p++) {
    Boolean ch = F;
    if (fnart1searchw(net, w, net->inpat + (size_t)p * net->ninneu, T, &ch, nullptr) == 0) (*unplaced)++;
    if (ch) (*changes)++;
  }
}

void fnart1members(Netbasclass* net, const float* pats, long32 npat, long32* counts) {
  for (long32 j = 0; j < net->noutneu; j++) counts[j] = 0;
  Art1weightstype w;
  if (!fnart1weights(net, &w)) return;
  for (long32 p = 0; pats && p < npat; p++) {
    long32 c = fnart1searchw(net, w, pats + (size_t)p * net->ninneu, F, nullptr, nullptr);
    if (c > 0) counts[c - 1]++;
  }
}
