// The block pool, the random numbers of the builders, and the net object's
// set-up, queries and setters.
#include "engine/netbas.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/netgrad.h"
#include "wsys/queue.h"

namespace {

long32 failat = 0;     // system allocations until one is refused; 0 never
long32 liveallocs = 0; // system allocations not yet returned

const long32 ALIGNMENT = 8;

// The mask works only because ALIGNMENT is a power of two: 13 becomes 20 & ~7 = 16, and 16 stays
// 16.
long32 fnroundup(long32 size) { return (size + ALIGNMENT - 1) & ~(ALIGNMENT - 1); }

uint32_t randstate = 1;
Boolean randfixed = F;
uint32_t randfixedseed = 0;
long32 buildseed = -1;  // fnsetbuildseed
long32 lastseed = -1;   // fnlastseed
long32 poolmax = 0;     // fnsetpoolmaxblocks; 0: the default

}  // namespace

// ---- the pool limit ------------------------------------------------------

long32 fnmachineblocks() {
  long pages = sysconf(_SC_PHYS_PAGES), pagesize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pagesize <= 0) return 0;
  // The product is formed in long long, since the byte count of a large memory does not fit a
  // 32-bit long. 8 GiB gives 524288 blocks.
  long long blocks = (long long)pages * pagesize / MEMBLOCKSIZE;
  return blocks > 0x7fffffffLL ? 0x7fffffff : long32(blocks);
}

long32 fnpoolmaxblocks() {
  if (poolmax > 0) return poolmax;
  // When the memory size is unknown the quarter is 0 and the fixed minimum applies. With 524288
  // machine blocks the limit is 131072.
  long32 quarter = fnmachineblocks() / 4;
  return quarter > MEMMAXBLOCKS ? quarter : MEMMAXBLOCKS;
}

void fnsetpoolmaxblocks(long32 blocks) {
  long32 machine = fnmachineblocks();
  if (blocks > 0 && machine > 0 && blocks > machine) blocks = machine;
  // The minimum is applied after the machine's cap and therefore wins: on a machine of 1000 blocks
  // a request for 5000 is cut to 1000 and then raised to 2048.
  if (blocks > 0 && blocks < MEMMAXBLOCKS) blocks = MEMMAXBLOCKS;
  poolmax = blocks > 0 ? blocks : 0;
}

// ---- system allocation with its test seam -------------------------------

void Memclass::fnfailalloc(long32 n) { failat = n; }

long32 Memclass::fnlivealloc() { return liveallocs; }

char* Memclass::fnsysalloc(long32 size) {
  if (size < 1) return nullptr;
  // The countdown refuses one allocation and switches itself off on reaching 0; with failat 1 it
  // is the very next one.
  if (failat > 0 && --failat == 0) return nullptr;
  char* p = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
  if (p) liveallocs++;
  return p;
}

void Memclass::fnsysfree(char* p) {
  if (!p) return;
  std::free(p);
  // Only non-null blocks are counted down, matching the count in fnsysalloc, so a block from
  // elsewhere must not be released here.
  liveallocs--;
}

// ---- the pool ------------------------------------------------------------

Memclass::Memclass() : memar(nullptr), memcap(0), index(-1), restsize(0), memindex(0) {}

Memclass::~Memclass() { fnresetmem(); }

// Room in memar for entry k: the table doubles, up to the pool limit.
Boolean Memclass::fnmemroom(long32 k) {
  if (k < memcap) return T;
  long32 limit = fnpoolmaxblocks();
  if (k >= limit) return F;
  // The first table has MEMMAXBLOCKS entries. Comparing with half the limit keeps doubling from
  // passing it: under a limit of 5000 the table grows from 2048 to 4096 and then to 5000. As k is
  // below the limit, the loop ends.
  long32 cap = memcap < MEMMAXBLOCKS ? MEMMAXBLOCKS : memcap;
  while (cap <= k) cap = cap > limit / 2 ? limit : cap * 2;
  char** grown = static_cast<char**>(std::realloc(memar, sizeof(char*) * size_t(cap)));
  // A failed realloc leaves the old table valid, so memar is replaced only after this test and no
  // block is lost.
  if (!grown) return F;
  for (long32 j = memcap; j < cap; j++) grown[j] = nullptr;
  memar = grown;
  memcap = cap;
  return T;
}

void Memclass::fninitmem() {
  fnresetmem();  // a second start must not lose blocks
  if (!fnmemroom(0)) return;
  index = 0;
  restsize = MEMBLOCKSIZE;
  memindex = 0;
  // A refused block leaves index 0 with a null entry, which makes every fnalloc return null until
  // the pool is started again.
  memar[0] = fnsysalloc(MEMBLOCKSIZE);
}

char* Memclass::fnalloc(long32 size) {
  if (size <= 0 || size > MEMBLOCKSIZE) return nullptr;
  if (index < 0 || !memar[index]) return nullptr;
  long32 rsize = fnroundup(size);
  // What is left of the current block is given up when the request does not fit, since an
  // allocation never spans two blocks: with 16 bytes left, a request for 24 opens a new block.
  if (restsize < rsize) {
    // The abort check runs only when a new block is needed, which spares the many small
    // allocations its cost.
    if (!fnabort()) return nullptr;
    if (!fnmemroom(index + 1)) return nullptr;  // the limit, or no room for the table
    index++;
    restsize = MEMBLOCKSIZE;
    memindex = 0;
    memar[index] = fnsysalloc(MEMBLOCKSIZE);
    if (!memar[index]) return nullptr;
  }
  // MEMBLOCKSIZE is a multiple of the alignment, so even the largest accepted request still fits a
  // fresh block after rounding.
  restsize -= rsize;
  char* result = memar[index] + memindex;
  memindex += rsize;
  return result;
}

char* Memclass::fntempalloc(long32 size) { return fnsysalloc(size); }

void Memclass::fntempfree(char* p) { fnsysfree(p); }

void Memclass::fnresetmem() {
  // With index -1 the loop does nothing and freeing a null table is harmless, so the pool can be
  // reset repeatedly, as happens when fnreset is followed by the destructor.
  for (long32 k = index; k >= 0; k--) {
    fnsysfree(memar[k]);
    memar[k] = nullptr;
  }
  std::free(memar);
  memar = nullptr;
  memcap = 0;
  index = -1;
  restsize = 0;
  memindex = 0;
}

Boolean Memclass::fnabort() { return wsys::fnpumpabort(); }

// ---- random numbers ------------------------------------------------------

void fnseedrandom(uint32_t seed) { randstate = seed; }

void fnfixrandomize(Boolean fixed, uint32_t seed) {
  randfixed = fixed;
  randfixedseed = seed;
}

void fnsetbuildseed(long32 seed) { buildseed = seed >= 0 && seed <= 0xffff ? seed : -1; }

long32 fnlastseed() { return lastseed; }

void fnsetlastseed(long32 seed) { lastseed = seed; }

void randomize() {
  uint32_t seed = static_cast<uint32_t>(std::time(nullptr)) & 0xffffu;
  // A fixed seed goes before the build seed, and that before the clock. The one chosen is kept for
  // fnlastseed.
  if (randfixed)
    seed = randfixedseed;
  else if (buildseed >= 0)
    seed = static_cast<uint32_t>(buildseed);
  lastseed = static_cast<long32>(seed);
  fnseedrandom(seed);
}

int16 random(int16 num) {
  // The unsigned product wraps modulo 2^32, which the generator relies on. The low bits are
  // dropped, and r lies in 0..32767: with num 10, r = 16384 gives 5.
  randstate = randstate * 22695477u + 1u;
  int32_t r = static_cast<int32_t>((randstate >> 16) & 0x7fffu);
  return static_cast<int16>(r * static_cast<int32_t>(num) / 32768);
}

// ---- the net object: set-up, queries, setters ----------------------------

Netbasclass::Netbasclass()
    : nettp(NOTP), saved(F), unipol(F), inbin(F), outbin(F), ninneu(0), nhidlay(0),
      noutneu(0), inlist(nullptr), outlist(nullptr), training(F), npat(0),
      inpat(nullptr), outpat(nullptr), out(nullptr), trained(F), nit(0), lrnrte(0.5f),
      errte(0.1f), er(1.1f), nchange(0), er2(0.0f), nthreads(0), nviewblocks(0), nviews(0), stack(nullptr), stacksize(0),
      fast(nullptr), grad(nullptr), slicenext(0), sliceer(0.0f), sliceer2(0.0f), usefast(T), recorder(nullptr) {
  netname[0] = '\0';
  std::memset(&kindpar, 0, sizeof kindpar);
  fnmethoddefaults(LONLINE, &trmethod);
  for (long32 k = 0; k < MAXHIDLAY; k++) {
    nhidneu[k] = 0;
    hidlist[k] = nullptr;
  }
}

Netbasclass::~Netbasclass() {
  // Blocks still attached belong to the net: a deleted net loses nothing
  // and leaks nothing.
  training = F;
  // Setting the count to one makes the call below remove the last view, the point up to which view
  // blocks are kept alive. The pool itself goes later, in the base class's destructor.
  nviews = 1;
  fnrmviewpat();
  fnsysfree(reinterpret_cast<char*>(out));
  out = nullptr;
  fnsysfree(reinterpret_cast<char*>(stack));
  stack = nullptr;
  fnfreefast();
  fngradfree(grad);
  grad = nullptr;
}

void Netbasclass::fninit(Netdattype* netdat) {
  fnchanged();
  // This releases any earlier pool, so the layer pointers into it have to be cleared below.
  fninitmem();
  std::memset(netname, 0, sizeof netname);
  // At most NETNAMELEN characters are copied into a zeroed array one longer, so the name is
  // terminated even if the source is not.
  std::memcpy(netname, netdat->netname, strnlen(netdat->netname, NETNAMELEN));
  nettp = netdat->nettp;
  saved = F;
  ninneu = 0;
  nhidlay = 0;
  nhidneu[0] = 0;
  noutneu = 0;
  unipol = F;
  inbin = F;
  outbin = F;
  inlist = nullptr;
  hidlist[0] = nullptr;
  outlist = nullptr;
  training = F;
  npat = 0;
  inpat = nullptr;
  outpat = nullptr;
  out = nullptr;
  trained = F;
  slicenext = 0;
  nit = 0;
  er = 1.1f;
  lrnrte = 0.5f;
  errte = 0.1f;
  fnmethoddefaults(LONLINE, &trmethod);
  fngradrestart(grad);
}

Boolean Netbasclass::fngetdat(Netdattype* netdat) {
  std::memcpy(netdat->netname, netname, sizeof netname);
  netdat->saved = saved;
  netdat->nettp = nettp;
  netdat->unipol = unipol;
  netdat->inbin = inbin;
  netdat->outbin = outbin;
  netdat->ninneu = ninneu;
  netdat->nhidlay = nhidlay;
  for (long32 k = 0; k < nhidlay && k < MAXHIDLAY; k++) netdat->nhidneu[k] = nhidneu[k];
  netdat->noutneu = noutneu;
  // The layers and the array of hidden layers are handed out as pointers, not copies. They stay
  // usable only until fnreset or fninit releases the pool.
  netdat->inlist = inlist;
  netdat->hidlist = hidlist;
  netdat->outlist = outlist;
  netdat->npat = npat;
  netdat->inpat = inpat;
  netdat->outpat = outpat;
  netdat->trained = trained;
  netdat->nit = nit;
  netdat->er = er;
  netdat->lrnrte = lrnrte;
  netdat->errte = errte;
  netdat->trmethod = trmethod;
  netdat->kindpar = kindpar;
  return T;
}

void Netbasclass::fngetlistdat(Listdateltype* listel) {
  std::memcpy(listel->netname, netname, sizeof netname);
  listel->nettp = nettp;
  listel->saved = saved;
  listel->trained = trained;
  listel->ninneu = ninneu;
  listel->noutneu = noutneu;
}

Boolean Netbasclass::fncompname(const char* name) {
  return std::strcmp(netname, name) == 0 ? T : F;
}

void Netbasclass::fnreset() {
  // The new change count also outdates the answer fnreachboth remembers about the old connections.
  fnchanged();
  fnresetmem();
  fnsysfree(reinterpret_cast<char*>(stack));
  stack = nullptr;
  stacksize = 0;
  fnfreefast();
  fngradfree(grad);
  grad = nullptr;
  slicenext = 0;
  // The layers lived in the pool.
  inlist = nullptr;
  outlist = nullptr;
  for (long32 k = 0; k < MAXHIDLAY; k++) hidlist[k] = nullptr;
}

Boolean Netbasclass::fnabort() { return wsys::fnpumpabort(); }

void Netbasclass::fnseterrte(float rate) { errte = rate; }
void Netbasclass::fnsetlrnrte(float rate) { lrnrte = rate; }
Boolean Netbasclass::fnistraining() { return training; }
Boolean Netbasclass::fnistrained() { return trained; }
void Netbasclass::fnsetsaved(Boolean savstat) { saved = savstat; }
void Netbasclass::fnsetfast(Boolean on) { usefast = on; }
void Netbasclass::fnsetthreads(long32 n) { nthreads = n > 0 ? n : 0; }

void Netbasclass::fnsetmethod(const Trmethodtype* m) {
  trmethod = *m;
  fnrestartmethod();
}

void Netbasclass::fnrestartmethod() {
  fngradrestart(grad);
  // An epoch begun in slices cannot be continued after this; the next slice has to start at
  // pattern 0.
  slicenext = 0;
}

Boolean Netbasclass::fnpatternerror(long32 n, const float* in, const float* outp, float* e) {
  // The address of grad is passed so that the pointer itself can be set; whatever it holds is
  // released by fnreset or the destructor.
  return fngraderror(this, &grad, n, in, outp, e);
}

Boolean Netbasclass::fnpatternerrorpart(long32 n, const float* in, const float* outp, long32 first,
                                        long32 last, float* e) {
  return fngraderrorpart(this, &grad, n, in, outp, first, last, e);
}
void Netbasclass::fnsetrecorder(const Recordertype* rec) { recorder = rec; }

long32 Netbasclass::fnnlayer() {
  // A net with neither end layer has no layers to walk, whatever nhidlay says.
  if (!inlist && !outlist) return 0;
  return nhidlay + 2;
}

Neulisttype* Netbasclass::fnlayer(long32 k) {
  if (k == 0) return inlist;
  // With 2 hidden layers, k = 1 and 2 give hidlist[0] and hidlist[1], and k = 3 or more gives the
  // output layer.
  if (k <= nhidlay) return hidlist[k - 1];
  return outlist;
}

long32 Netbasclass::fnnneu() {
  long32 n = 0;
  // The count comes from the lists themselves rather than the stored sizes, so it matches the
  // elements a walk will meet.
  for (long32 k = 0; k < fnnlayer(); k++)
    for (Neulisttype* e = fnlayer(k); e; e = e->next) n++;
  return n;
}
