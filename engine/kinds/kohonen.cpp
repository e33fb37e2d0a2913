// The Kohonen map: the winner, the Gaussian neighbourhood, the falling
// schedule of rate and radius, and the two errors of an epoch.
#include "engine/kinds/kohonen.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/kinds/hamming.h"
#include "engine/kinds/kindrun.h"

namespace {

// w[j * n + i]: weight i of node j, as pointers into its connections.
Boolean fnsomweights(Netbasclass* net, std::vector<float*>* w) {
  const long32 n = net->ninneu, m = net->noutneu;
  // The table holds addresses, not copies, so fnsompatterns trains the net's own connections by
  // writing through it.
  w->assign(size_t(n) * size_t(m), nullptr);
  long32 j = 0;
  for (Neulisttype* e = net->outlist; e && j < m; e = e->next, j++) {
    long32 i = 0;
    for (Neurontype::Ilisttype* in = e->neu->neuinlist; in && i < n; in = in->next, i++)
      (*w)[size_t(j) * n + i] = &in->weight;
    // A node with fewer than n incoming connections would leave null entries, which fnsomnearest
    // dereferences unchecked, so the whole table is refused.
    if (i < n) return F;
  }
  return j == m ? T : F;
}

// Where epoch t stands in the schedule: 0 at the first epoch, 1 at the last
// (and after it).
float fnsomfrac(const Kindpartype* par, long32 t) {
  // A schedule of one epoch stays at its start values, and this test also keeps the division below
  // from dividing by zero. With 5 epochs, t = 2 gives 2/4 = 0.5 and t = 4 gives 1.
  if (par->epochs <= 1 || t <= 0) return 0.0f;
  if (t >= par->epochs - 1) return 1.0f;
  return float(t) / float(par->epochs - 1);
}

float fnsomfall(const Kindpartype* par, float v0, float v1, long32 t) {
  const float f = fnsomfrac(par, t);
  // The exponential fall needs a ratio of two positive ends; otherwise the linear form below is
  // used. From 0.5 to 0.01, halfway (f = 0.5) gives 0.5 * sqrt(0.02), about 0.071, where the
  // linear form gives 0.255.
  if (par->expdecay && v0 > 0.0f && v1 > 0.0f) return float(v0 * std::pow(double(v1) / v0, double(f)));
  return v0 + (v1 - v0) * f;
}

// The winner and second of input over the weight pointers.
long32 fnsomnearest(Netbasclass* net, const std::vector<float*>& w, const float* x, long32* second,
                    float* dist2) {
  const long32 n = net->ninneu, m = net->noutneu;
  long32 best = 0, next = -1;
  float dbest = 0.0f, dnext = 0.0f;
  for (long32 j = 0; j < m; j++) {
    float d = 0.0f;
    for (long32 i = 0; i < n; i++) {
      const float e = x[i] - *w[size_t(j) * n + i];
      d += e * e;
    }
    // The strict comparison keeps the lowest index on ties. A beaten best becomes the second,
    // since no other earlier node was nearer. With squared distances 4, 1, 2, node 1 takes over
    // and node 0 becomes second, then node 2 replaces node 0 because 2 < 4.
    if (j == 0 || d < dbest) {
      if (j > 0) {
        next = best;
        dnext = dbest;
      }
      best = j;
      dbest = d;
    } else if (next < 0 || d < dnext) {
      next = j;
      dnext = d;
    }
  }
  // With a single node the second stays -1, which fnsomerrors tests for. The distance handed back
  // is still squared; callers take the root.
  if (second) *second = next;
  if (dist2) *dist2 = dbest;
  return best;
}

}  // namespace

float fnsomalpha(const Kindpartype* par, long32 t) { return fnsomfall(par, par->alpha0, par->alpha1, t); }
float fnsomsigma(const Kindpartype* par, long32 t) { return fnsomfall(par, par->sigma0, par->sigma1, t); }

Boolean fnsomneighbours(const Kindpartype* par, long32 a, long32 b) {
  if (par->cols < 1) return F;
  // Nodes are numbered row by row, so consecutive numbers need not touch. With 4 columns, nodes 3
  // and 4 lie at (0, 3) and (1, 0), which gives 1 + 3 = 4 and F, while 5 and 9 differ by one row
  // only and give T.
  const long32 dr = a / par->cols - b / par->cols, dc = a % par->cols - b % par->cols;
  return std::labs(dr) + std::labs(dc) == 1 ? T : F;
}

Boolean fnsombuild(Netbasclass* net, Netdattype* netdat) {
  net->unipol = netdat->unipol ? T : F;
  net->inbin = F;
  net->outbin = T;
  if (fnkindparerror(netdat)) return F;
  net->kindpar = netdat->kindpar;
  net->ninneu = netdat->ninneu;
  net->noutneu = net->kindpar.rows * net->kindpar.cols;
  net->nhidlay = 0;
  fnkindresolve(&net->kindpar, KOHONEN, net->noutneu);
  // One counter runs through both fnmakelayer calls, so the nodes are numbered on from the inputs.
  long32 nr = 1;
  net->inlist = fnmakelayer(net, net->ninneu, &nr, net->unipol, INP);
  if (!net->inlist) return F;
  net->outlist = fnmakelayer(net, net->noutneu, &nr, net->unipol, HLIM);
  if (!net->outlist) return F;
  // The generator must be seeded before fnconlay draws the random weights, or the build seed would
  // have no effect on them.
  randomize();
  if (!net->fnconlay(net->inlist, net->outlist, T)) return F;
  // A node's threshold holds its label, so a new map starts with no labels.
  for (Neulisttype* e = net->outlist; e; e = e->next) e->neu->thres = 0.0f;
  return T;
}

long32 fnsomwinner(Netbasclass* net, const float* input, long32* second, float* dist) {
  std::vector<float*> w;
  // The weight table is built anew on each call, and -1 tells the caller that no winner could be
  // found.
  if (!fnsomweights(net, &w) || net->noutneu < 1) return -1;
  float d2 = 0.0f;
  long32 c = fnsomnearest(net, w, input, second, &d2);
  if (dist) *dist = std::sqrt(d2);
  return c;
}

long32 fnsomeval(Netbasclass* net, const float* input, float* output) {
  // The winner is passed on 1-based, so the failure value -1 arrives as 0.
  fnonehot(net, fnsomwinner(net, input, nullptr, nullptr) + 1, output);
  return 1;
}

void fnsompatterns(Netbasclass* net, long32 first, long32 last) {
  std::vector<float*> w;
  if (!fnsomweights(net, &w)) return;
  const Kindpartype* par = &net->kindpar;
  const long32 n = net->ninneu, m = net->noutneu, cols = par->cols;
  // Rate and radius are taken once from the epoch count, so slices of one epoch agree as long as
  // done moves only between epochs.
  const float alpha = fnsomalpha(par, par->done), sigma = fnsomsigma(par, par->done);
  const float twosig2 = 2.0f * sigma * sigma;
  net->fnchanged();
  for (long32 p = first; p < last; p++) {
    const float* x = net->inpat + (size_t)p * n;
    // The winner is sought with the weights the preceding patterns have just changed, so the order
    // of the patterns affects the result.
    const long32 c = fnsomnearest(net, w, x, nullptr, nullptr);
    // w_j += alpha h(c, j) (x - w_j), h Gaussian in the grid distance.
    for (long32 j = 0; j < m; j++) {
      const float dr = float(j / cols - c / cols), dc = float(j % cols - c % cols);
      // A radius of 0 would divide by zero, so then only the winner learns. With sigma 1 the
      // divisor is 2: the winner gets 1, a node sharing a side exp(-0.5), about 0.61, and a
      // diagonal one exp(-1), about 0.37.
      const float h = twosig2 > 0.0f ? float(std::exp(-double(dr * dr + dc * dc) / twosig2)) : (j == c ? 1.0f : 0.0f);
      const float step = alpha * h;
      for (long32 i = 0; i < n; i++) {
        float* wi = w[size_t(j) * n + i];
        *wi = *wi + step * (x[i] - *wi);
      }
    }
  }
}

void fnsomerrors(Netbasclass* net, float* qe, float* te) {
  std::vector<float*> w;
  *qe = *te = 0.0f;
  if (!fnsomweights(net, &w) || net->npat < 1 || !net->inpat) return;
  for (long32 p = 0; p < net->npat; p++) {
    long32 second = -1;
    float d2 = 0.0f;
    const long32 c = fnsomnearest(net, w, net->inpat + (size_t)p * net->ninneu, &second, &d2);
    *qe += std::sqrt(d2);
    // A map of one node has no second and adds nothing to the topographic error.
    if (second >= 0 && !fnsomneighbours(&net->kindpar, c, second)) *te += 1.0f;
  }
  *qe /= float(net->npat);
  *te /= float(net->npat);
}

void fnsomlabels(Netbasclass* net) {
  const long32 k = net->kindpar.nclass, m = net->noutneu;
  if (k < 1 || !net->outpat) {  // patterns without classes: no labels
    for (Neulisttype* e = net->outlist; e; e = e->next) e->neu->thres = 0.0f;
    return;
  }
  if (!net->inpat || m < 1) return;
  std::vector<float*> w;
  if (!fnsomweights(net, &w)) return;
  std::vector<long32> votes(size_t(m) * size_t(k), 0);
  const float mid = net->unipol ? 0.5f : 0.0f;
  for (long32 p = 0; p < net->npat; p++) {
    const float* out = net->outpat + size_t(p) * k;
    long32 cls = -1;
    for (long32 c = 0; c < k; c++)
      if (out[c] > mid && (cls < 0 || out[c] > out[cls])) cls = c;
    // A row with no output above the middle has no class and casts no vote. In a unipolar net the
    // row 0.2, 0.9, 0.7 votes for class index 1.
    if (cls < 0) continue;
    const long32 j = fnsomnearest(net, w, net->inpat + size_t(p) * net->ninneu, nullptr, nullptr);
    votes[size_t(j) * k + cls]++;
  }
  long32 j = 0;
  for (Neulisttype* e = net->outlist; e && j < m; e = e->next, j++) {
    // A node without votes keeps -1 and so gets label 0. Votes of 2, 5, 5 pick index 1, the first
    // of the equals, and store label 2.
    long32 best = -1;
    for (long32 c = 0; c < k; c++)
      if (votes[size_t(j) * k + c] > 0 && (best < 0 || votes[size_t(j) * k + c] > votes[size_t(j) * k + best])) best = c;
    e->neu->thres = float(best + 1);
  }
  // Thresholds have been written, so any layout copied from the records must be reloaded.
  net->fnchanged();
}

Boolean fnsomlabelled(Netbasclass* net) {
  for (Neulisttype* e = net->outlist; e; e = e->next)
    if (e->neu->thres > 0.0f) return T;
  return F;
}

long32 fnsomlabel(Netbasclass* net, const float* input) {
  const long32 c = fnsomwinner(net, input, nullptr, nullptr);
  Neulisttype* e = net->outlist;
  for (long32 j = 0; e && j < c; j++) e = e->next;
  // When no winner was found, c is -1 and the walk stays on the first node, so c has to be tested
  // here as well as e.
  return e && c >= 0 ? long32(e->neu->thres) : 0;
}
