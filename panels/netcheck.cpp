#include "panels/netcheck.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/kinds/kindrun.h"
#include "engine/netbas.h"

const char* fnnetnameerror(const char* name) {
  size_t len = std::strlen(name);
  if (len == 0) return "Enter a name.";
  if (len > 8) return "A name has at most 8 characters.";
  for (size_t i = 0; i < len; i++) {
    char c = name[i];
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-';
    if (!ok) return "A name holds only letters, digits, '_' and '-'.";
  }
  return nullptr;
}

const char* fnpatnameerror(const char* name) {
  if (const char* why = fnnetnameerror(name)) return why;
  const char* reserved = "TFILE";
  size_t i = 0;
  while (reserved[i] && std::toupper((unsigned char)name[i]) == reserved[i]) i++;
  if (!reserved[i] && !name[i])
    return "TFILE is the name of the tables' temporary files: choose another name.";
  return nullptr;
}

namespace {

// The bump allocator of the net's pool, replayed on sizes alone.
struct Poolsimtype {
  long long blocks = 1;  // block 0 is taken when the net is initialised
  long long rest = 16384;
};

const long long BLOCKSIZE = 16384;

long long fnrecsize(size_t size) { return (static_cast<long long>(size) + 7) / 8 * 8; }

// count allocations of size bytes each; stops once the limit is passed.
void fnpoolrun(Poolsimtype* p, long long count, long long size) {
  while (count > 0 && p->blocks <= POOLBLOCKS) {
    if (p->rest < size) {
      p->blocks++;
      p->rest = BLOCKSIZE;
    }
    long long k = p->rest / size;
    if (k > count) k = count;
    p->rest -= k * size;
    count -= k;
  }
}

// A layer of n neurons: one layer element and one neuron each.
void fnpoollayer(Poolsimtype* p, long long n) {
  for (long long i = 0; i < n && p->blocks <= POOLBLOCKS; i++) {
    fnpoolrun(p, 1, fnrecsize(sizeof(Neulisttype)));
    fnpoolrun(p, 1, fnrecsize(sizeof(Neurontype)));
  }
}

// Full wiring of a layer of a neurons to one of b: first every sender's
// outgoing list, then every receiver's incoming list.
void fnpoolfull(Poolsimtype* p, long long a, long long b) {
  for (long long i = 0; i < a && p->blocks <= POOLBLOCKS; i++)
    fnpoolrun(p, b, fnrecsize(sizeof(Neurontype::Olisttype)));
  for (long long i = 0; i < b && p->blocks <= POOLBLOCKS; i++)
    fnpoolrun(p, a, fnrecsize(sizeof(Neurontype::Ilisttype)));
}

// Direct wiring of n pairs: one outgoing and one incoming element per pair.
void fnpooldirect(Poolsimtype* p, long long n) {
  for (long long i = 0; i < n && p->blocks <= POOLBLOCKS; i++) {
    fnpoolrun(p, 1, fnrecsize(sizeof(Neurontype::Olisttype)));
    fnpoolrun(p, 1, fnrecsize(sizeof(Neurontype::Ilisttype)));
  }
}

char reasonbuf[200];

}  // namespace

long32 fnpoolblocks(const Netdattype* netdat) {
  Poolsimtype p;
  long long nin = netdat->ninneu, nout = netdat->noutneu;
  switch (netdat->nettp) {
    case HOP:
      fnpoollayer(&p, nout);
      fnpoollayer(&p, nout);
      fnpoolfull(&p, nout, nout);
      fnpooldirect(&p, nout);
      break;
    case BAM:
    case CARGROS:
      fnpoollayer(&p, nin);
      fnpoollayer(&p, nin);
      fnpoollayer(&p, nout);
      fnpoolfull(&p, nout, nin);
      fnpoolfull(&p, nin, nout);
      fnpooldirect(&p, nin);
      break;
    case PER:
    case HAM:
      fnpoollayer(&p, nin);
      fnpoollayer(&p, nout);
      fnpoolfull(&p, nin, nout);
      break;
    case KOHONEN: {
      const long long nodes = (long long)netdat->kindpar.rows * netdat->kindpar.cols;
      fnpoollayer(&p, nin);
      fnpoollayer(&p, nodes);
      fnpoolfull(&p, nin, nodes);
      break;
    }
    case MULPER: {
      long long nlay = netdat->nhidlay < 0 ? 0 : (netdat->nhidlay > 999 ? 999 : netdat->nhidlay);
      fnpoollayer(&p, nin);
      for (long long k = 0; k < nlay; k++) fnpoollayer(&p, netdat->nhidneu[k]);
      fnpoollayer(&p, nout);
      long long prev = nin;
      for (long long k = 0; k < nlay; k++) {
        fnpoolfull(&p, prev, netdat->nhidneu[k]);
        prev = netdat->nhidneu[k];
      }
      fnpoolfull(&p, prev, nout);
      break;
    }
    default:
      break;
  }
  return p.blocks > POOLBLOCKS ? POOLBLOCKS + 1 : static_cast<long32>(p.blocks);
}

const char* fnnetheaderror(const Netdattype* netdat) {
  const char* what = nullptr;
  switch (netdat->nettp) {
    case HOP:
      if (netdat->noutneu < 1) what = "The net needs at least 1 neuron.";
      break;
    case BAM:
    case PER:
      if (netdat->ninneu < 1) what = "The net needs at least 1 input neuron.";
      else if (netdat->noutneu < 1) what = "The net needs at least 1 output neuron.";
      break;
    case MULPER:
      if (netdat->ninneu < 1) what = "The net needs at least 1 input neuron.";
      else if (netdat->noutneu < 1) what = "The net needs at least 1 output neuron.";
      else if (netdat->nhidlay < 0 || netdat->nhidlay > 999)
        what = "A net has 0 to 999 hidden layers.";
      else
        for (long32 k = 0; k < netdat->nhidlay; k++)
          if (netdat->nhidneu[k] < 1) {
            std::snprintf(reasonbuf, sizeof reasonbuf,
                          "Hidden layer %ld needs at least 1 neuron.", static_cast<long>(k + 1));
            return reasonbuf;
          }
      break;
    case HAM:
    case CARGROS:
    case KOHONEN:
      what = fnkindsettingerror(netdat);
      break;
    default:
      return "Choose the kind of the net.";
  }
  if (what) return what;
  long32 blocks = fnpoolblocks(netdat);
  if (blocks > POOLBLOCKS) {
    std::snprintf(reasonbuf, sizeof reasonbuf,
                  "Too large: a net has at most %ld blocks of 16384 bytes. Make it smaller.",
                  static_cast<long>(POOLBLOCKS));
    return reasonbuf;
  }
  return nullptr;
}
