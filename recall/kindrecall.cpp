/*
 * Replays one input through a Hamming or ART1 net and writes down what happened as lines of text.
 * The entry function clears the result and picks a branch by the net's kind. Each branch runs the
 * net's recall or search with a trace struct, turns the trace into lines and leaves the winner in
 * the result, where 0 means that no exemplar or category took the input.
 */
#include "recall/kindrecall.h"

#include <cstdio>

#include "engine/kinds/art1.h"
#include "engine/kinds/hamming.h"

namespace {

std::string fnvalues(const char* head, const std::vector<float>& v) {
  std::string s = head;
  char buf[32];
  for (float x : v) {
    std::snprintf(buf, sizeof buf, " %g", double(x));
    s += buf;
  }
  return s;
}

void fnhamlines(Netbasclass* net, const float* input, Kindrecalltype* r) {
  Hamtracetype tr;
  r->winner = fnhamrecall(net, input, &tr);
  r->lines.push_back(fnvalues("scores (n - distance):", tr.score));
  if (tr.tie) {
    r->lines.push_back("the highest score is shared: MAXNET cannot part it, no winner");
    return;
  }
  const long32 n = long32(tr.steps.size());
  // Steps are numbered from 1 and cut at KINDRECALLSTEPS: of 15 steps, 12 are listed, then "... 15
  // steps in all".
  for (long32 k = 0; k < n && k < KINDRECALLSTEPS; k++) {
    char head[40];
    std::snprintf(head, sizeof head, "MAXNET step %ld:", long(k + 1));
    r->lines.push_back(fnvalues(head, tr.steps[size_t(k)]));
  }
  char buf[120];
  if (n > KINDRECALLSTEPS) {
    std::snprintf(buf, sizeof buf, "... %ld steps in all", long(n));
    r->lines.push_back(buf);
  }
  if (r->winner > 0) std::snprintf(buf, sizeof buf, "winner: exemplar %ld", long(r->winner));
  else std::snprintf(buf, sizeof buf, "no winner");
  r->lines.push_back(buf);
}

void fnartlines(Netbasclass* net, const float* input, Kindrecalltype* r) {
  Art1tracetype tr;
  r->winner = fnart1search(net, input, F, nullptr, &tr);
  char buf[160];
  std::snprintf(buf, sizeof buf, "|s| = %ld ones, vigilance %g", long(tr.ones), double(net->kindpar.rho));
  r->lines.push_back(buf);
  for (const Art1trytype& t : tr.tried) {
    // t.resonance picks both the sign and the last word, so the two agree even where match and
    // vigilance look equal after rounding.
    std::snprintf(buf, sizeof buf, "category %ld: y = %.4g, match %.4g %s %g: %s", long(t.cat), double(t.y),
                  double(t.match), t.resonance ? ">=" : "<", double(net->kindpar.rho),
                  t.resonance ? "resonance" : "reset");
    r->lines.push_back(buf);
  }
  if (r->winner > 0) std::snprintf(buf, sizeof buf, "placed in category %ld", long(r->winner));
  else std::snprintf(buf, sizeof buf, tr.ones == 0 ? "no 1s: not placed" : "every category reset: not placed");
  r->lines.push_back(buf);
}

}  // namespace

Boolean fnkindrecall(Netbasclass* net, const float* input, Kindrecalltype* r) {
  // input must hold ninneu values. For another kind of net the copy is still made, with no lines
  // and winner 0.
  r->input.assign(input, input + net->ninneu);
  r->lines.clear();
  r->winner = 0;
  if (net->nettp == HAM) fnhamlines(net, input, r);
  else if (net->nettp == CARGROS) fnartlines(net, input, r);
  else return F;
  return T;
}
