// Recording a Hopfield or BAM test, its energies and nearest stored patterns.
#include "recall/recallrec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// Calls fn(neuron, index) for each memory neuron in state order.
template <class Fntype>
void fneachstate(Netbasclass* net, Fntype fn) {
  // k runs on from the first list into the second: with 4 hidden and 3 output neurons of a BAM net
  // the hidden ones get 0 to 3, the output ones 4 to 6. Energy terms, thresholds and recorded
  // states share this numbering, so they must all go through this walk.
  long32 k = 0;
  if (net->nettp == BAM && net->nhidlay >= 1)
    for (Neulisttype* e = net->hidlist[0]; e; e = e->next) fn(e->neu, k++);
  for (Neulisttype* e = net->outlist; e; e = e->next) fn(e->neu, k++);
}

long32 fncountstate(Netbasclass* net) {
  long32 n = 0;
  fneachstate(net, [&n](Neurontype*, long32) { n++; });
  return n;
}

}  // namespace

void Energytype::fnread(Netbasclass* net) {
  terms.clear();
  thres.clear();
  if (net->nettp != HOP && net->nettp != BAM) return;
  // Two walks are needed: a connection may come from a neuron that stands later in the order, so
  // every neuron must have its index before the first connection is looked up.
  std::unordered_map<const Neurontype*, long32> index;
  fneachstate(net, [&](Neurontype* neu, long32 k) {
    index[neu] = k;
    thres.push_back(neu->thres);
  });
  fneachstate(net, [&](Neurontype* neu, long32 i) {
    for (Neurontype::Ilisttype* c = neu->neuinlist; c; c = c->next) {
      auto it = index.find(c->prevneu);
      if (it != index.end()) terms.push_back({i, it->second, c->weight});
    }
  });
}

double Energytype::fnenergy(const float* state) const {
  double sum = 0.0;
  for (const Energytermtype& t : terms) sum += (double)t.w * state[t.i] * state[t.j];
  // A pair joined both ways gives two terms, which the half makes up for: weight 2 each way with
  // both states at 1 sums to 4 and adds -2.
  double e = -0.5 * sum;
  for (size_t i = 0; i < thres.size(); i++) e += (double)thres[i] * state[i];
  return e;
}

long32 fnhamming(const float* a, const float* b, long32 n) {
  long32 d = 0;
  for (long32 k = 0; k < n; k++)
    if (std::fabs((double)a[k] - (double)b[k]) > 1e-6) d++;
  return d;
}

long32 fnnearestrow(const float* state, const float* rows, long32 nrow, long32 n, long32* dist) {
  long32 best = -1;
  *dist = 0;
  for (long32 r = 0; r < nrow; r++) {
    long32 d = fnhamming(state, rows + (size_t)r * n, n);
    if (best < 0 || d < *dist) {
      best = r;
      *dist = d;
    }
  }
  return best;
}

Boolean Recallrecclass::fnstart(Netbasclass* nt, const float* in, long32 np) {
  pats.clear();
  if (!nt || (nt->nettp != HOP && nt->nettp != BAM)) return F;
  net = nt;
  nettp = nt->nettp;
  ninneu = nt->ninneu;
  nstate = fncountstate(nt);
  nsweepstep = nt->nhidlay + 1;
  inpat = in;
  npat = np;
  nvalues = 0;
  nseen = 0;
  current = F;
  // The recorder's context is this object, so it must stay at its address until fnstop. The rows
  // at inpat must stay valid as long, since each is copied only when its pattern starts.
  rec.fnrecord = &Recallrecclass::fnrecord;
  rec.ctx = this;
  nt->fnsetrecorder(&rec);
  return T;
}

void Recallrecclass::fnstop() {
  if (net) net->fnsetrecorder(nullptr);
  net = nullptr;
  inpat = nullptr;
}

void Recallrecclass::fnreadstate(Netbasclass* nt, float* state) {
  fneachstate(nt, [state](Neurontype* neu, long32 k) { state[k] = neu->outval; });
}

void Recallrecclass::fnrecord(void* ctx, Netbasclass* nt, long32 sweep) {
  Recallrecclass* self = static_cast<Recallrecclass*>(ctx);
  // Sweep 0 opens a new pattern. If a limit refuses it, current stays F and its later sweeps are
  // skipped. nvalues never falls during a test, so after one refusal the following patterns are
  // refused too, and an index in pats remains the row number in inpat.
  if (sweep == 0) {
    self->nseen++;
    self->current = F;
    long32 kept = (long32)self->pats.size();
    if (kept >= self->npat || kept >= self->maxpats) return;
    if (self->nvalues + self->ninneu + self->nstate > self->maxvalues) return;
    self->nvalues += self->ninneu + self->nstate;
    self->current = T;
    self->pats.emplace_back();
    Recalltype& r = self->pats.back();
    long32 p = (long32)self->pats.size() - 1;
    if (self->inpat && self->ninneu > 0)
      r.input.assign(self->inpat + (size_t)p * self->ninneu,
                     self->inpat + (size_t)(p + 1) * self->ninneu);
    r.last.assign((size_t)self->nstate, 0.0f);
  }
  if (!self->current) return;
  Recalltype& r = self->pats.back();
  self->fnreadstate(nt, r.last.data());
  r.nsweep = sweep;
  // Intermediate states leave room for the input and last state of the
  // patterns still to come.
  int64_t ahead = std::max<int64_t>(0, std::min<int64_t>(self->npat, self->maxpats) - self->nseen);
  // With 10 patterns to keep and 3 seen, ahead is 7; at 25 input and 25 state values each, 350
  // values are held back.
  Boolean room = r.nkept < MAXRECSTATES &&
                 self->nvalues + self->nstate + ahead * (self->ninneu + self->nstate) <= self->maxvalues;
  // Comparing nkept with sweep keeps the states free of gaps: once one sweep is left out, no later
  // one is kept, so state k is always that of sweep k.
  if (room && (sweep == 0 || r.nkept == sweep)) {
    r.states.insert(r.states.end(), r.last.begin(), r.last.end());
    r.nkept++;
    self->nvalues += self->nstate;
  }
}

void Recallrecclass::fnenergies(Netbasclass* nt) {
  fnenergyterms(nt);
  for (size_t p = 0; p < pats.size(); p++) fnenergyof((long32)p);
}

void Recallrecclass::fnenergyterms(Netbasclass* nt) {
  en.fnread(nt);
  for (Recalltype& r : pats) r.energy.clear();
  energydue.assign(pats.size(), 1);
  ndue = pats.size();
  if (ndue == 0) en = Energytype();
}

void Recallrecclass::fnenergyof(long32 p) {
  // The flag also protects finished patterns: once the terms are dropped, working one out again
  // would give wrong energies and take ndue below zero.
  if (p < 0 || (size_t)p >= energydue.size() || !energydue[(size_t)p]) return;
  Recalltype& r = pats[(size_t)p];
  r.energy.clear();
  for (long32 k = 0; k < r.nkept; k++)
    r.energy.push_back(en.fnenergy(r.states.data() + (size_t)k * nstate));
  // The last state is added even if it is also the last kept one, so 3 kept states give 4
  // energies.
  if ((long32)r.last.size() == nstate) r.energy.push_back(en.fnenergy(r.last.data()));
  energydue[(size_t)p] = 0;
  if (--ndue == 0) en = Energytype();  // every energy is there: the copy goes
}

void Recallrecclass::fnnearest(const float* stored, long32 nstored) {
  for (Recalltype& r : pats) {
    r.nearest = -1;
    r.dist = 0;
    if (stored && nstored > 0 && (long32)r.last.size() == nstate)
      r.nearest = fnnearestrow(r.last.data(), stored, nstored, nstate, &r.dist);
  }
}
