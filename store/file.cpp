// Text file access: the one buffered file, paths, copy, the tokenizer and
// the strict number readers.
#include "store/file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "store/failure.h"
#include "store/numtext.h"
#include "wsys/files.h"
#include "wsys/queue.h"

namespace {

const long32 FBUFSIZE = 256;
const int MAXMSG = 80;  // characters a line or word buffer takes before it overflows

bool fnisblank(char c) { return c == ' ' || c == '\t'; }
bool fnislineend(char c) { return c == '\r' || c == '\n'; }

// A number text of zeros (and a point) only.
bool fnzerotext(const char* s) {
  for (; *s; s++)
    if (*s != '0' && *s != '.') return false;
  return true;
}

// The plain form of a number at s, at most n characters: an optional '-',
// digits and, with point, one '.' with a digit after it. When the digits,
// taken as one integer, stay below limit (and there are at most 19),
// every running sum of the readers below is exact and their result follows
// from that integer. Gives the count of characters taken, 0 when the text
// does not start so (left to the readers' full rules, which also reject);
// the caller checks what follows.
inline long fnplainnum(const char* s, long n, bool point, uint64_t limit, Fileclass::Plainnumtype* num) {
  bool neg = n > 0 && s[0] == '-';
  long i = neg ? 1 : 0, first = i;
  uint64_t v = 0;
  for (; i < n && unsigned(s[i] - '0') <= 9; i++) v = v * 10 + unsigned(s[i] - '0');
  long ndec = 0;
  if (point && i < n && s[i] == '.') {
    long after = ++i;
    for (; i < n && unsigned(s[i] - '0') <= 9; i++) v = v * 10 + unsigned(s[i] - '0');
    ndec = i - after;
    if (ndec == 0) return 0;
  }
  long digits = i - first - (ndec > 0 ? 1 : 0);
  // Up to 19 digits the sum cannot wrap; longer texts are left to the full rules.
  if (digits == 0 || digits > 19 || v >= limit || (neg && v == 0)) return 0;
  num->val = v;
  num->ndec = int(ndec);
  num->neg = neg;
  return i;
}

// Below 2^24 the running value of fnatof is an exact integer in float, and
// it divides by 10^k, exact in double for k up to 22. For every integer
// below 2^24 and every such k, the product with the double nearest 10^-k
// rounds to the same float as that quotient (checked for all of them).
float fnplainfloat(const Fileclass::Plainnumtype& num) {
  static const double tenth[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                 1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                 1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};
  float v = float(num.val);
  if (num.neg) v = -v;
  return num.ndec > 0 ? float(double(v) * tenth[num.ndec]) : v;
}

long32 fnplainlong(const Fileclass::Plainnumtype& num) {
  return num.neg ? -long32(num.val) : long32(num.val);
}

const uint64_t FLOATEXACT = uint64_t(1) << 24;
const uint64_t LONGEXACT = uint64_t(1) << 31;

// A value in the fewest digits, for failure reasons: 0.5, -1, 1e+35.
std::string fnshort(double v) {
  char s[32];
  snprintf(s, sizeof s, "%g", v);
  return s;
}

// A plain file name: 1 to 8 characters, none of them a path separator, a
// dot or a control character. Nothing that could leave its directory, name a
// hidden file or carry an extension of its own.
bool fnplainname(const char* name) {
  if (!name) return false;
  size_t n = 0;
  for (; name[n]; n++) {
    unsigned char c = static_cast<unsigned char>(name[n]);
    if (n >= 8 || c < 32 || c == 127 || c == '/' || c == '\\' || c == '.') return false;
  }
  return n > 0;
}

}  // namespace

Fileclass::Fileclass()
    : hfile(-1), fbuf(), fbufpos(0), fnowpos(0), fwriting(F), freaderr(F), fpath(), fbufstart(0),
      ftokpos(-1), ftokoff(0), fiofail(F) {}

Fileclass::~Fileclass() { fnfclose(F); }

// ---------------------------------------------------------------- paths

namespace {

const char* const dirs[] = {"NET\\", "PATTERN\\", "INPUT\\", "OUTPUT\\"};
const char* const exts[] = {".NET", ".PAT", ".INP", ".OUT"};

}  // namespace

void Fileclass::fnfgetpath(char* path, Filetype ftp, const char* name) {
  path[0] = 0;
  if (ftp < FNET || ftp > FOUT || !fnplainname(name)) return;
  strcpy(path, dirs[ftp]);
  strcat(path, name);
  strcat(path, exts[ftp]);
}

long32 Fileclass::fnfclean() {
  long32 n = 0;
  for (int k = FNET; k <= FOUT; k++) n += wsys::fnremovestale(dirs[k], exts[k]);
  return n;
}

// A question, not a failure: no reason is left behind.
Boolean Fileclass::fnfileexists(Filetype ftp, const char* name) {
  char path[81];
  fnfgetpath(path, ftp, name);
  Boolean ok = path[0] && fnfopen(path, F) ? T : F;
  fnfclose(F);
  fnclearfailure();
  return ok;
}

Boolean Fileclass::fnfdel(Filetype ftp, const char* name) {
  char path[81];
  fnclearfailure();
  fnfgetpath(path, ftp, name);
  if (!path[0]) return fnfailname(name);
  if (wsys::fndelete(path)) return T;
  std::string what = std::string("cannot be deleted: ") + wsys::fnlasterror();
  fnsetfailure(path, 0, what.c_str());
  return F;
}

// The target is written beside itself and replaces the old file only when
// the whole copy succeeded; a failed or suspended copy leaves the old target
// (or none) as it was.
Boolean Fileclass::fnfcopy(Filetype ftp, const char* newname, const char* name) {
  char src[81], dst[81];
  fnclearfailure();
  fnfgetpath(src, ftp, name);
  fnfgetpath(dst, ftp, newname);
  if (!src[0] || !dst[0]) return fnfailname(src[0] ? newname : name);
  int16 hsrc = wsys::fnopenread(src);
  if (hsrc < 0) return fnfailopen(src);
  if (!fnfopen(dst, T)) {
    wsys::fnclose(hsrc, F);
    return F;
  }
  long32 size = Fileblockclass::fngetsize();
  std::unique_ptr<char[]> block(new (std::nothrow) char[size_t(size)]);
  Boolean ok = block ? T : fnfailat(0, "no memory for the copy");
  for (long32 n = 1; ok && n > 0;) {
    n = wsys::fnreadblock(hsrc, block.get(), size);
    if (n < 0) {
      std::string what = std::string("reading failed: ") + wsys::fnlasterror();
      fnnotefailure(src, 0, what.c_str());
      ok = F;
    }
    if (ok && n > 0) ok = fnfwriteblock(block.get(), n);
    if (ok && !fnabort()) ok = fnfailat(0, "stopped by Suspend");
  }
  ok = ok ? fnfclose(T) : (fnfclose(F), F);
  wsys::fnclose(hsrc, F);
  return ok;
}

// ---------------------------------------------------------------- buffered file

Boolean Fileclass::fnfopen(const char* name, Boolean create) {
  fnfclose(F);
  snprintf(fpath, sizeof fpath, "%s", name ? name : "");
  fbufstart = ftokoff = 0;
  ftokpos = -1;
  fiofail = F;
  hfile = create ? wsys::fncreate(name) : wsys::fnopenread(name);
  fwriting = create && hfile >= 0 ? T : F;
  freaderr = F;
  if (hfile >= 0 && !fblock.fnreset()) {
    fnfclose(F);
    return fnfailat(0, "no memory for the file's block");
  }
  if (hfile >= 0) return T;
  std::string what = std::string(create ? "cannot be written: " : "cannot be read: ") +
                     wsys::fnlasterror();
  return fnfailat(0, what.c_str());
}

Boolean Fileclass::fnfailname(const char* name) {
  fnsetfailure("", 0, ("\"" + std::string(name) + "\" is not a valid file name").c_str());
  return F;
}

// Why a file could not be opened for reading.
Boolean Fileclass::fnfailopen(const char* path) {
  std::string what = std::string("cannot be read: ") + wsys::fnlasterror();
  fnnotefailure(path, 0, what.c_str());
  return F;
}

// A failure of the file itself (error, Suspend): no context is put before it.
Boolean Fileclass::fnfailio(long32 line, const std::string& what) {
  fnfailat(line, what.c_str());
  fiofail = T;
  return F;
}

Boolean Fileclass::fnfail(const char* what) {
  if (fnhasfailure()) return F;  // the first reason stays
  return fnfailat(fwriting ? 0 : fnlineof(fntokoff()), what);
}

// Counting lines while reading would slow every read down; a failure reads
// the file again up to where it happened.
long32 Fileclass::fnlineof(int64_t off) {
  int16 h = wsys::fnopenread(fpath);
  if (h < 0) return 0;
  long32 line = 1, size = Fileblockclass::fngetsize();
  std::unique_ptr<char[]> block(new (std::nothrow) char[size_t(size)]);
  long32 n = block ? 0 : -1;
  while (block && off > 0 && (n = wsys::fnreadblock(h, block.get(), size)) > 0) {
    long32 k = off < n ? long32(off) : n;
    for (long32 i = 0; i < k; i++) line += block[i] == '\n';
    off -= k;
  }
  wsys::fnclose(h, F);
  return n < 0 ? 0 : line;
}

void Fileclass::fnbufferdone() {
  if (ftokpos >= 0) ftokoff = fbufstart + ftokpos;
  ftokpos = -1;
  fbufstart += fbufpos;
}

Boolean Fileclass::fnfailat(long32 line, const char* what) {
  fnnotefailure(fpath, line, what);
  return F;
}

Boolean Fileclass::fnfclose(Boolean flush) {
  Boolean ok = T;
  if (hfile >= 0) {
    Boolean commit = flush && fwriting ? T : F;
    if (commit && !(fblock.fnwrite(hfile, fbuf, fbufpos) && fblock.fnflush(hfile))) {
      fnfailio(0, std::string("writing failed: ") + wsys::fnlasterror());
      commit = ok = F;
    }
    if (!wsys::fnclose(hfile, commit) && commit) {
      fnfailio(0, std::string("the file could not be replaced: ") + wsys::fnlasterror());
      ok = F;
    }
  }
  hfile = -1;
  fbufpos = fnowpos = 0;
  fwriting = F;
  return ok;
}

Boolean Fileclass::fnfread(char* data, long32 len) {
  if (hfile < 0 || fwriting) return F;
  long32 done = 0;
  while (done < len) {
    if (fnowpos >= fbufpos) {
      long32 n = -1;
      fnbufferdone();
      if (fblock.fnempty() && !fnabort()) fnfailio(0, "stopped by Suspend");
      else if ((n = fblock.fnread(hfile, fbuf, FBUFSIZE)) < 0)
        fnfailio(0, std::string("reading failed: ") + wsys::fnlasterror());
      if (n <= 0) {
        freaderr = n < 0 ? T : F;  // 0: the end of the file
        fnfclose(F);
        return F;
      }
      fbufpos = n;
      fnowpos = 0;
    }
    long32 k = fbufpos - fnowpos < len - done ? fbufpos - fnowpos : len - done;
    memcpy(data + done, fbuf + fnowpos, size_t(k));
    fnowpos += k;
    done += k;
  }
  return T;
}

Boolean Fileclass::fnfwrite(const char* data) { return fnfwriteblock(data, long32(strlen(data))); }

Boolean Fileclass::fnfwriteblock(const char* data, long32 len) {
  if (hfile < 0 || !fwriting) return F;
  long32 done = 0;
  while (done < len) {
    if (fbufpos >= FBUFSIZE) {
      Boolean ok = !fblock.fnfills(FBUFSIZE) || fnabort() ? T : F;
      if (!ok) fnfailio(0, "stopped by Suspend");
      if (ok && !fblock.fnwrite(hfile, fbuf, FBUFSIZE))
        ok = fnfailio(0, std::string("writing failed: ") + wsys::fnlasterror());
      fbufpos = 0;
      if (!ok) {
        fnfclose(F);
        return F;
      }
    }
    long32 k = FBUFSIZE - fbufpos < len - done ? FBUFSIZE - fbufpos : len - done;
    memcpy(fbuf + fbufpos, data + done, size_t(k));
    fbufpos += k;
    done += k;
  }
  return T;
}

Boolean Fileclass::fnfdec(long32 dec) {
  if (hfile < 0 || dec < 0 || fnowpos < dec) return F;
  fnowpos -= dec;
  return T;
}

Boolean Fileclass::fnabort() { return wsys::fnpumpabort(); }

// ---------------------------------------------------------------- tokenizer

// After a line end: consumes every further CR and LF and steps the first
// other character back. The end of the file is no failure; an error is.
Boolean Fileclass::fnskiplineends() {
  char c;
  do {
    if (!fngetc(&c)) return freaderr ? F : T;
  } while (fnislineend(c));
  return fnfdec(1);
}

Boolean Fileclass::fnfgetline(char* msg) {
  msg[0] = 0;
  fnmarktoken();
  char c;
  do {
    if (!fngetc(&c)) return F;
  } while (fnisblank(c));
  int n = 0;
  msg[n++] = c;
  while (!fnislineend(c) && n < MAXMSG) {
    if (!fngetc(&c)) break;
    msg[n++] = c;
  }
  if (freaderr) {
    msg[0] = 0;
    return F;
  }
  if (n == MAXMSG) {  // the line is too long; the position stays inside it
    msg[n] = 0;
    return fnfail("a line longer than 78 characters");
  }
  if (fnislineend(c)) {
    msg[n - 1] = 0;
    if (!fnskiplineends()) return F;
  } else {
    msg[n] = 0;  // the file ended
  }
  return msg[0] ? T : F;
}

Boolean Fileclass::fnfgetword(char* msg) {
  int len;
  return fngetword(msg, &len);
}

// fnfgetword, with the length of the word. A word that lies whole in the
// buffer, with the character that ends it, is taken in one scan; any other
// goes character by character.
Boolean Fileclass::fngetword(char* msg, int* len) {
  fnmarktoken();
  if (!fwriting) {
    long32 i = fnowpos;
    while (i < fbufpos && fnisblank(fbuf[i])) i++;
    fnowpos = i;  // blanks skipped are gone either way
    long32 end = i + MAXMSG < fbufpos ? i + MAXMSG : fbufpos;  // a word has at most 79
    long32 j = i;
    while (j < end && fbuf[j] != 0 && !fnisblank(fbuf[j]) && !fnislineend(fbuf[j])) j++;
    if (j < end && j > i && fbuf[j] != 0) {
      memcpy(msg, fbuf + i, size_t(j - i));
      msg[j - i] = 0;
      *len = int(j - i);
      fnowpos = j + 1;
      if (fnisblank(fbuf[j])) return T;
      if (!fnskiplineends()) msg[0] = 0, *len = 0;
      return F;
    }
  }
  Boolean more = fnslowword(msg);
  *len = int(strlen(msg));
  return more;
}

Boolean Fileclass::fnslowword(char* msg) {
  msg[0] = 0;
  fnmarktoken();
  char c;
  do {
    if (!fngetc(&c)) return F;
  } while (fnisblank(c));
  int n = 0;
  for (;;) {
    msg[n++] = c;
    if (fnisblank(c) || fnislineend(c)) break;
    if (n == MAXMSG) {
      msg[0] = 0;
      return fnfail("a word longer than 79 characters");
    }
    if (!fngetc(&c)) {  // the file ended: the word stays in msg
      msg[freaderr ? 0 : n] = 0;
      return F;
    }
  }
  msg[n - 1] = 0;
  if (fnisblank(c)) return T;
  if (!fnskiplineends()) msg[0] = 0;
  return F;
}

// One word and its place on the line: with last F a blank must follow it
// (more words follow on the line); with last T it must close its line, only
// blanks following it up to the line end or the end of the file.
Boolean Fileclass::fngetplaced(char* msg, Boolean last) {
  char rest[MAXMSG + 1];
  int place = fnplace(msg, rest, last);
  return place == 0 ? T : fnfailplace(place, msg, rest);
}

int Fileclass::fnplace(char* msg, char* rest, Boolean last) {
  Boolean more = fnfgetword(msg);
  return fnplaceafter(more, msg, rest, last);
}

// The place of the word just read into msg, more telling whether a blank
// followed it.
int Fileclass::fnplaceafter(Boolean more, const char* msg, char* rest, Boolean last) {
  rest[0] = 0;
  if (!msg[0]) return 1;
  if (!last) return more ? 0 : 2;
  if (!more) return 0;
  return !fnfgetword(rest) && !rest[0] && !freaderr ? 0 : 3;
}

Boolean Fileclass::fnfailplace(int place, const char* msg, const char* rest) {
  if (place == 0) return T;
  if (fnhasfailure()) return F;  // the first reason stays: no lines to count
  // At the end of the file the last line is meant, not the one after it.
  long32 now = fnlineof(fbufstart + fnowpos);
  long32 last = now > 1 && hfile < 0 ? now - 1 : now;
  switch (place) {
    case 1: return hfile < 0 ? fnfailat(last, "the file ends") : fnfail("the line ends");
    case 2: return fnfail(((now > fnlineof(fntokoff()) ? "the line ends after \"" : "the file ends after \"") +
                           std::string(msg) + "\"").c_str());
    default: return fnfail(("\"" + std::string(rest) + "\" follows where the line should end").c_str());
  }
}

// Why msg is no number of the kind asked for.
Boolean Fileclass::fnfailnumber(const char* msg, const char* kind) {
  return fnfail(("\"" + std::string(msg) + "\" is not " + kind).c_str());
}

// A number word in one pass over the buffer: blanks, then a plain number
// (fnplainnum) lying whole in the buffer with the blank or line end after
// it, consumed as fnfgetword would (the word also into msg). 1: taken, more
// telling whether a blank followed; -1: taken, but reading on over the line
// ends failed (msg empty); 0: not so, the position at the word (the blanks
// before it consumed).
int Fileclass::fnquicknum(Boolean point, Plainnumtype* num, char* msg, int* len, Boolean* more) {
  long32 j = fnquickend(point, num);
  if (j == 0) return 0;
  fnmarktoken();
  long32 i = fnowpos;
  *len = int(j - i);
  if (*len <= 16 && i + 16 <= FBUFSIZE) memcpy(msg, fbuf + i, 16);  // one span of constant length
  else memcpy(msg, fbuf + i, size_t(*len));
  msg[*len] = 0;
  fnowpos = j + 1;
  *more = fnisblank(fbuf[j]) ? T : F;
  if (*more || fnskiplineends()) return 1;
  msg[0] = 0;
  *len = 0;
  return -1;
}

// A plain number (fnplainnum) lying whole in the buffer after the blanks at
// the reading position, with a blank or line end after it: the position of
// that character, 0 when not so. Consumes the blanks only; a caller that
// takes a number followed by a blank consumes it with fnquicktake.
inline long32 Fileclass::fnquickend(Boolean point, Plainnumtype* num) {
  if (fwriting) return 0;
  long32 i = fnowpos;
  while (i < fbufpos && fnisblank(fbuf[i])) i++;
  fnowpos = i;
  long32 n = fbufpos - i < MAXMSG - 1 ? fbufpos - i : MAXMSG - 1;  // a word has at most 79
  long32 j = i + long32(fnplainnum(fbuf + i, n, point, point ? FLOATEXACT : LONGEXACT, num));
  return j > i && j < fbufpos && (fnisblank(fbuf[j]) || fnislineend(fbuf[j])) ? j : 0;
}

// fnplace for a number word, taken by fnquicknum when it can (quick T, the
// number in num).
int Fileclass::fnplacenum(Boolean point, Boolean last, char* msg, int* len, char* rest,
                          Plainnumtype* num, Boolean* quick) {
  Boolean more = F;
  int got = fnquicknum(point, num, msg, len, &more);
  *quick = got != 0 ? T : F;
  if (got == 0) more = fngetword(msg, len);
  return fnplaceafter(more, msg, rest, last);
}

int Fileclass::fnplacereal(float* val, Boolean* conv, Boolean last, char* msg, char* rest) {
  Plainnumtype num;
  int len;
  Boolean quick;
  int place = fnplacenum(T, last, msg, &len, rest, &num, &quick);
  *conv = F;
  if (place == 1) return place;
  if (quick) *val = fnplainfloat(num);
  *conv = quick || fnatofn(val, msg, len) ? T : F;
  return place;
}

int Fileclass::fnplacelong(long32* val, Boolean* conv, Boolean last, char* msg, char* rest) {
  Plainnumtype num;
  int len;
  Boolean quick;
  int place = fnplacenum(F, last, msg, &len, rest, &num, &quick);
  *conv = F;
  if (place == 1) return place;
  if (quick) *val = fnplainlong(num);
  *conv = quick || fnatoin(val, msg, len) ? T : F;
  return place;
}

Boolean Fileclass::fnfgetfloat(float* flval, float min, float max, Boolean bin, Boolean test, Boolean last) {
  Plainnumtype num;
  long32 end = last ? 0 : fnquickend(T, &num);
  if (end && fnisblank(fbuf[end])) {  // the common case, in place: taken when in range
    float v = fnplainfloat(num);
    if (fnvalueok(v, min, max, bin, test)) {
      *flval = v;
      fnquicktake(end);
      return T;
    }
  }
  char msg[MAXMSG + 1], rest[MAXMSG + 1];
  Boolean conv;
  int place = fnplacereal(flval, &conv, last, msg, rest);
  if (place != 1 && !conv) return fnfailnumber(msg, "a number");
  if (!fnfailplace(place, msg, rest)) return F;
  if (fnvalueok(*flval, min, max, bin, test)) return T;
  std::string lo = fnshort(min), hi = fnshort(max), mid = fnshort((min + max) / 2);
  if (bin) return fnfail((msg + std::string(" is not ") + lo + (test ? ", " + mid + " or " : " or ") + hi).c_str());
  return fnfail((msg + std::string(" is outside ") + lo + " to " + hi).c_str());
}

Boolean Fileclass::fnvalueok(float v, float min, float max, Boolean bin, Boolean test) {
  if (bin) return v == min || v == max || (test && v == (min + max) / 2) ? T : F;
  return min <= v && v <= max ? T : F;
}

// ---------------------------------------------------------------- numbers

// The grammar both number readers share, read from the right: trailing
// spaces are ignored; then digits (with point, one '.' that has a digit to
// its right); a '-' that needs a digit other than 0 to its right; nothing
// but spaces before. Gives the span of the digits (and point), the number of
// digits right of the point (0: none) and the sign.
static bool fnnumtext(const char* str, bool point, long* first, long* last, int* ndec, bool* neg) {
  long n = long(strlen(str));
  while (n > 0 && str[n - 1] == ' ') n--;
  long i = n - 1;
  int k = 0;
  bool nonzero = false;
  *ndec = 0;
  for (; i >= 0; i--) {
    char c = str[i];
    if (c >= '0' && c <= '9') {
      nonzero = nonzero || c != '0';
      k++;
    } else if (point && c == '.') {
      if (*ndec > 0 || k == 0) return false;
      *ndec = k;
    } else {
      break;
    }
  }
  if (k == 0) return false;
  *first = i + 1;
  *last = n - 1;
  *neg = i >= 0 && str[i] == '-';
  if (*neg && !nonzero) return false;  // -0 is no number
  if (*neg) i--;
  for (; i >= 0; i--)
    if (str[i] != ' ') return false;
  return true;
}

// The value is rebuilt from the right, digit by digit, exactly: a value
// outside the 32-bit range is rejected instead of wrapping.
Boolean Fileclass::fnatoi(long32* val, const char* str) { return fnatoin(val, str, long(strlen(str))); }

Boolean Fileclass::fnatoin(long32* val, const char* str, long len) {
  Plainnumtype num;
  if (len > 0 && fnplainnum(str, len, false, LONGEXACT, &num) == len) {
    *val = fnplainlong(num);
    return T;
  }
  long first, last;
  int ndec;
  bool neg;
  if (!fnnumtext(str, false, &first, &last, &ndec, &neg)) return F;
  int64_t v = 0, p = 1;  // p = 10^k while a digit there can still fit
  for (long i = last, k = 0; i >= first; i--, k++) {
    if (str[i] != '0') {
      if (k > 9) return F;
      v += (str[i] - '0') * p;
    }
    if (k < 10) p *= 10;
  }
  if (v > (neg ? int64_t(1) << 31 : int64_t(INT32_MAX))) return F;
  *val = long32(neg ? -v : v);
  return T;
}

// As fnatoi, with the decimal point. The running value is rounded to float
// after each digit; a value that is not finite in float is rejected.
Boolean Fileclass::fnatof(float* val, const char* str) { return fnatofn(val, str, long(strlen(str))); }

Boolean Fileclass::fnatofn(float* val, const char* str, long len) {
  Plainnumtype num;
  if (len > 0 && fnplainnum(str, len, true, FLOATEXACT, &num) == len) {
    *val = fnplainfloat(num);
    return T;
  }
  // The full rules read a terminated text: the len characters alone, even
  // where str runs on (a field of a longer line).
  std::string own(str, size_t(len > 0 ? len : 0));
  str = own.c_str();
  long first, last;
  int ndec;
  bool neg;
  if (!fnnumtext(str, true, &first, &last, &ndec, &neg)) return F;
  float v = 0;
  double p = 1;  // 10^k
  for (long i = last; i >= first; i--) {
    if (str[i] == '.') continue;
    if (str[i] != '0') {
      v = float(double(v) + (str[i] - '0') * p);
      if (!std::isfinite(v)) return F;
    }
    p *= 10;
  }
  if (neg) v = -v;
  if (ndec > 0) {
    double d = 1;
    for (int j = 0; j < ndec; j++) d *= 10;
    v = float(double(v) / d);
  }
  if (!std::isfinite(v)) return F;
  *val = v;
  return T;
}

// ---------------------------------------------------------------- writing numbers

Boolean Fileclass::fnwritelong(long32 val) {
  char s[NUMTEXTSIZE];
  return fnputshort(s, long32(std::to_chars(s, s + sizeof s, val).ptr - s));
}

// Fixed point with prec decimals, independent of the locale. A value that
// rounds to zero is written without a sign. The text written is one that
// reads back (fnatof) to a value written the same way, so a file loaded and
// saved again is identical; a value without such a text fails the write.
// Below these magnitudes a float's neighbours lie closer than a quarter of
// the last written digit and the digits add up exactly: the text of a value
// always reads back to a value with the same text, no check needed.
Boolean Fileclass::fnfmtfloat(char* out, float val, int prec) {
  int len;
  return fnfmttext(out, val, prec, &len);
}

// fnfmtfloat, with the length of the text.
Boolean Fileclass::fnfmttext(char* out, float val, int prec, int* len) {
  static const float stable[] = {0, 0, 0, 4096.0f, 256.0f, 32.0f};
  if (!std::isfinite(val) || prec < 1 || prec > 5) return F;
  // Past 2^24 the digits no longer add up exactly and the text read back may
  // drift by a unit per round before it settles (a dozen rounds at most).
  for (int tries = 0; tries < 32; tries++) {
    char s[NUMTEXTSIZE];
    char* t = tries == 0 ? out : s;
    int n = fnfixedtext(t, val, prec);
    if (t[0] == '-' && fnzerotext(t + 1)) memmove(t, t + 1, size_t(n--));
    *len = n;
    if (tries == 0 && val > -stable[prec] && val < stable[prec]) return T;
    if (tries > 0) {
      if (strcmp(s, out) == 0) return T;
      memcpy(out, s, size_t(n + 1));
    }
    if (!fnatofn(&val, out, n)) return F;
  }
  return F;
}

Boolean Fileclass::fnwritefloat(float val, int prec) {
  char s[NUMTEXTSIZE];
  int n;
  if (!fnfmttext(s, val, prec, &n)) return fnfailvalue(val, prec);
  return fnputshort(s, n);
}

// One connection of a neuron line: a blank and the neuron number, then a
// blank and the weight when there is one, written as one text.
Boolean Fileclass::fnwritelink(long32 nr, const float* weight) {
  char s[3 * NUMTEXTSIZE];
  s[0] = ' ';
  long32 n = long32(std::to_chars(s + 1, s + NUMTEXTSIZE, nr).ptr - s);
  int len = 0;
  if (weight) {
    s[n++] = ' ';
    if (!fnfmttext(s + n, *weight, NETDECIMALS, &len)) return fnfailvalue(*weight, NETDECIMALS);
  }
  return fnputshort(s, n + len);
}

Boolean Fileclass::fnfailvalue(float val, int prec) {
  std::string how = prec > 0 ? "with " + std::to_string(prec) + " decimals" : "as a whole number";
  return fnfailat(0, ("value " + fnshort(val) + " cannot be written " + how).c_str());
}

// ---------------------------------------------------------------- helpers of the formats

// Skips one line whatever its length; F at the end of the file or on a
// line of blanks only, as fnfgetline.
Boolean Fileclass::fnskipline() {
  fnmarktoken();
  char c;
  do {
    if (!fngetc(&c)) return F;
  } while (fnisblank(c));
  Boolean content = fnislineend(c) ? F : T;
  while (!fnislineend(c)) {
    if (!fngetc(&c)) return content && !freaderr ? T : F;
  }
  return fnskiplineends() && content ? T : F;
}

// A line that must be there: why it is not, when it is not.
Boolean Fileclass::fngetlinemust(char* msg) {
  if (fnfgetline(msg)) return T;
  return fnfail(hfile < 0 && !msg[0] ? "the file ends" : "a line of blanks only");
}

// Why msg is not the word expected.
Boolean Fileclass::fnfailword(const char* expected, const char* msg) {
  return fnfail((std::string(expected) + " expected, found \"" + msg + "\"").c_str());
}

Boolean Fileclass::fnquickweight(float* val) {
  Plainnumtype num;
  long32 end = fnquickend(T, &num);
  if (!end || !fnisblank(fbuf[end])) return F;
  *val = fnplainfloat(num);
  fnquicktake(end);
  return T;
}

Boolean Fileclass::fngetlong(long32* val, Boolean last) {
  Plainnumtype num;
  long32 end = last ? 0 : fnquickend(F, &num);
  if (end && fnisblank(fbuf[end])) {
    *val = fnplainlong(num);
    fnquicktake(end);
    return T;
  }
  char msg[MAXMSG + 1], rest[MAXMSG + 1];
  Boolean conv;
  int place = fnplacelong(val, &conv, last, msg, rest);
  if (place != 1 && !conv) return fnfailnumber(msg, "a whole number");
  return fnfailplace(place, msg, rest);
}

// A whole number from lo to hi, followed by a blank; a word that is not
// one is named before its place on the line.
Boolean Fileclass::fngetlongof(long32* val, long32 lo, long32 hi, const char* expected) {
  char msg[MAXMSG + 1], rest[MAXMSG + 1];
  int place = fnplace(msg, rest, F);
  if (place != 1 && (!fnatoi(val, msg) || *val < lo || *val > hi)) return fnfailword(expected, msg);
  return place == 0 ? T : fnfailplace(place, msg, rest);
}

// One of the flag words "T" or "F", followed by a blank.
Boolean Fileclass::fngetflag(Boolean* flag) {
  char msg[MAXMSG + 1], rest[MAXMSG + 1];
  int place = fnplace(msg, rest, F);
  if (place != 1 && strcmp(msg, "T") != 0 && strcmp(msg, "F") != 0) return fnfailword("T or F", msg);
  if (!fnfailplace(place, msg, rest)) return F;
  *flag = msg[0] == 'T' ? T : F;
  return T;
}

// Puts context before the reason just recorded: "pattern 3, value 2: ...".
Boolean Fileclass::fnframe(const std::string& context) {
  if (!fiofail) fnframefailure(context.c_str());
  return F;
}
