// Text file access: the one buffered file, paths, copy, the tokenizer and
// the strict number readers.
#include "store/file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "store/failure.h"
#include "wsys/files.h"
#include "wsys/queue.h"

namespace {

const long32 FBUFSIZE = 256;
const int MAXMSG = 80;  // characters a line or word buffer takes before it overflows

bool fnisblank(char c) { return c == ' ' || c == '\t'; }
bool fnislineend(char c) { return c == '\r' || c == '\n'; }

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
    : hfile(-1), fbuf(), fbufpos(0), fnowpos(0), fwriting(F), freaderr(F), fpath(), fline(1),
      ftokline(1), fiofail(F) {}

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
  if (!path[0]) return fnfailat(0, "not a valid file name");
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
  if (!src[0] || !dst[0]) return fnfailat(0, "not a valid file name");
  int16 hsrc = wsys::fnopenread(src);
  if (hsrc < 0) return fnfailopen(src);
  if (!fnfopen(dst, T)) {
    wsys::fnclose(hsrc, F);
    return F;
  }
  char block[FBUFSIZE];
  Boolean ok = T;
  long32 n;
  do {
    n = wsys::fnreadblock(hsrc, block, FBUFSIZE);
    if (n < 0) {
      std::string what = std::string("reading failed: ") + wsys::fnlasterror();
      fnnotefailure(src, 0, what.c_str());
      ok = F;
    }
    if (ok && n > 0) ok = fnfwriteblock(block, n);
    if (ok && !fnabort()) ok = fnfailat(0, "stopped by Suspend");
  } while (ok && n > 0);
  ok = ok ? fnfclose(T) : (fnfclose(F), F);
  wsys::fnclose(hsrc, F);
  return ok;
}

// ---------------------------------------------------------------- buffered file

Boolean Fileclass::fnfopen(const char* name, Boolean create) {
  fnfclose(F);
  snprintf(fpath, sizeof fpath, "%s", name ? name : "");
  fline = ftokline = 1;
  fiofail = F;
  hfile = create ? wsys::fncreate(name) : wsys::fnopenread(name);
  fwriting = create && hfile >= 0 ? T : F;
  freaderr = F;
  if (hfile >= 0) return T;
  std::string what = std::string(create ? "cannot be written: " : "cannot be read: ") +
                     wsys::fnlasterror();
  return fnfailat(0, what.c_str());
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

Boolean Fileclass::fnfail(const char* what) { return fnfailat(fwriting ? 0 : ftokline, what); }

Boolean Fileclass::fnfailat(long32 line, const char* what) {
  fnnotefailure(fpath, line, what);
  return F;
}

Boolean Fileclass::fnfclose(Boolean flush) {
  Boolean ok = T;
  if (hfile >= 0) {
    Boolean commit = flush && fwriting ? T : F;
    if (commit && fbufpos > 0 && wsys::fnwriteblock(hfile, fbuf, fbufpos) != fbufpos) {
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
      if (!fnabort()) fnfailio(fline, "stopped by Suspend");
      else if ((n = wsys::fnreadblock(hfile, fbuf, FBUFSIZE)) < 0)
        fnfailio(fline, std::string("reading failed: ") + wsys::fnlasterror());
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
      Boolean ok = fnabort();
      if (!ok) fnfailio(0, "stopped by Suspend");
      if (ok && wsys::fnwriteblock(hfile, fbuf, FBUFSIZE) != FBUFSIZE)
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
  for (long32 k = 1; k <= dec; k++) fline -= fbuf[fnowpos - k] == '\n';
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
  ftokline = fline;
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
  msg[0] = 0;
  ftokline = fline;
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
  return fnfailplace(fnplace(msg, rest, last), msg, rest);
}

int Fileclass::fnplace(char* msg, char* rest, Boolean last) {
  rest[0] = 0;
  Boolean more = fnfgetword(msg);
  if (!msg[0]) return 1;
  if (!last) return more ? 0 : 2;
  if (!more) return 0;
  return !fnfgetword(rest) && !rest[0] && !freaderr ? 0 : 3;
}

Boolean Fileclass::fnfailplace(int place, const char* msg, const char* rest) {
  // At the end of the file the last line is meant, not the one after it.
  long32 last = fline > 1 && hfile < 0 ? fline - 1 : fline;
  switch (place) {
    case 0: return T;
    case 1: return hfile < 0 ? fnfailat(last, "the file ends") : fnfail("the line ends");
    case 2: return fnfail(((fline > ftokline ? "the line ends after \"" : "the file ends after \"") +
                           std::string(msg) + "\"").c_str());
    default: return fnfail(("\"" + std::string(rest) + "\" follows where the line should end").c_str());
  }
}

// Why msg is no number of the kind asked for.
Boolean Fileclass::fnfailnumber(const char* msg, const char* kind) {
  return fnfail(("\"" + std::string(msg) + "\" is not " + kind).c_str());
}

Boolean Fileclass::fnfgetfloat(float* flval, float min, float max, Boolean bin, Boolean test, Boolean last) {
  char msg[MAXMSG + 1], rest[MAXMSG + 1];
  int place = fnplace(msg, rest, last);
  if (place != 1 && !fnatof(flval, msg)) return fnfailnumber(msg, "a number");
  if (!fnfailplace(place, msg, rest)) return F;
  float v = *flval;
  std::string lo = fnshort(min), hi = fnshort(max), mid = fnshort((min + max) / 2);
  if (bin) {
    if (v == min || v == max || (test && v == (min + max) / 2)) return T;
    return fnfail((msg + std::string(" is not ") + lo + (test ? ", " + mid + " or " : " or ") + hi).c_str());
  }
  if (min <= v && v <= max) return T;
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
Boolean Fileclass::fnatoi(long32* val, const char* str) {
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
Boolean Fileclass::fnatof(float* val, const char* str) {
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
  char s[16];
  *std::to_chars(s, s + sizeof s - 1, val).ptr = 0;
  return fnfwrite(s);
}

// Fixed point with prec decimals, independent of the locale. A value that
// rounds to zero is written without a sign. The text written is one that
// reads back (fnatof) to a value written the same way, so a file loaded and
// saved again is identical; a value without such a text fails the write.
// Below these magnitudes a float's neighbours lie closer than a quarter of
// the last written digit and the digits add up exactly: the text of a value
// always reads back to a value with the same text, no check needed.
Boolean Fileclass::fnfmtfloat(char* out, float val, int prec) {
  static const float stable[] = {0, 0, 0, 4096.0f, 256.0f, 32.0f};
  if (!std::isfinite(val) || prec < 1 || prec > 5) return F;
  // Past 2^24 the digits no longer add up exactly and the text read back may
  // drift by a unit per round before it settles (a dozen rounds at most).
  for (int tries = 0; tries < 32; tries++) {
    char s[64];
    *std::to_chars(s, s + sizeof s - 1, double(val), std::chars_format::fixed, prec).ptr = 0;
    if (s[0] == '-' && strspn(s + 1, "0.") == strlen(s + 1)) memmove(s, s + 1, strlen(s));
    if (tries > 0 && strcmp(s, out) == 0) return T;
    strcpy(out, s);
    if (tries == 0 && val > -stable[prec] && val < stable[prec]) return T;
    if (!fnatof(&val, s)) return F;
  }
  return F;
}

Boolean Fileclass::fnwritefloat(float val, int prec) {
  char s[64];
  if (!fnfmtfloat(s, val, prec)) return fnfailvalue(val, prec);
  return fnfwrite(s);
}

Boolean Fileclass::fnfailvalue(float val, int prec) {
  std::string how = prec > 0 ? "with " + std::to_string(prec) + " decimals" : "as a whole number";
  return fnfailat(0, ("value " + fnshort(val) + " cannot be written " + how).c_str());
}

// ---------------------------------------------------------------- helpers of the formats

// Skips one line whatever its length; F at the end of the file or on a
// line of blanks only, as fnfgetline.
Boolean Fileclass::fnskipline() {
  ftokline = fline;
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

Boolean Fileclass::fngetlong(long32* val, Boolean last) {
  char msg[MAXMSG + 1], rest[MAXMSG + 1];
  int place = fnplace(msg, rest, last);
  if (place != 1 && !fnatoi(val, msg)) return fnfailnumber(msg, "a whole number");
  return fnfailplace(place, msg, rest);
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
