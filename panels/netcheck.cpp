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
  // talven-cli would take such a name for an option.
  if (name[0] == '-') return "A name may not begin with \"-\", as options do.";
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
  // The loop stops at the end of name too, since '\0' differs from every letter of TFILE. Both
  // strings must end together for a refusal: "tfile" is refused, "TFIL" and "TFILE1" pass.
  size_t i = 0;
  while (reserved[i] && std::toupper((unsigned char)name[i]) == reserved[i]) i++;
  if (!reserved[i] && !name[i])
    return "TFILE is the name of the tables' temporary files: choose another name.";
  return nullptr;
}

namespace {

// The bump allocator of the net's pool, replayed on sizes alone.
// Counting stops past stop (the pool limit): what is beyond it does not fit.
struct Poolsimtype {
  long long blocks = 1;  // block 0 is taken when the net is initialised
  long long rest = 16384;
  long long stop = fnpoolmaxblocks();
};

const long long BLOCKSIZE = 16384;

// Rounds up to a multiple of 8: 20 bytes become 27 / 8 * 8 = 24.
long long fnrecsize(size_t size) { return (static_cast<long long>(size) + 7) / 8 * 8; }

// count allocations of size bytes each: what fits in the current block,
// then whole blocks, the last one partly filled.
void fnpoolrun(Poolsimtype* p, long long count, long long size) {
  if (count <= 0 || p->blocks > p->stop) return;
  long long k = p->rest / size;
  if (k > count) k = count;
  p->rest -= k * size;
  count -= k;
  if (count == 0) return;
  long long per = BLOCKSIZE / size;
  long long nb = (count + per - 1) / per;
  p->blocks += nb;
  p->rest = BLOCKSIZE - (count - (nb - 1) * per) * size;
}

// A layer of n neurons: one layer element and one neuron each.
void fnpoollayer(Poolsimtype* p, long long n) {
  for (long long i = 0; i < n && p->blocks <= p->stop; i++) {
    fnpoolrun(p, 1, fnrecsize(sizeof(Neulisttype)));
    fnpoolrun(p, 1, fnrecsize(sizeof(Neurontype)));
  }
}

// Full wiring of a layer of a neurons to one of b: first every sender's
// outgoing list, then every receiver's incoming list.
void fnpoolfull(Poolsimtype* p, long long a, long long b) {
  for (long long i = 0; i < a && p->blocks <= p->stop; i++)
    fnpoolrun(p, b, fnrecsize(sizeof(Neurontype::Olisttype)));
  for (long long i = 0; i < b && p->blocks <= p->stop; i++)
    fnpoolrun(p, a, fnrecsize(sizeof(Neurontype::Ilisttype)));
}

// Direct wiring of n pairs: one outgoing and one incoming element per pair.
void fnpooldirect(Poolsimtype* p, long long n) {
  for (long long i = 0; i < n && p->blocks <= p->stop; i++) {
    fnpoolrun(p, 1, fnrecsize(sizeof(Neurontype::Olisttype)));
    fnpoolrun(p, 1, fnrecsize(sizeof(Neurontype::Ilisttype)));
  }
}

// blocks of 16 KiB as "512 MiB" or "1.5 GiB".
std::string fnblockbytes(long long blocks) {
  char buf[32];
  double mib = double(blocks) / 64.0;
  if (mib < 1024)
    std::snprintf(buf, sizeof buf, "%.0f MiB", mib < 1 ? 1.0 : mib);
  else
    std::snprintf(buf, sizeof buf, "%.1f GiB", mib / 1024);
  return buf;
}

// Shared by the reasons that contain a number; the text holds until the next such reason
// overwrites it.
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
  return p.blocks > p.stop ? static_cast<long32>(p.stop + 1) : static_cast<long32>(p.blocks);
}

std::string fnpoolsizetext(long32 blocks) { return fnblockbytes(blocks); }

namespace {

// The bytes of the net's records, without the ends of blocks left unused:
// what a net beyond the limit would need at least, in blocks.
long long fnpoolneed(const Netdattype* netdat) {
  long long neu = fnrecsize(sizeof(Neulisttype)) + fnrecsize(sizeof(Neurontype));
  long long link = fnrecsize(sizeof(Neurontype::Olisttype)) + fnrecsize(sizeof(Neurontype::Ilisttype));
  long long nin = netdat->ninneu, nout = netdat->noutneu, bytes = 0;
  switch (netdat->nettp) {
    case HOP:
      bytes = 2 * nout * neu + (nout * nout + nout) * link;
      break;
    case BAM:
      bytes = (2 * nin + nout) * neu + (2 * nin * nout + nin) * link;
      break;
    case PER:
      bytes = (nin + nout) * neu + nin * nout * link;
      break;
    case MULPER: {
      long long nlay = netdat->nhidlay < 0 ? 0 : (netdat->nhidlay > 999 ? 999 : netdat->nhidlay);
      long long prev = nin, neurons = nin + nout, links = 0;
      for (long long k = 0; k < nlay; k++) {
        neurons += netdat->nhidneu[k];
        links += prev * netdat->nhidneu[k];
        prev = netdat->nhidneu[k];
      }
      bytes = neurons * neu + (links + prev * nout) * link;
      break;
    }
    default:
      break;
  }
  return (bytes + BLOCKSIZE - 1) / BLOCKSIZE;
}

}  // namespace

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
  long32 limit = fnpoolmaxblocks();
  if (fnpoolblocks(netdat) > limit) {
    long long need = fnpoolneed(netdat);
    if (need <= limit) need = limit + 1LL;
    std::snprintf(reasonbuf, sizeof reasonbuf,
                  "Too large: a net has at most %ld blocks of 16384 bytes (%s); this one needs about %lld (%s). "
                  "Make it smaller.",
                  static_cast<long>(limit), fnblockbytes(limit).c_str(), need, fnblockbytes(need).c_str());
    return reasonbuf;
  }
  return nullptr;
}
