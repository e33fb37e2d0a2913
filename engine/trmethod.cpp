/*
 * Fills in, checks and names the settings of a training method. The defaults pass fnmethodcheck,
 * which returns the message for the first bad setting, or null when there is none. The epoch code
 * asks fnmethodplain whether its built-in online rules will do; otherwise it trains through
 * fngradpatterns.
 */
#include "engine/trmethod.h"

#include <cmath>
#include <cstring>

namespace {

// Indexed by Learntype, so the order must follow the enum.
const char* const learnwords[NLEARN] = {"online", "batch", "rprop", "quickprop"};

Boolean fnfinite(float v) { return std::isfinite(v) ? T : F; }

}  // namespace

void fnmethoddefaults(Learntype rule, Trmethodtype* m) {
  m->rule = rule >= LONLINE && rule < NLEARN ? rule : LONLINE;
  // Quickprop uses this field as its growth limit, so 1.75 is valid there but fails the check
  // under any other rule.
  m->momentum = m->rule == LQUICKPROP ? 1.75f : 0.0f;
  m->decay = m->rule == LQUICKPROP ? 0.0001f : 0.0f;
  m->delta0 = 0.1f;
  m->deltamin = 1e-6f;
  m->deltamax = 50.0f;
  m->shuffle = F;
  m->seed = 1;
}

Boolean fnmethodplain(const Trmethodtype* m) {
  return m->rule == LONLINE && m->momentum == 0.0f && m->decay == 0.0f && !m->shuffle ? T : F;
}

Boolean fnmethodusesmomentum(Learntype rule) { return rule != LRPROP ? T : F; }
Boolean fnmethodusesdeltas(Learntype rule) { return rule == LRPROP ? T : F; }
Boolean fnmethodusesrate(Learntype rule) { return rule != LRPROP ? T : F; }
Boolean fnmethodflatclip(Learntype rule) { return rule != LONLINE ? T : F; }

const char* fnmethodcheck(const Trmethodtype* m) {
  if (m->rule < LONLINE || m->rule >= NLEARN) return "method: online, batch, rprop or quickprop";
  if (m->rule == LQUICKPROP) {
    if (!fnfinite(m->momentum) || !(m->momentum > 0.0f)) return "quickprop growth limit: above 0";
  } else if (!fnfinite(m->momentum) || m->momentum < 0.0f || m->momentum >= 1.0f) {
    return "momentum: from 0 to below 1";
  }
  // The finite test is needed because NaN compares false and would pass the range test.
  if (!fnfinite(m->decay) || m->decay < 0.0f) return "weight decay: 0 or more";
  // The step sizes are checked for rprop alone; other rules may carry any values here.
  if (m->rule == LRPROP) {
    if (!fnfinite(m->deltamin) || m->deltamin < 0.0f) return "smallest step: 0 or more";
    if (!fnfinite(m->deltamax) || !(m->deltamax > 0.0f)) return "largest step: above 0";
    if (m->deltamin > m->deltamax) return "smallest step: not above the largest step";
    if (!fnfinite(m->delta0) || m->delta0 < m->deltamin || m->delta0 > m->deltamax)
      return "first step: from the smallest to the largest step";
  }
  if (m->seed < 0 || m->seed > 65535) return "seed: 0 to 65535";
  return nullptr;
}

const char* fnlearnword(Learntype rule) {
  return rule >= LONLINE && rule < NLEARN ? learnwords[rule] : learnwords[0];
}

// Needs an exact, case-sensitive match; on F, *rule is left as it was.
Boolean fnlearnfromword(const char* word, Learntype* rule) {
  for (int16 k = 0; k < NLEARN; k++)
    if (std::strcmp(word, learnwords[k]) == 0) {
      *rule = Learntype(k);
      return T;
    }
  return F;
}
