// Evaluation: synchronous sweeps (accumulate, then compute), single passes,
// iteration to stability, tests, and attaching pattern blocks.
//
// The walks run on an explicit stack (one entry per neuron), never by
// recursion. A walk visits the neurons reachable from its start through
// neurons that wait for that phase; which ones those are does not depend on
// the order of the visits, and each neuron sums its incoming list in list
// order, so any order gives the same sweep. When every neuron is reachable
// forward from the inputs and backward from the outputs and all marks agree
// (every built net), a phase touches all neurons or none, and plain loops
// over the layers do the same work.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "engine/kinds/art1.h"
#include "engine/kinds/hamming.h"
#include "engine/kinds/kohonen.h"
#include "engine/netbas.h"
#include "engine/netcalc.h"

void Netbasclass::fntransfer(Neurontype* neu) {
  neu->outval = fnfuncval(neu->func, neu->unipol, neu->inval - neu->thres, neu->outval, neu->inval);
  if (neu->func != INP) neu->inval = 0.0f;
}

// ---- walks from one neuron -------------------------------------------------

void Netbasclass::fnresetneu(Neurontype* neuron) {
  if (neuron->updated || !stack) return;
  long32 top = 0;
  neuron->updated = T;
  neuron->inval = 0.0f;
  neuron->outval = 0.0f;
  stack[top++] = neuron;
  while (top > 0) {
    Neurontype* neu = stack[--top];
    for (Neurontype::Olisttype* o = neu->neuoutlist; o; o = o->next) {
      Neurontype* r = o->nextneu;
      if (r->updated || top >= stacksize) continue;
      r->updated = T;
      r->inval = 0.0f;
      r->outval = 0.0f;
      stack[top++] = r;
    }
  }
}

void Netbasclass::fnupdatneu(Neurontype* neuron) {
  if (neuron->updated || !stack) return;
  long32 top = 0;
  neuron->updated = T;
  stack[top++] = neuron;
  while (top > 0) {
    Neurontype* neu = stack[--top];
    for (Neurontype::Ilisttype* i = neu->neuinlist; i; i = i->next) {
      Neurontype* s = i->prevneu;
      neu->inval += i->weight * s->outval;
      if (s->updated || top >= stacksize) continue;
      s->updated = T;
      stack[top++] = s;
    }
  }
}

void Netbasclass::fncalcneu(Neurontype* neuron) {
  if (!neuron->updated || !stack) return;
  long32 top = 0;
  neuron->updated = F;
  fntransfer(neuron);
  stack[top++] = neuron;
  while (top > 0) {
    Neurontype* neu = stack[--top];
    for (Neurontype::Olisttype* o = neu->neuoutlist; o; o = o->next) {
      Neurontype* r = o->nextneu;
      if (!r->updated || top >= stacksize) continue;
      r->updated = F;
      fntransfer(r);
      stack[top++] = r;
    }
  }
}

// ---- the shape check -------------------------------------------------------

namespace {

// Calls fn for every neuron, layer by layer.
template <class Fntype>
void fneachneu(Netbasclass* net, Fntype fn) {
  for (Neulisttype* e = net->inlist; e; e = e->next) fn(e->neu);
  for (long32 k = 0; k < net->nhidlay; k++)
    for (Neulisttype* e = net->hidlist[k]; e; e = e->next) fn(e->neu);
  for (Neulisttype* e = net->outlist; e; e = e->next) fn(e->neu);
}

// Marks every neuron reachable from the layer's neurons along outgoing
// (forward T) or incoming (forward F) connections with mark; counts them.
long32 fnreach(Neulisttype* start, Boolean forward, Boolean mark, Neurontype** stack,
               long32 stacksize) {
  long32 top = 0;
  long32 count = 0;
  auto visit = [&](Neurontype* neu) {
    if (neu->updated == mark || top >= stacksize) return;
    neu->updated = mark;
    stack[top++] = neu;
    count++;
  };
  for (Neulisttype* e = start; e; e = e->next) {
    visit(e->neu);
    while (top > 0) {
      Neurontype* neu = stack[--top];
      if (forward)
        for (Neurontype::Olisttype* o = neu->neuoutlist; o; o = o->next) visit(o->nextneu);
      else
        for (Neurontype::Ilisttype* i = neu->neuinlist; i; i = i->next) visit(i->prevneu);
    }
  }
  return count;
}

}  // namespace

Boolean Netbasclass::fnlayered() {
  if (fnnlayer() == 0) return T;
  if (!stack) return F;
  Boolean mark = inlist ? inlist->neu->updated : F;
  long32 n = 0;
  Boolean uniform = T;
  fneachneu(this, [&](Neurontype* neu) {
    n++;
    if (neu->updated != mark) uniform = F;
  });
  if (!uniform || n != stacksize) return F;
  return fnreachboth(n, mark);
}

// The walks visit every connection, so their answer is kept until the next
// fnchanged: a test of many patterns then walks them once.
Boolean Netbasclass::fnreachboth(long32 n, Boolean mark) {
  if (reachstamp == nchange && reachsize == stacksize) return reachok;
  Boolean other = mark ? F : T;
  auto restore = [mark](Neurontype* neu) { neu->updated = mark; };
  // Every reached neuron now holds the other mark; all get the old one back.
  long32 fwd = fnreach(inlist, T, other, stack, stacksize);
  fneachneu(this, restore);
  Boolean ok = F;
  if (fwd == n) {
    long32 bwd = fnreach(outlist, F, other, stack, stacksize);
    fneachneu(this, restore);
    ok = bwd == n ? T : F;
  }
  reachstamp = nchange;
  reachsize = stacksize;
  reachok = ok;
  return ok;
}

// ---- phases ------------------------------------------------------------------

void Netbasclass::fnresetphase(Boolean layered) {
  if (!layered) {
    for (Neulisttype* e = inlist; e; e = e->next) fnresetneu(e->neu);
    return;
  }
  if (!inlist || inlist->neu->updated) return;
  fneachneu(this, [](Neurontype* neu) {
    neu->updated = T;
    neu->inval = 0.0f;
    neu->outval = 0.0f;
  });
}

void Netbasclass::fnupdatephase(Boolean layered) {
  if (!layered) {
    for (Neulisttype* e = outlist; e; e = e->next) fnupdatneu(e->neu);
    return;
  }
  if (!inlist || inlist->neu->updated) return;
  fneachneu(this, [](Neurontype* neu) {
    neu->updated = T;
    float sum = neu->inval;
    for (Neurontype::Ilisttype* i = neu->neuinlist; i; i = i->next)
      sum += i->weight * i->prevneu->outval;
    neu->inval = sum;
  });
}

void Netbasclass::fncalcphase(Boolean layered) {
  if (!layered) {
    for (Neulisttype* e = inlist; e; e = e->next) fncalcneu(e->neu);
    return;
  }
  if (!inlist || !inlist->neu->updated) return;
  fneachneu(this, [this](Neurontype* neu) {
    neu->updated = F;
    fntransfer(neu);
  });
}

void Netbasclass::fnsweep(Boolean layered) {
  fnupdatephase(layered);
  fncalcphase(layered);
}

void Netbasclass::fnresetnet() { fnresetphase(fnlayered()); }
void Netbasclass::fnupdatenet() { fnupdatephase(fnlayered()); }
void Netbasclass::fncalcnet() { fncalcphase(fnlayered()); }

void Netbasclass::fnsetinput(const float* input) {
  long32 k = 0;
  for (Neulisttype* e = inlist; e && k < ninneu; e = e->next, k++) e->neu->inval = input[k];
}

void Netbasclass::fnresetinput() {
  for (Neulisttype* e = inlist; e; e = e->next) e->neu->inval = 0.0f;
}

void Netbasclass::fngetoutput(float* output) {
  long32 k = 0;
  for (Neulisttype* e = outlist; e && k < noutneu; e = e->next, k++) output[k] = e->neu->outval;
}

Boolean Netbasclass::fncomp(const float* oldout, const float* out) {
  for (long32 k = 0; k < noutneu; k++) {
    float d = std::fabs(oldout[k] - out[k]);
    if (static_cast<double>(d) > 1e-6) return F;
  }
  return T;
}

// ---- evaluation ----------------------------------------------------------------

long32 Netbasclass::fnevalonce(const float* input, float* output, Boolean layered) {
  fnresetphase(layered);
  fnsetinput(input);
  for (long32 k = 0; k < nhidlay + 2; k++) fnsweep(layered);
  fngetoutput(output);
  return 1;
}

long32 Netbasclass::fneval(const float* input, float* output) {
  if (!fnabort()) return 0;
  // The competitive kinds compute their winner in their own files.
  if (nettp == HAM && noutneu > 0) return fnhameval(this, input, output);
  if (nettp == CARGROS && noutneu > 0) return fnart1eval(this, input, output);
  if (nettp == KOHONEN && noutneu > 0) return fnsomeval(this, input, output);
  return fnevalonce(input, output, fnlayered());
}

long32 Netbasclass::fnpereval(const float* input, float* output) {
  return fnevalonce(input, output, fnlayered());
}

long32 Netbasclass::fnstabeval(const float* input, float* output) {
  float* oldout = nullptr;
  if (noutneu > 0) {
    oldout = reinterpret_cast<float*>(fntempalloc(noutneu * (long32)sizeof(float)));
    if (!oldout) return 0;
  }
  Boolean layered = fnlayered();
  long32 count = 0;
  if (fnabort()) {
    fnevalonce(input, output, layered);
    fnresetinput();
    long32 sweep = 0;
    if (recorder) recorder->fnrecord(recorder->ctx, this, sweep);
    for (;;) {
      if (!fnabort()) {
        count = 0;
        break;
      }
      if (noutneu > 0) std::memcpy(oldout, output, noutneu * sizeof(float));
      for (long32 k = 0; k < nhidlay + 1; k++) {
        fnsweep(layered);
        if (recorder) recorder->fnrecord(recorder->ctx, this, ++sweep);
      }
      fngetoutput(output);
      count++;
      if (fncomp(oldout, output) || count >= MAXSTABIT) break;
    }
  }
  fntempfree(reinterpret_cast<char*>(oldout));
  return count;
}

void Netbasclass::fngethidval(long32 nhidnr, float* valvec) {
  if (nhidnr < 1 || nhidnr > nhidlay) return;
  long32 k = 0;
  for (Neulisttype* e = hidlist[nhidnr - 1]; e && k < nhidneu[nhidnr - 1]; e = e->next, k++)
    valvec[k] = e->neu->outval;
}

long32 Netbasclass::fntest(Netdattype* netdat) {
  if (nettp < HOP || nettp > KOHONEN) return 0;
  long32 np = netdat->npat;
  long32 nin = netdat->ninneu;
  long32 nout = netdat->noutneu;
  // Rows shorter than the net's layers would be read or written past their end.
  if (np > 0 && (nin != ninneu || nout != noutneu)) return 0;
  if (np > 0 && ((nin > 0 && !netdat->inpat) || (nout > 0 && !netdat->outpat))) return 0;
  long32 result = 1;
  for (long32 i = 0; i < np && result != 0; i++) {
    const float* inrow = netdat->inpat + (size_t)i * nin;
    float* outrow = netdat->outpat + (size_t)i * nout;
    switch (nettp) {
      case HOP:
        result = fnstabeval(inrow, outrow);
        break;
      case BAM:
        result = fnstabeval(inrow, outrow);
        fngethidval(1, netdat->inpat + (size_t)np * nin + (size_t)i * nin);
        break;
      default:
        result = fneval(inrow, outrow);
        break;
    }
  }
  return result;
}

// ---- pattern blocks --------------------------------------------------------------

Boolean Netbasclass::fnisviewblock(const float* p) {
  for (long32 k = 0; k < nviewblocks; k++)
    if (viewblocks[k] == p) return T;
  return F;
}

void Netbasclass::fnfreeown(float* p) {
  if (p && !fnisviewblock(p)) fnsysfree(reinterpret_cast<char*>(p));
}

void Netbasclass::fnfreetrainblocks() {
  fnfreeown(inpat);
  if (outpat != inpat) fnfreeown(outpat);
  inpat = nullptr;
  outpat = nullptr;
}

void Netbasclass::fnputviewpat(Netdattype* netdat) {
  for (float* p : {netdat->inpat, netdat->outpat}) {
    if (!p || fnisviewblock(p)) continue;
    // Room for the blocks of more views than there can be graph windows.
    if (nviewblocks < (long32)(sizeof viewblocks / sizeof viewblocks[0]))
      viewblocks[nviewblocks++] = p;
  }
  nviews++;
  if (!training) fntakeblocks(netdat);  // a training goes on with its own patterns
}

void Netbasclass::fnrmviewpat() {
  if (nviews > 0) nviews--;
  if (nviews == 0) {
    if (!training) fnfreetrainblocks();
    for (long32 k = 0; k < nviewblocks; k++) {
      if (viewblocks[k] == inpat || viewblocks[k] == outpat) continue;
      fnsysfree(reinterpret_cast<char*>(viewblocks[k]));
    }
    nviewblocks = 0;
  }
}

// Takes over the record's blocks. Blocks held before and not handed again
// are released (unless a view uses them), so nothing is lost when patterns
// are attached twice.
void Netbasclass::fntakeblocks(Netdattype* netdat) {
  auto kept = [netdat](float* p) { return p == netdat->inpat || p == netdat->outpat; };
  if (!kept(inpat)) fnfreeown(inpat);
  if (!kept(outpat) && outpat != inpat) fnfreeown(outpat);
  npat = netdat->npat;
  inpat = netdat->inpat;
  outpat = netdat->outpat;
}

Boolean Netbasclass::fnputtrainpat(Netdattype* netdat) {
  fntakeblocks(netdat);
  training = T;
  slicenext = 0;
  fnchanged();  // whatever was written since, the training reads the records
  lrnrte = netdat->lrnrte;
  errte = netdat->errte;
  trained = F;
  if (nettp == PER || nettp == MULPER) {
    fnsysfree(reinterpret_cast<char*>(out));
    out = nullptr;
    if ((int64_t)noutneu * (int64_t)sizeof(float) > INT32_MAX) return F;
    out = reinterpret_cast<float*>(fnsysalloc(noutneu * (long32)sizeof(float)));
    if (!out) return F;
  }
  return T;
}

Boolean Netbasclass::fnputtrainres(Netdattype* netdat) {
  training = F;
  slicenext = 0;
  trained = netdat->trained;
  nit = netdat->nit;
  er = netdat->er;
  fnfreetrainblocks();
  fnsysfree(reinterpret_cast<char*>(out));
  out = nullptr;
  fnfreefast();
  return T;
}
