// Construction of the seven kinds of net: neurons, layers and wiring, all
// taken from the net's pool.
#include <cstdint>
#include <new>

#include "engine/kinds/art1.h"
#include "engine/kinds/hamming.h"
#include "engine/kinds/kohonen.h"
#include "engine/netbas.h"

namespace {

// A random weight or threshold: one of -0.099, -0.098, ..., 0.100.
float fnrandval() { return static_cast<float>(random(200) - 99) / 1000.0f; }

}  // namespace

// Takes a neuron from the pool, or returns nullptr when fnalloc yields nothing. It starts unwired
// with its mark at F; fnlayered accepts a net for its plain loops only when all marks agree, so
// new neurons must start alike.
Neurontype* Netbasclass::fngetneuron(long32 nr, Boolean neutp, Functype func) {
  // Outdates the reachability answer that fnreachboth keeps, since a new neuron or connection can
  // change it.
  fnchanged();
  char* p = fnalloc(sizeof(Neurontype));
  if (!p) return nullptr;
  Neurontype* neu = new (p) Neurontype;
  neu->neuoutlist = nullptr;
  neu->neuinlist = nullptr;
  neu->nr = nr;
  neu->unipol = neutp;
  neu->outval = 0.0f;
  neu->inval = 0.0f;
  neu->thres = 0.0f;
  neu->func = func;
  neu->updated = F;
  return neu;
}

// Makes the sender's half of a connection, pointing at the receiver neu. The caller links it in
// and must also make the matching incoming element, because the backward walks read only that one.
Neurontype::Olisttype* Netbasclass::fngetneuoutlist(Neurontype* neu) {
  fnchanged();
  char* p = fnalloc(sizeof(Neurontype::Olisttype));
  if (!p) return nullptr;
  Neurontype::Olisttype* el = new (p) Neurontype::Olisttype;
  el->nextneu = neu;
  el->next = nullptr;
  return el;
}

// Makes the receiver's half of a connection. The weight sits here because the update phase sums
// over incoming lists.
Neurontype::Ilisttype* Netbasclass::fngetneuinlist(Neurontype* neu, float w) {
  fnchanged();
  char* p = fnalloc(sizeof(Neurontype::Ilisttype));
  if (!p) return nullptr;
  Neurontype::Ilisttype* el = new (p) Neurontype::Ilisttype;
  el->prevneu = neu;
  el->weight = w;
  el->next = nullptr;
  return el;
}

Neulisttype* Netbasclass::fngetnetlist(long32 nr, Boolean neutp, Functype func) {
  char* p = fnalloc(sizeof(Neulisttype));
  if (!p) return nullptr;
  Neulisttype* el = new (p) Neulisttype;
  el->next = nullptr;
  el->neu = fngetneuron(nr, neutp, func);
  // An element without a neuron is not handed out, so loops over a layer read el->neu unchecked.
  return el->neu ? el : nullptr;
}

namespace {

// Returns the address of the null pointer that ends the list, which is neuoutlist itself when the
// list is empty, so a caller appends the same way in both cases.
Neurontype::Olisttype** fnoutend(Neurontype* neu) {
  Neurontype::Olisttype** end = &neu->neuoutlist;
  while (*end) end = &(*end)->next;
  return end;
}

Neurontype::Ilisttype** fninend(Neurontype* neu) {
  Neurontype::Ilisttype** end = &neu->neuinlist;
  while (*end) end = &(*end)->next;
  return end;
}

}  // namespace

// Connects every neuron of prevlist to every one of nextlist, first the outgoing lists, then the
// incoming ones. Two senders and three receivers give 6 elements of each sort. New elements go
// behind existing ones, and both arguments may be the same layer. On F the wiring made so far
// stays in place.
Boolean Netbasclass::fnconlay(Neulisttype* prevlist, Neulisttype* nextlist, Boolean randm) {
  fnchanged();
  for (Neulisttype* p = prevlist; p; p = p->next) {
    if (!fnabort()) return F;
    Neurontype::Olisttype** end = fnoutend(p->neu);
    for (Neulisttype* n = nextlist; n; n = n->next) {
      Neurontype::Olisttype* el = fngetneuoutlist(n->neu);
      if (!el) return F;
      *end = el;
      end = &el->next;
    }
  }
  for (Neulisttype* n = nextlist; n; n = n->next) {
    if (!fnabort()) return F;
    // Overwrites the threshold on each call, so a layer wired from two sources keeps the value of
    // the last call.
    n->neu->thres = randm ? fnrandval() : 0.0f;
    Neurontype::Ilisttype** end = fninend(n->neu);
    for (Neulisttype* p = prevlist; p; p = p->next) {
      Neurontype::Ilisttype* el = fngetneuinlist(p->neu, randm ? fnrandval() : 0.0f);
      if (!el) return F;
      *end = el;
      end = &el->next;
    }
  }
  return T;
}

// Pairs the two layers one to one with weight 1 and stops at the end of the shorter. The sender's
// outgoing list is replaced, so it must be empty before; the receiver's incoming list is extended
// and its threshold left alone.
Boolean Netbasclass::fncondirlay(Neulisttype* tlist, Neulisttype* tlist2) {
  fnchanged();
  for (; tlist && tlist2; tlist = tlist->next, tlist2 = tlist2->next) {
    if (!fnabort()) return F;
    Neurontype::Olisttype* o = fngetneuoutlist(tlist2->neu);
    if (!o) return F;
    // The sender gets this as its single outgoing connection.
    tlist->neu->neuoutlist = o;
    Neurontype::Ilisttype* i = fngetneuinlist(tlist->neu, 1.0f);
    if (!i) return F;
    *fninend(tlist2->neu) = i;
  }
  return T;
}

namespace {

}  // namespace

// Accepts 1 to 1048575, the quotient being rounded down.
Boolean fnvalidcount(long32 n) { return n >= 1 && n <= 0x3fffffff / 1024 ? T : F; }

// Makes n neurons in list order and advances *nr past them, so successive layers are numbered on:
// from 1, a layer of 3 gets 1, 2, 3 and leaves 4. An n below 1 also gives nullptr, which callers
// take as failure, hence their count checks beforehand.
Neulisttype* fnmakelayer(Netbasclass* net, long32 n, long32* nr, Boolean neutp, Functype func) {
  Neulisttype* head = nullptr;
  Neulisttype** end = &head;
  for (long32 k = 0; k < n; k++) {
    Neulisttype* el = net->fngetnetlist((*nr)++, neutp, func);
    if (!el) return nullptr;
    *end = el;
    end = &el->next;
  }
  return head;
}

Boolean Netbasclass::fnallocstack() {
  fnsysfree(reinterpret_cast<char*>(stack));
  stack = nullptr;
  stacksize = fnnneu();
  if (stacksize == 0) return T;
  // The product is formed in 64 bits because the size is passed on as a long32.
  if ((int64_t)stacksize * (int64_t)sizeof(Neurontype*) > INT32_MAX) return F;
  stack = reinterpret_cast<Neurontype**>(
      fnsysalloc(static_cast<long32>(stacksize * sizeof(Neurontype*))));
  return stack ? T : F;
}

Boolean Netbasclass::fnbuild(Netdattype* netdat) {
  fnchanged();
  Boolean ok;
  switch (nettp) {
    case HOP: ok = fnbuildhop(netdat); break;
    case HAM: ok = fnbuildham(netdat); break;
    case BAM: ok = fnbuildbam(netdat); break;
    case CARGROS: ok = fnbuildcargros(netdat); break;
    case PER: ok = fnbuildper(netdat); break;
    case MULPER: ok = fnbuildmulper(netdat); break;
    case KOHONEN: ok = fnbuildkohonen(netdat); break;
    default: return F;
  }
  // The walks of evaluation need one stack entry per neuron.
  return ok && fnallocstack() ? T : F;
}

// Uses only noutneu, for both layers. The output layer feeds back to itself, each neuron to itself
// too, with weights starting at 0. With n = 3 the inputs are 1 to 3, the outputs 4 to 6, with 9
// feedback connections and 3 direct ones from the inputs.
Boolean Netbasclass::fnbuildhop(Netdattype* netdat) {
  long32 n = netdat->noutneu;
  unipol = F;
  inbin = T;
  outbin = T;
  if (!fnvalidcount(n)) return F;
  ninneu = n;
  noutneu = n;
  nhidlay = 0;
  long32 nr = 1;
  inlist = fnmakelayer(this, n, &nr, unipol, INP);
  if (!inlist) return F;
  outlist = fnmakelayer(this, n, &nr, unipol, HLIM);
  if (!outlist) return F;
  return fnconlay(outlist, outlist, F) && fncondirlay(inlist, outlist) ? T : F;
}

// The hidden layer mirrors the input in size and exchanges values with the output layer. Each
// direction has its own weights: 3 inputs and 2 outputs give 6 each way, all starting at 0.
Boolean Netbasclass::fnbuildbam(Netdattype* netdat) {
  long32 nin = netdat->ninneu;
  long32 nout = netdat->noutneu;
  unipol = F;
  inbin = T;
  outbin = T;
  if (!fnvalidcount(nin) || !fnvalidcount(nout)) return F;
  ninneu = nin;
  nhidlay = 1;
  // fngethidval stops at this count when fntest reads the hidden layer back into rows of nin
  // values.
  nhidneu[0] = nin;
  noutneu = nout;
  long32 nr = 1;
  inlist = fnmakelayer(this, nin, &nr, unipol, INP);
  if (!inlist) return F;
  hidlist[0] = fnmakelayer(this, nin, &nr, unipol, HLIM);
  if (!hidlist[0]) return F;
  outlist = fnmakelayer(this, nout, &nr, unipol, HLIM);
  if (!outlist) return F;
  return fnconlay(outlist, hidlist[0], F) && fnconlay(hidlist[0], outlist, F) &&
                 fncondirlay(inlist, hidlist[0])
             ? T
             : F;
}

Boolean Netbasclass::fnbuildper(Netdattype* netdat) {
  unipol = netdat->unipol ? T : F;
  inbin = F;
  outbin = netdat->outbin ? T : F;
  if (!fnvalidcount(netdat->ninneu) || !fnvalidcount(netdat->noutneu)) return F;
  ninneu = netdat->ninneu;
  noutneu = netdat->noutneu;
  nhidlay = 0;
  long32 nr = 1;
  inlist = fnmakelayer(this, ninneu, &nr, unipol, INP);
  if (!inlist) return F;
  outlist = fnmakelayer(this, noutneu, &nr, unipol, outbin ? HLIM : SIGM);
  if (!outlist) return F;
  // Has to precede fnconlay, which draws the random thresholds and weights.
  randomize();
  return fnconlay(inlist, outlist, T);
}

Boolean Netbasclass::fnbuildmulper(Netdattype* netdat) {
  unipol = netdat->unipol ? T : F;
  inbin = F;
  outbin = F;
  if (!fnvalidcount(netdat->ninneu) || !fnvalidcount(netdat->noutneu)) return F;
  // Must pass before the loop below uses nhidlay to index nhidneu. Zero is allowed and wires the
  // input straight to the output.
  if (netdat->nhidlay < 0 || netdat->nhidlay > MAXHIDLAY) return F;
  int64_t total = (int64_t)netdat->ninneu + netdat->noutneu;
  for (long32 k = 0; k < netdat->nhidlay; k++) {
    if (!fnvalidcount(netdat->nhidneu[k])) return F;
    total += netdat->nhidneu[k];
  }
  if (total > 0x3fffffff) return F;
  ninneu = netdat->ninneu;
  noutneu = netdat->noutneu;
  nhidlay = netdat->nhidlay;
  for (long32 k = 0; k < nhidlay; k++) nhidneu[k] = netdat->nhidneu[k];
  long32 nr = 1;
  inlist = fnmakelayer(this, ninneu, &nr, unipol, INP);
  if (!inlist) return F;
  for (long32 k = 0; k < nhidlay; k++) {
    hidlist[k] = fnmakelayer(this, nhidneu[k], &nr, unipol, SIGM);
    if (!hidlist[k]) return F;
  }
  outlist = fnmakelayer(this, noutneu, &nr, unipol, SIGM);
  if (!outlist) return F;
  randomize();
  // prev is the layer wired last. Sizes 2, 3, 1 give 6 weights, then 3, and random thresholds for
  // the 4 neurons behind the input.
  Neulisttype* prev = inlist;
  for (long32 k = 0; k < nhidlay; k++) {
    if (!fnconlay(prev, hidlist[k], T)) return F;
    prev = hidlist[k];
  }
  return fnconlay(prev, outlist, T);
}

// A net of the competitive kinds with no sizes (as files of old had them):
// no neurons, all counts 0, all flags F.
static Boolean fnbuildempty(Netbasclass* net) {
  net->unipol = F;
  net->inbin = F;
  net->outbin = F;
  net->ninneu = 0;
  net->nhidlay = 0;
  net->nhidneu[0] = 0;
  net->noutneu = 0;
  return T;
}

// Both counts must be 0; a record with just one of them 0 still goes to the kind's own builder.
static Boolean fnnosizes(const Netdattype* netdat) {
  return netdat->ninneu == 0 && netdat->noutneu == 0 ? T : F;
}

Boolean Netbasclass::fnbuildham(Netdattype* netdat) {
  return fnnosizes(netdat) ? fnbuildempty(this) : fnhambuild(this, netdat);
}
Boolean Netbasclass::fnbuildcargros(Netdattype* netdat) {
  return fnnosizes(netdat) ? fnbuildempty(this) : fnart1build(this, netdat);
}
Boolean Netbasclass::fnbuildkohonen(Netdattype* netdat) {
  // A record with rows set goes to fnsombuild even when both counts are 0.
  return fnnosizes(netdat) && netdat->kindpar.rows == 0 ? fnbuildempty(this) : fnsombuild(this, netdat);
}
