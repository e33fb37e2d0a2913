// Pattern files (training, input, table, temporary) and the result file.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "store/failure.h"
#include "store/file.h"
#include "store/numtext.h"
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

std::string fnpatname(int64_t i) { return "pattern " + std::to_string(i + 1); }

// "3 inputs" / "1 output".
std::string fncount(long32 n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

// ---------------------------------------------------------------- helpers

// The heading line, whatever its length. The heading of rows without values
// is empty and went with the info line's end: then the file may end here.
Boolean Fileclass::fnskiphead(Boolean novalues) {
  char c;
  fnmarktoken();
  if (!fngetc(&c)) return novalues && !freaderr ? T : fnfail("the heading line expected, the file ends");
  if (fnfdec(1) && fnskipline()) return T;
  return fnfail(hfile < 0 ? "the file ends after the heading line" : "the heading line is empty");
}

// Can the open file hold n values at all? Each takes a character and a blank
// or line end after it (the very last may end with the file).
Boolean Fileclass::fnplausible(int64_t nvalues) {
  std::string says = "the info line asks for " + std::to_string(nvalues) + " values";
  if (nvalues < 0 || nvalues > INT32_MAX) return fnfailat(1, (says + ", more than a file can hold").c_str());
  if (hfile < 0) return nvalues == 0 ? T : fnfailat(1, (says + ", the file ends after it").c_str());
  int64_t size = wsys::fnfilesize(hfile);
  if (size >= 0 && 2 * nvalues - 1 <= size) return T;
  return fnfailat(1, (says + ", the file is too short for them").c_str());
}

Boolean Fileclass::fngetvals(float* vals, long32 n, float min, float max, Boolean bin, Boolean test,
                             Boolean endsrow, long32 first) {
  for (long32 j = 0; j < n; j++)
    if (!fnfgetfloat(&vals[j], min, max, bin, test, endsrow && j == n - 1))
      return fnframe("value " + std::to_string(first + j + 1));
  return T;
}

// The text of one value: binary values as integers (truncated toward
// zero) but the mid value 0.5 as "0.5" where it is allowed (mid), others
// "%1.3f". F (no reason recorded) when the value has no such text.
Boolean Fileclass::fnpatvaltext(char* text, float v, Boolean bin, Boolean mid, int* len) {
  if (!bin) return fnfmttext(text, v, 3, len);
  if (mid && v == 0.5f) {
    strcpy(text, "0.5");
    *len = 3;
    return T;
  }
  if (!(v > -2147483649.0f && v < 2147483648.0f)) return F;  // no integer; also NaN
  char* end = std::to_chars(text, text + NUMTEXTSIZE - 1, long32(v)).ptr;
  *end = 0;
  *len = int(end - text);
  return T;
}

Boolean Fileclass::fnpatstored(float* val, Boolean bin, Boolean mid) {
  char text[NUMTEXTSIZE];
  int len;
  return fnpatvaltext(text, *val, bin, mid, &len) && fnatofn(val, text, len) ? T : F;
}

// One cell per value: two blanks and the value's text right-aligned in width.
Boolean Fileclass::fnputcells(const float* vals, long32 n, int width, Boolean bin, Boolean mid) {
  char text[NUMTEXTSIZE], cell[128];
  for (long32 j = 0; j < n; j++) {
    int len;
    if (!fnpatvaltext(text, vals[j], bin, mid, &len)) return fnfailvalue(vals[j], bin ? 0 : 3);
    int pad = width > len ? width - len : 0;
    if (2 + pad <= 16 && len <= 16) {  // the usual cell: spans of constant length
      memset(cell, ' ', 16);
      memcpy(cell + 2 + pad, text, 16);
    } else {
      memset(cell, ' ', size_t(2 + pad));
      memcpy(cell + 2 + pad, text, size_t(len));
    }
    if (!fnputshort(cell, 2 + pad + len)) return F;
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
  fnclearfailure();
  fnfgetpath(path, FPAT, netdat->netname);
  if (!path[0]) return fnfailname(netdat->netname);
  // A Hopfield net learns outputs only; the competitive kinds learn inputs
  // only, but the outputs of a Kohonen map's file, as many as it has, name
  // the classes that label its nodes.
  const Boolean inputsonly = netdat->nettp == HAM || netdat->nettp == CARGROS || netdat->nettp == KOHONEN;
  long32 nout = inputsonly ? 0 : netdat->noutneu;
  if (netdat->nettp == KOHONEN) {
    Netpattype dim;
    std::memset(&dim, 0, sizeof dim);
    std::snprintf(dim.fname, sizeof dim.fname, "%s", netdat->netname);
    // A file whose info line cannot be read fails below with its reason.
    if (fnfgetpatdim(&dim) && dim.noutneu > 0) nout = dim.noutneu;
    fnclearfailure();
    netdat->kindpar.nclass = nout;
  }
  return fnfget(path, netdat->nettp == HOP ? 0 : netdat->ninneu, nout, F, netdat);
}

Boolean Fileclass::fnloadinppat(Netdattype* netdat) {
  char path[81];
  fnclearfailure();
  fnfgetpath(path, FINP, netdat->netname);
  if (!path[0]) return fnfailname(netdat->netname);
  if (netdat->noutneu < 0) return F;
  if (!fnfget(path, netdat->ninneu, 0, T, netdat)) return F;
  netdat->outpat = fnallocfloats(int64_t(netdat->npat) * netdat->noutneu);
  if (netdat->outpat) return T;
  fnsetfailure(path, 0, ("no memory for the " + std::to_string(int64_t(netdat->npat) * netdat->noutneu) +
                         " outputs of the test").c_str());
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
                   noutneu == 0, 0);
    if (ok) ok = fngetvals(fnat(netdat->outpat, int64_t(i) * noutneu), noutneu, min, max,
                           netdat->outbin, test, T, ninneu);
    if (!ok) fnframe(fnpatname(i));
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
  // What the net has, or what is expected when that differs (a Hopfield
  // net's training file has no inputs).
  auto against = [](long32 want, long32 has) {
    return want == has ? ", the net has " + std::to_string(has) : ", " + std::to_string(want) + " expected";
  };
  if (!fngetlong(&v, F)) return fnframe("the number of inputs");
  if (v != ninneu) return fnfail((fncount(v, "input") + against(ninneu, netdat->ninneu)).c_str());
  if (!fngetlong(&v, F)) return fnframe("the number of outputs");
  if (v != noutneu) return fnfail((fncount(v, "output") + against(noutneu, netdat->noutneu)).c_str());
  // Field 3 is a flag of no use here; fields 4 and 5 count only for the
  // values the file has for the net, and may hold anything else otherwise.
  const Boolean checked[4] = {T, ninneu > 0 ? T : F, noutneu > 0 ? T : F, T};
  if (!fngetflags(&asinp, &inbin, &outbin, &unipol, checked)) return F;
  if (ninneu > 0 && inbin != (netdat->inbin ? T : F))
    return fnfail(inbin ? "binary inputs, the net's are continuous" : "continuous inputs, the net's are binary");
  if (noutneu > 0 && outbin != (netdat->outbin ? T : F))
    return fnfail(outbin ? "binary outputs, the net's are continuous" : "continuous outputs, the net's are binary");
  if (unipol != (netdat->unipol ? T : F))
    return fnfail(unipol ? "unipolar values, the net is bipolar" : "bipolar values, the net is unipolar");
  return fngetnpat(&netdat->npat);
}

// Fields 3 to 6 of the info line: asinp, inbin, outbin, unipol. A field
// not checked may be any word (its flag is then F).
Boolean Fileclass::fngetflags(Boolean* asinp, Boolean* inbin, Boolean* outbin, Boolean* unipol,
                              const Boolean* checked) {
  Boolean* flags[4] = {asinp, inbin, outbin, unipol};
  char msg[MAXMSG + 1];
  for (int k = 0; k < 4; k++) {
    *flags[k] = F;
    Boolean ok = !checked || checked[k] ? fngetflag(flags[k]) : fngetplaced(msg, F);
    if (!ok) return fnframe("field " + std::to_string(k + 3));
  }
  return T;
}

// The pattern count, which closes the info line: no blank after it.
Boolean Fileclass::fngetnpat(long32* npat) {
  char msg[MAXMSG + 1];
  long32 v;
  if (fnfgetword(msg)) return fnfail("the number of patterns must end the line");
  if (!msg[0]) return fnfail("the number of patterns expected");
  if (!fnatoi(&v, msg) || v < 0) return fnfailword("the number of patterns", msg);
  *npat = v;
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
  if (netdat->npat == 0) return fnfailat(1, "the file holds no patterns");
  if (ninneu > 0) {
    netdat->inpat = fnallocfloats(netdat->nettp == BAM && test ? 2 * nin : nin);
    if (!netdat->inpat) return fnfailat(0, ("no memory for " + std::to_string(nin) + " input values").c_str());
  }
  if (noutneu > 0) {
    netdat->outpat = fnallocfloats(nout);
    if (!netdat->outpat) {
      fnfreefloats(netdat->inpat);
      return fnfailat(0, ("no memory for " + std::to_string(nout) + " output values").c_str());
    }
  }
  return T;
}

// ---------------------------------------------------------------- for the table

Boolean Fileclass::fnfgetpatdim(Netpattype* netpat) {
  char path[81];
  fnclearfailure();
  fnfgetpath(path, netpat->output ? FOUT : netpat->test ? FINP : FPAT, netpat->fname);
  if (!path[0]) return fnfailname(netpat->fname);
  if (!fnfopen(path, F)) return F;
  long32 v;
  Boolean ok = (fngetlong(&netpat->ninneu, F) || fnframe("the number of inputs")) &&
               (fngetlong(&netpat->noutneu, F) || fnframe("the number of outputs")) &&
               fngetflags(&netpat->asinp, &netpat->inbin, &netpat->outbin, &netpat->unipol, nullptr) &&
               fngetnpat(&v);
  if (ok) netpat->npat = v;
  // The table allocates from these counts: they must be ones this file can
  // hold.
  int64_t nvalues = 0;
  if (ok && !fnvaluecount(netpat, &nvalues)) ok = fnfailat(1, "counts no table can hold");
  if (ok) ok = fnplausible(nvalues);
  if (freaderr) ok = F;
  fnfclose(F);
  return ok;
}

Boolean Fileclass::fnfgetpat(Netpattype* netpat) {
  char path[81];
  fnclearfailure();
  fnfgetpath(path, netpat->output ? FOUT : netpat->test ? FINP : FPAT, netpat->fname);
  return fngetpatat(netpat, path);
}

Boolean Fileclass::fnfgettmppat(Netpattype* netpat, const char* tmppath) {
  fnclearfailure();
  Boolean ok = fngetpatat(netpat, tmppath);
  if (!wsys::fndelete(tmppath)) {
    fnnotefailure(tmppath, 0, (std::string("cannot be deleted: ") + wsys::fnlasterror()).c_str());
    ok = F;
  }
  return ok;
}

Boolean Fileclass::fnfputtmppat(Netpattype* netpat, const char* tmppath) {
  fnclearfailure();
  return fnputpatat(netpat, tmppath);
}

Boolean Fileclass::fngetpatat(Netpattype* netpat, const char* path) {
  int64_t nvalues;
  Boolean ok = path[0] ? T : fnfailname(netpat->fname);
  if (ok && !fntablesize(netpat, &nvalues)) {
    fnsetfailure(path, 0, "the table cannot hold the file's counts");
    ok = F;
  }
  if (ok) ok = fnopenrowsat(netpat, path);
  if (!ok) return F;
  long32 width = long32(fnrowwidth(netpat));
  for (long32 i = 0; ok && width > 0 && i < netpat->npat; i++)
    ok = fnfgetpatrow(netpat, netpat->table + int64_t(i) * width, i);
  return fnfendpatrows(F) && ok ? T : F;
}

Boolean Fileclass::fnfopenpatrows(Netpattype* netpat) {
  char path[81];
  fnclearfailure();
  fnfgetpath(path, netpat->output ? FOUT : netpat->test ? FINP : FPAT, netpat->fname);
  if (!path[0]) return fnfailname(netpat->fname);
  int64_t nvalues;
  if (!fnvaluecount(netpat, &nvalues)) {
    fnsetfailure(path, 0, "counts no file can hold");
    return F;
  }
  return fnopenrowsat(netpat, path);
}

Boolean Fileclass::fnopenrowsat(Netpattype* netpat, const char* path) {
  if (!fnfopen(path, F)) return F;
  Boolean ok = fnskipline() ? T : fnfail("the info line expected");
  if (ok) ok = fnskiphead(fnrowwidth(netpat) == 0 ? T : F);
  if (!ok) fnfclose(F);
  return ok;
}

Boolean Fileclass::fnfgetpatrow(const Netpattype* netpat, float* row, long32 i) {
  if (hfile < 0 || fwriting) return F;
  float min, max;
  fnsetrange(netpat->unipol, &min, &max);
  long32 nin = netpat->ninneu, nout = netpat->noutneu;
  long32 width = long32(fnrowwidth(netpat));
  Boolean ok = fngetvals(row, nin, min, max, netpat->inbin, netpat->test, !netpat->asinp && nout == 0, 0);
  if (ok && netpat->asinp)
    ok = fngetvals(row + nin, nin, min, max, netpat->inbin, netpat->test, nout == 0, nin);
  if (ok) ok = fngetvals(row + width - nout, nout, min, max, netpat->outbin, netpat->test, T, width - nout);
  if (!ok) fnframe(fnpatname(i));
  return ok;
}

Boolean Fileclass::fnfendpatrows(Boolean commit) {
  // A file read to its end is closed already; a write that failed too.
  if (hfile < 0) return commit || freaderr ? F : T;
  if (fwriting) return commit ? fnfclose(T) : (fnfclose(F), F);
  Boolean ok = freaderr ? F : T;
  fnfclose(F);
  return ok;
}

Boolean Fileclass::fnfputpat(Netpattype* netpat) {
  char path[81];
  fnclearfailure();
  fnfgetpath(path, netpat->test ? FINP : FPAT, netpat->fname);
  return fnputpatat(netpat, path);
}

Boolean Fileclass::fnfcreatepatrows(Netpattype* netpat) {
  char path[81];
  fnclearfailure();
  fnfgetpath(path, netpat->test ? FINP : FPAT, netpat->fname);
  if (!path[0]) return fnfailname(netpat->fname);
  int64_t nvalues;
  if (!fnvaluecount(netpat, &nvalues)) {
    fnsetfailure(path, 0, "the counts cannot be written");
    return F;
  }
  return fncreaterowsat(netpat, path);
}

Boolean Fileclass::fncreaterowsat(Netpattype* netpat, const char* path) {
  if (!fnfopen(path, T)) return F;
  long32 nin = netpat->ninneu, nout = netpat->noutneu;
  int win = fnwidth(netpat->asinp ? "AI" : "I", nin, netpat->inbin);
  int wout = fnwidth("O", nout, netpat->outbin);
  Boolean ok = fnfputpatinf(nin, nout, netpat->asinp, netpat->inbin, netpat->outbin, netpat->unipol,
                            netpat->npat) &&
               fnputheads("I", nin, win) && (!netpat->asinp || fnputheads("AI", nin, win)) &&
               fnputheads("O", nout, wout) && fnfwrite("\n");
  if (!ok) fnfclose(F);
  return ok;
}

Boolean Fileclass::fnfputpatrow(const Netpattype* netpat, const float* row, long32 i) {
  if (hfile < 0 || !fwriting) return F;
  long32 nin = netpat->ninneu, nout = netpat->noutneu;
  long32 width = long32(fnrowwidth(netpat));
  int win = fnwidth(netpat->asinp ? "AI" : "I", nin, netpat->inbin);
  int wout = fnwidth("O", nout, netpat->outbin);
  Boolean ok = fnputcells(row, nin, win, netpat->inbin, netpat->test) &&
               (!netpat->asinp || fnputcells(row + nin, nin, win, netpat->inbin, netpat->test)) &&
               fnputcells(row + width - nout, nout, wout, netpat->outbin, netpat->test) && fnfwrite("\n");
  if (!ok) fnframe(fnpatname(i));
  return ok;
}

Boolean Fileclass::fnputpatat(Netpattype* netpat, const char* path) {
  int64_t nvalues;
  if (!path[0]) return fnfailname(netpat->fname);
  if (!fntablesize(netpat, &nvalues)) {
    fnsetfailure(path, 0, "the table's counts cannot be written");
    return F;
  }
  if (!fncreaterowsat(netpat, path)) return F;
  long32 width = long32(fnrowwidth(netpat));
  Boolean ok = T;
  for (long32 i = 0; ok && i < netpat->npat; i++)
    ok = fnfputpatrow(netpat, netpat->table + int64_t(i) * width, i);
  if (!ok) {
    fnfendpatrows(F);
    return F;
  }
  return fnfendpatrows(T);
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
  fnclearfailure();
  fnfgetpath(path, FOUT, netdat->netname);
  long32 nin = netdat->ninneu, nout = netdat->noutneu, npat = netdat->npat;
  Boolean bam = netdat->nettp == BAM ? T : F;
  int64_t nvin = int64_t(npat) * nin * (bam ? 2 : 1), nvout = int64_t(npat) * nout;
  Boolean ok = path[0] && nin >= 0 && nout >= 0 && npat >= 0 && nvin <= INT32_MAX &&
                       nvout <= INT32_MAX && (nvin == 0 || netdat->inpat) &&
                       (nvout == 0 || netdat->outpat)
                   ? T
                   : F;
  if (!path[0]) fnfailname(netdat->netname);
  else if (!ok) fnsetfailure(path, 0, "the test run's counts cannot be written");
  if (ok) ok = fnfopen(path, T);
  if (ok) {
    int win = fnwidth("I", nin, netdat->inbin);
    int wai = fnwidth("AI", nin, netdat->inbin);
    int wout = fnwidth("O", nout, netdat->outbin);
    ok = fnfputpatinf(nin, nout, bam, netdat->inbin, netdat->outbin, netdat->unipol, npat) &&
         fnputheads("I", nin, win) && (!bam || fnputheads("AI", nin, wai)) &&
         fnputheads("O", nout, wout) && fnfwrite("\n");
    for (long32 i = 0; ok && i < npat; i++) {
      ok = fnputcells(fnat(netdat->inpat, int64_t(i) * nin), nin, win, netdat->inbin) &&
           (!bam || fnputcells(fnat(netdat->inpat, (int64_t(npat) + i) * nin), nin, wai,
                               netdat->inbin)) &&
           fnputcells(fnat(netdat->outpat, int64_t(i) * nout), nout, wout, netdat->outbin) &&
           fnfwrite("\n");
      if (!ok) fnframe(fnpatname(i));
    }
    ok = ok ? fnfclose(T) : (fnfclose(F), F);
  }
  fnfreefloats(netdat->inpat);
  fnfreefloats(netdat->outpat);
  netdat->npat = 0;
  return ok;
}
