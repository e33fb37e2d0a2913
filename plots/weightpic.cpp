// The weight views' picture: building it, rasterising it, PNG, SVG and CSV.
#include "plots/weightpic.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "interchange/csv.h"

using namespace weightcalc;

namespace weightpic {

namespace {

// ---------------------------------------------------------------- building

void fnfill(Picturetype* pic, int x, int y, int w, int h, Colourtype c) {
  // Empty rectangles are dropped here, so callers may pass computed sizes without testing them.
  // Items are painted in the order they are added, later ones on top.
  if (w > 0 && h > 0) pic->items.push_back(Itemtype{FILL, x, y, w, h, c, std::string(), 0});
}

void fnframe(Picturetype* pic, int x, int y, int w, int h, Colourtype c) {
  if (w > 0 && h > 0) pic->items.push_back(Itemtype{FRAME, x, y, w, h, c, std::string(), 0});
}

void fntext(Picturetype* pic, int x, int y, const std::string& s) {
  // Width and height stay 0 for text: its extent depends on the font of whatever draws it.
  pic->items.push_back(Itemtype{TEXT, x, y, 0, 0, TEXTCOLOUR, s, 0});
}

void fnblock(Picturetype* pic, int x, int y, int w, int h, std::vector<Colourtype>&& px) {
  // The pixels are stored before the item, because the item refers to them by the index of the
  // last image. px must hold w * h colours in row order.
  pic->images.push_back(std::move(px));
  pic->items.push_back(Itemtype{BLOCK, x, y, w, h, 0, std::string(), pic->images.size() - 1});
}

// The weight of row r, column c (c = nsend: the threshold).
float fnat(const Matrixtype& m, long32 r, long32 c) {
  // Column nsend may be asked for only when m.hasth is set, since th is empty otherwise.
  return c < m.nsend ? m.w[(size_t)r * m.nsend + c] : m.th[(size_t)r];
}

void fnhinton(const Matrixtype& m, const Paneltype& p, Picturetype* pic) {
  // The ground of the cells is laid first and the squares go on top; the threshold column gets a
  // colour of its own to set it off from the weights.
  fnfill(pic, p.x, p.y, (int)(m.nsend * p.cell), p.h, CELLCOLOUR);
  if (m.hasth) fnfill(pic, p.x + (int)(m.nsend * p.cell), p.y, p.cell, p.h, THCOLOUR);
  for (long32 r = 0; r < m.nrecv; r++)
    for (long32 c = 0; c < p.cols; c++) {
      float v = fnat(m, r, c);
      int s = fnhintonside(v, m.maxabs, p.cell);
      // Weights of 0, and those too small for a pixel, leave their cell bare.
      if (s <= 0) continue;
      // Centres the square in the cell less its pixel of gap: in a cell of 17 a side of 8 starts 4
      // pixels in, and the full side of 16 starts at 0.
      int off = (p.cell - 1 - s) / 2;
      fnfill(pic, p.x + (int)c * p.cell + off, p.y + (int)r * p.cell + off, s, s, fnsigncolour(v));
    }
}

// Every pixel shows the strongest weight of the block of rows and columns it covers.
void fnimage(const Matrixtype& m, const Paneltype& p, Picturetype* pic) {
  std::vector<Colourtype> px((size_t)p.w * p.h);
  std::vector<float> best((size_t)p.w);
  for (int py = 0; py < p.h; py++) {
    long32 r0 = (long32)((int64_t)py * m.nrecv / p.h);
    long32 r1 = std::max<long32>(r0 + 1, (long32)((int64_t)(py + 1) * m.nrecv / p.h));
    // best holds one pixel line at a time and must start again at 0 for each, or strong weights
    // would smear downwards.
    std::fill(best.begin(), best.end(), 0.0f);
    for (long32 r = r0; r < r1 && r < m.nrecv; r++)
      for (int x = 0; x < p.w; x++) {
        long32 c0 = (long32)((int64_t)x * p.cols / p.w);
        long32 c1 = std::max<long32>(c0 + 1, (long32)((int64_t)(x + 1) * p.cols / p.w));
        for (long32 c = c0; c < c1 && c < p.cols; c++) {
          float v = fnat(m, r, c);
          // Magnitudes are compared but the signed weight is kept, so the pixel still shows red or
          // blue. A NaN fails the comparison and is never chosen.
          if (std::fabs(v) > std::fabs(best[(size_t)x])) best[(size_t)x] = v;
        }
      }
    for (int x = 0; x < p.w; x++) px[(size_t)py * p.w + x] = fnweightcolour(best[(size_t)x], m.maxabs);
  }
  fnblock(pic, p.x, p.y, p.w, p.h, std::move(px));
}

// Each field in the colours of its own largest weight, so that the weak
// fields show their shape too; each in a light frame, as a weight of 0 is
// as white as the gap between the fields (ART1's binary patterns).
void fnfields(const Matrixtype& m, const Paneltype& p, Picturetype* pic) {
  for (long32 r = 0; r < m.nrecv; r++) {
    Recttype f = fnfieldrect(p, r);
    // The frame lies one pixel outside the field. With FGAP at 3, neighbouring frames still have
    // one pixel between them.
    fnframe(pic, f.x - 1, f.y - 1, f.w + 2, f.h + 2, THCOLOUR);
    // Starting from the background colour covers the places in the last row that have no sender.
    std::vector<Colourtype> px((size_t)f.w * f.h, BKCOLOUR);
    const float* row = m.w.data() + (size_t)r * m.nsend;
    // A map's nodes all lie in the input space: one scale for all of them;
    // any other field in its own.
    float mx = m.maxabs;
    // Here the scale comes from the weights of this row alone, in place of m.maxabs. A row of
    // zeros leaves mx at 0, which fnweightcolour paints white.
    if (m.gridcols < 1) {
      mx = 0.0f;
      for (long32 s = 0; s < m.nsend; s++) mx = std::max(mx, std::fabs(row[s]));
    }
    for (long32 s = 0; s < m.nsend; s++) {
      Colourtype c = fnweightcolour(row[s], mx);
      // Sender s fills the picture row by row: with 8 columns and cells of 5 pixels, sender 19 is
      // in column 3 of row 2 and starts at (15, 10).
      int cx = (int)(s % p.piccols) * p.fcell, cy = (int)(s / p.piccols) * p.fcell;
      for (int y = 0; y < p.fcell; y++)
        for (int x = 0; x < p.fcell; x++) px[(size_t)(cy + y) * f.w + cx + x] = c;
    }
    fnblock(pic, f.x, f.y, f.w, f.h, std::move(px));
  }
  fnframe(pic, p.x - 1, p.y - 1, p.w + 2, p.h + 2, THCOLOUR);
}

// The outputs of one input: the receivers left of the rows (on a field, a
// square in its corner), the senders above the columns.
void fnstate(const Matrixtype& m, const Paneltype& p, const Statetype& st, Picturetype* pic) {
  // A state that lacks either of the matrix's layers draws nothing, rather than reading past outs.
  if (m.to >= (long32)st.outs.size() || m.from >= (long32)st.outs.size()) return;
  const std::vector<float>& rv = st.outs[(size_t)m.to];
  const std::vector<float>& sv = st.outs[(size_t)m.from];
  for (long32 r = 0; r < m.nrecv && r < (long32)rv.size(); r++) {
    Colourtype c = fnoutcolour(rv[(size_t)r], st.lo, st.hi);
    Recttype rr = fnrowrect(p, r);
    if (p.draw == FIELDS) {
      // The marker is a sixth of the field's shorter side but no less than 3 pixels, so that its
      // frame leaves some of the colour visible: a field of 40 by 40 gets 6.
      int s = std::max(3, std::min(rr.w, rr.h) / 6);
      fnfill(pic, rr.x + rr.w - s, rr.y, s, s, c);
      fnframe(pic, rr.x + rr.w - s, rr.y, s, s, TEXTCOLOUR);
    } else {
      // The fill stops two pixels short of the diagram, the space fnlayout added to the strip.
      fnfill(pic, p.x - p.strip, rr.y, p.strip - 2, rr.h, c);
    }
  }
  if (p.draw == FIELDS) {
    // The senders' outputs as the picture they form.
    if (p.inputx < 0) return;
    int fw = (int)(p.piccols * p.fcell), fh = (int)(p.picrows * p.fcell);
    // As with the weights, places without a sender keep the background.
    std::vector<Colourtype> px((size_t)fw * fh, BKCOLOUR);
    for (long32 s = 0; s < m.nsend && s < (long32)sv.size(); s++) {
      Colourtype c = fnoutcolour(sv[(size_t)s], st.lo, st.hi);
      int cx = (int)(s % p.piccols) * p.fcell, cy = (int)(s / p.piccols) * p.fcell;
      for (int y = 0; y < p.fcell; y++)
        for (int x = 0; x < p.fcell; x++) px[(size_t)(cy + y) * fw + cx + x] = c;
    }
    fnblock(pic, p.inputx, p.y, fw, fh, std::move(px));
    fnframe(pic, p.inputx - 1, p.y - 1, fw + 2, fh + 2, TEXTCOLOUR);
    return;
  }
  // Runs over the senders only, so nothing is drawn above the threshold column, which has no
  // sender.
  for (long32 s = 0; s < m.nsend && s < (long32)sv.size(); s++) {
    Recttype cr = fncolrect(p, s);
    fnfill(pic, cr.x, p.y - p.strip, cr.w, p.strip - 2, fnoutcolour(sv[(size_t)s], st.lo, st.hi));
  }
  // Both strip frames surround their fills by exactly one pixel: the left one runs from p.x -
  // strip - 1 to p.x - 2, while the fill ends at p.x - 3.
  fnframe(pic, p.x - p.strip - 1, p.y - 1, p.strip, p.h + 2, THCOLOUR);
  fnframe(pic, p.x - 1, p.y - p.strip - 1, p.w + 2, p.strip, THCOLOUR);
}

// Joins numbers while they fit in room characters and ends with a count of those left out.
std::string fnnumlist(const float* v, long32 n, size_t room) {
  std::string s;
  for (long32 k = 0; k < n; k++) {
    std::string item = (k ? " " : "") + fnnum(v[k]);
    char more[40];
    std::snprintf(more, sizeof more, "%s... %ld more", k ? " " : "", (long)(n - k));
    // An item goes in only if the note about the rest would still fit after it; the last item
    // needs no note. Ten one-digit values in 20 characters give five values and \" ... 5 more\",
    // exactly 20.
    if (s.size() + item.size() + (k + 1 < n ? std::strlen(more) : 0) > room) return s + more;
    s += item;
  }
  return s;
}

std::string fncut(std::string s, int maxchars) {
  // A limit of 0 or less means no limit, here and in fnwholine.
  if (maxchars > 0 && (int)s.size() > maxchars) s.resize((size_t)maxchars);
  return s;
}

// The first detail line within maxchars: head, the net's neuron number
// (left out first where the line is too long), then the parts; parts that
// do not fit are left out whole, so that no number is cut in half.
std::string fnwholine(const std::string& head, const std::string& netnr, const std::vector<std::string>& parts,
                      int maxchars) {
  std::string all = head + netnr;
  for (const std::string& q : parts) all += q;
  if (maxchars <= 0 || (int)all.size() <= maxchars) return all;
  std::string s = head;
  for (const std::string& q : parts) {
    // Stops at the first part that does not fit and does not try later, shorter ones, so the line
    // is always a leading run of the parts in their order.
    if ((int)(s.size() + q.size()) > maxchars) break;
    s += q;
  }
  // Only the head can still be too long here, and it is the one piece that may be cut mid-word.
  return fncut(s, maxchars);
}

}  // namespace

// Gives two lines for each kind of drawing, the height fnlayout sets aside below a diagram.
std::vector<std::string> fnlegend(const Matrixtype& m, Drawtype draw, int maxchars) {
  char a[120], b[120];
  std::snprintf(a, sizeof a, "%s: %ld x %ld", m.title.c_str(), (long)m.nsend, (long)m.nrecv);
  // The thresholds are passed as a part, so in a narrow panel the words are dropped whole and not
  // cut.
  std::string head = fnwholine(a, "", {m.hasth ? " + thresholds" : ""}, maxchars);
  std::string largest = "largest |w| " + fnnum(m.maxabs);
  if (draw != FIELDS) return {head, fncut(largest, maxchars)};
  std::snprintf(b, sizeof b, "fields of %ld x %ld", (long)m.piccols, (long)((m.nsend + m.piccols - 1) / m.piccols));
  // Where the line is too long the words on the scale go first, then the size.
  std::string full = b + std::string(m.gridcols >= 1 ? " in one scale" : ", each in its own scale") + "; " + largest;
  // The three versions go from longest to shortest, and the largest weight is in all of them
  // because the colours and squares cannot be read without it.
  std::string shorter = b + std::string("; ") + largest;
  std::string line = maxchars <= 0 || (int)full.size() <= maxchars ? full
                     : (int)shorter.size() <= maxchars            ? shorter
                                                                  : fncut(largest, maxchars);
  return {head, line};
}

// The fan-out of a receiver is its column in the matrix that starts from its layer; the first such
// matrix is used. A Hopfield matrix starts and ends at layer 0, so it finds itself. r must not be
// negative.
Boolean fnfanout(const std::vector<Matrixtype>& mats, long32 k, long32 r, std::vector<float>* out) {
  out->clear();
  if (k < 0 || k >= (long32)mats.size()) return F;
  for (const Matrixtype& n : mats) {
    if (n.from != mats[(size_t)k].to || r >= n.nsend) continue;
    // Steps down a column: w is stored by receiver, so sender r's weights lie nsend apart.
    for (long32 q = 0; q < n.nrecv; q++) out->push_back(n.w[(size_t)q * n.nsend + r]);
    return T;
  }
  // F means no matrix leads on from this layer, which fndetail reports as the last layer.
  return F;
}

std::vector<std::string> fndetail(const std::vector<Matrixtype>& mats, const Seltype& sel,
                                  const Statetype& state, int maxchars) {
  std::vector<std::string> lines;
  // No lines at all for a selection outside the matrices or their rows, so the bounds need no
  // further test below.
  if (sel.panel < 0 || sel.panel >= (long32)mats.size()) return lines;
  const Matrixtype& m = mats[(size_t)sel.panel];
  if (sel.neuron < 0 || sel.neuron >= m.nrecv) return lines;
  long32 r = sel.neuron;
  char buf[200];
  // Neurons are shown counting from 1 within their layer, while the net neuron number added next
  // keeps the engine's own count.
  std::snprintf(buf, sizeof buf, "%s, neuron %ld of %ld", m.title.c_str(), (long)r + 1, (long)m.nrecv);
  std::string head = buf;
  std::snprintf(buf, sizeof buf, " (net neuron %ld)", (long)(m.firstrecv + r));
  std::string netnr = buf;
  std::vector<std::string> parts;
  if (m.hasth) parts.push_back(": threshold " + fnnum(m.th[(size_t)r]));
  // The output is left out when the state holds no value for this neuron, so the line does not
  // depend on the state matching the net.
  if (state.on && m.to < (long32)state.outs.size() && r < (long32)state.outs[(size_t)m.to].size())
    parts.push_back(", output " + fnnum(state.outs[(size_t)m.to][(size_t)r]));
  if (sel.col >= 0 && sel.col < m.nsend) {
    std::snprintf(buf, sizeof buf, "; weight from neuron %ld: ", (long)sel.col + 1);
    parts.push_back(buf + fnnum(m.w[(size_t)r * m.nsend + sel.col]));
  }
  lines.push_back(fnwholine(head, netnr, parts, maxchars));
  // The floor of 24 is longer than the opening words of either list, \"fan-out (1000): \" being 16
  // characters, so the unsigned subtractions below cannot wrap. fncut then brings the line to the
  // true limit.
  size_t room = maxchars > 24 ? (size_t)maxchars : 24;
  std::snprintf(buf, sizeof buf, "fan-in (%ld): ", (long)m.nsend);
  std::string in = buf;
  lines.push_back(fncut(in + fnnumlist(m.w.data() + (size_t)r * m.nsend, m.nsend, room - in.size()), maxchars));
  std::vector<float> fo;
  if (fnfanout(mats, sel.panel, r, &fo)) {
    std::snprintf(buf, sizeof buf, "fan-out (%ld): ", (long)fo.size());
    std::string o = buf;
    lines.push_back(fncut(o + fnnumlist(fo.data(), (long32)fo.size(), room - o.size()), maxchars));
  } else {
    lines.push_back("fan-out: none (last layer)");
  }
  // With the state on this is the fourth line, which fills the NDETAIL lines the layout keeps
  // free.
  if (state.on) lines.push_back(fncut("outputs of " + state.label, maxchars));
  return lines;
}

// Paints from back to front: background, diagrams, outputs, legends, then the selection frames and
// detail lines. The layout must come from the same matrices and view, as panel k is taken to be
// the place of matrix k.
void fnpicture(const std::vector<Matrixtype>& mats, const Layouttype& lay, const Viewtype& view,
               const Seltype& sel, const Statetype& state, Picturetype* pic) {
  pic->w = std::max(1, view.w);
  pic->h = std::max(1, view.h);
  pic->items.clear();
  pic->images.clear();
  fnfill(pic, 0, 0, pic->w, pic->h, BKCOLOUR);
  for (size_t k = 0; k < mats.size() && k < lay.panels.size(); k++) {
    const Matrixtype& m = mats[k];
    const Paneltype& p = lay.panels[k];
    if (p.draw == HINTON) fnhinton(m, p, pic);
    else if (p.draw == IMAGE) fnimage(m, p, pic);
    else fnfields(m, p, pic);
    if (state.on) fnstate(m, p, state, pic);
    // A legend ends before the next panel to its right, and within the picture.
    int room = view.w - MARGIN - p.left;
    // Only panels whose legends start at the same height can collide, and they are kept one
    // character apart.
    for (const Paneltype& q : lay.panels)
      if (q.left > p.left && q.legendy == p.legendy) room = std::min(room, q.left - p.left - view.chx);
    // At least one character is asked for, because a limit of 0 would mean no limit to fnlegend.
    std::vector<std::string> leg = fnlegend(m, p.draw, std::max(1, room / std::max(1, view.chx)));
    // A narrow panel at the right edge keeps its legend within the picture.
    for (size_t i = 0; i < leg.size(); i++) {
      // Moves a legend left when it would run over the right margin, but never past the left edge
      // of the picture.
      int lx = std::max(0, std::min(p.left, view.w - MARGIN - (int)leg[i].size() * view.chx));
      fntext(pic, lx, p.legendy + (int)i * view.chy, leg[i]);
    }
  }
  // The chosen neuron's row or field and, in the next matrix, its column.
  if (sel.panel >= 0 && sel.panel < (long32)mats.size() && sel.panel < (long32)lay.panels.size()) {
    const Paneltype& p = lay.panels[(size_t)sel.panel];
    Recttype rr = fnrowrect(p, sel.neuron);
    fnframe(pic, rr.x - 1, rr.y - 1, rr.w + 2, rr.h + 2, SELCOLOUR);
    // The single weight picked is framed where its row and column cross. Fields have no columns to
    // cross.
    if (sel.col >= 0 && p.draw != FIELDS) {
      Recttype cr = fncolrect(p, sel.col);
      fnframe(pic, cr.x - 1, rr.y - 1, cr.w + 2, rr.h + 2, OUTSELCOLOUR);
    }
    for (size_t k = 0; k < mats.size() && k < lay.panels.size(); k++) {
      const Paneltype& q = lay.panels[k];
      // The chosen neuron is a sender in matrices that start from the layer it belongs to, so
      // there its weights form a column. For a Hopfield net this is the same panel, showing row
      // and column together.
      if (mats[k].from != mats[(size_t)sel.panel].to || q.draw == FIELDS) continue;
      Recttype cr = fncolrect(q, sel.neuron);
      fnframe(pic, cr.x - 1, q.y - 1, cr.w + 2, q.h + 2, OUTSELCOLOUR);
    }
  }
  int maxchars = std::max(1, (view.w - 2 * MARGIN) / std::max(1, view.chx));
  std::vector<std::string> det = fndetail(mats, sel, state, maxchars);
  for (size_t i = 0; i < det.size(); i++) fntext(pic, MARGIN, lay.detaily + (int)i * view.chy, det[i]);
}

// Lays out only what it shows: a single matrix gets the whole width instead of its share beside
// the others. Any k out of range, such as -1, shows them all.
void fnplainpicture(const std::vector<Matrixtype>& mats, long32 k, const Viewtype& view,
                    Picturetype* pic) {
  std::vector<Matrixtype> shown;
  if (k >= 0 && k < (long32)mats.size()) shown.push_back(mats[(size_t)k]);
  else shown = mats;
  Layouttype lay = fnlayout(shown, view);
  Seltype none;
  // No panel chosen, so no selection frames and no detail lines are drawn.
  none.panel = -1;
  fnpicture(shown, lay, view, none, Statetype(), pic);
}

// ---------------------------------------------------------------- raster

namespace {

// Glyphs of the characters 32..126 in a 6 x 10 cell, a row per byte, bit 0
// the leftmost pixel (rendered once from DejaVu Sans Mono at 10 pixels).
const unsigned char GLYPHS[95][10] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x00, 0x08, 0x00, 0x00},
    {0x00, 0x14, 0x14, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x14, 0x14, 0x3e, 0x0a, 0x1f, 0x0a, 0x0a, 0x00, 0x00},
    {0x00, 0x08, 0x3c, 0x0a, 0x0e, 0x38, 0x28, 0x1e, 0x08, 0x00},
    {0x00, 0x07, 0x05, 0x17, 0x0c, 0x3a, 0x28, 0x38, 0x00, 0x00},
    {0x00, 0x1c, 0x04, 0x0c, 0x2a, 0x32, 0x12, 0x2c, 0x00, 0x00},
    {0x00, 0x08, 0x08, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x08, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x08, 0x00},
    {0x04, 0x04, 0x08, 0x08, 0x08, 0x08, 0x08, 0x04, 0x04, 0x00},
    {0x00, 0x2a, 0x1c, 0x1c, 0x2a, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x08, 0x08, 0x3e, 0x08, 0x08, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x04, 0x04},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x1c, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00},
    {0x00, 0x20, 0x10, 0x10, 0x08, 0x08, 0x04, 0x04, 0x02, 0x00},
    {0x00, 0x1c, 0x22, 0x22, 0x2a, 0x22, 0x22, 0x1c, 0x00, 0x00},
    {0x00, 0x0e, 0x08, 0x08, 0x08, 0x08, 0x08, 0x3e, 0x00, 0x00},
    {0x00, 0x1c, 0x22, 0x20, 0x30, 0x18, 0x04, 0x3e, 0x00, 0x00},
    {0x00, 0x1c, 0x22, 0x20, 0x1c, 0x20, 0x22, 0x1c, 0x00, 0x00},
    {0x00, 0x10, 0x18, 0x14, 0x16, 0x3e, 0x10, 0x10, 0x00, 0x00},
    {0x00, 0x1e, 0x02, 0x1e, 0x20, 0x20, 0x20, 0x1e, 0x00, 0x00},
    {0x00, 0x3c, 0x06, 0x02, 0x1e, 0x22, 0x22, 0x1c, 0x00, 0x00},
    {0x00, 0x3e, 0x30, 0x10, 0x10, 0x08, 0x08, 0x04, 0x00, 0x00},
    {0x00, 0x1c, 0x22, 0x22, 0x1c, 0x22, 0x22, 0x1c, 0x00, 0x00},
    {0x00, 0x1c, 0x22, 0x22, 0x3c, 0x20, 0x30, 0x1e, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x04, 0x04},
    {0x00, 0x00, 0x20, 0x1c, 0x02, 0x1c, 0x20, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x1f, 0x00, 0x1f, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x02, 0x1c, 0x20, 0x1c, 0x02, 0x00, 0x00, 0x00},
    {0x00, 0x1e, 0x10, 0x08, 0x04, 0x04, 0x00, 0x04, 0x00, 0x00},
    {0x00, 0x1c, 0x24, 0x3a, 0x2a, 0x2a, 0x2a, 0x3a, 0x04, 0x18},
    {0x00, 0x08, 0x08, 0x14, 0x14, 0x1c, 0x22, 0x22, 0x00, 0x00},
    {0x00, 0x1e, 0x22, 0x22, 0x1e, 0x22, 0x22, 0x1e, 0x00, 0x00},
    {0x00, 0x3c, 0x26, 0x02, 0x02, 0x02, 0x26, 0x3c, 0x00, 0x00},
    {0x00, 0x1e, 0x32, 0x22, 0x22, 0x22, 0x32, 0x1e, 0x00, 0x00},
    {0x00, 0x3e, 0x02, 0x02, 0x3e, 0x02, 0x02, 0x3e, 0x00, 0x00},
    {0x00, 0x3e, 0x02, 0x02, 0x3e, 0x02, 0x02, 0x02, 0x00, 0x00},
    {0x00, 0x1c, 0x26, 0x02, 0x32, 0x22, 0x26, 0x3c, 0x00, 0x00},
    {0x00, 0x22, 0x22, 0x22, 0x3e, 0x22, 0x22, 0x22, 0x00, 0x00},
    {0x00, 0x3e, 0x08, 0x08, 0x08, 0x08, 0x08, 0x3e, 0x00, 0x00},
    {0x00, 0x1c, 0x10, 0x10, 0x10, 0x10, 0x12, 0x0c, 0x00, 0x00},
    {0x00, 0x22, 0x12, 0x0a, 0x06, 0x0a, 0x12, 0x22, 0x00, 0x00},
    {0x00, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x3e, 0x00, 0x00},
    {0x00, 0x22, 0x36, 0x36, 0x2a, 0x22, 0x22, 0x22, 0x00, 0x00},
    {0x00, 0x22, 0x26, 0x26, 0x2a, 0x32, 0x32, 0x22, 0x00, 0x00},
    {0x00, 0x1c, 0x22, 0x22, 0x22, 0x22, 0x22, 0x1c, 0x00, 0x00},
    {0x00, 0x1e, 0x22, 0x22, 0x1e, 0x02, 0x02, 0x02, 0x00, 0x00},
    {0x00, 0x1c, 0x22, 0x22, 0x22, 0x22, 0x22, 0x1c, 0x30, 0x00},
    {0x00, 0x1e, 0x22, 0x22, 0x1e, 0x32, 0x22, 0x02, 0x00, 0x00},
    {0x00, 0x1c, 0x22, 0x02, 0x1c, 0x20, 0x22, 0x1c, 0x00, 0x00},
    {0x00, 0x3e, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x00, 0x00},
    {0x00, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x1c, 0x00, 0x00},
    {0x00, 0x22, 0x22, 0x14, 0x14, 0x14, 0x08, 0x08, 0x00, 0x00},
    {0x00, 0x21, 0x2d, 0x2d, 0x1e, 0x12, 0x12, 0x12, 0x00, 0x00},
    {0x00, 0x22, 0x14, 0x14, 0x08, 0x14, 0x14, 0x22, 0x00, 0x00},
    {0x00, 0x22, 0x14, 0x14, 0x08, 0x08, 0x08, 0x08, 0x00, 0x00},
    {0x00, 0x3e, 0x10, 0x10, 0x08, 0x04, 0x04, 0x3e, 0x00, 0x00},
    {0x0c, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0c, 0x00},
    {0x00, 0x02, 0x04, 0x04, 0x08, 0x08, 0x10, 0x10, 0x20, 0x00},
    {0x0c, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0c, 0x00},
    {0x00, 0x04, 0x0a, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3f},
    {0x02, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x1e, 0x20, 0x3c, 0x22, 0x3e, 0x00, 0x00},
    {0x02, 0x02, 0x02, 0x1e, 0x22, 0x22, 0x22, 0x1e, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x1c, 0x02, 0x02, 0x02, 0x1c, 0x00, 0x00},
    {0x20, 0x20, 0x20, 0x3c, 0x22, 0x22, 0x22, 0x3c, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x1c, 0x22, 0x3e, 0x02, 0x3c, 0x00, 0x00},
    {0x18, 0x04, 0x04, 0x1e, 0x04, 0x04, 0x04, 0x04, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x3c, 0x22, 0x22, 0x22, 0x3c, 0x20, 0x1c},
    {0x02, 0x02, 0x02, 0x1a, 0x26, 0x22, 0x22, 0x22, 0x00, 0x00},
    {0x08, 0x00, 0x00, 0x0c, 0x08, 0x08, 0x08, 0x3e, 0x00, 0x00},
    {0x08, 0x00, 0x00, 0x0e, 0x08, 0x08, 0x08, 0x08, 0x08, 0x06},
    {0x02, 0x02, 0x02, 0x12, 0x0a, 0x0e, 0x12, 0x22, 0x00, 0x00},
    {0x07, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x18, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x3e, 0x2a, 0x2a, 0x2a, 0x2a, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x1a, 0x26, 0x22, 0x22, 0x22, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x1c, 0x22, 0x22, 0x22, 0x1c, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x1e, 0x22, 0x22, 0x22, 0x1e, 0x02, 0x02},
    {0x00, 0x00, 0x00, 0x3c, 0x22, 0x22, 0x22, 0x3c, 0x20, 0x20},
    {0x00, 0x00, 0x00, 0x3c, 0x24, 0x04, 0x04, 0x04, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x3c, 0x02, 0x3c, 0x20, 0x1e, 0x00, 0x00},
    {0x00, 0x04, 0x04, 0x1e, 0x04, 0x04, 0x04, 0x1c, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x22, 0x22, 0x22, 0x22, 0x3c, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x22, 0x14, 0x14, 0x14, 0x08, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x22, 0x2a, 0x14, 0x14, 0x14, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x36, 0x14, 0x08, 0x14, 0x36, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x22, 0x14, 0x14, 0x08, 0x08, 0x08, 0x06},
    {0x00, 0x00, 0x00, 0x3e, 0x10, 0x08, 0x04, 0x3e, 0x00, 0x00},
    {0x18, 0x08, 0x08, 0x08, 0x06, 0x08, 0x08, 0x08, 0x18, 0x00},
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},
    {0x0c, 0x08, 0x08, 0x08, 0x30, 0x08, 0x08, 0x08, 0x0c, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x0e, 0x30, 0x00, 0x00, 0x00, 0x00},
};

void fnrasterfill(std::vector<Colourtype>* rgb, int pw, int ph, int x, int y, int w, int h,
                  Colourtype c) {
  // Cuts the rectangle to the picture first, so callers may pass positions partly or wholly
  // outside; a rectangle with nothing left gives empty loops.
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(pw, x + w), y1 = std::min(ph, y + h);
  for (int yy = y0; yy < y1; yy++)
    for (int xx = x0; xx < x1; xx++) (*rgb)[(size_t)yy * pw + xx] = c;
}

void fnrastertext(std::vector<Colourtype>* rgb, int pw, int ph, int x, int y, const std::string& s,
                  Colourtype c) {
  for (size_t i = 0; i < s.size(); i++) {
    unsigned char ch = (unsigned char)s[i];
    // The table holds only characters 32 to 126, and the index is ch - 32. A character of several
    // bytes in UTF-8 shows one question mark per byte.
    if (ch < 32 || ch > 126) ch = '?';
    // Set bits are painted one pixel at a time through fnrasterfill, so text running over an edge
    // is clipped by pixels and not by whole characters. Characters advance by FONTW, so text
    // measured with view.chx keeps its place only when the two agree.
    for (int row = 0; row < FONTH; row++)
      for (int col = 0; col < FONTW; col++)
        if (GLYPHS[ch - 32][row] >> col & 1)
          fnrasterfill(rgb, pw, ph, x + (int)i * FONTW + col, y + row, 1, 1, c);
  }
}

}  // namespace

// Replays the items in order, so later ones cover earlier ones. With text off the texts are
// skipped and the rest is unchanged.
void fnraster(const Picturetype& pic, Boolean text, std::vector<Colourtype>* rgb) {
  int pw = std::max(1, pic.w), ph = std::max(1, pic.h);
  rgb->assign((size_t)pw * ph, BKCOLOUR);
  for (const Itemtype& it : pic.items) {
    switch (it.kind) {
      case FILL:
        fnrasterfill(rgb, pw, ph, it.x, it.y, it.w, it.h, it.colour);
        break;
      case FRAME:
        // Four lines of one pixel, all inside the rectangle, so a frame covers the same outer
        // bounds as a fill of the same size.
        fnrasterfill(rgb, pw, ph, it.x, it.y, it.w, 1, it.colour);
        fnrasterfill(rgb, pw, ph, it.x, it.y + it.h - 1, it.w, 1, it.colour);
        fnrasterfill(rgb, pw, ph, it.x, it.y, 1, it.h, it.colour);
        fnrasterfill(rgb, pw, ph, it.x + it.w - 1, it.y, 1, it.h, it.colour);
        break;
      case TEXT:
        if (text) fnrastertext(rgb, pw, ph, it.x, it.y, it.text, it.colour);
        break;
      case BLOCK: {
        const std::vector<Colourtype>& px = pic.images[it.image];
        // x0 and x1 are the columns of the block that fall inside the picture. A block 10 wide at
        // x = -3 in a picture 5 wide gives 3 and 8, and those five columns land on 0 to 4.
        int x0 = std::max(0, -it.x), x1 = std::min(it.w, pw - it.x);
        for (int y = std::max(0, -it.y); y < it.h && it.y + y < ph; y++)
          if (x1 > x0)
            std::copy(px.begin() + (size_t)y * it.w + x0, px.begin() + (size_t)y * it.w + x1,
                      rgb->begin() + (size_t)(it.y + y) * pw + it.x + x0);
        break;
      }
    }
  }
}

// ---------------------------------------------------------------- PNG

namespace {

// PNG stores its integers with the highest byte first: 258 is written as 0, 0, 1, 2.
void fnbe32(std::string* s, uint32_t v) {
  for (int k = 3; k >= 0; k--) s->push_back((char)(v >> (8 * k) & 255));
}

void fnchunk(std::string* png, const char* type, const std::string& data) {
  // The length counts the data alone, while the checksum below covers the type and the data. type
  // must have four characters.
  fnbe32(png, (uint32_t)data.size());
  std::string body = std::string(type, 4) + data;
  png->append(body);
  fnbe32(png, (uint32_t)crc32(0, reinterpret_cast<const Bytef*>(body.data()), (uInt)body.size()));
}

}  // namespace

Boolean fnwritepng(const char* path, int w, int h, const std::vector<Colourtype>& rgb) {
  // The pixel count must match exactly, since the loops below index rgb by w and h without further
  // checks.
  if (w < 1 || h < 1 || rgb.size() != (size_t)w * h) return F;
  std::string raw;
  // Each row takes a filter byte and three bytes per pixel, so 301 bytes for a width of 100.
  raw.reserve((size_t)h * (1 + 3 * (size_t)w));
  for (int y = 0; y < h; y++) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < w; x++) {
      Colourtype c = rgb[(size_t)y * w + x];
      raw.push_back((char)(c & 255));
      raw.push_back((char)(c >> 8 & 255));
      raw.push_back((char)(c >> 16 & 255));
    }
  }
  // zlen goes in as the room available, the worst case for this input, and comes back as the bytes
  // really used; z has to be cut to that or the chunk would carry trailing zeros.
  uLongf zlen = compressBound((uLong)raw.size());
  std::string z(zlen, '\0');
  if (compress2(reinterpret_cast<Bytef*>(&z[0]), &zlen, reinterpret_cast<const Bytef*>(raw.data()),
                (uLong)raw.size(), 6) != Z_OK)
    return F;
  z.resize(zlen);
  std::string png("\x89PNG\r\n\x1a\n", 8), ihdr;
  fnbe32(&ihdr, (uint32_t)w);
  fnbe32(&ihdr, (uint32_t)h);
  // The length is given explicitly because the string contains zero bytes, at the first of which a
  // plain conversion would stop.
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  fnchunk(&png, "IHDR", ihdr);
  fnchunk(&png, "IDAT", z);
  fnchunk(&png, "IEND", std::string());
  // The whole file is built in memory first, so a failed compression leaves nothing written at
  // path.
  return fnwritetext(path, png);
}

// ---------------------------------------------------------------- SVG

namespace {

std::string fnhex(Colourtype c) {
  char b[8];
  // Red is the low byte of a Colourtype, so the channels are taken from the bottom up: POSCOLOUR
  // becomes #c81e1e. The buffer just holds the seven characters and the closing zero.
  std::snprintf(b, sizeof b, "#%02x%02x%02x", c & 255, c >> 8 & 255, c >> 16 & 255);
  return b;
}

// Meant for text between tags: quotes pass unchanged and would need escaping inside an attribute.
// Bytes outside printable ASCII become question marks, as in the raster.
std::string fnescape(const std::string& s) {
  std::string o;
  for (char ch : s) {
    if (ch == '<') o += "&lt;";
    else if (ch == '>') o += "&gt;";
    else if (ch == '&') o += "&amp;";
    else if ((unsigned char)ch < 32 || (unsigned char)ch > 126) o += '?';
    else o += ch;
  }
  return o;
}

}  // namespace

const int SVGASCENT = 10;  // of a 12-pixel monospace font

std::string fnsvg(const Picturetype& pic) {
  std::string s;
  char buf[200];
  std::snprintf(buf, sizeof buf,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                "width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" shape-rendering=\"crispEdges\">\n",
                pic.w, pic.h, pic.w, pic.h);
  s += buf;
  for (const Itemtype& it : pic.items) {
    switch (it.kind) {
      case FILL:
        std::snprintf(buf, sizeof buf, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
                      it.x, it.y, it.w, it.h, fnhex(it.colour).c_str());
        s += buf;
        break;
      case FRAME:
        // SVG centres a stroke on its path, so the half-pixel shift and the sizes less one put it
        // on the raster's pixels: x 10 and width 5 stroke at 10.5 and 14.5, covering pixels 10 and
        // 14.
        std::snprintf(buf, sizeof buf,
                      "<rect x=\"%g\" y=\"%g\" width=\"%d\" height=\"%d\" fill=\"none\" stroke=\"%s\"/>\n",
                      it.x + 0.5, it.y + 0.5, it.w - 1, it.h - 1, fnhex(it.colour).c_str());
        s += buf;
        break;
      case TEXT:
        // The baseline an ascent below the text's top: not every renderer
        // knows dominant-baseline (ImageMagick, librsvg put the text a line too high).
        std::snprintf(buf, sizeof buf,
                      "<text x=\"%d\" y=\"%d\" font-family=\"monospace\" font-size=\"12\" fill=\"%s\">",
                      it.x, it.y + SVGASCENT, fnhex(it.colour).c_str());
        // Text is appended outside buf, so its length is not bound by the buffer.
        s += buf + fnescape(it.text) + "</text>\n";
        break;
      case BLOCK: {
        // A block is drawn as runs of equal colour along its rows.
        const std::vector<Colourtype>& px = pic.images[it.image];
        for (int y = 0; y < it.h; y++)
          for (int x = 0; x < it.w;) {
            // e moves to the end of the run that starts at x, so a row of one colour becomes a
            // single rectangle instead of one per pixel.
            int e = x + 1;
            Colourtype c = px[(size_t)y * it.w + x];
            while (e < it.w && px[(size_t)y * it.w + e] == c) e++;
            // Background runs are left out to keep the file small. This relies on a block lying on
            // ground of that colour, as fnpicture lays it down first.
            if (c != BKCOLOUR) {
              std::snprintf(buf, sizeof buf, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"%s\"/>\n",
                            it.x + x, it.y + y, e - x, fnhex(c).c_str());
              s += buf;
            }
            x = e;
          }
        break;
      }
    }
  }
  return s + "</svg>\n";
}

// ---------------------------------------------------------------- CSV

namespace {

void fnappendfloat(std::string* s, float v) {
  char b[32];
  // Gives the shortest text that reads back as the same float, with a point as decimal sign
  // whatever the locale. It writes no closing zero, so the end is taken from r.ptr.
  auto r = std::to_chars(b, b + sizeof b, v);
  s->append(b, r.ptr);
}

}  // namespace

// One line per receiver, numbered from 1 within the layer and not by net neuron number. Two
// senders with thresholds give the heading \"neuron,from 1,from 2,threshold\".
std::string fncsv(const Matrixtype& m) {
  std::string s = "neuron";
  for (long32 c = 0; c < m.nsend; c++) s += ",from " + std::to_string(c + 1);
  if (m.hasth) s += ",threshold";
  s += "\n";
  for (long32 r = 0; r < m.nrecv; r++) {
    s += std::to_string(r + 1);
    for (long32 c = 0; c < m.nsend; c++) {
      s += ",";
      fnappendfloat(&s, m.w[(size_t)r * m.nsend + c]);
    }
    if (m.hasth) {
      s += ",";
      fnappendfloat(&s, m.th[(size_t)r]);
    }
    s += "\n";
  }
  return s;
}

}  // namespace weightpic
