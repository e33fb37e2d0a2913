// Pattern files (training, input, table, temporary) and the result file.
#include <charconv>
#include <cstring>

#include "store/file.h"
#include "wsys/files.h"

namespace {

const int MAXMSG = 80;

// Pattern arrays handed to the engine come from its counted allocator, so
// the net releases them with its own counterpart.
float* fnallocfloats(int64_t n) {
  if (n < 1 || n > INT32_MAX / int64_t(sizeof(float))) return nullptr;
  return reinterpret_cast<float*>(Memclass::fnsysalloc(long32(n * int64_t(sizeof(float)))));
}

void fnfreefloats(float*& p) {
  Memclass::fnsysfree(reinterpret_cast<char*>(p));
  p = nullptr;
}

int fndigits(long32 n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    d++;
  }
  return d;
}

// Column width of a group: its widest heading, at least 2 (binary) or 6.
int fnwidth(const char* prefix, long32 n, Boolean bin) {
  int w = int(strlen(prefix)) + fndigits(n);
  int least = bin ? 2 : 6;
  return w > least ? w : least;
}

// Values a row holds: inputs, associated inputs, outputs. -1 for counts no
// file or table can have.
int64_t fnrowwidth(const Netpattype* netpat) {
  if (netpat->ninneu < 0 || netpat->noutneu < 0) return -1;
  return int64_t(netpat->ninneu) * (netpat->asinp ? 2 : 1) + netpat->noutneu;
}

// Values of npat rows of the table's width, when that many can be addressed
// with 32-bit indices (multiplied only once both factors are known small
// enough not to overflow).
bool fnvaluecount(const Netpattype* netpat, int64_t* nvalues) {
  int64_t w = fnrowwidth(netpat);
  if (w < 0 || netpat->npat < 0 || (netpat->npat > 0 && w > INT32_MAX)) return false;
  *nvalues = w * netpat->npat;
  return *nvalues <= INT32_MAX;
}

// The table's value count, when its array can hold it.
bool fntablesize(const Netpattype* netpat, int64_t* nvalues) {
  return fnvaluecount(netpat, nvalues) && (*nvalues == 0 || netpat->table);
}

// Element off of an array that may be none (a group without values).
float* fnat(float* base, int64_t off) { return base ? base + off : nullptr; }

void fnsetrange(Boolean unipol, float* min, float* max) {
  *min = unipol ? 0.0f : -1.0f;
  *max = 1.0f;
}

}  // namespace

// ---------------------------------------------------------------- helpers

// The heading line, whatever its length. The heading of rows without values
// is empty and went with the info line's end: then the file may end here.
Boolean Fileclass::fnskiphead(Boolean novalues) {
  char c;
  if (!fngetc(&c)) return novalues && !freaderr ? T : F;
  return fnfdec(1) && fnskipline() ? T : F;
}

// Can the open file hold n values at all? Each takes a character and a blank
// or line end after it (the very last may end with the file).
Boolean Fileclass::fnplausible(int64_t nvalues) {
  if (nvalues < 0 || nvalues > INT32_MAX) return F;
  if (hfile < 0) return nvalues == 0 ? T : F;  // the file has ended: nothing follows
  int64_t size = wsys::fnfilesize(hfile);
  return size >= 0 && 2 * nvalues - 1 <= size ? T : F;
}

Boolean Fileclass::fngetvals(float* vals, long32 n, float min, float max, Boolean bin, Boolean test,
                             Boolean endsrow) {
  for (long32 j = 0; j < n; j++)
    if (!fnfgetfloat(&vals[j], min, max, bin, test, endsrow && j == n - 1)) return F;
  return T;
}

// The text of one value: binary values as integers (truncated toward
// zero) but the mid value 0.5 as "0.5" where it is allowed (mid), others
// "%1.3f".
Boolean Fileclass::fnpatvaltext(char* text, float v, Boolean bin, Boolean mid) {
  if (!bin) return fnfmtfloat(text, v, 3);
  if (mid && v == 0.5f) {
    strcpy(text, "0.5");
    return T;
  }
  if (!(v > -2147483649.0f && v < 2147483648.0f)) return F;  // no integer; also NaN
  *std::to_chars(text, text + 63, long32(v)).ptr = 0;
  return T;
}

Boolean Fileclass::fnpatstored(float* val, Boolean bin, Boolean mid) {
  char text[64];
  return fnpatvaltext(text, *val, bin, mid) && fnatof(val, text) ? T : F;
}

// One cell per value: two blanks and the value's text right-aligned in width.
Boolean Fileclass::fnputcells(const float* vals, long32 n, int width, Boolean bin, Boolean mid) {
  char text[64], cell[128];
  for (long32 j = 0; j < n; j++) {
    if (!fnpatvaltext(text, vals[j], bin, mid)) return F;
    int len = int(strlen(text));
    int pad = width > len ? width - len : 0;
    memset(cell, ' ', size_t(2 + pad));
    strcpy(cell + 2 + pad, text);
    if (!fnfwrite(cell)) return F;
  }
  return T;
}

// Heading cells prefix1 .. prefixn, each two blanks and the heading centred
// in width (the odd blank after it).
Boolean Fileclass::fnputheads(const char* prefix, long32 n, int width) {
  char head[32], cell[96];
  for (long32 j = 1; j <= n; j++) {
    strcpy(head, prefix);
    *std::to_chars(head + strlen(head), head + sizeof head - 1, j).ptr = 0;
    int len = int(strlen(head));
    int before = width > len ? (width - len) / 2 : 0;
    int after = width > len ? width - len - before : 0;
    memset(cell, ' ', size_t(2 + before));
    strcpy(cell + 2 + before, head);
    memset(cell + 2 + before + len, ' ', size_t(after));
    cell[2 + before + len + after] = 0;
    if (!fnfwrite(cell)) return F;
  }
  return T;
}

// ---------------------------------------------------------------- for the engine

Boolean Fileclass::fnloadtrainpat(Netdattype* netdat) {
  char path[81];
  fnfgetpath(path, FPAT, netdat->netname);
  if (!path[0]) return F;
  return fnfget(path, netdat->nettp == HOP ? 0 : netdat->ninneu, netdat->noutneu, F, netdat);
}

Boolean Fileclass::fnloadinppat(Netdattype* netdat) {
  char path[81];
  fnfgetpath(path, FINP, netdat->netname);
  if (!path[0] || netdat->noutneu < 0) return F;
  if (!fnfget(path, netdat->ninneu, 0, T, netdat)) return F;
  netdat->outpat = fnallocfloats(int64_t(netdat->npat) * netdat->noutneu);
  if (netdat->outpat) return T;
  fnfreefloats(netdat->inpat);
  netdat->npat = 0;
  return F;
}

Boolean Fileclass::fnfget(const char* name, long32 ninneu, long32 noutneu, Boolean test,
                          Netdattype* netdat) {
  // A failed load leaves no patterns counted, whichever step failed.
  if (ninneu < 0 || noutneu < 0 || !fnfopen(name, F)) {
    netdat->npat = 0;
    return F;
  }
  if (!fnfgetsize(ninneu, noutneu, netdat) || !fnalcpat(ninneu, noutneu, test, netdat)) {
    fnfclose(F);
    netdat->npat = 0;
    return F;
  }
  float min, max;
  fnsetrange(netdat->unipol, &min, &max);
  Boolean ok = fnskiphead(ninneu == 0 && noutneu == 0 ? T : F);
  for (long32 i = 0; ok && ninneu + int64_t(noutneu) > 0 && i < netdat->npat; i++) {
    ok = fngetvals(fnat(netdat->inpat, int64_t(i) * ninneu), ninneu, min, max, netdat->inbin, test,
                   noutneu == 0);
    if (ok) ok = fngetvals(fnat(netdat->outpat, int64_t(i) * noutneu), noutneu, min, max,
                           netdat->outbin, test, T);
  }
  if (freaderr) ok = F;
  fnfclose(F);
  if (!ok) {
    fnfreefloats(netdat->inpat);
    fnfreefloats(netdat->outpat);
    netdat->npat = 0;
  }
  return ok;
}

// The info line against the net: counts, the flags that apply, polarity.
Boolean Fileclass::fnfgetsize(long32 ninneu, long32 noutneu, Netdattype* netdat) {
  long32 v;
  Boolean asinp, inbin, outbin, unipol;
  if (!fngetlong(&v, F) || v != ninneu || !fngetlong(&v, F) || v != noutneu) return F;
  if (!fngetflag(&asinp) || !fngetflag(&inbin) || !fngetflag(&outbin) || !fngetflag(&unipol)) return F;
  if (ninneu > 0 && inbin != (netdat->inbin ? T : F)) return F;
  if (noutneu > 0 && outbin != (netdat->outbin ? T : F)) return F;
  if (unipol != (netdat->unipol ? T : F)) return F;
  char msg[MAXMSG + 1];
  // The count closes the line: no blank after it.
  if (fnfgetword(msg) || !msg[0] || !fnatoi(&v, msg) || v < 0) return F;
  netdat->npat = v;
  return T;
}

// The engine's arrays; every size checked in 64 bits, and against what the
// file can hold, before anything is allocated.
Boolean Fileclass::fnalcpat(long32 ninneu, long32 noutneu, Boolean test, Netdattype* netdat) {
  netdat->inpat = netdat->outpat = nullptr;
  int64_t nin = int64_t(netdat->npat) * ninneu;
  int64_t nout = int64_t(netdat->npat) * noutneu;
  // Rows without any value need no array at all.
  if (netdat->npat < 0 || !fnplausible(nin + nout)) return F;
  if (ninneu > 0) {
    netdat->inpat = fnallocfloats(netdat->nettp == BAM && test ? 2 * nin : nin);
    if (!netdat->inpat) return F;
  }
  if (noutneu > 0) {
    netdat->outpat = fnallocfloats(nout);
    if (!netdat->outpat) {
      fnfreefloats(netdat->inpat);
      return F;
    }
  }
  return T;
}

// ---------------------------------------------------------------- for the table

Boolean Fileclass::fnfgetpatdim(Netpattype* netpat) {
  char path[81];
  fnfgetpath(path, netpat->output ? FOUT : netpat->test ? FINP : FPAT, netpat->fname);
  if (!path[0] || !fnfopen(path, F)) return F;
  char msg[MAXMSG + 1];
  long32 v;
  Boolean ok = fngetlong(&netpat->ninneu, F) && fngetlong(&netpat->noutneu, F) &&
               fngetflag(&netpat->asinp) && fngetflag(&netpat->inbin) && fngetflag(&netpat->outbin) &&
               fngetflag(&netpat->unipol) && !fnfgetword(msg) && msg[0] && fnatoi(&v, msg);
  if (ok) netpat->npat = v;
  // The table allocates from these counts: they must be ones this file can
  // hold.
  int64_t nvalues;
  if (ok) ok = fnvaluecount(netpat, &nvalues) && fnplausible(nvalues) ? T : F;
  if (freaderr) ok = F;
  fnfclose(F);
  return ok;
}

Boolean Fileclass::fnfgetpat(Netpattype* netpat) {
  char path[81];
  fnfgetpath(path, netpat->output ? FOUT : netpat->test ? FINP : FPAT, netpat->fname);
  return fngetpatat(netpat, path);
}

Boolean Fileclass::fnfgettmppat(Netpattype* netpat, const char* tmppath) {
  Boolean ok = fngetpatat(netpat, tmppath);
  if (!wsys::fndelete(tmppath)) ok = F;
  return ok;
}

Boolean Fileclass::fnfputtmppat(Netpattype* netpat, const char* tmppath) {
  return fnputpatat(netpat, tmppath);
}

Boolean Fileclass::fngetpatat(Netpattype* netpat, const char* path) {
  int64_t nvalues;
  Boolean ok = path[0] && fntablesize(netpat, &nvalues) && fnfopen(path, F) ? T : F;
  if (ok) ok = fnskipline() && fnskiphead(fnrowwidth(netpat) == 0 ? T : F);
  float min, max;
  fnsetrange(netpat->unipol, &min, &max);
  long32 nin = netpat->ninneu, nout = netpat->noutneu;
  long32 width = long32(fnrowwidth(netpat));
  for (long32 i = 0; ok && width > 0 && i < netpat->npat; i++) {
    float* row = netpat->table + int64_t(i) * width;
    ok = fngetvals(row, nin, min, max, netpat->inbin, netpat->test, !netpat->asinp && nout == 0);
    if (ok && netpat->asinp)
      ok = fngetvals(row + nin, nin, min, max, netpat->inbin, netpat->test, nout == 0);
    if (ok) ok = fngetvals(row + width - nout, nout, min, max, netpat->outbin, netpat->test, T);
  }
  if (freaderr) ok = F;
  fnfclose(F);
  return ok;
}

Boolean Fileclass::fnfputpat(Netpattype* netpat) {
  char path[81];
  fnfgetpath(path, netpat->test ? FINP : FPAT, netpat->fname);
  return fnputpatat(netpat, path);
}

Boolean Fileclass::fnputpatat(Netpattype* netpat, const char* path) {
  int64_t nvalues;
  if (!path[0] || !fntablesize(netpat, &nvalues)) return F;
  if (!fnfopen(path, T)) return F;
  long32 nin = netpat->ninneu, nout = netpat->noutneu;
  long32 width = long32(fnrowwidth(netpat));
  int win = fnwidth(netpat->asinp ? "AI" : "I", nin, netpat->inbin);
  int wout = fnwidth("O", nout, netpat->outbin);
  Boolean ok = fnfputpatinf(nin, nout, netpat->asinp, netpat->inbin, netpat->outbin, netpat->unipol,
                            netpat->npat) &&
               fnputheads("I", nin, win) && (!netpat->asinp || fnputheads("AI", nin, win)) &&
               fnputheads("O", nout, wout) && fnfwrite("\n");
  for (long32 i = 0; ok && i < netpat->npat; i++) {
    const float* row = netpat->table + int64_t(i) * width;
    ok = fnputcells(row, nin, win, netpat->inbin, netpat->test) &&
         (!netpat->asinp || fnputcells(row + nin, nin, win, netpat->inbin, netpat->test)) &&
         fnputcells(row + width - nout, nout, wout, netpat->outbin, netpat->test) &&
         fnfwrite("\n");
  }
  if (!ok) {
    fnfclose(F);
    return F;
  }
  return fnfclose(T);
}

Boolean Fileclass::fnfputpatinf(long32 ninneu, long32 noutneu, Boolean asinp, Boolean inbin,
                                Boolean outbin, Boolean unipol, long32 npat) {
  return fnwritelong(ninneu) && fnfwrite(" ") && fnwritelong(noutneu) && fnfwrite(asinp ? " T" : " F") &&
                 fnfwrite(inbin ? " T" : " F") && fnfwrite(outbin ? " T" : " F") &&
                 fnfwrite(unipol ? " T " : " F ") && fnwritelong(npat) && fnfwrite("\n")
             ? T
             : F;
}

// ---------------------------------------------------------------- result file

Boolean Fileclass::fnsaveoutpat(Netdattype* netdat) {
  char path[81];
  fnfgetpath(path, FOUT, netdat->netname);
  long32 nin = netdat->ninneu, nout = netdat->noutneu, npat = netdat->npat;
  Boolean bam = netdat->nettp == BAM ? T : F;
  int64_t nvin = int64_t(npat) * nin * (bam ? 2 : 1), nvout = int64_t(npat) * nout;
  Boolean ok = path[0] && nin >= 0 && nout >= 0 && npat >= 0 && nvin <= INT32_MAX &&
                       nvout <= INT32_MAX && (nvin == 0 || netdat->inpat) &&
                       (nvout == 0 || netdat->outpat)
                   ? T
                   : F;
  if (ok) ok = fnfopen(path, T);
  if (ok) {
    int win = fnwidth("I", nin, netdat->inbin);
    int wai = fnwidth("AI", nin, netdat->inbin);
    int wout = fnwidth("O", nout, netdat->outbin);
    ok = fnfputpatinf(nin, nout, bam, netdat->inbin, netdat->outbin, netdat->unipol, npat) &&
         fnputheads("I", nin, win) && (!bam || fnputheads("AI", nin, wai)) &&
         fnputheads("O", nout, wout) && fnfwrite("\n");
    for (long32 i = 0; ok && i < npat; i++)
      ok = fnputcells(fnat(netdat->inpat, int64_t(i) * nin), nin, win, netdat->inbin) &&
           (!bam || fnputcells(fnat(netdat->inpat, (int64_t(npat) + i) * nin), nin, wai,
                               netdat->inbin)) &&
           fnputcells(fnat(netdat->outpat, int64_t(i) * nout), nout, wout, netdat->outbin) &&
           fnfwrite("\n");
    ok = ok ? fnfclose(T) : (fnfclose(F), F);
  }
  fnfreefloats(netdat->inpat);
  fnfreefloats(netdat->outpat);
  netdat->npat = 0;
  return ok;
}
