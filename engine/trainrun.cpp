#include "engine/trainrun.h"

void fntrainrunstart(Trainruntype* run, Netbasclass* net, float errte, float lrnrte) {
  net->fnseterrte(errte);
  net->fnsetlrnrte(lrnrte);
  Netdattype rec;
  net->fngetdat(&rec);
  rec.nit = 1;
  net->fntrain(&rec);
  net->fngetdat(&rec);
  run->errte = rec.errte;
  run->lrnrte = rec.lrnrte;
  run->nit = rec.nit;
  run->er = rec.er;
  run->trained = !(run->er > run->errte) ? T : F;
  run->training = run->trained ? F : T;
}

Trainsteptype fntrainrunstep(Trainruntype* run, Netbasclass* net, long32 maxit) {
  if (!run->training) return TRSTEPIDLE;
  Netdattype rec;
  net->fngetdat(&rec);
  if (!(rec.er > rec.errte)) {
    run->trained = T;
    run->training = F;
    return TRSTEPMET;
  }
  if (run->nit >= maxit) {
    run->trained = F;
    run->training = F;
    return TRSTEPLIMIT;
  }
  rec.nit = 1;  // the smaller of 1 and the iterations left
  net->fntrain(&rec);
  run->nit += rec.nit;
  run->er = rec.er;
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
