// Makes the sample workspace with Talven's own engine and file store:
//   LETTERS  Hopfield net storing the letters T, L and X as 5x5 bitmaps,
//            with noisy letters as test inputs
//   PAIRS    BAM net of three associated pairs
//   AND      perceptron trained on the AND function
//   XOR      multilayer perceptron (2-3-1) trained on XOR
//   HAMMING  Hamming net knowing the letters A, E, I, O and U as 5x5 bitmaps,
//            with noisy letters as test inputs
//   SHAPES   ART1 net sorting 5x5 binary shapes (bars, squares, crosses)
//            into categories of its own
//   RING     Kohonen map of 8x8 nodes spread over 200 points in a ring
//   SPIRAL   two spirals of 400 noisy points (seed 7), split into training
//            (SPIRAL), validation (SPIRALV) and test parts (INPUT/SPIRAL.INP,
//            and with its outputs SPIRALT); no net, the README builds one
// Each net is built, trained on its file in PATTERN and saved in NET; then it
// is loaded back from its file and tested on its file in INPUT, and the
// results are checked. The result files are removed again unless --output.
//
//   mkexamples <workspace> [--output]
//
// The committed examples/ were made with
//   cmake --build build --target mkexamples && build/tests/netcmds/mkexamples examples
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/kinds/kindrun.h"
#include "engine/net.h"
#include "interchange/gen.h"
#include "store/file.h"

namespace {

Netclass reg;
Fileclass store;

struct Netspectype {
  const char* name;
  Nettype nettp;
  long32 ninneu;
  long32 noutneu;
  std::vector<long32> hidden;
  Boolean unipol;
  Boolean outbin;
};

Boolean fnfail(const char* what, const char* name) {
  std::fprintf(stderr, "mkexamples: %s failed for %s\n", what, name);
  return F;
}

// Writes a pattern file (training file, or input file when test).
Boolean fnwritepat(const char* name, long32 nin, long32 nout, Boolean inbin, Boolean outbin,
                   Boolean unipol, Boolean test, std::vector<float> rows) {
  Netpattype pat;
  std::memset(&pat, 0, sizeof pat);
  std::snprintf(pat.fname, sizeof pat.fname, "%s", name);
  pat.ninneu = nin;
  pat.noutneu = nout;
  long32 width = nin + nout;
  pat.npat = static_cast<long32>(rows.size()) / width;
  pat.inbin = inbin;
  pat.outbin = outbin;
  pat.unipol = unipol;
  pat.test = test;
  pat.table = rows.data();
  return store.fnfputpat(&pat) ? T : fnfail("writing patterns", name);
}

Boolean fnnewnet(const Netspectype& s, Netdattype* d) {
  std::memset(d, 0, sizeof *d);
  std::snprintf(d->netname, sizeof d->netname, "%s", s.name);
  d->nettp = s.nettp;
  d->ninneu = s.ninneu;
  d->noutneu = s.noutneu;
  d->nhidlay = static_cast<long32>(s.hidden.size());
  for (size_t k = 0; k < s.hidden.size(); k++) d->nhidneu[k] = s.hidden[k];
  d->unipol = s.unipol;
  d->outbin = s.outbin;
  if (!reg.fndefnet(d)) return fnfail("defining", s.name);
  if (!reg.fnbuildnet(d) || !reg.fngetnetdat(d)) return fnfail("building", s.name);
  return T;
}

// Trains the net on PATTERN/<name>.PAT. The perceptron kinds run epochs
// until the error target is met, as a training window would.
Boolean fntrainnet(Netdattype* d, float lrnrte, float errte, long32 maxepochs) {
  if (!store.fnloadtrainpat(d)) return fnfail("reading training patterns", d->netname);
  d->lrnrte = lrnrte;
  d->errte = errte;
  if (!reg.fnputtrainpat(d)) return fnfail("attaching patterns", d->netname);
  Boolean ok = T;
  if (d->nettp == CARGROS || d->nettp == KOHONEN) {
    // The run of Net Train, to its end.
    Netbasclass* net = reg.fngetnet(d->netnr);
    Kindruntype run;
    fnkindrunbegin(&run, net, 0);
    while (fnkindrunstep(&run, net) == TRSTEPEPOCH) {
    }
    fnkindrunend(&run, net);
    std::printf("%s: %s\n", d->netname, fnkindruntext(d->nettp, run).c_str());
    return run.trained ? T : fnfail("training", d->netname);
  }
  if (d->nettp == PER || d->nettp == MULPER) {
    long32 total = 0;
    float er = 0;
    Boolean done = F;
    while (!done && total < maxepochs && ok) {
      d->nit = 100;
      ok = reg.fntrainnet(d);
      total += d->nit;
      er = d->er;
      done = er <= errte ? T : F;
    }
    d->trained = done;
    d->nit = total;
    d->er = er;
    if (!done) ok = F;
  } else {
    ok = reg.fntrainnet(d);
  }
  reg.fnputtrainres(d);
  if (!ok) return fnfail("training", d->netname);
  return T;
}

Boolean fnsave(Netdattype* d) {
  if (!reg.fngetnetdat(d) || !store.fnsavenet(d)) return fnfail("saving", d->netname);
  return T;
}

// The load sequence of File Load: head, build, body, training state.
Boolean fnload(const char* name, Netdattype* d) {
  std::memset(d, 0, sizeof *d);
  std::snprintf(d->netname, sizeof d->netname, "%s", name);
  d->nettp = NOTP;
  if (!store.fnloadnethead(d)) return fnfail("reading the head", name);
  if (!reg.fndefnet(d) || !reg.fnbuildnet(d) || !reg.fngetnetdat(d))
    return fnfail("building", name);
  if (!store.fnloadnet(d)) return fnfail("loading", name);
  Netbasclass* net = reg.fngetnet(d->netnr);
  net->fnsetlrnrte(d->lrnrte);
  net->fnseterrte(d->errte);
  reg.fnputtrainres(d);
  return T;
}

// Tests the loaded net on INPUT/<name>.INP; the results into out (outputs
// of every pattern), the result file into OUTPUT.
Boolean fntest(Netdattype* d, std::vector<float>* out) {
  if (!store.fnloadinppat(d)) return fnfail("reading inputs", d->netname);
  if (reg.fntestnet(d) == 0) return fnfail("testing", d->netname);
  out->assign(d->outpat, d->outpat + d->npat * d->noutneu);
  if (!store.fnsaveoutpat(d)) return fnfail("writing results", d->netname);
  return T;
}

// 5x5 bitmaps: '#' is 1, '.' is -1.
std::vector<float> fnbitmap(const char* rows) {
  std::vector<float> v;
  for (const char* p = rows; *p; p++)
    if (*p == '#' || *p == '.') v.push_back(*p == '#' ? 1.0f : -1.0f);
  return v;
}

void fnappend(std::vector<float>* a, const std::vector<float>& b) {
  a->insert(a->end(), b.begin(), b.end());
}

std::vector<float> fnflip(std::vector<float> v, std::initializer_list<int> at) {
  for (int i : at) v[i] = -v[i];
  return v;
}

Boolean fnsame(const float* a, const std::vector<float>& b) {
  for (size_t i = 0; i < b.size(); i++)
    if (std::fabs(a[i] - b[i]) > 1e-6f) return F;
  return T;
}

Boolean fnhopfield() {
  const std::vector<float> lt = fnbitmap("##### ..#.. ..#.. ..#.. ..#..");
  const std::vector<float> ll = fnbitmap("#.... #.... #.... #.... #####");
  const std::vector<float> lx = fnbitmap("#...# .#.#. ..#.. .#.#. #...#");
  std::vector<float> train;
  for (const auto* l : {&lt, &ll, &lx}) fnappend(&train, *l);
  // A Hopfield training file has no input columns: the patterns are outputs.
  if (!fnwritepat("LETTERS", 0, 25, T, T, F, F, train)) return F;
  std::vector<float> test;
  fnappend(&test, fnflip(lt, {0, 12}));
  fnappend(&test, fnflip(ll, {5, 23}));
  fnappend(&test, fnflip(lx, {2, 18}));
  fnappend(&test, fnflip(lt, {4, 17, 21}));
  if (!fnwritepat("LETTERS", 25, 0, T, T, F, T, test)) return F;

  Netdattype d;
  if (!fnnewnet({"LETTERS", HOP, 25, 25, {}, F, T}, &d)) return F;
  if (!fntrainnet(&d, 0.5f, 0.1f, 1) || !fnsave(&d)) return F;
  Netdattype e;
  std::vector<float> out;
  if (!fnload("LETTERS", &e) || !fntest(&e, &out)) return F;
  const std::vector<float>* want[4] = {&lt, &ll, &lx, &lt};
  for (int p = 0; p < 4; p++)
    if (!fnsame(&out[p * 25], *want[p])) return fnfail("recalling a letter", "LETTERS");
  return T;
}

Boolean fnbam() {
  const std::vector<float> x[3] = {{1, 1, 1, -1, -1, -1}, {1, -1, 1, -1, 1, -1}, {-1, -1, 1, 1, -1, 1}};
  const std::vector<float> y[3] = {{1, -1, -1, -1}, {-1, 1, -1, -1}, {-1, -1, 1, -1}};
  std::vector<float> train, test;
  for (int p = 0; p < 3; p++) {
    fnappend(&train, x[p]);
    fnappend(&train, y[p]);
    fnappend(&test, x[p]);
  }
  if (!fnwritepat("PAIRS", 6, 4, T, T, F, F, train)) return F;
  if (!fnwritepat("PAIRS", 6, 0, T, T, F, T, test)) return F;

  Netdattype d;
  if (!fnnewnet({"PAIRS", BAM, 6, 4, {}, F, T}, &d)) return F;
  if (!fntrainnet(&d, 0.5f, 0.1f, 1) || !fnsave(&d)) return F;
  Netdattype e;
  std::vector<float> out;
  if (!fnload("PAIRS", &e) || !fntest(&e, &out)) return F;
  for (int p = 0; p < 3; p++)
    if (!fnsame(&out[p * 4], y[p])) return fnfail("recalling a pair", "PAIRS");
  return T;
}

// A perceptron kind on a two-input truth table.
Boolean fnlogic(const Netspectype& s, const float* targets, float lrnrte, float errte,
                long32 maxepochs) {
  const float in[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  std::vector<float> train, test;
  for (int p = 0; p < 4; p++) {
    fnappend(&train, {in[p][0], in[p][1], targets[p]});
    fnappend(&test, {in[p][0], in[p][1]});
  }
  // Perceptron inputs are continuous (the net says INCON).
  if (!fnwritepat(s.name, 2, 1, F, s.outbin, T, F, train)) return F;
  if (!fnwritepat(s.name, 2, 0, F, s.outbin, T, T, test)) return F;
  for (uint32_t seed = 1; seed <= 20; seed++) {
    fnfixrandomize(T, seed);
    Netdattype d;
    if (!fnnewnet(s, &d)) return F;
    if (fntrainnet(&d, lrnrte, errte, maxepochs)) {
      if (!fnsave(&d)) return F;
      reg.fnemptynetlist();
      Netdattype e;
      std::vector<float> out;
      if (!fnload(s.name, &e) || !fntest(&e, &out)) return F;
      for (int p = 0; p < 4; p++)
        if (std::fabs(out[p] - targets[p]) > 0.5f) return fnfail("checking the outputs", s.name);
      std::printf("%s: trained in %ld epochs, error %.5f\n", s.name, static_cast<long>(e.nit),
                  static_cast<double>(e.er));
      return T;
    }
    reg.fnemptynetlist();  // a start that did not learn: another seed
  }
  return fnfail("training from every seed", s.name);
}

// A record of a competitive kind with its settings.
Boolean fnnewkind(const Netspectype& s, const Kindpartype& par, Netdattype* d) {
  std::memset(d, 0, sizeof *d);
  std::snprintf(d->netname, sizeof d->netname, "%s", s.name);
  d->nettp = s.nettp;
  d->ninneu = s.ninneu;
  d->noutneu = s.noutneu;
  d->unipol = s.unipol;
  d->kindpar = par;
  if (!reg.fndefnet(d)) return fnfail("defining", s.name);
  if (!reg.fnbuildnet(d) || !reg.fngetnetdat(d)) return fnfail("building", s.name);
  return T;
}

// The winner (1..m) of a one-hot output row; 0 none.
long32 fnwinner(const float* row, long32 m) {
  for (long32 k = 0; k < m; k++)
    if (row[k] == 1.0f) return k + 1;
  return 0;
}

Boolean fnhamming() {
  const std::vector<float> la = fnbitmap(".###. #...# ##### #...# #...#");
  const std::vector<float> le = fnbitmap("##### #.... ####. #.... #####");
  const std::vector<float> li = fnbitmap(".###. ..#.. ..#.. ..#.. .###.");
  const std::vector<float> lo = fnbitmap(".###. #...# #...# #...# .###.");
  const std::vector<float> lu = fnbitmap("#...# #...# #...# #...# .###.");
  const std::vector<float>* letters[5] = {&la, &le, &li, &lo, &lu};
  std::vector<float> train, test;
  for (const auto* l : letters) fnappend(&train, *l);
  // The exemplars are the inputs of the training file; no outputs.
  if (!fnwritepat("HAMMING", 25, 0, T, T, F, F, train)) return F;
  const std::initializer_list<int> noise[5] = {{0, 7}, {6, 13, 24}, {1, 17}, {12, 20, 3}, {2, 22}};
  for (int k = 0; k < 5; k++) fnappend(&test, fnflip(*letters[k], noise[k]));
  if (!fnwritepat("HAMMING", 25, 0, T, T, F, T, test)) return F;
  Kindpartype par;
  fnkinddefaults(&par);
  Netdattype d;
  if (!fnnewkind({"HAMMING", HAM, 25, 5, {}, F, T}, par, &d)) return F;
  if (!fntrainnet(&d, 0.5f, 0.1f, 1) || !fnsave(&d)) return F;
  Netdattype e;
  std::vector<float> out;
  if (!fnload("HAMMING", &e) || !fntest(&e, &out)) return F;
  for (int p = 0; p < 5; p++)
    if (fnwinner(&out[p * 5], 5) != p + 1) return fnfail("recalling a letter", "HAMMING");
  return T;
}

// 5x5 shapes of 0 and 1 ('#' 1, '.' 0).
std::vector<float> fnshape(const char* rows) {
  std::vector<float> v = fnbitmap(rows);
  for (float& x : v) x = x > 0 ? 1.0f : 0.0f;
  return v;
}

Boolean fnart1() {
  const char* shapes[] = {
      "#.... #.... #.... #.... #....", ".#... .#... .#... .#... .#...",  // vertical bars
      "##### ..... ..... ..... .....", "..... ##### ..... ..... .....",  // horizontal bars
      "###.. ###.. ###.. ..... .....", "..... ..... ..### ..### ..###",  // squares
      "..#.. ..#.. ##### ..#.. ..#..", "..... ..#.. .###. ..#.. .....",  // crosses
      "#.... .#... ..#.. ...#. ....#", "....# ...#. ..#.. .#... #....",  // diagonals
  };
  std::vector<float> train;
  for (const char* sh : shapes) fnappend(&train, fnshape(sh));
  if (!fnwritepat("SHAPES", 25, 0, T, T, T, F, train)) return F;
  if (!fnwritepat("SHAPES", 25, 0, T, T, T, T, train)) return F;
  Kindpartype par;
  fnkinddefaults(&par);
  par.rho = 0.4f;
  Netdattype d;
  if (!fnnewkind({"SHAPES", CARGROS, 25, 10, {}, T, T}, par, &d)) return F;
  if (!fntrainnet(&d, 0.5f, 0.1f, 1) || !fnsave(&d)) return F;
  Netdattype e;
  std::vector<float> out;
  if (!fnload("SHAPES", &e) || !fntest(&e, &out)) return F;
  for (int p = 0; p < 10; p++)
    if (fnwinner(&out[p * 10], 10) == 0) return fnfail("placing a shape", "SHAPES");
  return T;
}

// Points in a ring about (0.5, 0.5), radii 0.3 to 0.45, in no order.
Boolean fnkohonen() {
  uint32_t s = 12345;
  auto next = [&s] {
    s = s * 1103515245u + 12345u;
    return float((s >> 8) & 0xffff) / 65536.0f;
  };
  std::vector<float> train, test;
  for (int k = 0; k < 200; k++) {
    const float a = 6.2831853f * next(), r = 0.3f + 0.15f * next();
    fnappend(&train, {std::round((0.5f + r * std::cos(a)) * 1000) / 1000, std::round((0.5f + r * std::sin(a)) * 1000) / 1000});
  }
  for (int k = 0; k < 12; k++) {
    const float a = 6.2831853f * float(k) / 12.0f;
    fnappend(&test, {std::round((0.5f + 0.375f * std::cos(a)) * 1000) / 1000, std::round((0.5f + 0.375f * std::sin(a)) * 1000) / 1000});
  }
  if (!fnwritepat("RING", 2, 0, F, T, T, F, train)) return F;
  if (!fnwritepat("RING", 2, 0, F, T, T, T, test)) return F;
  Kindpartype par;
  fnkinddefaults(&par);
  par.rows = par.cols = 8;
  par.sigma1 = 0.5f;
  fnfixrandomize(T, 7);
  Netdattype d;
  if (!fnnewkind({"RING", KOHONEN, 2, 64, {}, T, T}, par, &d)) return F;
  if (!fntrainnet(&d, 0.5f, 0.1f, 1) || !fnsave(&d)) return F;
  Netdattype e;
  std::vector<float> out;
  if (!fnload("RING", &e) || !fntest(&e, &out)) return F;
  // Points along the ring win nodes that are not far apart on the grid.
  for (int p = 0; p < 12; p++)
    if (fnwinner(&out[p * 64], 64) == 0) return fnfail("mapping a point", "RING");
  return T;
}

// The two spirals of "Does it generalise?" in the README.
Boolean fnspirals() {
  Gendattype g;
  fngendefaults(GENSPIRALS, &g);
  g.count = 400;
  g.noise = 0.08f;
  g.seed = 7;
  const double part[3] = {0.5, 0.25, 0.25};
  Netpattype shape;
  std::memset(&shape, 0, sizeof shape);
  std::vector<float> rows;
  long32 npat = 0;
  std::vector<Genfiletype> files;
  std::string why, said;
  if (!fngenprepare(&g, "SPIRAL", part, &shape, &rows, &npat, &files, &why) ||
      !fngenwrite(&store, shape, rows, files, &said, &why)) {
    std::fprintf(stderr, "mkexamples: %s\n", why.c_str());
    return F;
  }
  std::printf("%s", said.c_str());
  return T;
}

void fnmkdir(const char* dir) { mkdir(dir, 0755); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: mkexamples <workspace> [--output]\n");
    return 2;
  }
  Boolean keepout = argc > 2 && std::strcmp(argv[2], "--output") == 0 ? T : F;
  fnmkdir(argv[1]);
  if (chdir(argv[1]) != 0) {
    std::perror(argv[1]);
    return 2;
  }
  for (const char* dir : {"NET", "PATTERN", "INPUT", "OUTPUT"}) fnmkdir(dir);

  const float andt[4] = {0, 0, 0, 1};
  const float xort[4] = {0, 1, 1, 0};
  Boolean ok = fnhopfield();
  reg.fnemptynetlist();
  ok = ok && fnbam();
  reg.fnemptynetlist();
  ok = ok && fnlogic({"AND", PER, 2, 1, {}, T, T}, andt, 0.5f, 0.1f, 10000);
  reg.fnemptynetlist();
  ok = ok && fnlogic({"XOR", MULPER, 2, 1, {3}, T, F}, xort, 0.5f, 0.05f, 200000);
  reg.fnemptynetlist();
  ok = ok && fnhamming();
  reg.fnemptynetlist();
  ok = ok && fnart1();
  reg.fnemptynetlist();
  ok = ok && fnkohonen();
  reg.fnemptynetlist();
  ok = ok && fnspirals();
  fnfixrandomize(F, 0);
  if (!keepout)
    for (const char* name : {"LETTERS", "PAIRS", "AND", "XOR", "HAMMING", "SHAPES", "RING"}) store.fnfdel(FOUT, name);
  if (!ok) return 1;
  std::printf("examples written to %s\n", argv[1]);
  return 0;
}
