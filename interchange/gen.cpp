/*
 * Makes synthetic data sets as rows of floats, inputs first and then outputs, and writes them as
 * pattern and input files. fngenprepare has the options checked and the rows made, shuffles them
 * when a split is asked for, and plans the files as ranges of rows. fngenwrite then copies each
 * range out, so it needs the shape, rows and plan of one and the same preparation. All random
 * values of a set come from one generator state in row order, so an added or moved draw changes
 * every value after it.
 */
#include "interchange/gen.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>

#include "store/failure.h"

namespace {

// The refusal texts in fngenerror spell this number out, so the two have to change together.
const long32 MAXGENCOUNT = 1000000;
const double PI = 3.14159265358979323846;

struct Genkinddeftype {
  const char* word;
  const char* name;
  long32 count;  // default count
  float noise;   // default noise
};
// Indexed by Genkindtype, so the entries must stand in the order of that enum. A count of 0 for
// parity and the encoder means each pattern once.
const Genkinddeftype kinddefs[GENKINDS] = {
    {"spirals", "Two spirals", 200, 0.02f}, {"circles", "Two circles", 200, 0.05f},
    {"blobs", "Gaussian blobs", 300, 0.15f}, {"xor", "XOR with noise", 200, 0.15f},
    {"parity", "N-bit parity", 0, 0.0f},   {"encoder", "n-m-n encoder", 0, 0.0f},
    {"sine", "Sine to fit", 100, 0.05f}};

// splitmix64: the same numbers on every machine.
class Genrandclass {
 public:
  explicit Genrandclass(uint64_t seed) : state(seed) {}
  uint64_t fnnext() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double fnuniform() { return double(fnnext() >> 11) * (1.0 / 9007199254740992.0); }
  // Standard normal (Box-Muller; one draw of two numbers per value).
  double fngauss() {
    // The uniform value can be 0 but not 1, so taking it from 1 keeps u above 0 and the logarithm
    // finite.
    double u = 1.0 - fnuniform(), v = fnuniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * PI * v);
  }
  // Uniform in 0 .. n-1.
  uint64_t fnbelow(uint64_t n) { return fnnext() % n; }

 private:
  uint64_t state;
};

double fnclip(double c) { return c < -1.0 ? -1.0 : c > 1.0 ? 1.0 : c; }

// The generator of one data set: coordinates in -1..1 become values of the
// file's range.
class Genclass {
 public:
  // Keeps a reference to the options and a pointer to the rows, so both must outlive this object.
  Genclass(const Gendattype& g, std::vector<float>* r) : gd(g), rnd(g.seed), rows(r) {}
  // A coordinate with the noise added, clipped to -1..1, as a value.
  void fnnoisy(double c) { fnput(fnclip(c + gd.noise * rnd.fngauss())); }
  // In the unipolar range -1 becomes 0, 0 becomes 0.5 and 1 stays 1; otherwise the coordinate is
  // stored as it is.
  void fnput(double c) { rows->push_back(float(gd.unipol ? (c + 1.0) / 2.0 : c)); }
  void fnlevel(Boolean high) { fnput(high ? 1.0 : -1.0); }
  void fnpoint(double x, double y) {
    fnnoisy(x);
    fnnoisy(y);
  }

  const Gendattype& gd;
  Genrandclass rnd;
  std::vector<float>* rows;
};

// With no count given, parity of 4 bits has 16 patterns and an encoder of 8 values has 8. The
// other kinds never come here with a count of 0, since fngenerror refuses it.
long32 fnpatterns(const Gendattype& g) {
  if (g.count > 0) return g.count;
  return g.kind == GENPARITY ? long32(1) << g.size : g.size;
}

// Rows and shape of each kind: inputs first, then outputs.
void fnmake(const Gendattype& g, Netpattype* shape, std::vector<float>* rows) {
  Genclass gc(g, rows);
  long32 n = fnpatterns(g);
  // These widths fit the spirals, the circles and XOR; the switch after the loop sets them for the
  // other kinds. They must equal the number of values each case appends, because the rows carry no
  // width of their own.
  shape->ninneu = 2;
  shape->noutneu = 1;
  shape->inbin = F;
  shape->outbin = T;
  for (long32 i = 0; i < n; i++) {
    switch (g.kind) {
      case GENSPIRALS: {  // one and a half turns each, the second the first turned by half a turn
        // Radius and angle grow together with t. At t = 0.5 an even row has angle 1.5 PI and
        // radius 0.5, the point (0, -0.5); an odd row gets the opposite point (0, 0.5). The radius
        // stays below 0.95 before noise.
        double t = gc.rnd.fnuniform(), a = 3.0 * PI * t + (i % 2 ? PI : 0.0), r = 0.05 + 0.9 * t;
        gc.fnpoint(r * std::cos(a), r * std::sin(a));
        gc.fnlevel(i % 2 ? T : F);
        break;
      }
      case GENCIRCLES: {  // the inner circle is the high class
        double a = 2.0 * PI * gc.rnd.fnuniform(), r = i % 2 ? 0.4 : 0.85;
        gc.fnpoint(r * std::cos(a), r * std::sin(a));
        gc.fnlevel(i % 2 ? T : F);
        break;
      }
      case GENBLOBS: {  // centres evenly on a circle, one output per class
        // Classes take turns, so their sizes differ by one row at most. With 4 classes the centres
        // lie at 45, 135, 225 and 315 degrees.
        long32 c = i % g.classes;
        double a = 2.0 * PI * c / g.classes + PI / 4.0;
        gc.fnpoint(0.6 * std::cos(a), 0.6 * std::sin(a));
        for (long32 k = 0; k < g.classes; k++) gc.fnlevel(k == c ? T : F);
        break;
      }
      case GENXOR: {  // the four corners in turn, high where they differ
        Boolean a = i & 1 ? T : F, b = i & 2 ? T : F;
        gc.fnpoint(a ? 0.6 : -0.6, b ? 0.6 : -0.6);
        gc.fnlevel(a != b ? T : F);
        break;
      }
      case GENPARITY: {  // every pattern once in order, or drawn at random
        // Without a count the row number itself is the bit pattern; with one, patterns are drawn
        // and may repeat.
        uint64_t bits = g.count > 0 ? gc.rnd.fnbelow(uint64_t(1) << g.size) : uint64_t(i);
        Boolean odd = F;
        for (long32 k = 0; k < g.size; k++) {
          // The highest bit is the first input: with size 4, row 6 is 0110, giving low, high,
          // high, low and an even number of ones, so a low output. Parity is taken from the bits
          // before noise, so noise never changes the target.
          Boolean on = (bits >> (g.size - 1 - k)) & 1 ? T : F;
          if (on) odd = odd ? F : T;
          // Inputs without noise take no draws, so switching noise on also changes which patterns
          // later rows draw.
          if (g.noise > 0) gc.fnnoisy(on ? 1.0 : -1.0);
          else gc.fnlevel(on);
        }
        gc.fnlevel(odd);
        break;
      }
      case GENENCODER: {  // one high value in turn, the same at the outputs
        long32 hot = i % g.size;
        for (long32 k = 0; k < g.size; k++) {
          if (g.noise > 0) gc.fnnoisy(k == hot ? 1.0 : -1.0);
          else gc.fnlevel(k == hot ? T : F);
        }
        for (long32 k = 0; k < g.size; k++) gc.fnlevel(k == hot ? T : F);
        break;
      }
      default: {  // GENSINE: one period over the input range
        double x = -1.0 + 2.0 * gc.rnd.fnuniform();
        // The input stays free of noise; only the output gets it. For x = 0.5 the sine gives 0.8,
        // in the unipolar range an input of 0.75 and an output of 0.9 before noise.
        gc.fnput(x);
        gc.fnnoisy(0.8 * std::sin(PI * x));
        break;
      }
    }
  }
  switch (g.kind) {
    case GENBLOBS:
      shape->noutneu = g.classes;
      break;
    case GENPARITY:
      shape->ninneu = g.size;
      break;
    case GENENCODER:
      shape->ninneu = shape->noutneu = g.size;
      break;
    case GENSINE:
      shape->ninneu = 1;
      break;
    default:
      break;
  }
  shape->inbin = g.inbin;
  shape->outbin = g.outbin;
}

}  // namespace

const char* fngenword(Genkindtype kind) { return kind >= 0 && kind < GENKINDS ? kinddefs[kind].word : ""; }
const char* fngenname(Genkindtype kind) { return kind >= 0 && kind < GENKINDS ? kinddefs[kind].name : ""; }

Boolean fngenkind(const std::string& word, Genkindtype* kind) {
  for (int k = 0; k < GENKINDS; k++)
    if (word == kinddefs[k].word) {
      *kind = Genkindtype(k);
      return T;
    }
  return F;
}

// The kind must be a valid one, as it indexes the table directly. Clearing with memset requires
// Gendattype to stay a plain struct without members that have constructors.
void fngendefaults(Genkindtype kind, Gendattype* g) {
  std::memset(g, 0, sizeof *g);
  g->kind = kind;
  g->count = kinddefs[kind].count;
  g->noise = kinddefs[kind].noise;
  g->seed = 1;
  g->classes = 3;
  g->size = kind == GENPARITY ? 4 : 8;
  g->unipol = T;
  g->inbin = g->outbin = F;
}

// Returns the first rule broken, or null when the options can be used. The limits on size also
// bound the shift that counts parity patterns, at most 65536.
const char* fngenerror(const Gendattype* g) {
  if (g->kind < 0 || g->kind >= GENKINDS) return "unknown kind of data";
  Boolean whole = g->kind == GENPARITY || g->kind == GENENCODER ? T : F;
  if (g->count < (whole ? 0 : 1) || g->count > MAXGENCOUNT)
    return whole ? "the count is 0 (each pattern once) to 1000000" : "the count is 1 to 1000000";
  // Written as a negated range so that a NaN, which fails every comparison, is refused too.
  if (!(g->noise >= 0.0f && g->noise <= 1.0f)) return "the noise is 0 to 1";
  if (g->kind == GENBLOBS && (g->classes < 2 || g->classes > 10)) return "blobs have 2 to 10 classes";
  if (g->kind == GENPARITY && (g->size < 1 || g->size > 16)) return "parity has 1 to 16 bits";
  if (g->kind == GENENCODER && (g->size < 2 || g->size > 64)) return "an encoder has 2 to 64 values";
  if (g->inbin && !((g->kind == GENPARITY || g->kind == GENENCODER) && g->noise == 0))
    return "binary inputs are those of parity and the encoder without noise";
  if (g->outbin && g->kind == GENSINE) return "the sine's output is continuous";
  return nullptr;
}

Boolean fngenerate(const Gendattype* g, Netpattype* shape, std::vector<float>* rows, long32* npat,
                   std::string* why) {
  // Emptied before the check, so a refusal leaves no rows of an earlier call behind.
  rows->clear();
  *npat = 0;
  if (const char* bad = fngenerror(g)) {
    *why = bad;
    return F;
  }
  shape->asinp = F;
  shape->output = F;
  shape->unipol = g->unipol;
  fnmake(*g, shape, rows);
  *npat = fnpatterns(*g);
  return T;
}

// The reason is set before parsing, so each refusal returns with it, and it is cleared only on
// success. After a refusal the parts may be partly filled.
Boolean fnparsesplit(const std::string& text, double part[3], std::string* why) {
  part[0] = part[1] = part[2] = 0;
  int n = 0;
  size_t pos = 0;
  *why = "--split needs two or three parts from 0 to 1 that make 1, e.g. 0.6,0.2,0.2";
  for (;;) {
    size_t comma = text.find(',', pos);
    std::string w = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    char* end = nullptr;
    double v = w.empty() ? -1 : std::strtod(w.c_str(), &end);
    // Refuses a fourth part, an empty one, text after the number, and values outside 0 to 1, NaN
    // among them.
    if (n == 3 || !end || *end || !(v >= 0 && v <= 1)) return F;
    part[n++] = v;
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  // Two parts leave the third at 0. The tolerance is there because decimal fractions are seldom
  // exact in binary and their sum may miss 1 slightly.
  if (n < 2 || !(part[0] > 0) || std::fabs(part[0] + part[1] + part[2] - 1.0) > 1e-6) return F;
  why->clear();
  return T;
}

// The counts always add up to npat. Halves round up, so 5 rows at 0.5 and 0.5 give 3 and 3, and
// the second is cut to 2.
void fnsplitcounts(long32 npat, const double part[3], long32 counts[3]) {
  counts[0] = long32(std::llround(npat * part[0]));
  counts[1] = long32(std::llround(npat * part[1]));
  if (counts[0] > npat) counts[0] = npat;
  if (counts[1] > npat - counts[0]) counts[1] = npat - counts[0];
  counts[2] = npat - counts[0] - counts[1];
  // The test part takes no rows the split does not give it.
  if (part[2] == 0 && counts[2] > 0) {
    // Parts of 0.4999994 and 0.5 pass the tolerance, yet 1000000 rows give 499999 and 500000; the
    // row left over goes to the second part.
    counts[1] += counts[2];
    counts[2] = 0;
  }
}

// Swaps each row, from the last down, with one at or before it. The seed is altered first so that
// the shuffle does not replay the numbers that made the data.
void fnshufflerows(std::vector<float>* rows, long32 npat, long32 width, uint32_t seed) {
  Genrandclass rnd(uint64_t(seed) ^ 0x5EEDF00Dull);
  for (long32 i = npat - 1; i > 0; i--) {
    long32 j = long32(rnd.fnbelow(uint64_t(i) + 1));
    if (j != i)
      std::swap_ranges(rows->begin() + int64_t(i) * width, rows->begin() + int64_t(i + 1) * width,
                       rows->begin() + int64_t(j) * width);
  }
}

Boolean fngenplan(const char* name, long32 npat, const double* part, std::vector<Genfiletype>* files,
                  std::string* why) {
  files->clear();
  // A part without rows makes no file.
  auto add = [files, name](Filetype ftp, const char* suffix, long32 first, long32 n) {
    if (n <= 0) return;
    Genfiletype f;
    f.ftp = ftp;
    std::snprintf(f.name, sizeof f.name, "%s%s", name, suffix);
    f.first = first;
    f.n = n;
    files->push_back(f);
  };
  if (!part) {
    add(FPAT, "", 0, npat);
    return T;
  }
  if (std::strlen(name) > 7) {
    *why = std::string("the name ") + name + " leaves no room for the V and T of the split (7 characters at most)";
    return F;
  }
  long32 counts[3];
  fnsplitcounts(npat, part, counts);
  if (counts[0] == 0) {
    *why = "the training part gets no patterns";
    return F;
  }
  add(FPAT, "", 0, counts[0]);
  add(FPAT, "V", counts[0], counts[1]);
  // The test rows are planned twice: as an input file without outputs, and as a pattern file with
  // them. For 200 rows at 0.6,0.2,0.2 the training file takes rows 0 to 119, V 120 to 159, and
  // both test files 160 to 199.
  add(FINP, "", counts[0] + counts[1], counts[2]);
  add(FPAT, "T", counts[0] + counts[1], counts[2]);
  return T;
}

Boolean fngenprepare(const Gendattype* g, const char* name, const double* part, Netpattype* shape,
                     std::vector<float>* rows, long32* npat, std::vector<Genfiletype>* files,
                     std::string* why) {
  if (!fngenerate(g, shape, rows, npat, why)) return F;
  // Rows are generated with classes in turn or patterns in counting order, so a cut without
  // shuffling could keep whole patterns out of training. Without a split they stay in that order.
  if (part) fnshufflerows(rows, *npat, shape->ninneu + shape->noutneu, g->seed);
  return fngenplan(name, *npat, part, files, why);
}

std::string fngenpath(const Genfiletype& f) {
  return std::string(f.ftp == FINP ? "INPUT/" : "PATTERN/") + f.name + (f.ftp == FINP ? ".INP" : ".PAT");
}

// Stops at the first file that fails; those written before it remain and are listed in said.
Boolean fngenwrite(Fileclass* fs, const Netpattype& shape, const std::vector<float>& rows,
                   const std::vector<Genfiletype>& files, std::string* said, std::string* why) {
  said->clear();
  const int64_t width = int64_t(shape.ninneu) + shape.noutneu;
  for (const Genfiletype& f : files) {
    Netpattype p = shape;
    std::snprintf(p.fname, sizeof p.fname, "%s", f.name);
    p.test = f.ftp == FINP ? T : F;
    p.asinp = p.output = p.view = F;
    if (p.test) p.noutneu = 0;
    // Inputs lead each row, so copying only this many values drops the outputs for an input file,
    // while the step from row to row stays the full width.
    const int64_t keep = int64_t(p.ninneu) + p.noutneu;
    std::vector<float> table;
    table.reserve(size_t(keep * f.n));
    for (long32 i = f.first; i < f.first + f.n; i++) {
      const float* row = rows.data() + int64_t(i) * width;
      table.insert(table.end(), row, row + keep);
    }
    p.npat = f.n;
    p.table = table.data();
    if (!fs->fnfputpat(&p)) {
      *why = fnhasfailure() ? "could not be written: " + fnfailuretext() : fngenpath(f) + " could not be written";
      // The text has to be taken before this clears the failure, which would otherwise still be
      // pending for the next caller.
      fnclearfailure();
      return F;
    }
    *said += fngenpath(f) + ": " + std::to_string(f.n) + (f.n == 1 ? " pattern\n" : " patterns\n");
  }
  return T;
}
