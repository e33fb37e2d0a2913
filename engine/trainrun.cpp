#include "engine/trainrun.h"

#include <cstddef>

void fntrainrunbegin(Trainruntype* run, Netbasclass* net, float errte, float lrnrte) {
  net->fnseterrte(errte);
  net->fnsetlrnrte(lrnrte);
  net->fnrestartmethod();
  Netdattype rec;
  net->fngetdat(&rec);
  run->errte = rec.errte;
  run->lrnrte = rec.lrnrte;
  run->nit = 0;
  run->er = rec.er;
  run->trained = F;
  run->training = T;
}

void fntrainrunstart(Trainruntype* run, Netbasclass* net, float errte, float lrnrte) {
  fntrainrunbegin(run, net, errte, lrnrte);
  fntrainrunstep(run, net, TRAINRUNMAXIT);
}

// The checks before an epoch: TRSTEPEPOCH when one is to run (rec filled).
static Trainsteptype fnbeforeepoch(Trainruntype* run, Netbasclass* net, long32 maxit,
                                   Netdattype* rec) {
  if (!run->training) return TRSTEPIDLE;
  net->fngetdat(rec);
  if (run->nit == 0) return TRSTEPEPOCH;  // the first epoch runs whatever the net's error
  if (!(rec->er > rec->errte)) {
    run->trained = T;
    run->training = F;
    return TRSTEPMET;
  }
  if (run->nit >= maxit) {
    run->trained = F;
    run->training = F;
    return TRSTEPLIMIT;
  }
  return TRSTEPEPOCH;
}

// The count and error after an epoch; the first one ends the run at once
// when it met the required error.
static void fnafterepoch(Trainruntype* run, long32 n, float er) {
  const Boolean first = run->nit == 0 ? T : F;
  run->nit += n;
  run->er = er;
  if (first) {
    run->trained = !(run->er > run->errte) ? T : F;
    run->training = run->trained ? F : T;
  }
}

// A rule that cannot train the net ends the run untrained.
static Trainsteptype fnfailed(Trainruntype* run) {
  run->trained = F;
  run->training = F;
  return TRSTEPFAIL;
}

Trainsteptype fntrainrunstep(Trainruntype* run, Netbasclass* net, long32 maxit) {
  Netdattype rec;
  Trainsteptype st = fnbeforeepoch(run, net, maxit, &rec);
  if (st != TRSTEPEPOCH) return st;
  rec.nit = 1;  // the smaller of 1 and the iterations left
  net->fntrain(&rec);
  if (rec.nit < 1) return fnfailed(run);
  fnafterepoch(run, rec.nit, rec.er);
  return TRSTEPEPOCH;
}

Trainsteptype fntrainrunslice(Trainruntype* run, Netbasclass* net, long32 maxit, long32* next,
                              long32 count) {
  Netdattype rec;
  if (*next == 0) {
    Trainsteptype st = fnbeforeepoch(run, net, maxit, &rec);
    if (st != TRSTEPEPOCH) return st;
  } else {
    net->fngetdat(&rec);
  }
  // A slice out of step with the epoch trains nothing: start it again.
  if (!net->fntrainslice(&rec, *next, count)) {
    const Boolean outofstep = *next != 0 ? T : F;
    *next = 0;
    return outofstep ? TRSTEPIDLE : fnfailed(run);
  }
  if (rec.nit != 1) {
    *next += count;
    return TRSTEPSLICE;
  }
  *next = 0;
  fnafterepoch(run, 1, rec.er);
  return TRSTEPEPOCH;
}

void fntrainrunend(const Trainruntype* run, Netbasclass* net) {
  Netdattype rec;
  net->fngetdat(&rec);
  rec.trained = run->trained;
  rec.er = run->er;
  rec.nit = run->nit;
  net->fnputtrainres(&rec);
  net->fnsetsaved(F);
}

namespace {

// Calls f on every threshold and weight of the net, layer by layer.
template <typename Fn>
void fneachvalue(const Netdattype& rec, Fn f) {
  auto layer = [&f](Neulisttype* l) {
    for (; l; l = l->next) {
      f(l->neu->thres);
      for (Neurontype::Ilisttype* c = l->neu->neuinlist; c; c = c->next) f(c->weight);
    }
  };
  layer(rec.inlist);
  for (long32 k = 0; rec.hidlist && k < rec.nhidlay; ++k) layer(rec.hidlist[k]);
  layer(rec.outlist);
}

}  // namespace

void fntrainsnap(Netbasclass* net, const Netdattype* was, Trainsnaptype* snap) {
  Netdattype rec;
  net->fngetdat(&rec);
  snap->values.clear();
  fneachvalue(rec, [snap](float& v) { snap->values.push_back(v); });
  snap->trained = was->trained;
  snap->saved = was->saved;
  snap->nit = was->nit;
  snap->er = was->er;
  snap->errte = was->errte;
  snap->lrnrte = was->lrnrte;
  snap->valid = T;
}

Boolean fntrainrestore(const Trainsnaptype* snap, const Trainruntype* run, Netbasclass* net) {
  Netdattype rec;
  net->fngetdat(&rec);
  std::size_t n = 0;
  fneachvalue(rec, [&n](float&) { ++n; });
  if (!snap->valid || n != snap->values.size()) {
    fntrainrunend(run, net);
    return F;
  }
  Trainruntype before = *run;
  before.trained = snap->trained;
  before.nit = snap->nit;
  before.er = snap->er;
  fntrainrunend(&before, net);
  n = 0;
  fneachvalue(rec, [snap, &n](float& v) { v = snap->values[n++]; });
  net->fnchanged();
  net->fnseterrte(snap->errte);
  net->fnsetlrnrte(snap->lrnrte);
  net->fnsetsaved(snap->saved);
  return T;
}
