// Training: outer-product weights of HOP and BAM nets (16-bit truncating
// sums), the perceptron rule and backpropagation on the records, and the
// dispatcher.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/kinds/hamming.h"
#include "engine/netbas.h"
#include "engine/netcalc.h"
#include "engine/netfast.h"
#include "engine/netgrad.h"

namespace {

// One step W <- trunc(a * b + W) (first pattern: trunc(a * b)); F when the
// result leaves the 16-bit range or is not a number. The sum is never
// wrapped: the whole training fails instead.
Boolean fnwstep(int16* w, float a, float b, Boolean first) {
  float v = first ? a * b : a * b + static_cast<float>(*w);
  float t = std::trunc(v);
  if (!(t >= -32768.0f && t <= 32767.0f)) return F;
  *w = static_cast<int16>(t);
  return T;
}

// Outer-product sums over npat pattern pairs: W[i * stride_i + j * stride_j]
// accumulates rowa[i] * rowb[j]. Null when refused or out of range.
int16* fnouterweights(Netbasclass* net, const float* blocka, long32 na, const float* blockb,
                      long32 nb, long32 stridei, long32 stridej) {
  int64_t bytes = (int64_t)na * nb * (int64_t)sizeof(int16);
  if (na < 1 || nb < 1 || bytes > INT32_MAX) return nullptr;
  int16* w = reinterpret_cast<int16*>(net->fntempalloc(static_cast<long32>(bytes)));
  if (!w) return nullptr;
  std::memset(w, 0, static_cast<size_t>(bytes));
  if (net->npat > 0 && (!blocka || !blockb)) {
    net->fntempfree(reinterpret_cast<char*>(w));
    return nullptr;
  }
  for (long32 p = 0; p < net->npat; p++) {
    const float* a = blocka + (size_t)p * na;
    const float* b = blockb + (size_t)p * nb;
    for (long32 i = 0; i < na; i++)
      for (long32 j = 0; j < nb; j++)
        if (!fnwstep(&w[(size_t)i * stridei + (size_t)j * stridej], a[i], b[j], p == 0 ? T : F)) {
          net->fntempfree(reinterpret_cast<char*>(w));
          return nullptr;
        }
  }
  return w;
}

// Adds w[0], w[stride], ... to the weights of the first n incoming entries.
void fnaddweights(Neurontype* neu, const int16* w, long32 n, long32 stride) {
  Neurontype::Ilisttype* in = neu->neuinlist;
  for (long32 j = 0; j < n && in; j++, in = in->next) in->weight += w[(size_t)j * stride];
}

}  // namespace

// ---- HOP and BAM ----------------------------------------------------------

int16* Netbasclass::fnhopweight() {
  // W(i, j) at (i-1) + (j-1) * n; the matrix is symmetric.
  return fnouterweights(this, outpat, noutneu, outpat, noutneu, 1, noutneu);
}

Boolean Netbasclass::fntrainhop() {
  int16* w = fnhopweight();
  if (!w) return F;
  fnchanged();
  long32 i = 0;
  for (Neulisttype* e = outlist; e && i < noutneu; e = e->next, i++)
    fnaddweights(e->neu, w + i, noutneu, noutneu);  // W(i, j), j = 1..n
  fntempfree(reinterpret_cast<char*>(w));
  return T;
}

int16* Netbasclass::fnbamweight() {
  // W(i, j) at i * n_x + j: i a Y index (outpat), j an X index (inpat).
  return fnouterweights(this, outpat, noutneu, inpat, ninneu, ninneu, 1);
}

Boolean Netbasclass::fntrainbam() {
  int16* w = fnbamweight();
  if (!w) return F;
  fnchanged();
  long32 i = 0;
  for (Neulisttype* e = outlist; e && i < noutneu; e = e->next, i++)
    fnaddweights(e->neu, w + (size_t)i * ninneu, ninneu, 1);
  long32 j = 0;
  for (Neulisttype* e = hidlist[0]; e && j < ninneu; e = e->next, j++)
    fnaddweights(e->neu, w + j, noutneu, ninneu);
  fntempfree(reinterpret_cast<char*>(w));
  return T;
}

// ---- dispatcher -----------------------------------------------------------

Boolean Netbasclass::fntrain(Netdattype* netdat) {
  Boolean result;
  switch (nettp) {
    case HOP: result = fntrainhop(); break;
    case BAM: result = fntrainbam(); break;
    case PER: result = fntrainper(netdat); break;
    case MULPER: result = fntrainmulper(netdat); break;
    case HAM: result = fnhamtrain(this); break;
    case CARGROS:
    case KOHONEN: result = fnkindepochs(netdat); break;
    default: result = F; break;
  }
  netdat->trained = result;
  return result;
}

Boolean Netbasclass::fntrainper(Netdattype* netdat) {
  fnepochs(netdat, F);
  return T;
}

Boolean Netbasclass::fntrainmulper(Netdattype* netdat) {
  fnepochs(netdat, T);
  return T;
}

// The epoch loop of both perceptron kinds.
void Netbasclass::fnepochs(Netdattype* netdat, Boolean mulper) {
  long32 limit = netdat->nit;
  nit = 0;
  er = errte + 1.0f;
  slicenext = 0;  // a whole-epoch call ends an epoch trained in slices
  if (!fnmethodplain(&trmethod)) {
    // The other rules; a net they cannot train runs no epoch.
    float e;
    while (nit < limit && (nit == 0 || er > errte) && fngradpatterns(this, &grad, 0, npat, &e)) {
      er = e;
      nit++;
    }
    netdat->nit = nit;
    netdat->er = er;
    return;
  }
  Boolean onfast;
  float* scratch;
  if (limit > 0 && fntrainbegin(&onfast, &scratch)) {
    // The first epoch always runs: errte + 1 equals errte from 2^24 up.
    while (nit < limit && (nit == 0 || er > errte)) {
      er = fnpatterns(0, npat, mulper, 0.0f, onfast, scratch);
      nit++;
    }
    // Nothing was trained without patterns.
    fntrainend(onfast, scratch, mulper, nit > 0 && npat > 0 ? T : F);
  }
  netdat->nit = nit;
  netdat->er = er;
}

Boolean Netbasclass::fntrainslice(Netdattype* netdat, long32 first, long32 count) {
  if (nettp == CARGROS || nettp == KOHONEN) return fnkindslice(netdat, first, count);
  Boolean mulper = nettp == MULPER ? T : F;
  Boolean ok = nettp == PER || mulper ? T : F;
  // An epoch begins at pattern 0 and goes on where its last slice ended.
  if (first < 0 || count < 0 || first > npat || (first > 0 && first != slicenext)) ok = F;
  long32 last = count > npat - first ? npat : first + count;
  Boolean onfast;
  float* scratch;
  if (ok && first == 0) sliceer = 0.0f;
  if (ok && !fnmethodplain(&trmethod)) {
    ok = fngradpatterns(this, &grad, first, last, &sliceer);
  } else if (ok && fntrainbegin(&onfast, &scratch)) {
    sliceer = fnpatterns(first, last, mulper, sliceer, onfast, scratch);
    fntrainend(onfast, scratch, mulper, last > first ? T : F);
  } else {
    ok = F;
  }
  if (ok) {
    slicenext = last;
    nit = 0;
    if (last == npat) {
      nit = 1;
      er = sliceer;
      slicenext = 0;
    }
  }
  netdat->nit = nit;
  netdat->er = er;
  netdat->trained = ok;
  return ok;
}

// Readies a training call: the contiguous layout (onfast T) when the net has
// the builders' shape, else the record walk with a vector for its outputs.
// F when the patterns are missing or nothing could be allocated.
Boolean Netbasclass::fntrainbegin(Boolean* onfast, float** scratch) {
  *onfast = F;
  *scratch = nullptr;
  if (npat > 0 && (!inpat || !outpat)) return F;
  if (usefast && fnfastcurrent(this, fast)) {
    *onfast = T;
    return T;
  }
  Fastshapetype shape = usefast ? fnfastshape(this) : FASTNONE;
  if (shape == FASTINCOMING && !fnlayered()) shape = FASTNONE;
  if (shape != FASTNONE && fnfastload(this, &fast)) {
    *onfast = T;
    return T;
  }
  *scratch = out;
  if (!out && noutneu > 0)
    *scratch = reinterpret_cast<float*>(fnsysalloc(noutneu * (long32)sizeof(float)));
  return *scratch || noutneu == 0 ? T : F;
}

void Netbasclass::fntrainend(Boolean onfast, float* scratch, Boolean mulper, Boolean ran) {
  if (onfast)
    fnfaststore(this, fast, mulper, ran);
  else
    fnchanged();  // the records moved away from any layout
  if (scratch != out) fnsysfree(reinterpret_cast<char*>(scratch));
}

// Trains patterns [first, last) once, online; returns er plus their errors.
float Netbasclass::fnpatterns(long32 first, long32 last, Boolean mulper, float er,
                              Boolean onfast, float* scratch) {
  if (onfast) return fnfastpatterns(this, fast, first, last, mulper, er);
  for (long32 p = first; p < last; p++) {
    const float* target = outpat + (size_t)p * noutneu;
    fnpereval(inpat + (size_t)p * ninneu, scratch);
    for (long32 k = 0; k < noutneu; k++) {
      float d = target[k] - scratch[k];
      er = er + 0.5f * d * d;
    }
    if (mulper)
      fnbackprop(target);
    else
      fnperrule(target);
  }
  return er;
}

// ---- the rules on the records ----------------------------------------------

void Netbasclass::fnperrule(const float* target) {
  long32 k = 0;
  for (Neulisttype* e = outlist; e && k < noutneu; e = e->next, k++) {
    Neurontype* neu = e->neu;
    float s;
    if (!fnperstep(neu->func, neu->unipol, target[k], neu->outval, lrnrte, &s)) continue;
    for (Neurontype::Ilisttype* in = neu->neuinlist; in; in = in->next)
      in->weight = in->weight + s * in->prevneu->outval;
    neu->thres = neu->thres - s;
  }
}

namespace {

// Starts a neuron's error term once per pattern and adds delta to it.
void fnadddelta(Neurontype* neu, float delta) {
  if (!neu->updated) {
    neu->updated = T;
    neu->inval = 0.0f;
  }
  neu->inval += delta;
}

// Passes a neuron's complete error term to its non-input senders.
void fnpassdelta(Neurontype* neu) {
  float delta = neu->inval;
  for (Neurontype::Ilisttype* in = neu->neuinlist; in; in = in->next) {
    Neurontype* s = in->prevneu;
    if (s->func == INP) continue;
    fnadddelta(s, fnderiv(s->unipol, s->outval) * in->weight * delta);
  }
}

}  // namespace

// Adds delta to the neuron's error term and passes the term one layer back.
// The backpropagation calls it once per output neuron and passes the hidden
// terms on layer by layer, from the last hidden layer to the first, each once
// it is complete, so the work is linear in the connections.
void Netbasclass::fncalcdelta(Neurontype* neuron, float delta) {
  fnadddelta(neuron, delta);
  fnpassdelta(neuron);
}

void Netbasclass::fnbackprop(const float* dout) {
  long32 k = 0;
  for (Neulisttype* e = outlist; e && k < noutneu; e = e->next, k++)
    fncalcdelta(e->neu, fnoutdelta(e->neu->unipol, dout[k], e->neu->outval));
  for (long32 h = nhidlay; h >= 1; h--)
    for (Neulisttype* e = hidlist[h - 1]; e; e = e->next)
      if (e->neu->updated) fnpassdelta(e->neu);
  k = 0;
  for (Neulisttype* e = outlist; e && k < noutneu; e = e->next, k++) fnupdatweights(e->neu);
}

void Netbasclass::fnupdatweights(Neurontype* neuron) {
  if (!neuron->updated || !stack) return;
  long32 top = 0;
  neuron->updated = F;
  stack[top++] = neuron;
  while (top > 0) {
    Neurontype* neu = stack[--top];
    float delta = neu->inval;
    neu->thres = neu->thres - lrnrte * delta;
    for (Neurontype::Ilisttype* in = neu->neuinlist; in; in = in->next) {
      Neurontype* s = in->prevneu;
      // The sender's own changes do not touch its output or this term, so
      // they may come after this connection's.
      if (s->func != INP && s->updated && top < stacksize) {
        s->updated = F;
        stack[top++] = s;
      }
      in->weight = in->weight + lrnrte * delta * s->outval;
    }
  }
}
