/*
 * Reduces a map's weights and patterns to plain numbers that a window can draw. fnweights flattens
 * the prototypes into one vector, node j starting at j*n, and fnumatrix and fnframe rely on that
 * layout. The functions keep no state between calls; vector results replace whatever the caller's
 * vector held.
 */
#include "plots/somcalc.h"

#include <algorithm>
#include <cmath>

#include "engine/kinds/kindrun.h"
#include "engine/kinds/kohonen.h"

namespace somcalc {

void fnweights(Netbasclass* net, std::vector<float>* w) {
  const long32 m = fnkindnprototypes(net), n = net->ninneu;
  w->assign(size_t(m) * size_t(n), 0.0f);
  for (long32 j = 0; j < m; j++) fnkindprototype(net, j, w->data() + size_t(j) * n);
}

void fnumatrix(const std::vector<float>& w, long32 n, long32 rows, long32 cols, std::vector<float>* u) {
  u->assign(size_t(rows) * size_t(cols), 0.0f);
  auto dist = [&w, n](long32 a, long32 b) {
    double s = 0;
    for (long32 i = 0; i < n; i++) {
      const double d = double(w[size_t(a) * n + i]) - w[size_t(b) * n + i];
      s += d * d;
    }
    return std::sqrt(s);
  };
  for (long32 r = 0; r < rows; r++)
    for (long32 c = 0; c < cols; c++) {
      const long32 j = r * cols + c;
      double sum = 0;
      int k = 0;
      // Nodes are numbered row by row: on a 3 x 4 grid, r = 1, c = 2 is node 6 with neighbours 2,
      // 10, 5 and 7. Border nodes average over fewer.
      const long32 nb[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
      for (const auto& q : nb)
        if (q[0] >= 0 && q[0] < rows && q[1] >= 0 && q[1] < cols) {
          sum += dist(j, q[0] * cols + q[1]);
          k++;
        }
      (*u)[size_t(j)] = k ? float(sum / k) : 0.0f;
    }
}

void fnhits(Netbasclass* net, const float* pats, long32 npat, std::vector<long32>* hits) {
  // A negative count must become 0 before the cast, or it would turn into a huge size.
  hits->assign(size_t(net->noutneu > 0 ? net->noutneu : 0), 0);
  for (long32 p = 0; pats && p < npat; p++) {
    const long32 c = fnsomwinner(net, pats + size_t(p) * net->ninneu, nullptr, nullptr);
    if (c >= 0 && c < long32(hits->size())) (*hits)[size_t(c)]++;
  }
}

Frametype fnframe(const float* pats, long32 npat, long32 n, const std::vector<float>& w) {
  Frametype f = {0, 0, 0, 0};
  bool any = false;
  auto add = [&f, &any](float x, float y) {
    if (!any) {
      f = {x, x, y, y};
      any = true;
    }
    f.x0 = std::min(f.x0, x);
    f.x1 = std::max(f.x1, x);
    f.y0 = std::min(f.y0, y);
    f.y1 = std::max(f.y1, y);
  };
  // With fewer than two inputs there is no second coordinate; the zero frame then widens to
  // -0.5..0.5.
  if (n >= 2) {
    for (long32 p = 0; pats && p < npat; p++) add(pats[size_t(p) * n], pats[size_t(p) * n + 1]);
    for (size_t j = 0; j + 1 < w.size(); j += size_t(n)) add(w[j], w[j + 1]);
  }
  for (float* lo : {&f.x0, &f.y0}) {
    float* hi = lo == &f.x0 ? &f.x1 : &f.y1;
    float d = *hi - *lo;
    if (d <= 0) {
      *lo -= 0.5f;
      *hi += 0.5f;
    } else {
      *lo -= d / 20;
      *hi += d / 20;
    }
  }
  return f;
}

int fnpixel(float v, float a, float b, int p0, int p1) {
  // An empty or NaN range gives p0 instead of a division by zero. Values outside [a, b] are not
  // clamped and land beyond p0 or p1.
  if (!(b > a)) return p0;
  const double t = (double(v) - a) / (double(b) - a);
  return int(std::lround(p0 + t * (p1 - p0)));
}

int fngrey(float v, float lo, float hi) {
  if (!(hi > lo)) return 255;
  double t = (double(v) - lo) / (double(hi) - lo);
  t = std::max(0.0, std::min(1.0, t));
  return int(std::lround(255 * (1 - t)));
}

long32 fnpiccols(long32 n) {
  const long32 s = long32(std::lround(std::sqrt(double(n))));
  // 9 gives 3 columns; 10 rounds to side 3, but 3*3 is not 10, so it stays one row of 10.
  return s > 1 && s * s == n ? s : n;
}

int fnrecalltextx(int chx, long32 pc, int cell, int headw) {
  const int64_t picw = int64_t(pc) * cell;
  return chx + int(std::max<int64_t>(picw, headw)) + chx;
}

long32 fnprotopercol(long32 m, int w, int picw, int labelw, int chx) {
  // With picw 40, labelw 60 and chx 8 a block is max(56, 68) = 68, so w = 300 takes 4. The result
  // is at least 1, however narrow w is.
  const int64_t block = std::max<int64_t>(int64_t(picw) + 2 * chx, int64_t(labelw) + chx);
  return long32(std::max<int64_t>(1, std::min<int64_t>(m, w / std::max<int64_t>(1, block))));
}

}  // namespace somcalc
