// Settings, checks, prototypes and the epoch runs of the competitive kinds,
// with their cases of the engine's dispatch (Netbasclass::fnkindepochs,
// fnkindslice).
#include "engine/kinds/kindrun.h"

#include <cstdio>
#include <cstring>

#include "engine/kinds/art1.h"
#include "engine/kinds/hamming.h"
#include "engine/kinds/kohonen.h"

namespace {

// One buffer for every formatted reason: the text holds only until the next fnreason call, so a
// caller that keeps it must copy it.
char reasonbuf[160];

const char* fnreason(const char* fmt, double a, double b = 0.0) {
  std::snprintf(reasonbuf, sizeof reasonbuf, fmt, a, b);
  return reasonbuf;
}

// The texts passed as what have no placeholder; the 0.0 is an argument printf ignores.
const char* fnsizeerror(long32 n, const char* what) {
  if (n < 1) return fnreason(what, 0.0);
  if (n > KINDMAXNEU) return fnreason("A net of this kind has at most %.0f neurons in a layer.", double(KINDMAXNEU));
  return nullptr;
}

// v given (strict, or not 0) must lie in (lo, hi] (hiopen: (lo, hi)).
Boolean fninrange(float v, Boolean strict, float lo, float hi, Boolean hiopen) {
  if (!strict && v == 0.0f) return T;
  // A NaN fails these comparisons and is refused.
  return v > lo && (hiopen ? v < hi : v <= hi) ? T : F;
}

}  // namespace

// The zeroing also leaves eps and sigma0 at 0, which stands for a default that depends on the
// net's size and is worked out in fnkindresolve.
void fnkinddefaults(Kindpartype* par) {
  std::memset(par, 0, sizeof *par);
  par->rho = 0.7f;
  par->lpar = 2.0f;
  par->alpha0 = 0.5f;
  par->alpha1 = 0.01f;
  par->sigma1 = 1.0f;
  par->expdecay = F;
  par->epochs = 100;
}

// Only settings of 0 are replaced, so resolving a second time changes nothing. For HAM with m = 10
// an eps of 0 becomes 0.05.
void fnkindresolve(Kindpartype* par, Nettype tp, long32 m) {
  Kindpartype d;
  fnkinddefaults(&d);
  if (tp == HAM && par->eps == 0.0f && m > 0) par->eps = 1.0f / (2.0f * float(m));
  if (par->rho == 0.0f) par->rho = d.rho;
  if (par->lpar == 0.0f) par->lpar = d.lpar;
  if (par->alpha0 == 0.0f) par->alpha0 = d.alpha0;
  if (par->alpha1 == 0.0f) par->alpha1 = d.alpha1;
  if (par->sigma0 == 0.0f) {
    const long32 side = par->rows > par->cols ? par->rows : par->cols;
    // An 8 x 10 grid gets 5; a single node gets 1, which keeps the radius above 0.
    par->sigma0 = side > 1 ? 0.5f * float(side) : 1.0f;
  }
  if (par->sigma1 == 0.0f) par->sigma1 = d.sigma1;
  if (par->epochs == 0) par->epochs = d.epochs;
  if (par->done < 0) par->done = 0;
}

// The check of a record for Build: strict when the settings are as typed.
static const char* fnkindcheck(const Netdattype* netdat, Boolean strict) {
  const Kindpartype* p = &netdat->kindpar;
  const char* why;
  if ((why = fnsizeerror(netdat->ninneu, "The net needs at least 1 input neuron."))) return why;
  switch (netdat->nettp) {
    case HAM:
      if ((why = fnsizeerror(netdat->noutneu, "The net needs at least 1 exemplar neuron."))) return why;
      // Never strict, so a 0 passes even among typed settings. The size check above keeps m at 1
      // or more for the division; with m = 4, eps must stay below 0.25.
      if (!fninrange(p->eps, F, 0.0f, 1.0f / float(netdat->noutneu), T))  // 0: 1/(2m)
        return fnreason("Epsilon lies above 0 and below 1/m = %.4f.", 1.0 / double(netdat->noutneu));
      // Returns ahead of the epoch checks below: the exemplars are stored in one step, without
      // epochs.
      return nullptr;
    case CARGROS:
      if ((why = fnsizeerror(netdat->noutneu, "The net needs at least 1 category neuron."))) return why;
      if (!fninrange(p->rho, strict, 0.0f, 1.0f, F)) return "The vigilance lies above 0 and at most 1.";
      if (!fninrange(p->lpar, strict, 1.0f, 1e30f, F)) return "L is a number above 1.";
      break;
    case KOHONEN: {
      if (p->rows < 1 || p->cols < 1) return "The grid needs at least 1 row and 1 column.";
      // Multiplied in 64 bits, so that two large sides cannot overflow and slip under the limit.
      if (int64_t(p->rows) * p->cols > KINDMAXNEU)
        return fnreason("A grid has at most %.0f nodes; this one has %.0f.", double(KINDMAXNEU),
                        double(int64_t(p->rows) * p->cols));
      if (!fninrange(p->alpha0, strict, 0.0f, 1.0f, F) || !fninrange(p->alpha1, strict, 0.0f, 1.0f, F))
        return "The learning rates lie above 0 and at most 1.";
      // sigma0 0: half the larger side.
      if (!fninrange(p->sigma0, F, 0.0f, 1e6f, F) || !fninrange(p->sigma1, strict, 0.0f, 1e6f, F))
        return "The radii are numbers above 0.";
      break;
    }
    default:
      return nullptr;
  }
  // An epoch count of 0 passes only when not strict, where it stands for the default.
  if (!(strict ? p->epochs >= 1 : p->epochs >= 0) || p->epochs > TRAINRUNMAXIT)
    return fnreason("The epochs are 1 to %.0f.", double(TRAINRUNMAXIT));
  if (p->done < 0) return "The epochs trained cannot be negative.";
  return nullptr;
}

const char* fnkindparerror(const Netdattype* netdat) { return fnkindcheck(netdat, F); }
const char* fnkindsettingerror(const Netdattype* netdat) { return fnkindcheck(netdat, T); }

const char* fnkindpaterror(Netbasclass* net) {
  if (net->nettp != HAM && net->nettp != CARGROS && net->nettp != KOHONEN) return nullptr;
  if (net->npat < 1) return "the file has no patterns";
  if (net->nettp == HAM && net->npat != net->noutneu)
    return fnreason(net->npat == 1 ? "the file has %.0f pattern, the net %.0f exemplar neurons"
                                    : "the file has %.0f patterns, the net %.0f exemplar neurons",
                    double(net->npat), double(net->noutneu));
  if (net->nettp == CARGROS)
    for (long32 p = 0; p < net->npat; p++)
      for (long32 i = 0; i < net->ninneu; i++) {
        const float v = net->inpat[(size_t)p * net->ninneu + i];
        // -1 passes as well, because the ART1 search takes every value not above 0 as 0.
        if (v != 0.0f && v != 1.0f && v != -1.0f)
          return fnreason("pattern %.0f, value %.0f is not binary (0 or 1)", double(p + 1), double(i + 1));
      }
  return nullptr;
}

long32 fnkindnprototypes(Netbasclass* net) {
  return net->nettp == HAM || net->nettp == CARGROS || net->nettp == KOHONEN ? net->noutneu : 0;
}

// On F, values may already be partly filled. Kinds without prototypes have a count of 0, so the
// first test refuses every k for them.
Boolean fnkindprototype(Netbasclass* net, long32 k, float* values) {
  if (k < 0 || k >= fnkindnprototypes(net)) return F;
  const long32 n = net->ninneu;
  if (net->nettp == CARGROS) {
    // t_ki sits on the k-th incoming connection of F1 neuron i.
    long32 i = 0;
    // Counting to k works because fnart1build connects F2 to F1 before it adds the input's own
    // connection; the other order would shift each k by one.
    for (Neulisttype* e = net->nhidlay == 1 ? net->hidlist[0] : nullptr; e && i < n; e = e->next, i++) {
      Neurontype::Ilisttype* in = e->neu->neuinlist;
      for (long32 j = 0; in && j < k; j++) in = in->next;
      if (!in) return F;
      values[i] = in->weight;
    }
    return i == n ? T : F;
  }
  Neulisttype* e = net->outlist;
  for (long32 j = 0; e && j < k; j++) e = e->next;
  if (!e) return F;
  long32 i = 0;
  for (Neurontype::Ilisttype* in = e->neu->neuinlist; in && i < n; in = in->next, i++) {
    float v = in->weight;
    // Trained weights are +0.5 or -0.5, and their sign gives back the exemplar value.
    if (net->nettp == HAM) v = v > 0.0f ? 1.0f : (net->unipol ? 0.0f : -1.0f);
    values[i] = v;
  }
  return i == n ? T : F;
}

// ---- the epochs, in the engine's dispatch ----------------------------------

// Patterns [first, last) of the current epoch into the running sums.
void Netbasclass::fnkindpatterns(long32 first, long32 last) {
  if (nettp == CARGROS) {
    long32 changes = 0, unplaced = 0;
    fnart1patterns(this, first, last, &changes, &unplaced);
    // The counts add up over the slices of an epoch; a float holds whole numbers exactly up to
    // 16777216.
    sliceer += float(changes);
    sliceer2 += float(unplaced);
  } else {
    fnsompatterns(this, first, last);
  }
}

// The end of an epoch: its errors, and one more epoch done.
void Netbasclass::fnkindepochend() {
  // For ART1 the sums are the result already, inputs that changed weights and inputs not placed;
  // for a map fnsomerrors replaces both.
  er = sliceer;
  er2 = sliceer2;
  if (nettp == KOHONEN) {
    fnsomerrors(this, &er, &er2);  // the map after the epoch
    fnsomlabels(this);
  }
  kindpar.done++;
}

Boolean Netbasclass::fnkindepochs(Netdattype* netdat) {
  const long32 limit = netdat->nit;
  nit = 0;
  slicenext = 0;
  if (ninneu < 1 || noutneu < 1 || (npat > 0 && !inpat)) return F;
  while (nit < limit) {
    sliceer = sliceer2 = 0.0f;
    fnkindpatterns(0, npat);
    fnkindepochend();
    nit++;
    // Tested after the epoch, so the epoch that finds nothing to change is itself counted in nit.
    if (nettp == CARGROS && er == 0.0f) break;             // stable
    if (nettp == KOHONEN && kindpar.done >= kindpar.epochs) break;  // schedule done
  }
  netdat->nit = nit;
  netdat->er = er;
  return T;
}

Boolean Netbasclass::fnkindslice(Netdattype* netdat, long32 first, long32 count) {
  Boolean ok = ninneu > 0 && noutneu > 0 && (npat == 0 || inpat) ? T : F;
  // A slice starts at 0, which begins the epoch afresh, or exactly where the last one ended;
  // otherwise patterns would be skipped or learned twice.
  if (first < 0 || count < 0 || first > npat || (first > 0 && first != slicenext)) ok = F;
  if (ok) {
    // Compared with what is left rather than added first, so that a huge count cannot overflow.
    // With 10 patterns and a count of 4 the slices are 0-4, 4-8 and 8-10, and only the third
    // reports nit 1.
    const long32 last = count > npat - first ? npat : first + count;
    if (first == 0) sliceer = sliceer2 = 0.0f;
    fnkindpatterns(first, last);
    slicenext = last;
    nit = 0;
    if (last == npat) {
      fnkindepochend();
      nit = 1;
      slicenext = 0;
    }
  }
  netdat->nit = nit;
  netdat->er = er;
  // Here trained says only that the slice was accepted, not that the run has reached its end.
  netdat->trained = ok;
  return ok;
}

// ---- the run ------------------------------------------------------------------

void fnkindrunbegin(Kindruntype* run, Netbasclass* net, long32 epochs) {
  Kindpartype* par = &net->kindpar;
  if (epochs > 0) par->epochs = epochs;
  run->nit = 0;
  run->er = net->er;
  run->er2 = net->er2;
  run->trained = F;
  run->stable = F;
  if (net->nettp == KOHONEN) {
    // Without this a map that finished its schedule would get a limit of 0 and end before its
    // first epoch.
    if (par->done >= par->epochs) par->done = 0;  // a new schedule
    // A map stopped after 40 of 100 epochs has 60 left.
    run->limit = par->epochs - par->done;
  } else {
    run->limit = par->epochs;
  }
  // A Hamming net does not train by epochs, so its first step answers TRSTEPIDLE.
  run->training = net->nettp == CARGROS || net->nettp == KOHONEN ? T : F;
}

// The checks before an epoch: TRSTEPEPOCH when one is to run.
static Trainsteptype fnkindbefore(Kindruntype* run) {
  // The end is told on the call after the last epoch: with a limit of 2 the calls give TRSTEPEPOCH
  // twice, then TRSTEPLIMIT, then TRSTEPIDLE. Stability is tested before the limit, so a net that
  // settles in its last allowed epoch still ends with TRSTEPMET.
  if (!run->training) return TRSTEPIDLE;
  if (run->stable) {
    run->trained = T;
    run->training = F;
    return TRSTEPMET;
  }
  if (run->nit >= run->limit) {
    run->trained = T;  // a map at its schedule's end; categories that still move
    run->training = F;
    return TRSTEPLIMIT;
  }
  return TRSTEPEPOCH;
}

static void fnkindafter(Kindruntype* run, Netbasclass* net) {
  run->nit++;
  run->er = net->er;
  run->er2 = net->er2;
  // Only weight changes count: a net can be stable while some inputs find no category.
  if (net->nettp == CARGROS && net->er == 0.0f) run->stable = T;
}

Trainsteptype fnkindrunstep(Kindruntype* run, Netbasclass* net) {
  Trainsteptype st = fnkindbefore(run);
  if (st != TRSTEPEPOCH) return st;
  Netdattype rec;
  net->fngetdat(&rec);
  // Asks for a single epoch; any other count coming back is a failure, which ends the run with
  // trained still F.
  rec.nit = 1;
  if (!net->fntrain(&rec) || rec.nit != 1) {
    run->training = F;
    return TRSTEPIDLE;
  }
  fnkindafter(run, net);
  return TRSTEPEPOCH;
}

Trainsteptype fnkindrunslice(Kindruntype* run, Netbasclass* net, long32* next, long32 count) {
  // The checks belong to the start of an epoch; within one, the slices go on unchecked until the
  // epoch closes.
  if (*next == 0) {
    Trainsteptype st = fnkindbefore(run);
    if (st != TRSTEPEPOCH) return st;
  }
  Netdattype rec;
  net->fngetdat(&rec);
  if (!net->fnkindslice(&rec, *next, count)) {
    *next = 0;
    return TRSTEPIDLE;
  }
  // A slice that reaches the last pattern always reports nit 1, so next grows only by full counts
  // and stays equal to slicenext.
  if (rec.nit != 1) {
    *next += count;
    return TRSTEPSLICE;
  }
  *next = 0;
  fnkindafter(run, net);
  return TRSTEPEPOCH;
}

void fnkindrunend(const Kindruntype* run, Netbasclass* net) {
  // The hand-back of every epoch run.
  Trainruntype tr;
  // Clears the fields not set below, so that fntrainrunend gets no stray values; er2 is not handed
  // on.
  std::memset(&tr, 0, sizeof tr);
  tr.trained = run->trained;
  tr.er = run->er;
  tr.nit = run->nit;
  fntrainrunend(&tr, net);
}

std::string fnkindruntext(Nettype tp, const Kindruntype& run) {
  char buf[160];
  const char* ep = run.nit == 1 ? "epoch" : "epochs";
  // For ART1 er2 is a count, hence the singular for exactly 1; for a map both numbers are errors.
  if (tp == CARGROS)
    std::snprintf(buf, sizeof buf, "%s after %ld %s, %g input%s not placed", run.stable ? "stable" : "not stable",
                  long(run.nit), ep, double(run.er2), run.er2 == 1.0f ? "" : "s");
  else
    std::snprintf(buf, sizeof buf, "trained %ld %s, quantisation error %g, topographic error %g", long(run.nit), ep,
                  double(run.er), double(run.er2));
  return buf;
}
