#include "interchange/csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "store/failure.h"
#include "store/numtext.h"
#include "wsys/files.h"

namespace {

const int64_t MAXTEXTBYTES = int64_t(1) << 28;  // a whole text file, at most 256 MiB
const long32 CSVBLOCK = 1 << 20;                // the read block of a CSV file
const long32 CSVMAXLINE = 1 << 26;              // the longest line a CSV file may have
const int64_t MAXWIDTH = 999999;                // values a row may have

std::string fnat(long32 line, long32 col) {
  std::string s = "line " + std::to_string(line);
  if (col > 0) s += ", column " + std::to_string(col);
  return s;
}

// ---------------------------------------------------------------- lines and fields

// The lines of a CSV text in memory or of a file read a block at a time,
// without their ends ("\n" or "\r\n"), a UTF-8 byte-order mark dropped.
class Csvsourceclass {
 public:
  explicit Csvsourceclass(const std::string& text) : mem(&text) {}
  ~Csvsourceclass() {
    if (h >= 0) wsys::fnclose(h, F);
  }
  Csvsourceclass(const Csvsourceclass&) = delete;
  Csvsourceclass& operator=(const Csvsourceclass&) = delete;
  Csvsourceclass() = default;

  // The file at path, or a pipe (or "-") copied first to *spool, a
  // temporary file both passes read; with *spool set already, that copy.
  Boolean fnopen(const char* path, std::shared_ptr<std::FILE>* spool, std::string* why) {
    buf.resize(size_t(CSVBLOCK));
    if (*spool) {
      fp = spool->get();
      std::rewind(fp);
      return T;
    }
    h = wsys::fnopenstream(path);
    if (h < 0) {
      *why = std::string(path) + " could not be opened: " + wsys::fnlasterror();
      return F;
    }
    // The standard input cannot be opened again for the second pass.
    if (wsys::fnfilesize(h) >= 0 && std::strcmp(path, "-") != 0) return T;
    std::FILE* t = std::tmpfile();
    if (!t) {
      *why = std::string(path) + ": no temporary file for what the pipe gives";
      return F;
    }
    spool->reset(t, std::fclose);
    long32 got;
    while ((got = wsys::fnreadblock(h, buf.data(), long32(buf.size()))) > 0)
      if (std::fwrite(buf.data(), 1, size_t(got), t) != size_t(got)) got = -1;
    wsys::fnclose(h, F);
    h = -1;
    if (got < 0 || std::fflush(t) != 0) {
      *why = std::string(path) + " could not be read";
      return F;
    }
    fp = t;
    std::rewind(fp);
    return T;
  }

  // The next line into *p, *n; F at the end of the text (ioerr: a read failed,
  // toolong: a line beyond CSVMAXLINE).
  Boolean fnline(const char** p, size_t* n) {
    if (mem) {
      if (pos >= mem->size()) return F;
      const char* s = mem->data() + pos;
      const char* e = static_cast<const char*>(std::memchr(s, '\n', mem->size() - pos));
      size_t len = e ? size_t(e - s) : mem->size() - pos;
      pos += len + 1;
      return fntake(s, len, p, n);
    }
    for (;;) {
      const char* s = buf.data() + start;
      const char* e = static_cast<const char*>(std::memchr(s, '\n', end - start));
      if (e || (eof && end > start)) {
        size_t len = e ? size_t(e - s) : end - start;
        start += len + (e ? 1 : 0);
        return fntake(s, len, p, n);
      }
      if (eof) return F;
      if (!fnfill()) return F;
    }
  }
  long32 lineno = 0;
  Boolean ioerr = F, toolong = F;

 private:
  Boolean fntake(const char* s, size_t len, const char** p, size_t* n) {
    lineno++;
    if (lineno == 1 && len >= 3 && std::memcmp(s, "\xEF\xBB\xBF", 3) == 0) {
      s += 3;
      len -= 3;
    }
    if (len > 0 && s[len - 1] == '\r') len--;
    *p = s;
    *n = len;
    return T;
  }
  // More of the file after what is left of the block, which grows for a line
  // longer than it.
  Boolean fnfill() {
    size_t left = end - start;
    if (start > 0) std::memmove(buf.data(), buf.data() + start, left);
    start = 0;
    end = left;
    if (end == buf.size()) {
      if (buf.size() >= size_t(CSVMAXLINE)) {
        toolong = T;
        return F;
      }
      buf.resize(buf.size() * 2);
    }
    long32 got = fp ? long32(std::fread(buf.data() + end, 1, buf.size() - end, fp))
                    : wsys::fnreadblock(h, buf.data() + end, long32(buf.size() - end));
    if (fp && std::ferror(fp)) got = -1;
    if (got < 0) {
      ioerr = T;
      return F;
    }
    if (got == 0) eof = T;
    end += size_t(got);
    return T;
  }

  const std::string* mem = nullptr;
  size_t pos = 0;
  int16 h = -1;
  std::FILE* fp = nullptr;  // the spool, owned by the import
  std::vector<char> buf;
  size_t start = 0, end = 0;
  Boolean eof = F;
};

// A field as a message shows it: a NUL or other control byte as an escape,
// so that the message is never cut short.
std::string fnshown(const std::string& f) {
  std::string t;
  for (unsigned char c : f) {
    if (c == 0) {
      t += "\\0";
    } else if (c < 0x20 || c == 0x7f) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02x", c);
      t += esc;
    } else {
      t += char(c);
    }
  }
  return t;
}

// The separator of a file: the one given, else a tab, a semicolon or a
// comma, the first of them the line holds.
char fnseparator(const char* l, size_t n, char given) {
  if (given) return given;
  if (std::memchr(l, '\t', n)) return '\t';
  return std::memchr(l, ';', n) ? ';' : ',';
}

struct Spantype {
  const char* p;
  size_t n;
  std::string fnstr() const { return std::string(p, n); }
  std::string fnshow() const { return fnshown(fnstr()); }
};

// The fields of one line: separators sep, blanks around a field and one pair
// of double quotes dropped.
void fnfields(const char* s, size_t n, char sep, std::vector<Spantype>* f) {
  f->clear();
  size_t pos = 0;
  for (;;) {
    size_t end = pos;  // a loop, not memchr: the fields are short
    while (end < n && s[end] != sep) end++;
    Boolean last = end == n ? T : F;
    size_t a = pos, b = end;
    while (a < b && (s[a] == ' ' || s[a] == '\t')) a++;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) b--;
    if (b - a >= 2 && s[a] == '"' && s[b - 1] == '"') {
      a++;
      b--;
    }
    f->push_back(Spantype{s + a, b - a});
    if (last) return;
    pos = end + 1;
  }
}

// A class name is kept on a line of its own in the scaling file: no control
// characters.
Boolean fnclassnameok(const char* s, size_t n) {
  for (size_t k = 0; k < n; k++)
    if ((unsigned char)s[k] < 0x20 || s[k] == 0x7f) return F;
  return n > 0 ? T : F;
}

Boolean fnblank(const char* s, size_t n) {
  for (size_t k = 0; k < n; k++)
    if (s[k] != ' ' && s[k] != '\t' && s[k] != ';' && s[k] != ',') return F;
  return T;
}

// The data rows of a CSV source: blank lines skipped, the separator taken
// from the first line, a first row without any number taken as the header.
class Csvrowsclass {
 public:
  Csvrowsclass(Csvsourceclass* s, char given, Boolean fann = F) : src(s), sep(0), given(given), fann(fann) {}
  // The next row's fields into fields (with split F after the first row:
  // only the row); F at the end.
  Boolean fnnext(Boolean split = T) {
    if (fann) return fnnextfann();
    const char* p;
    size_t n;
    while (src->fnline(&p, &n)) {
      if (fnblank(p, n)) continue;
      if (!sep) sep = fnseparator(p, n, given);
      if (!split && !first) return T;
      fnfields(p, n, sep, &fields);
      if (first) {
        first = F;
        Boolean anynumber = F;
        float v;
        for (const Spantype& f : fields)
          if (fnnumber(f, &v)) anynumber = T;
        if (!anynumber) continue;  // the header row
      }
      return T;
    }
    return F;
  }
  long32 fnline() const { return src->lineno; }
  // The line and column of field c of the row, for messages.
  std::string fnplace(long32 c) const {
    if (!fann) return fnat(src->lineno, c + 1);
    return c < fannin ? fnat(inline_, c + 1) : fnat(src->lineno, c - fannin + 1);
  }
  // The number of a field: digits with a decimal point, or where commas do
  // not separate a decimal comma ("0,5"). A NUL ends the text a number
  // reader sees: such a field is no number.
  // *fine (when not null): more than three digits after the decimal point
  // or comma, a value the pattern file may store changed.
  Boolean fnnumber(const Spantype& f, float* v, Boolean* fine = nullptr) const {
    const char *dot = nullptr, *comma = nullptr;
    for (size_t k = 0; k < f.n; k++) {  // one pass: fields are short
      char c = f.p[k];
      if (c == 0) return F;
      if (c == '.') dot = f.p + k;
      else if (c == ',') comma = f.p + k;
    }
    if (fann) return fnfannnumber(f, v);
    const char* pt = dot ? dot : sep != ',' ? comma : nullptr;
    if (fine) *fine = pt && size_t(f.p + f.n - pt) > 4 ? T : F;
    if (!dot && comma && sep != ',') {
      std::string t = f.fnstr();
      std::replace(t.begin(), t.end(), ',', '.');
      return fs.fnatofn(v, t.data(), long(t.size()));
    }
    return fs.fnatofn(v, f.p, long(f.n));
  }

  std::vector<Spantype> fields;
  mutable Fileclass fs;  // its number reader
  // A FANN data file: the counts of its first line, and why its lines do
  // not hold them (empty while they do).
  long32 fanndata = -1, fannin = 0, fannout = 0;
  std::string fail;

 private:
  // The next non-blank line split at runs of blanks into *f (appended).
  Boolean fnblankfields(std::vector<Spantype>* f) {
    const char* p;
    size_t n;
    while (src->fnline(&p, &n)) {
      size_t k = 0;
      Boolean any = F;
      while (k < n) {
        while (k < n && (p[k] == ' ' || p[k] == '\t')) k++;
        size_t a = k;
        while (k < n && p[k] != ' ' && p[k] != '\t') k++;
        if (k > a) {
          f->push_back(Spantype{p + a, k - a});
          any = T;
        }
      }
      if (any) return T;
    }
    return F;
  }
  // A FANN number: as C writes it, with an exponent too; finite in float.
  Boolean fnfannnumber(const Spantype& f, float* v) const {
    double d = 0;
    const char* b = f.p + (f.n > 0 && f.p[0] == '+' ? 1 : 0);
    auto r = std::from_chars(b, f.p + f.n, d);
    if (r.ec != std::errc() || r.ptr != f.p + f.n || !std::isfinite(float(d))) return F;
    *v = float(d);
    return T;
  }
  // The counts line, then each pattern: a line of its inputs and a line of
  // its outputs (the lines' contents are copied: a line of the block may
  // move when the next is read).
  Boolean fnnextfann() {
    if (!fail.empty()) return F;
    std::vector<Spantype> f;
    if (fanndata < 0) {
      if (!fnblankfields(&f)) {
        fail = "the counts line (patterns, inputs, outputs) expected";
        return F;
      }
      long32 c[3];
      for (int k = 0; k < 3; k++) {
        auto r = k < int(f.size()) ? std::from_chars(f[size_t(k)].p, f[size_t(k)].p + f[size_t(k)].n, c[k])
                                   : std::from_chars_result{nullptr, std::errc::invalid_argument};
        if (f.size() != 3 || r.ec != std::errc() || r.ptr != f[size_t(k)].p + f[size_t(k)].n || c[k] < 0 ||
            c[k] > 9999999) {
          fail = fnat(src->lineno, 0) + ": three counts expected (patterns, inputs, outputs)";
          return F;
        }
      }
      fanndata = c[0];
      fannin = c[1];
      fannout = c[2];
    }
    f.clear();
    if (!fnblankfields(&f)) {
      if (got != fanndata)
        fail = fnat(src->lineno, 0) + ": the file ends after " + std::to_string(got) +
               (got == 1 ? " pattern; line 1 says " : " patterns; line 1 says ") +
               std::to_string(fanndata);
      return F;
    }
    if (got == fanndata) {
      fail = fnat(src->lineno, 0) + ": more than the " + std::to_string(fanndata) + " patterns line 1 says";
      return F;
    }
    auto holds = [this](const std::vector<Spantype>& g, long32 want, const char* what) {
      if (long32(g.size()) == want) return T;
      fail = fnat(src->lineno, 0) + ": " + std::to_string(g.size()) + (g.size() == 1 ? " value, " : " values, ") +
             std::to_string(want) + " " + what + " expected (pattern " + std::to_string(got + 1) + ")";
      return F;
    };
    if (!holds(f, fannin, "inputs")) return F;
    inline_ = src->lineno;
    text.clear();
    for (const Spantype& s : f) text += s.fnstr() + ' ';
    std::vector<Spantype> g;
    if (!fnblankfields(&g)) {
      fail = fnat(src->lineno, 0) + ": the outputs of pattern " + std::to_string(got + 1) + " expected, the file ends";
      return F;
    }
    if (!holds(g, fannout, "outputs")) return F;
    for (const Spantype& s : g) text += s.fnstr() + ' ';
    fields.clear();
    for (size_t k = 0, a = 0; k < text.size(); k++)
      if (text[k] == ' ') {
        fields.push_back(Spantype{text.data() + a, k - a});
        a = k + 1;
      }
    got++;
    return T;
  }

  Csvsourceclass* src;
  char sep;
  char given;
  Boolean fann;
  Boolean first = T;
  long32 got = 0, inline_ = 0;
  std::string text;
};

// ---------------------------------------------------------------- the import

// Running sums of one input column (Welford's mean and squared deviations).
struct Colstatstype {
  double min = 0, max = 0, mean = 0, m2 = 0;
  int64_t n = 0;
  void fnadd(double v) {
    if (n == 0 || v < min) min = v;
    if (n == 0 || v > max) max = v;
    n++;
    double d = v - mean;
    mean += d / double(n);
    m2 += d * (v - mean);
  }
};

// The group of value k of a row and whether it is binary.
Boolean fnbinary(const Netpattype* netpat, long32 k) {
  // Columns run inputs, then the second input group when asinp is set, then outputs. With 3 inputs
  // and asinp, k 0 to 5 follow inbin and k 6 onwards follow outbin.
  return k < netpat->ninneu * (netpat->asinp ? 2 : 1) ? netpat->inbin : netpat->outbin;
}

std::string fnrangetext(const Netpattype* netpat, Boolean bin) {
  return bin ? (netpat->unipol ? " is not a binary value (0 or 1)" : " is not a binary value (-1 or 1)")
             : (netpat->unipol ? " is outside 0 to 1" : " is outside -1 to 1");
}

// Classes in output order: numerically when every name is a number, else by
// their text.
std::vector<std::string> fnsortclasses(const std::map<std::string, int>& found) {
  std::vector<std::string> names;
  Fileclass fs;
  Boolean numeric = T;
  for (const auto& kv : found) {
    names.push_back(kv.first);
    float v;
    if (!fs.fnatofn(&v, kv.first.data(), long(kv.first.size()))) numeric = F;
  }
  if (numeric)
    std::stable_sort(names.begin(), names.end(), [&fs](const std::string& x, const std::string& y) {
      float a = 0, b = 0;
      fs.fnatofn(&a, x.data(), long(x.size()));
      fs.fnatofn(&b, y.data(), long(y.size()));
      return a < b;
    });
  return names;
}

// One pass over the rows: the scan (out null: check, count, collect) or the
// conversion (each row made and handed to out).
class Csvpassclass {
 public:
  Csvpassclass(Netpattype* p, Csvimporttype* i, std::string* w) : netpat(p), imp(i), why(w) {}

  // Both passes: F with the reason.
  Boolean fnrun(Csvsourceclass* src, Boolean convert, const std::function<Boolean(const float*, long32)>& out);

 private:
  Boolean fnshape(const Csvrowsclass& rows);
  Boolean fnrow(const Csvrowsclass& rows, Boolean convert, std::vector<float>* row);
  Boolean fnfinish();
  Boolean fnscaled() const { return imp->scaling.method != CSVNOSCALE || imp->opt.scale != CSVNOSCALE ? T : F; }
  // A value the pattern file stores changed is counted, with the change.
  void fnrounding(float v, Boolean bin) {
    float stored = v;
    if (!imp->fs.fnpatstored(&stored, bin, netpat->test)) return;
    float change = stored > v ? stored - v : v - stored;
    if (change > 0) {
      imp->rounded++;
      if (change > imp->maxchange) imp->maxchange = change;
    }
  }
  double fnscale(long32 j, double v);

  Netpattype* netpat;
  Csvimporttype* imp;
  std::string* why;
  std::vector<Colstatstype> stats;
  std::map<std::string, int> found;  // class names of the scan
  Boolean shaped = F;
};

// The counts a class column leaves open, from the first row.
Boolean Csvpassclass::fnshape(const Csvrowsclass& rows) {
  shaped = T;
  if (imp->opt.fann) {
    netpat->ninneu = rows.fannin;
    netpat->noutneu = rows.fannout;
    return T;
  }
  long32 k = imp->opt.classcol;
  if (k <= 0) return T;
  if (size_t(k) > rows.fields.size()) {
    *why = fnat(rows.fnline(), 0) + ": class column " + std::to_string(k) + ", but the row has " +
           std::to_string(rows.fields.size()) + (rows.fields.size() == 1 ? " value" : " values");
    return F;
  }
  if (netpat->ninneu == 0) netpat->ninneu = long32(rows.fields.size()) - 1;
  return T;
}

double Csvpassclass::fnscale(long32 j, double v) {
  const Csvscalingtype& s = imp->scaling;
  double lo = netpat->unipol ? 0.0 : -1.0, c;
  if (s.method == CSVMINMAX) {
    double span = s.b[size_t(j)] - s.a[size_t(j)];
    c = span > 0 ? (v - s.a[size_t(j)]) / span * 2.0 - 1.0 : 0.0;
  } else {
    c = s.b[size_t(j)] > 0 ? (v - s.a[size_t(j)]) / s.b[size_t(j)] / 3.0 : 0.0;
  }
  // Within the range but for what the scaling of another file puts beyond it.
  if (c < -1.0 || c > 1.0) {
    imp->clipped++;
    c = c < -1.0 ? -1.0 : 1.0;
  }
  return lo == 0.0 ? (c + 1.0) / 2.0 : c;
}

Boolean Csvpassclass::fnrow(const Csvrowsclass& rows, Boolean convert, std::vector<float>* row) {
  const std::vector<Spantype>& f = rows.fields;
  long32 line = rows.fnline();
  long32 k = imp->opt.classcol;
  long32 nin = netpat->ninneu;
  // An input file keeps no outputs: its class column is left out.
  long32 nvals = k > 0 ? nin : nin + netpat->noutneu;
  int64_t want = int64_t(nvals) + (k > 0 ? 1 : 0);
  if (int64_t(f.size()) != want) {
    *why = fnat(line, 0) + ": " + std::to_string(f.size()) + (f.size() == 1 ? " value, " : " values, ") +
           std::to_string(want) + " expected";
    return F;
  }
  row->assign(size_t(nin + netpat->noutneu), 0.0f);
  long32 j = 0;
  for (long32 c = 0; c < long32(f.size()); c++) {
    const Spantype& s = f[size_t(c)];
    if (c + 1 == k) {
      if (s.n == 0) {
        *why = rows.fnplace(c) + ": no class name";
        return F;
      }
      if (!fnclassnameok(s.p, s.n)) {
        *why = rows.fnplace(c) + ": the class name \"" + s.fnshow() + "\" holds a control character";
        return F;
      }
      if (!convert) {
        found.emplace(s.fnstr(), 0);
        continue;
      }
      if (netpat->test) continue;
      const std::vector<std::string>& cls = imp->scaling.classes;
      auto at = std::find(cls.begin(), cls.end(), s.fnstr());
      if (at == cls.end()) {
        *why = rows.fnplace(c) + ": the class \"" + s.fnshow() + "\" is none of the " +
               std::to_string(cls.size()) + " classes";
        return F;
      }
      float hi = 1.0f, lo = netpat->unipol ? 0.0f : -1.0f;
      for (long32 o = 0; o < netpat->noutneu; o++)
        (*row)[size_t(nin + o)] = o == long32(at - cls.begin()) ? hi : lo;
      continue;
    }
    float x = 0;
    Boolean fine = F;
    if (!rows.fnnumber(s, &x, &fine)) {
      *why = rows.fnplace(c) + ": \"" + s.fnshow() + "\" is not a number (digits with a decimal point)";
      return F;
    }
    Boolean scaled = j < nin && fnscaled() ? T : F;
    if (!scaled || imp->opt.like || convert) {
      float v = scaled ? float(fnscale(j, double(x))) : x;
      Boolean bin = fnbinary(netpat, j);
      if (!scaled && !Fileclass::fnvalueok(v, netpat->unipol ? 0.0f : -1.0f, 1.0f, bin, netpat->test)) {
        *why = rows.fnplace(c) + ": " + s.fnshow() + fnrangetext(netpat, bin);
        return F;
      }
      (*row)[size_t(j)] = v;
      if (convert && !scaled && fine) fnrounding(v, bin);
    }
    if (scaled && !convert && !imp->opt.like) stats[size_t(j)].fnadd(double(x));
    j++;
  }
  return T;
}

// After the scan: the classes, the outputs they need, the scaling.
Boolean Csvpassclass::fnfinish() {
  Csvscalingtype& s = imp->scaling;
  const Csvscalingtype* like = imp->opt.like;
  if (imp->opt.classcol > 0) {
    if (like && !like->classes.empty()) {
      for (const auto& kv : found)
        if (std::find(like->classes.begin(), like->classes.end(), kv.first) == like->classes.end()) {
          *why = "the class \"" + kv.first + "\" is none of the " + std::to_string(like->classes.size()) +
                 " classes of the scaling given";
          return F;
        }
      s.classes = like->classes;
    } else {
      s.classes = fnsortclasses(found);
    }
    long32 ncls = long32(s.classes.size());
    if (!netpat->test) {
      if (netpat->noutneu == 0) netpat->noutneu = ncls;
      if (ncls > netpat->noutneu) {
        *why = std::to_string(ncls) + " classes in column " + std::to_string(imp->opt.classcol) +
               ", more than the " + std::to_string(netpat->noutneu) +
               (netpat->noutneu == 1 ? " output" : " outputs");
        return F;
      }
    }
  }
  if (imp->opt.scale != CSVNOSCALE && !like) {
    s.method = imp->opt.scale;
    s.a.clear();
    s.b.clear();
    for (const Colstatstype& c : stats) {
      s.a.push_back(s.method == CSVMINMAX ? c.min : c.mean);
      s.b.push_back(s.method == CSVMINMAX ? c.max : (c.n > 0 ? std::sqrt(c.m2 / double(c.n)) : 0.0));
    }
  }
  s.unipol = netpat->unipol;
  return T;
}

Boolean Csvpassclass::fnrun(Csvsourceclass* src, Boolean convert,
                            const std::function<Boolean(const float*, long32)>& out) {
  Csvrowsclass rows(src, imp->opt.sep, imp->opt.fann);
  std::vector<float> row;
  long32 n = 0;
  if (!convert) imp->npat = 0;
  imp->clipped = imp->rounded = 0;
  imp->maxchange = 0;
  // A scan that only counts takes the first row whole (the header, the
  // shape), the others as lines.
  const Csvopttype& o = imp->opt;
  Boolean count = !convert && !o.check && o.classcol == 0 && o.scale == CSVNOSCALE && !o.like ? T : F;
  while (rows.fnnext(count && shaped ? F : T)) {
    Boolean counted = count && shaped ? T : F;
    if (!shaped) {
      if (!fnshape(rows)) return F;
      int64_t width = int64_t(netpat->ninneu) + netpat->noutneu;
      if (netpat->ninneu < 0 || netpat->noutneu < 0 || (width < 1 && imp->opt.classcol == 0) ||
          width > MAXWIDTH) {
        *why = "the pattern file needs 1 to 999999 values a row";
        return F;
      }
      if (!convert) stats.assign(size_t(netpat->ninneu), Colstatstype());
      // The scaling of another file is for as many inputs, or none of its pairs is used.
      const Csvscalingtype* like = imp->opt.like;
      if (like && like->method != CSVNOSCALE && long32(like->a.size()) != netpat->ninneu) {
        *why = "the scaling given is for " + std::to_string(like->a.size()) + " inputs, the file has " +
               std::to_string(netpat->ninneu);
        return F;
      }
    }
    if (!count && !fnrow(rows, convert, &row)) return F;
    if (counted) {
      if (n >= 9999999) break;  // the conversion says where
      n++;
      continue;
    }
    if (n >= 9999999 || (int64_t(n) + 1) * (int64_t(netpat->ninneu) + netpat->noutneu) > INT32_MAX) {
      *why = fnat(rows.fnline(), 0) + ": too many patterns";
      return F;
    }
    if (convert && !out(row.data(), n)) return F;
    n++;
  }
  if (!rows.fail.empty()) {
    *why = rows.fail;
    return F;
  }
  if (src->ioerr || src->toolong) {
    *why = fnat(src->lineno + 1, 0) + (src->ioerr ? ": the file could not be read on"
                                                  : ": a line longer than 64 MiB");
    return F;
  }
  // A pattern file of no patterns is refused by every reader.
  if (n == 0) {
    *why = "the file holds no patterns";
    return F;
  }
  if (!convert) {
    imp->npat = n;
    return fnfinish();
  }
  if (n != imp->npat) {
    *why = "the file changed while it was read (" + std::to_string(n) + " rows, before " +
           std::to_string(imp->npat) + ")";
    return F;
  }
  return T;
}

// The import's own checks of netpat and its options before any row.
Boolean fnimportok(const Netpattype* netpat, const Csvimporttype* imp, std::string* why) {
  const Csvopttype& o = imp->opt;
  if ((o.scale != CSVNOSCALE || (o.like && o.like->method != CSVNOSCALE)) && netpat->inbin) {
    *why = "scaled inputs are continuous, not binary";
    return F;
  }
  if (o.classcol < 0) {
    *why = "the class column is 1 or more";
    return F;
  }
  return T;
}

Boolean fnscan(Csvsourceclass* src, Netpattype* netpat, Csvimporttype* imp, std::string* why) {
  netpat->asinp = F;
  netpat->output = F;
  if (!fnimportok(netpat, imp, why)) return F;
  int64_t width = int64_t(netpat->ninneu) + netpat->noutneu;
  if (imp->opt.classcol == 0 && !imp->opt.fann && (netpat->ninneu < 0 || netpat->noutneu < 0 || width < 1 || width > MAXWIDTH)) {
    *why = "the pattern file needs 1 to 999999 values a row";
    return F;
  }
  if (imp->opt.like) imp->scaling = *imp->opt.like;
  Csvpassclass pass(netpat, imp, why);
  if (!pass.fnrun(src, F, nullptr)) return F;
  if (int64_t(netpat->ninneu) + netpat->noutneu < 1) {
    *why = "the pattern file needs 1 to 999999 values a row";
    return F;
  }
  return T;
}

// Why a pattern file could not be read: what the store found there (file,
// line, what was wrong) when it recorded it.
std::string fnunreadable(const char* kind, const char* fname) {
  std::string why = std::string("the ") + kind + " file " + fname + " could not be read";
  if (fnhasfailure()) why += ": " + fnfailuretext();
  // Cleared once quoted, so that a later message does not repeat this failure.
  fnclearfailure();
  return why;
}

// Computed in 64 bits because doubling the input count could overflow a long32 before the limit is
// checked.
int64_t fnwidth(const Netpattype* netpat) {
  return int64_t(netpat->ninneu) * (netpat->asinp ? 2 : 1) + netpat->noutneu;
}

// One CSV cell of value k of a row at cell (room for NUMTEXTSIZE); its
// length, or -1 for a value with no text.
int fncsvcell(Fileclass* fs, Boolean bin, float v, char* cell) {
  // A binary value is whole, but for the mid value (0.5 when unipolar) an
  // input or result file may hold; that one keeps its decimals.
  if (bin && !(v > -1.0f && v < 1.0f && v != 0.0f)) {
    if (!(v > -2147483649.0f && v < 2147483648.0f)) return -1;
    return std::snprintf(cell, 64, "%ld", static_cast<long>(long32(v)));
  }
  int len;
  return fs->fnfmttext(cell, v, 3, &len) ? len : -1;
}

std::string fncsvheader(const Netpattype* netpat) {
  std::string text;
  const char* groups[3] = {"I", netpat->asinp ? "AI" : nullptr, "O"};
  long32 counts[3] = {netpat->ninneu, netpat->ninneu, netpat->noutneu};
  Boolean firstcell = T;
  for (int g = 0; g < 3; g++) {
    if (!groups[g]) continue;
    for (long32 k = 1; k <= counts[g]; k++) {
      text += (firstcell ? "" : ",") + std::string(groups[g]) + std::to_string(k);
      firstcell = F;
    }
  }
  return text + "\n";
}

// Text made a row at a time, without zero-filling the room it takes.
class Csvbufclass {
 public:
  // Room for n more characters at the end.
  char* fnroom(size_t n) {
    if (len + n > cap) {
      size_t c = std::max(2 * cap, len + n);
      std::unique_ptr<char[]> d(new char[c]);
      if (len) std::memcpy(d.get(), data.get(), len);
      data = std::move(d);
      cap = c;
    }
    return data.get() + len;
  }
  std::unique_ptr<char[]> data;
  size_t cap = 0, len = 0;
};

// One row as CSV text appended to out.
Boolean fncsvrow(Fileclass* fs, const Netpattype* netpat, const float* row, Csvbufclass* out) {
  int64_t width = fnwidth(netpat), nbin = netpat->ninneu * (netpat->asinp ? 2 : 1);
  char* start = out->fnroom(size_t(width) * (NUMTEXTSIZE + 1) + 1);
  char* p = start;
  for (int64_t k = 0; k < width; k++) {
    if (k) *p++ = ',';
    int len = fncsvcell(fs, k < nbin ? netpat->inbin : netpat->outbin, row[k], p);
    if (len < 0) return F;
    p += len;
  }
  *p++ = '\n';
  out->len += size_t(p - start);
  return T;
}

// The shortest text that reads back to v, whatever the locale.
std::string fnfmtdouble(double v) {
  char s[40];
  return std::string(s, std::to_chars(s, s + sizeof s, v).ptr);
}

}  // namespace

// ---------------------------------------------------------------- import

long32 fncsvcolumns(const char* path) {
  Csvsourceclass src;
  std::shared_ptr<std::FILE> spool;
  std::string why;
  if (!src.fnopen(path, &spool, &why)) return 0;
  Csvrowsclass rows(&src, 0);
  return rows.fnnext() ? long32(rows.fields.size()) : 0;
}

long32 fncsvproposedinputs(long32 ncol, long32 nout) {
  return ncol - nout >= 1 ? ncol - nout : 1;
}

Boolean fncsvscan(const char* path, Netpattype* netpat, Csvimporttype* imp, std::string* why) {
  Csvsourceclass src;
  imp->spool.reset();
  if (!src.fnopen(path, &imp->spool, why)) return F;
  if (fnscan(&src, netpat, imp, why)) return T;
  *why = std::string(path) + ", " + *why;
  return F;
}

Boolean fncsvconvert(Fileclass* fs, const char* path, Netpattype* netpat, Csvimporttype* imp,
                     std::string* why) {
  Csvsourceclass src;
  if (!src.fnopen(path, &imp->spool, why)) return F;
  netpat->npat = imp->npat;
  netpat->table = nullptr;
  if (!fs->fnfcreatepatrows(netpat)) {
    *why = std::string("the pattern file ") + netpat->fname + " could not be written";
    if (fnhasfailure()) *why += ": " + fnfailuretext();
    fnclearfailure();
    return F;
  }
  Csvpassclass pass(netpat, imp, why);
  Boolean written = T;
  Boolean ok = pass.fnrun(&src, T, [fs, netpat, &written](const float* row, long32 i) {
    written = fs->fnfputpatrow(netpat, row, i);
    return written;
  });
  if (!ok) {
    fs->fnfendpatrows(F);
    if (!written) {
      *why = std::string("the pattern file ") + netpat->fname + " could not be written";
      if (fnhasfailure()) *why += ": " + fnfailuretext();
    } else {
      *why = std::string(path) + ", " + *why;
    }
    fnclearfailure();
    return F;
  }
  imp->refused = imp->opt.exact && imp->rounded > 0 ? T : F;
  if (imp->refused) {
    fs->fnfendpatrows(F);
    *why = fncsvroundedtext(imp->rounded, imp->maxchange);
    return F;
  }
  if (!fs->fnfendpatrows(T)) {
    *why = std::string("the pattern file ") + netpat->fname + " could not be written";
    if (fnhasfailure()) *why += ": " + fnfailuretext();
    fnclearfailure();
    return F;
  }
  return T;
}

Boolean fncsvimportwith(Fileclass* fs, const char* path, Netpattype* netpat, Csvimporttype* imp,
                        std::string* why) {
  return fncsvscan(path, netpat, imp, why) && fncsvconvert(fs, path, netpat, imp, why) &&
                 fncsvkeepscaling(netpat, *imp, why)
             ? T
             : F;
}

Boolean fncsvkeepscaling(const Netpattype* netpat, const Csvimporttype& imp, std::string* why) {
  if (imp.scaling.method == CSVNOSCALE && imp.scaling.classes.empty()) return T;
  std::string sp = fnscalingpath(netpat->fname, netpat->test);
  if (fnscalingwrite(sp, imp.scaling)) return T;
  *why = std::string("the patterns are written, but the scaling file ") + sp + " could not be: " +
         wsys::fnlasterror();
  return F;
}

Boolean fncsvimport(Fileclass* fs, const char* path, Netpattype* netpat, long32* npat,
                    std::string* why) {
  Csvimporttype imp;
  imp.opt.check = F;
  Boolean ok = fncsvimportwith(fs, path, netpat, &imp, why);
  *npat = ok ? imp.npat : 0;
  return ok;
}

Boolean fncsvparsewith(const std::string& text, Netpattype* netpat, Csvimporttype* imp,
                       std::vector<float>* table, std::string* why) {
  table->clear();
  Csvsourceclass scan(text);
  if (!fnscan(&scan, netpat, imp, why)) return F;
  Csvsourceclass again(text);
  Csvpassclass pass(netpat, imp, why);
  size_t width = size_t(netpat->ninneu + netpat->noutneu);
  return pass.fnrun(&again, T, [table, width](const float* row, long32) {
    table->insert(table->end(), row, row + width);
    return T;
  });
}

Boolean fncsvparse(const std::string& text, const Netpattype* netpat, std::vector<float>* table,
                   long32* npat, std::string* why, char sep) {
  Netpattype p = *netpat;
  Csvimporttype imp;
  imp.opt.sep = sep;
  *npat = 0;
  if (!fncsvparsewith(text, &p, &imp, table, why)) {
    table->clear();
    return F;
  }
  *npat = imp.npat;
  return T;
}

std::string fncsvroundedtext(long32 count, float maxchange) {
  char change[32];
  std::snprintf(change, sizeof change, "%.6g", double(maxchange));
  return std::to_string(count) + (count == 1 ? " value" : " values") +
         " rounded to three decimals, the largest change " + change;
}

// ---------------------------------------------------------------- scaling files

std::string fnscalingpath(const char* name, Boolean test) {
  return std::string(test ? "INPUT/" : "PATTERN/") + name + ".SCL";
}

Boolean fnscalingwrite(const std::string& path, const Csvscalingtype& s) {
  const char* methods[3] = {"none", "minmax", "zscore"};
  std::string t = "talven-scaling 1\nmethod " + std::string(methods[s.method]) + "\npolarity " +
                  (s.unipol ? "unipolar" : "bipolar") + "\ninputs " + std::to_string(s.a.size()) + "\n";
  for (size_t j = 0; j < s.a.size(); j++)
    t += std::to_string(j + 1) + " " + fnfmtdouble(s.a[j]) + " " + fnfmtdouble(s.b[j]) + "\n";
  t += "classes " + std::to_string(s.classes.size()) + "\n";
  for (const std::string& c : s.classes) t += c + "\n";
  return fnwritetext(path.c_str(), t);
}

Boolean fnscalingparse(const std::string& text, Csvscalingtype* s, std::string* why) {
  Csvsourceclass src(text);
  const char* p;
  size_t n;
  auto next = [&](std::string* line) {
    if (!src.fnline(&p, &n)) return false;
    line->assign(p, n);
    return true;
  };
  auto fail = [&](const std::string& what) {
    *why = fnat(src.lineno, 0) + ": " + what;
    return F;
  };
  std::string line;
  *s = Csvscalingtype();
  if (!next(&line) || line != "talven-scaling 1") return fail("\"talven-scaling 1\" expected");
  if (!next(&line)) return fail("the method expected");
  if (line == "method none") s->method = CSVNOSCALE;
  else if (line == "method minmax") s->method = CSVMINMAX;
  else if (line == "method zscore") s->method = CSVZSCORE;
  else return fail("method none, minmax or zscore expected");
  if (!next(&line) || (line != "polarity unipolar" && line != "polarity bipolar"))
    return fail("polarity unipolar or bipolar expected");
  s->unipol = line == "polarity unipolar" ? T : F;
  // "inputs N", then N lines "j a b"; "classes M", then M names.
  auto count = [&](const char* word, long32* v) {
    size_t w = std::strlen(word);
    if (!next(&line) || line.compare(0, w + 1, std::string(word) + " ") != 0) return false;
    char* end = nullptr;
    long long x = std::strtoll(line.c_str() + w + 1, &end, 10);
    if (!end || *end || end == line.c_str() + w + 1 || x < 0 || x > MAXWIDTH) return false;
    *v = long32(x);
    return true;
  };
  long32 nin = 0, ncls = 0;
  if (!count("inputs", &nin)) return fail("\"inputs\" and a count from 0 to 999999 expected");
  for (long32 j = 0; j < nin; j++) {
    if (!next(&line)) return fail("input " + std::to_string(j + 1) + " expected");
    // "j a b": numbers as fnfmtdouble writes them, whatever the locale.
    const char *c = line.c_str(), *e = c + line.size();
    long long k = -1;
    double a = NAN, b = NAN;
    auto r = std::from_chars(c, e, k);
    if (r.ec == std::errc() && r.ptr < e && *r.ptr == ' ') r = std::from_chars(r.ptr + 1, e, a);
    else r.ec = std::errc::invalid_argument;
    if (r.ec == std::errc() && r.ptr < e && *r.ptr == ' ') r = std::from_chars(r.ptr + 1, e, b);
    else r.ec = std::errc::invalid_argument;
    const char* end = r.ec == std::errc() ? r.ptr : nullptr;
    if (k != j + 1 || !end || end != e || !std::isfinite(a) || !std::isfinite(b) ||
        (s->method == CSVMINMAX && b < a) || (s->method == CSVZSCORE && b < 0))
      return fail("input " + std::to_string(j + 1) + " and two numbers expected");
    s->a.push_back(a);
    s->b.push_back(b);
  }
  if (!count("classes", &ncls)) return fail("\"classes\" and a count expected");
  for (long32 k = 0; k < ncls; k++) {
    if (!next(&line) || !fnclassnameok(line.data(), line.size()))
      return fail("class " + std::to_string(k + 1) + " expected (a name without control characters)");
    if (std::find(s->classes.begin(), s->classes.end(), line) != s->classes.end())
      return fail("the class \"" + line + "\" twice");
    s->classes.push_back(line);
  }
  while (next(&line))
    if (!line.empty()) return fail("nothing more expected");
  return T;
}

Boolean fnscalingfind(const char* name, Csvscalingtype* s, std::string* why) {
  for (Boolean test : {F, T}) {
    std::string path = fnscalingpath(name, test), text;
    int16 h = wsys::fnopenread(path.c_str());
    if (h < 0) continue;
    wsys::fnclose(h, F);
    if (!fnreadtext(path.c_str(), &text, why)) return F;
    if (!fnscalingparse(text, s, why)) {
      *why = path + ", " + *why;
      return F;
    }
    return T;
  }
  *why = std::string("no scaling file of ") + name + " (PATTERN/" + name + ".SCL or INPUT/" + name + ".SCL)";
  return F;
}

std::string fncsvsaid(const Csvimporttype& imp) {
  std::string t;
  const Csvscalingtype& s = imp.scaling;
  if (!s.classes.empty()) {
    t += std::to_string(s.classes.size()) + " classes:";
    for (size_t k = 0; k < s.classes.size(); k++) t += " " + s.classes[k] + "=O" + std::to_string(k + 1);
    t += "\n";
  }
  if (s.method != CSVNOSCALE) {
    t += std::string(s.method == CSVMINMAX ? "inputs scaled min-max" : "inputs scaled by z-score / 3") +
         " into " + (s.unipol ? "0..1" : "-1..1") + ":";
    const size_t shown = 8;
    for (size_t j = 0; j < s.a.size() && j < shown; j++) {
      char c[96];
      std::snprintf(c, sizeof c, s.method == CSVMINMAX ? " I%zu %.6g..%.6g" : " I%zu mean %.6g sd %.6g",
                    j + 1, s.a[j], s.b[j]);
      t += c;
    }
    if (s.a.size() > shown) t += " ... (" + std::to_string(s.a.size()) + " inputs)";
    t += "\n";
  }
  if (imp.clipped > 0 || s.method == CSVZSCORE)
    t += std::to_string(imp.clipped) + (imp.clipped == 1 ? " value" : " values") +
         (s.method == CSVZSCORE ? " beyond 3 standard deviations clipped\n" : " outside the scaling clipped\n");
  return t;
}

// ---------------------------------------------------------------- export

Boolean fncsvformat(Fileclass* fs, const Netpattype* netpat, std::string* text) {
  *text = fncsvheader(netpat);
  int64_t width = fnwidth(netpat);
  Csvbufclass buf;
  for (long32 i = 0; i < netpat->npat; i++)
    if (!fncsvrow(fs, netpat, netpat->table + int64_t(i) * width, &buf)) return F;
  text->append(buf.data.get(), buf.len);
  return T;
}

Boolean fncsvexport(Fileclass* fs, Netpattype* netpat, const char* path, long32* npat,
                    std::string* why) {
  const char* kind = netpat->output ? "result" : netpat->test ? "input" : "training";
  // A result file may hold the mid value (an output of exactly the threshold).
  if (netpat->output) netpat->test = T;
  if (!fs->fnfgetpatdim(netpat) || !fs->fnfopenpatrows(netpat)) {
    *why = fnunreadable(kind, netpat->fname);
    return F;
  }
  int16 h = wsys::fncreate(path);
  if (h < 0) {
    fs->fnfendpatrows(F);
    *why = std::string(path) + " could not be written: " + wsys::fnlasterror();
    return F;
  }
  std::vector<float> row(size_t(fnwidth(netpat)) + 1);
  std::string head = fncsvheader(netpat);
  Csvbufclass text;
  std::memcpy(text.fnroom(head.size()), head.data(), head.size());
  text.len = head.size();
  Boolean ok = T, wrote = T;
  for (long32 i = 0; ok && i <= netpat->npat; i++) {
    ok = i == netpat->npat || (fs->fnfgetpatrow(netpat, row.data(), i) && fncsvrow(fs, netpat, row.data(), &text));
    if (ok && (text.len >= size_t(CSVBLOCK) || i == netpat->npat)) {
      wrote = wsys::fnwriteblock(h, text.data.get(), long32(text.len)) == long32(text.len) ? T : F;
      ok = wrote;
      text.len = 0;
    }
  }
  if (!fs->fnfendpatrows(F) && wrote) ok = F;
  if (!ok) {
    wsys::fnclose(h, F);
    *why = wrote ? fnunreadable(kind, netpat->fname) : std::string(path) + " could not be written: " + wsys::fnlasterror();
    return F;
  }
  if (!wsys::fnclose(h, T)) {
    *why = std::string(path) + " could not be written: " + wsys::fnlasterror();
    return F;
  }
  fnclearfailure();
  *npat = netpat->npat;
  return T;
}

Boolean fncsvwritecurve(const char* path, const std::vector<float>& errors) {
  return fncsvwritecurves(path, errors, {});
}

Boolean fncsvwritecurves(const char* path, const std::vector<float>& errors,
                         const std::vector<float>& validation) {
  const bool val = !validation.empty();
  std::string text = val ? "epoch,error,validation\n" : "epoch,error\n";
  for (size_t k = 0; k < errors.size(); k++) {
    char cell[96];
    if (val)
      std::snprintf(cell, sizeof cell, "%ld,%.9g,%.9g\n", static_cast<long>(k + 1), double(errors[k]),
                    double(k < validation.size() ? validation[k] : 0.0f));
    else
      std::snprintf(cell, sizeof cell, "%ld,%.9g\n", static_cast<long>(k + 1), double(errors[k]));
    text += cell;
  }
  return fnwritetext(path, text);
}

// ---------------------------------------------------------------- whole files

Boolean fnreadtext(const char* path, std::string* text, std::string* why) {
  int16 h = wsys::fnopenstream(path);
  if (h < 0) {
    *why = std::string(path) + " could not be opened: " + wsys::fnlasterror();
    return F;
  }
  // A pipe has no size: it is read to its end.
  int64_t size = wsys::fnfilesize(h);
  if (size > MAXTEXTBYTES) {
    wsys::fnclose(h, F);
    *why = std::string(path) + " is larger than 256 MiB";
    return F;
  }
  text->clear();
  text->reserve(size_t(size > 0 ? size : 0));
  std::vector<char> block(1 << 20);
  long32 n;
  while ((n = wsys::fnreadblock(h, block.data(), long32(block.size()))) > 0) {
    if (int64_t(text->size()) + n > MAXTEXTBYTES) {
      wsys::fnclose(h, F);
      *why = std::string(path) + " is larger than 256 MiB";
      return F;
    }
    text->append(block.data(), size_t(n));
  }
  wsys::fnclose(h, F);
  if (n < 0) {
    *why = std::string(path) + " could not be read: " + wsys::fnlasterror();
    return F;
  }
  return T;
}

Boolean fnwritetext(const char* path, const std::string& text) {
  int16 h = wsys::fncreate(path);
  if (h < 0) return F;
  size_t pos = 0;
  while (pos < text.size()) {
    long32 len = long32(text.size() - pos > (1 << 20) ? (1 << 20) : text.size() - pos);
    if (wsys::fnwriteblock(h, text.data() + pos, len) != len) {
      // Closing with F gives up the incomplete file; closing with T below is what completes it, so
      // that result counts as part of the write.
      wsys::fnclose(h, F);
      return F;
    }
    pos += size_t(len);
  }
  return wsys::fnclose(h, T);
}
