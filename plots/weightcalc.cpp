// Weight matrices, forward pass, layout and colour maps of the weight views.
#include "plots/weightcalc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/kinds/art1.h"
#include "engine/kinds/kindrun.h"
#include "engine/kinds/hamming.h"
#include "engine/kinds/kohonen.h"
#include "engine/netbas.h"

namespace weightcalc {

namespace {

// The layers the views show, input layer first. HOP: its output neurons
// (the input neurons only copy the input); BAM: X and Y; ART1: F1 and F2.
void fnlayerlists(Netbasclass* net, std::vector<Neulisttype*>* lists) {
  // Clearing first means a kind without weights, which falls through to the default, leaves an
  // empty list. Callers take that as nothing to show.
  lists->clear();
  switch (net->nettp) {
    case PER:
    case MULPER:
      lists->push_back(net->inlist);
      // Hidden layers go between input and output in net order, because fnmatrices pairs each list
      // with its neighbour.
      for (long32 k = 0; k < net->nhidlay && k < MAXHIDLAY; k++) lists->push_back(net->hidlist[k]);
      lists->push_back(net->outlist);
      break;
    case HOP:
      lists->push_back(net->outlist);
      break;
    case BAM:
    case CARGROS:
      if (net->nhidlay >= 1) lists->push_back(net->hidlist[0]);
      lists->push_back(net->outlist);
      break;
    case HAM:
    case KOHONEN:
      lists->push_back(net->inlist);
      lists->push_back(net->outlist);
      break;
    default:
      break;
  }
  for (Neulisttype* l : *lists)
    if (!l) lists->clear();  // a net not built: nothing to show
}

// Walks the whole list, so a null list counts as 0 and each call takes time linear in the layer.
long32 fncount(const Neulisttype* l) {
  long32 n = 0;
  for (; l; l = l->next) n++;
  return n;
}

// The prototypes of a competitive kind, one row per output neuron, as the
// engine gives them (Hamming exemplars, ART1 top-down patterns, Kohonen
// node weights).
Boolean fnreadproto(Netbasclass* net, Matrixtype* m) {
  // The shape is compared before anything is written: the rows below go straight into m->w, whose
  // size was fixed from nrecv and nsend when the matrix was made.
  if (fnkindnprototypes(net) != m->nrecv || net->ninneu != m->nsend) return F;
  float mx = 0.0f;
  for (long32 k = 0; k < m->nrecv; k++) {
    float* row = m->w.data() + (size_t)k * m->nsend;
    if (!fnkindprototype(net, k, row)) return F;
    // A NaN weight leaves mx alone, since std::max keeps its first argument when the comparison is
    // false.
    for (long32 s = 0; s < m->nsend; s++) mx = std::max(mx, std::fabs(row[s]));
  }
  m->maxabs = mx;
  return T;
}

// Fills m's weights from the receivers' incoming lists; only connections
// from the sender layer count. F when a neuron's number does not fit.
Boolean fnread(Neulisttype* send, Neulisttype* recv, Matrixtype* m) {
  // A sender with no connection must read 0, and a reload must not keep the weight of a connection
  // that has gone, so the matrix is wiped before the lists are walked.
  std::fill(m->w.begin(), m->w.end(), 0.0f);
  float mx = 0.0f;
  long32 r = 0;
  for (Neulisttype* e = recv; e; e = e->next, r++) {
    // Checked before the row is addressed: a layer with more neurons than nrecv would otherwise
    // write past the end of w.
    if (r >= m->nrecv || !e->neu) return F;
    float* row = m->w.data() + (size_t)r * m->nsend;
    for (Neurontype::Ilisttype* in = e->neu->neuinlist; in; in = in->next) {
      if (!in->prevneu) continue;
      // Relies on the neurons of a layer being numbered in sequence. With firstsend 5 and nsend 3,
      // neurons 5, 6 and 7 become columns 0, 1 and 2; neuron 8 gives 3 and is passed over.
      long32 s = in->prevneu->nr - m->firstsend;
      if (s < 0 || s >= m->nsend) continue;
      row[s] = in->weight;
      mx = std::max(mx, std::fabs(in->weight));
    }
    if (m->hasth) {
      m->th[(size_t)r] = e->neu->thres;
      // Thresholds count towards maxabs because they are drawn in the same diagram and on the same
      // scale as the weights.
      mx = std::max(mx, std::fabs(e->neu->thres));
    }
  }
  (void)send;
  m->maxabs = mx;
  // A layer shorter than nrecv also fails, though by then the rows that exist have been
  // overwritten.
  return r == m->nrecv ? T : F;
}

}  // namespace

// A given width need not divide n: 6 is accepted for 35 senders and the last row is then part
// empty. Without one, 64 gives 8, while 10 rounds to a side of 3 and, as 9 is not 10, gives 0.
long32 fnpiccols(long32 n, long32 given) {
  if (given >= 1 && given <= n) return given;
  if (n < 9) return 0;
  long32 c = (long32)std::lround(std::sqrt((double)n));
  return (int64_t)c * c == n ? c : 0;
}

long32 fnnlayers(Netbasclass* net) {
  std::vector<Neulisttype*> lists;
  fnlayerlists(net, &lists);
  return (long32)lists.size();
}

long32 fnlayersize(Netbasclass* net, long32 layer) {
  std::vector<Neulisttype*> lists;
  fnlayerlists(net, &lists);
  if (layer < 0 || layer >= (long32)lists.size()) return 0;
  return fncount(lists[(size_t)layer]);
}

// Works in two stages: add sets up the shape of each matrix with zero weights, then fnreload fills
// in the values, so the first read and later refreshes take the same path.
Boolean fnmatrices(Netbasclass* net, long32 inpiccols, std::vector<Matrixtype>* out) {
  out->clear();
  std::vector<Neulisttype*> lists;
  fnlayerlists(net, &lists);
  if (lists.empty()) return F;
  auto add = [&](long32 from, long32 to, const char* title, Boolean proto = F) {
    Matrixtype m;
    m.title = title;
    m.proto = proto;
    m.gridcols = net->nettp == KOHONEN && net->kindpar.cols >= 1 ? net->kindpar.cols : 0;
    m.from = from;
    m.to = to;
    m.nsend = fncount(lists[(size_t)from]);
    m.nrecv = fncount(lists[(size_t)to]);
    m.hasth = net->nettp == PER || net->nettp == MULPER ? T : F;
    // These numbers are the base for turning net neuron numbers into rows and columns; fnread
    // subtracts firstsend from each sender's number.
    m.firstsend = lists[(size_t)from]->neu->nr;
    m.firstrecv = lists[(size_t)to]->neu->nr;
    m.w.assign((size_t)m.nsend * m.nrecv, 0.0f);
    // Without thresholds th stays empty, so column nsend of a matrix may be read only when hasth
    // is set.
    m.th.assign(m.hasth ? (size_t)m.nrecv : 0, 0.0f);
    // Only the input layer forms a picture: a hidden layer's order is arbitrary.
    m.piccols = from == 0 ? fnpiccols(m.nsend, inpiccols) : 0;
    // A map's node whose inputs form no picture: its weights as one row,
    // the nodes still in the map's grid.
    if (m.piccols == 0 && from == 0 && m.gridcols >= 1) m.piccols = m.nsend;
    m.maxabs = 0.0f;
    out->push_back(std::move(m));
  };
  char title[40];
  if (net->nettp == HOP) {
    // Sender and receiver are the same layer here, which gives the square n x n matrix.
    add(0, 0, "Weights");
  } else if (net->nettp == BAM) {
    if (lists.size() < 2) return F;
    add(0, 1, "X -> Y");
  } else if (net->nettp == HAM) {
    add(0, 1, "Exemplars", T);
  } else if (net->nettp == CARGROS) {
    // Both matrices join the same two layers but are read differently: the first through the
    // prototypes, the second from the incoming connection lists.
    add(0, 1, "Top-down patterns", T);
    add(0, 1, "Bottom-up weights");
  } else if (net->nettp == KOHONEN) {
    add(0, 1, "Node weights", T);
  } else {
    // One matrix fewer than there are layers, titled from 1: three layers give "Layer 1 -> 2" and
    // "Layer 2 -> 3".
    for (long32 k = 0; k + 1 < (long32)lists.size(); k++) {
      std::snprintf(title, sizeof title, "Layer %ld -> %ld", (long)k + 1, (long)k + 2);
      add(k, k + 1, title);
    }
  }
  if (!fnreload(net, out)) {
    out->clear();
    return F;
  }
  return T;
}

// Looks the layers up afresh and stops at the first matrix that fails. Earlier matrices then hold
// new weights and later ones old, so after F the set should not be used as a whole.
Boolean fnreload(Netbasclass* net, std::vector<Matrixtype>* mats) {
  std::vector<Neulisttype*> lists;
  fnlayerlists(net, &lists);
  for (Matrixtype& m : *mats) {
    if (m.from >= (long32)lists.size() || m.to >= (long32)lists.size()) return F;
    Boolean ok = m.proto ? fnreadproto(net, &m) : fnread(lists[(size_t)m.from], lists[(size_t)m.to], &m);
    if (!ok) return F;
  }
  return mats->empty() ? F : T;
}

Boolean fnstate(Netbasclass* net, const float* input, std::vector<std::vector<float>>* outs) {
  outs->clear();
  std::vector<Neulisttype*> lists;
  fnlayerlists(net, &lists);
  if (lists.empty()) return F;
  // At least one element, so that the engine gets a pointer to real storage even when noutneu is
  // 0.
  std::vector<float> output((size_t)std::max<long32>(net->noutneu, 1));
  if (net->nettp == HAM || net->nettp == CARGROS || net->nettp == KOHONEN) {
    // The competitive kinds: the input and the winner their evaluation gives.
    if (net->nettp == HAM) fnhameval(net, input, output.data());
    else if (net->nettp == CARGROS) fnart1eval(net, input, output.data());
    else fnsomeval(net, input, output.data());
    outs->push_back(std::vector<float>(input, input + fncount(lists[0])));
    // Takes as many values as the second layer has neurons, which must not exceed noutneu, the
    // size output was given.
    outs->push_back(std::vector<float>(output.begin(), output.begin() + fncount(lists[1])));
    return T;
  }
  // The result buffer is not used afterwards: the outputs of all layers, hidden ones included, are
  // read from outval, so the evaluation has to come first.
  net->fnpereval(input, output.data());
  for (Neulisttype* l : lists) {
    std::vector<float> vals;
    for (; l; l = l->next) vals.push_back(l->neu->outval);
    outs->push_back(std::move(vals));
  }
  return T;
}

// ---------------------------------------------------------------- colours

namespace {

// t = 0 gives from and t = 1 gives to. Halfway from 255 to 30 is 142.5, which lround takes to 143.
int fnmix(int from, int to, float t) { return (int)std::lround(from + (to - from) * t); }

Colourtype fntowards(Colourtype c, float t) {
  return fnrgb(fnmix(255, (int)(c & 255), t), fnmix(255, (int)(c >> 8 & 255), t),
               fnmix(255, (int)(c >> 16 & 255), t));
}

}  // namespace

Colourtype fnweightcolour(float v, float maxabs) {
  // Written as a negated comparison so that a NaN maxabs ends here too, as does an all-zero
  // matrix, before the division below.
  if (!(maxabs > 0.0f) || v == 0.0f || std::isnan(v)) return fnrgb(255, 255, 255);
  float t = std::min(1.0f, std::fabs(v) / maxabs);
  return fntowards(v > 0.0f ? POSCOLOUR : NEGCOLOUR, t);
}

Colourtype fnsigncolour(float v) { return v >= 0.0f ? POSCOLOUR : NEGCOLOUR; }

Colourtype fnoutcolour(float v, float lo, float hi) {
  float t = hi > lo ? (v - lo) / (hi - lo) : 0.5f;
  // Must come before the clamp: std::min(1.0f, t) would return 1 for a NaN and paint it black.
  // Here it becomes the same middle grey, 128, as an empty range.
  if (std::isnan(t)) t = 0.5f;
  t = std::max(0.0f, std::min(1.0f, t));
  int g = fnmix(255, 0, t);
  return fnrgb(g, g, g);
}

int fnhintonside(float v, float maxabs, int cell) {
  if (!(maxabs > 0.0f) || cell < 2 || std::isnan(v)) return 0;
  double f = std::min(1.0, (double)std::fabs(v) / maxabs);
  // The square root makes the area, not the side, follow the weight. In a cell of 17 pixels a
  // weight at a quarter of maxabs gets a side of 16 * 0.5 = 8, the largest weight 16.
  return (int)std::lround((cell - 1) * std::sqrt(f));
}

// ---------------------------------------------------------------- layout

namespace {

// The natural width of a matrix in cells, which shares out the width.
long32 fnnatural(const Matrixtype& m, Boolean fields, long32* gcols) {
  *gcols = 0;
  if (fields && m.piccols > 0) {
    // Without a map's grid the fields are taken as roughly square: 9 receivers give 3 columns, 10
    // give 4. The small subtraction keeps a rounding error in the root from adding a column.
    long32 g = m.gridcols >= 1 ? m.gridcols : std::max<long32>(1, (long32)std::ceil(std::sqrt((double)m.nrecv) - 1e-9));
    *gcols = g;
    return g * m.piccols;
  }
  return m.nsend + (m.hasth ? 1 : 0);
}

// The field grid that gives the largest cells in w by h: columns, cell.
// With input on, the input's own picture (a field's width and a GAP) goes
// left of the grid within w too.
void fnfitfields(const Matrixtype& m, int w, int h, Boolean input, long32* gcols, int* fcell) {
  // Rounded up, so a part-filled last row still gets its space: 35 senders in 6 columns need 6
  // rows.
  long32 picrows = (m.nsend + m.piccols - 1) / m.piccols;
  long32 best = 1;
  int bestcell = -1;
  long32 top = std::min<long32>(m.nrecv, 1000);
  // A map's nodes keep their grid.
  long32 g0 = m.gridcols >= 1 && m.gridcols <= top ? m.gridcols : 1;
  // Makes the loop a single pass, so only the cell size is worked out for a map's grid.
  if (g0 > 1) top = g0;
  for (long32 g = g0; g <= top; g++) {
    long32 gr = (m.nrecv + g - 1) / g;
    // The input picture counts as one more field. With w 300, 4 fields of 8 columns and no input
    // the cell is (300 - 9) / 32 = 9 pixels; with input it is (300 - 12 - 9) / 40 = 6.
    int64_t cw = (w - (input ? GAP : 0) - (int64_t)(g - 1) * FGAP) / ((int64_t)(g + (input ? 1 : 0)) * m.piccols);
    int64_t chh = (h - (int64_t)(gr - 1) * FGAP) / ((int64_t)gr * picrows);
    int c = (int)std::max<int64_t>(0, std::min({cw, chh, (int64_t)MAXCELL}));
    // Strictly greater, so among grids with equal cells the one with fewest columns wins. Starting
    // at -1 lets the first grid count even when its cell is 0.
    if (c > bestcell) {
      bestcell = c;
      best = g;
    }
  }
  *gcols = best;
  *fcell = std::max(1, bestcell);
}

}  // namespace

// Works from the bottom up for heights and from the left for widths: detail lines and legends are
// set aside first, then the panels share what remains.
Layouttype fnlayout(const std::vector<Matrixtype>& mats, const Viewtype& view) {
  Layouttype lay;
  size_t n = mats.size();
  int legend = 2 * view.chy + 4;
  lay.detaily = std::max(MARGIN, view.h - MARGIN - NDETAIL * view.chy);
  int top = MARGIN;
  int bottom = lay.detaily - MARGIN - legend;  // the diagrams end above their legends
  int height = std::max(1, bottom - top);
  // The test on n keeps the unsigned n - 1 from wrapping round when there are no matrices.
  int width = std::max(1, view.w - 2 * MARGIN - (int)(n > 0 ? n - 1 : 0) * GAP);
  std::vector<long32> nat(n), gc(n);
  int64_t sum = 0;
  for (size_t k = 0; k < n; k++) {
    nat[k] = std::max<long32>(1, fnnatural(mats[k], view.fields, &gc[k]));
    sum += nat[k];
  }
  int x = MARGIN;
  for (size_t k = 0; k < n; k++) {
    const Matrixtype& m = mats[k];
    Paneltype p = {};
    // Width goes by natural width: 600 pixels for matrices of 30 and 10 cells split into 450 and
    // 150. Division rounds down, and a very small share is raised to 1.
    int share = (int)std::max<int64_t>(1, (int64_t)width * nat[k] / std::max<int64_t>(sum, 1));
    int strip = 0;
    // The two added pixels are the space between strip and diagram. A share of 300 and a height of
    // 200 give 200 / 20 = 10, so a strip of 12.
    if (view.state) strip = std::max(4, std::min(12, std::min(share, height) / 20)) + 2;
    int w = std::max(1, share - strip), h = std::max(1, height - strip);
    p.strip = view.state ? strip : 0;
    p.x = x + p.strip;
    p.y = top + p.strip;
    p.rows = m.nrecv;
    p.cols = m.nsend + (m.hasth ? 1 : 0);
    p.left = x;
    p.inputx = -1;
    if (gc[k] > 0) {
      // Fields: no strips; with the state, the input as a picture of its own on the left.
      p.draw = FIELDS;
      p.strip = 0;
      p.x = x;
      p.y = top;
      w = share;
      h = height;
      p.piccols = m.piccols;
      p.picrows = (m.nsend + m.piccols - 1) / m.piccols;
      fnfitfields(m, w, h, view.state, &p.gcols, &p.fcell);
      if (view.state) {
        p.inputx = x;
        // The same field width and GAP that fnfitfields took off, so the two must change together.
        p.x = x + (int)p.piccols * p.fcell + GAP;
      }
      p.grows = (m.nrecv + p.gcols - 1) / p.gcols;
      p.w = (int)(p.gcols * p.piccols * p.fcell + (p.gcols - 1) * FGAP);
      p.h = (int)(p.grows * p.picrows * p.fcell + (p.grows - 1) * FGAP);
    } else {
      int64_t cell = std::min<int64_t>(w / std::max<long32>(p.cols, 1), h / std::max<long32>(p.rows, 1));
      cell = std::min<int64_t>(cell, MAXCELL);
      // In 300 by 200 pixels, 40 columns and 10 rows allow cells of 7 and give a Hinton diagram;
      // 100 columns allow only 3 and give an image.
      if (cell >= MINCELL) {
        p.draw = HINTON;
        p.cell = (int)cell;
        p.w = (int)(p.cols * cell);
        p.h = (int)(p.rows * cell);
      } else {
        // An image: whole pixels per weight where they fit, else every
        // pixel stands for the strongest of the weights it covers.
        p.draw = IMAGE;
        p.w = (int)std::min<int64_t>(w, p.cols * std::max<int64_t>(1, w / std::max<long32>(p.cols, 1)));
        p.h = (int)std::min<int64_t>(h, p.rows * std::max<int64_t>(1, h / std::max<long32>(p.rows, 1)));
      }
    }
    p.legendy = p.y + p.h + 4;
    lay.panels.push_back(p);
    // Steps by the share, not by the width drawn, so a diagram smaller than its share leaves space
    // on its right.
    x += share + GAP;
  }
  return lay;
}

Recttype fnrowrect(const Paneltype& p, long32 r) {
  if (p.draw == FIELDS) return fnfieldrect(p, r);
  // The end of one row is computed just as the start of the next, so rows meet without gaps
  // despite rounding: 3 rows in 10 pixels get heights 3, 3 and 4.
  int y0 = p.y + (int)((int64_t)r * p.h / std::max<long32>(p.rows, 1));
  int y1 = p.y + (int)((int64_t)(r + 1) * p.h / std::max<long32>(p.rows, 1));
  return Recttype{p.x, y0, p.w, std::max(1, y1 - y0)};
}

Recttype fncolrect(const Paneltype& p, long32 c) {
  int x0 = p.x + (int)((int64_t)c * p.w / std::max<long32>(p.cols, 1));
  int x1 = p.x + (int)((int64_t)(c + 1) * p.w / std::max<long32>(p.cols, 1));
  return Recttype{x0, p.y, std::max(1, x1 - x0), p.h};
}

Recttype fnfieldrect(const Paneltype& p, long32 r) {
  long32 gc = std::max<long32>(p.gcols, 1);
  int fw = (int)(p.piccols * p.fcell), fh = (int)(p.picrows * p.fcell);
  // Fields run left to right, then down: with 4 grid columns receiver 6 is in column 2 of row 1,
  // counted from 0.
  return Recttype{p.x + (int)(r % gc) * (fw + FGAP), p.y + (int)(r / gc) * (fh + FGAP), fw, fh};
}

Boolean fnhit(const Paneltype& p, int x, int y, long32* row, long32* col) {
  *row = *col = -1;
  // The right and lower edges lie outside. This also turns away a panel of zero width or height
  // before the divisions by p.w and p.h.
  if (x < p.x || y < p.y || x >= p.x + p.w || y >= p.y + p.h) return F;
  if (p.draw == FIELDS) {
    int fw = (int)(p.piccols * p.fcell), fh = (int)(p.picrows * p.fcell);
    long32 gx = (x - p.x) / (fw + FGAP), gy = (y - p.y) / (fh + FGAP);
    // A remainder beyond the field is the gap. With fields 40 wide and a gap of 3, offset 85 is 42
    // into the second step of 43, so nothing is hit.
    if ((x - p.x) % (fw + FGAP) >= fw || (y - p.y) % (fh + FGAP) >= fh) return F;
    long32 r = gy * p.gcols + gx;
    // The last row of the grid may have places with no receiver.
    if (r >= p.rows) return F;
    *row = r;
    return T;
  }
  *row = std::min<long32>(p.rows - 1, (long32)((int64_t)(y - p.y) * p.rows / p.h));
  *col = std::min<long32>(p.cols - 1, (long32)((int64_t)(x - p.x) * p.cols / p.w));
  return T;
}

long32 fnsample(const float* vals, long32 n, int w, int px) {
  if (n <= 0 || w <= 0) return -1;
  // With 10 weights on 4 pixels, pixel 1 covers weights 2 to 4. Where pixels outnumber weights,
  // the lower bound on b still gives one weight. px must lie within 0 to w - 1.
  long32 a = (long32)((int64_t)px * n / w);
  long32 b = std::max<long32>(a + 1, (long32)((int64_t)(px + 1) * n / w));
  b = std::min(b, n);
  long32 best = a;
  for (long32 k = a + 1; k < b; k++)
    if (std::fabs(vals[k]) > std::fabs(vals[best])) best = k;
  return best;
}

std::string fnnum(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", (double)v);
  return buf;
}

}  // namespace weightcalc
