// Engine benchmarks: online training of MULPER and PER nets, stability
// iteration of HOP nets, building, pool bytes per connection, and the MULPER
// shapes beside FANN in a table of its own (incremental training, linear error function, sigmoid of
// steepness 0.5, momentum 0, same rate, topology, data and initial weights).
//
//   engine_bench [--rounds=N] [--seconds=S] [--baseline] [benchmark options]
//
// --baseline trains with the kernels of machines without AVX2.
// After the Google Benchmark cases, the side-by-side table: N rounds (default
// 5; 0 leaves it out), each timing every shape for S seconds (default 1) in Talven and then
// in FANN (the order swapped every other round); it gives the median and the
// range over the rounds of each rate and of the per-round ratio. One epoch
// per fntrain call, as the training window asks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/netbas.h"
#include "engine/netfast.h"

#ifdef HAVE_FANN
#include <floatfann.h>
#endif

namespace {

struct Shapetype {
  const char* name;
  long32 nin;
  std::vector<long32> hid;
  long32 nout, npat;
};

const Shapetype shapes[] = {{"2-2-1", 2, {2}, 1, 4},
                            {"64-32-10", 64, {32}, 10, 500},
                            {"256-128-10", 256, {128}, 10, 1000},
                            {"784-100-10", 784, {100}, 10, 1000},
                            {"784-128x8-10", 784, std::vector<long32>(8, 128), 10, 250}};
const long32 NSHAPES = sizeof shapes / sizeof shapes[0];

const float RATE = 0.25f;

// Weights and thresholds of a shape: the updates of one pattern.
double fnupdates(const Shapetype& s) {
  double n = 0;
  long32 prev = s.nin;
  for (size_t k = 0; k <= s.hid.size(); k++) {
    long32 m = k < s.hid.size() ? s.hid[k] : s.nout;
    n += (double)prev * m + m;
    prev = m;
  }
  return n;
}

// Inputs in [0, 1), one-hot targets; the same for both libraries.
struct Datatype {
  std::vector<float> in, out;
  Datatype(long32 nin, long32 nout, long32 npat) {
    uint32_t s = 2024;
    auto next = [&s]() {
      s = s * 1664525u + 1013904223u;
      return (float)(s >> 8) / 16777216.0f;
    };
    for (long32 k = 0; k < nin * npat; k++) in.push_back(next());
    for (long32 p = 0; p < npat; p++)
      for (long32 k = 0; k < nout; k++) out.push_back(k == p % nout ? 1.0f : 0.0f);
  }
};

float* fnblock(const std::vector<float>& v) {
  float* p = reinterpret_cast<float*>(Memclass::fnsysalloc((long32)(v.size() * sizeof(float))));
  std::memcpy(p, v.data(), v.size() * sizeof(float));
  return p;
}

Netdattype fnrecord(Nettype tp, long32 nin, std::vector<long32> hid, long32 nout) {
  Netdattype d;
  std::memset(&d, 0, sizeof d);
  std::strcpy(d.netname, "BENCH");
  d.nettp = tp;
  d.ninneu = nin;
  d.noutneu = nout;
  d.nhidlay = (long32)hid.size();
  for (size_t k = 0; k < hid.size(); k++) d.nhidneu[k] = hid[k];
  d.unipol = T;
  return d;
}

// A built net with its training patterns attached.
struct Trainnet {
  Netbasclass net;
  long32 nweights = 0;
  Trainnet(Netdattype d, const Datatype& data, long32 npat) {
    fnfixrandomize(T, 7);
    net.fninit(&d);
    net.fnbuild(&d);
    net.fngetdat(&d);
    d.npat = npat;
    d.inpat = fnblock(data.in);
    d.outpat = fnblock(data.out);
    d.lrnrte = RATE;
    d.errte = -1.0f;  // never met: every call runs its epochs
    net.fnputtrainpat(&d);
    long32 prev = d.ninneu;
    for (long32 k = 0; k <= d.nhidlay; k++) {
      long32 n = k < d.nhidlay ? d.nhidneu[k] : d.noutneu;
      nweights += prev * n + n;  // weights and thresholds
      prev = n;
    }
  }
  explicit Trainnet(const Shapetype& s, const Datatype& data)
      : Trainnet(fnrecord(MULPER, s.nin, s.hid, s.nout), data, s.npat) {}
  ~Trainnet() {
    Netdattype d;
    net.fngetdat(&d);
    net.fnputtrainres(&d);
    net.fnreset();
  }
  float epoch() {
    Netdattype d;
    net.fngetdat(&d);
    d.nit = 1;  // one epoch per call, as the training window asks
    net.fntrain(&d);
    return d.er;
  }
};

void fnreport(benchmark::State& state, long32 npat, long32 nweights) {
  double epochs = (double)state.iterations();
  state.counters["epochs/s"] = benchmark::Counter(epochs, benchmark::Counter::kIsRate);
  state.counters["updates/s"] =
      benchmark::Counter(epochs * npat * (double)nweights, benchmark::Counter::kIsRate);
}

void BM_Mulpertrain(benchmark::State& state) {
  const Shapetype& s = shapes[state.range(0)];
  Datatype data(s.nin, s.nout, s.npat);
  Trainnet t(s, data);
  for (auto _ : state) benchmark::DoNotOptimize(t.epoch());
  fnreport(state, s.npat, t.nweights);
  state.SetLabel(s.name);
}
BENCHMARK(BM_Mulpertrain)->DenseRange(0, NSHAPES - 1)->Unit(benchmark::kMillisecond);

void BM_Pertrain(benchmark::State& state) {
  Datatype data(784, 10, 1000);
  Trainnet t(fnrecord(PER, 784, {}, 10), data, 1000);
  for (auto _ : state) benchmark::DoNotOptimize(t.epoch());
  fnreport(state, 1000, t.nweights);
  state.SetLabel("784-10");
}
BENCHMARK(BM_Pertrain)->Unit(benchmark::kMillisecond);

void BM_Hopstabeval(benchmark::State& state) {
  long32 n = (long32)state.range(0);
  Netdattype d = fnrecord(HOP, 0, {}, n);
  d.unipol = F;
  Netbasclass net;
  net.fninit(&d);
  if (!net.fnbuild(&d)) {
    state.SkipWithError("net does not fit into the pool");
    net.fnreset();
    return;
  }
  // Trained on three patterns; recall from a disturbed first one.
  std::vector<float> pats;
  for (long32 p = 0; p < 3; p++)
    for (long32 i = 0; i < n; i++) pats.push_back(((i * (p + 3)) / 7 + p) % 2 ? 1.0f : -1.0f);
  net.fngetdat(&d);
  d.npat = 3;
  d.inpat = nullptr;
  d.outpat = fnblock(pats);
  net.fnputtrainpat(&d);
  net.fntrain(&d);
  net.fnputtrainres(&d);
  std::vector<float> in(pats.begin(), pats.begin() + n), out(n);
  for (long32 i = 0; i < n; i += 5) in[i] = -in[i];
  long32 its = 0;
  for (auto _ : state) benchmark::DoNotOptimize(its = net.fnstabeval(in.data(), out.data()));
  state.counters["iterations"] = (double)its;
  state.counters["neurons"] = 2.0 * n;
  net.fnreset();
}
BENCHMARK(BM_Hopstabeval)->Arg(50)->Arg(100)->Arg(500)->Arg(900)->Unit(benchmark::kMillisecond);

void BM_Build(benchmark::State& state) {
  long32 bytes = 0, nconn = 784 * 100 + 100 * 10;
  for (auto _ : state) {
    Netdattype d = fnrecord(MULPER, 784, {100}, 10);
    Netbasclass net;
    net.fninit(&d);
    net.fnbuild(&d);
    bytes = (long32)(net.index * MEMBLOCKSIZE + net.memindex);
    net.fnreset();
  }
  state.counters["poolbytes"] = bytes;
  state.counters["bytes/conn"] = (double)bytes / nconn;
  state.SetLabel("784-100-10");
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);

#ifdef HAVE_FANN
// A FANN net with our net's initial weights: the bias weight is -threshold.
struct fann* fnfannnet(const Shapetype& s, Netbasclass& ours) {
  std::vector<unsigned> sizes{(unsigned)s.nin};
  for (long32 h : s.hid) sizes.push_back((unsigned)h);
  sizes.push_back((unsigned)s.nout);
  struct fann* ann = fann_create_standard_array((unsigned)sizes.size(), sizes.data());
  fann_set_activation_function_hidden(ann, FANN_SIGMOID);
  fann_set_activation_function_output(ann, FANN_SIGMOID);
  fann_set_activation_steepness_hidden(ann, 0.5f);
  fann_set_activation_steepness_output(ann, 0.5f);
  fann_set_learning_rate(ann, RATE);
  fann_set_learning_momentum(ann, 0.0f);
  fann_set_training_algorithm(ann, FANN_TRAIN_INCREMENTAL);
  fann_set_train_error_function(ann, FANN_ERRORFUNC_LINEAR);  // plain (t - o), as ours
  std::vector<Neulisttype*> layers;
  for (long32 k = 0; k < ours.nhidlay; k++) layers.push_back(ours.hidlist[k]);
  layers.push_back(ours.outlist);
  size_t k = 0;
  for (struct fann_layer* l = ann->first_layer + 1; l != ann->last_layer; l++, k++) {
    Neulisttype* e = layers[k];
    for (struct fann_neuron* n = l->first_neuron; n != l->last_neuron; n++) {
      if (n->last_con == n->first_con) continue;  // the bias neuron
      unsigned c = n->first_con;
      for (auto* i = e->neu->neuinlist; i; i = i->next) ann->weights[c++] = i->weight;
      ann->weights[c] = -e->neu->thres;
      e = e->next;
    }
  }
  return ann;
}

// FANN's own incremental epoch: one fann_train per pattern.
float fnfannepoch(struct fann* ann, const Shapetype& s, const Datatype& data) {
  fann_reset_MSE(ann);
  for (long32 p = 0; p < s.npat; p++)
    fann_train(ann, const_cast<float*>(&data.in[(size_t)p * s.nin]),
               const_cast<float*>(&data.out[(size_t)p * s.nout]));
  return fann_get_MSE(ann);
}

#endif

// ---- the side-by-side table --------------------------------------------------

double fnseconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Epochs per second of epoch() run for about sec seconds (at least 3
// epochs), the clock read once per batch of epochs lasting about a
// millisecond so that reading it costs nothing measurable.
template <class Fntype>
double fnrate(Fntype epoch, double sec) {
  volatile float sink = epoch();  // warm: caches, the layout
  double start = fnseconds(), now = start;
  long32 n = 0, batch = 1;
  while (n < 3 || now - start < sec) {
    double before = now;
    for (long32 k = 0; k < batch; k++) sink = epoch();
    n += batch;
    now = fnseconds();
    if (now - before < 1e-3 && batch < (1L << 20)) batch *= 2;
  }
  (void)sink;
  return n / (now - start);
}

struct Spreadtype {
  double median, lo, hi;
};

Spreadtype fnspread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  double med = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  return {med, v.front(), v.back()};
}

void fnsidebyside(long32 rounds, double sec, Boolean avx2) {
  if (rounds < 1) return;
  std::vector<std::vector<double>> ours(NSHAPES), theirs(NSHAPES), ratio(NSHAPES);
  std::vector<Datatype> data;
  for (const Shapetype& s : shapes) data.emplace_back(s.nin, s.nout, s.npat);
  for (long32 r = 0; r < rounds; r++) {
    for (long32 k = 0; k < NSHAPES; k++) {
      const Shapetype& s = shapes[k];
      Trainnet t(s, data[k]);
      double o = 0, f = 0;
      auto runours = [&]() { o = fnrate([&]() { return t.epoch(); }, sec); };
#ifdef HAVE_FANN
      struct fann* ann = fnfannnet(s, t.net);
      auto runfann = [&]() { f = fnrate([&]() { return fnfannepoch(ann, s, data[k]); }, sec); };
      if (r % 2) {
        runfann();
        runours();
      } else {
        runours();
        runfann();
      }
      fann_destroy(ann);
      theirs[k].push_back(f);
      ratio[k].push_back(o / f);
#else
      runours();
#endif
      ours[k].push_back(o);
    }
  }
  std::printf("\nMULPER online training, one epoch per call, %s kernels: median [min, max] of %ld rounds of %.1f s\n",
              avx2 ? "AVX2" : "baseline", (long)rounds, sec);
  std::printf("%-13s %-30s %-30s %-11s %s\n", "shape", "Talven epochs/s", "FANN epochs/s",
              "Talven upd/s", "ratio");
  for (long32 k = 0; k < NSHAPES; k++) {
    const Shapetype& s = shapes[k];
    Spreadtype o = fnspread(ours[k]);
    char a[64], b[64] = "-", c[64] = "-";
    std::snprintf(a, sizeof a, "%.4g [%.4g, %.4g]", o.median, o.lo, o.hi);
    if (!theirs[k].empty()) {
      Spreadtype f = fnspread(theirs[k]), q = fnspread(ratio[k]);
      std::snprintf(b, sizeof b, "%.4g [%.4g, %.4g]", f.median, f.lo, f.hi);
      std::snprintf(c, sizeof c, "%.2fx [%.2f, %.2f]", q.median, q.lo, q.hi);
    }
    std::printf("%-13s %-30s %-30s %-11.3e %s\n", s.name, a, b, o.median * s.npat * fnupdates(s), c);
  }
}

// Takes --rounds=N, --seconds=S and --baseline out of the arguments.
void fnownflags(int* argc, char** argv, long32* rounds, double* sec, Boolean* baseline) {
  int out = 1;
  for (int k = 1; k < *argc; k++) {
    if (std::strcmp(argv[k], "--baseline") == 0)
      *baseline = T;
    else if (std::strncmp(argv[k], "--rounds=", 9) == 0)
      *rounds = std::max(0L, std::atol(argv[k] + 9));
    else if (std::strncmp(argv[k], "--seconds=", 10) == 0)
      *sec = std::max(0.01, std::atof(argv[k] + 10));
    else
      argv[out++] = argv[k];
  }
  *argc = out;
}

}  // namespace

int main(int argc, char** argv) {
  long32 rounds = 5;
  double sec = 1.0;
  Boolean baseline = F;
  fnownflags(&argc, argv, &rounds, &sec, &baseline);
  Boolean avx2 = fnfastvector(baseline ? F : T);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fnsidebyside(rounds, sec, avx2);
#ifdef HAVE_FANN
  // The same start, rate and data: the errors of the first epochs side by
  // side. FANN sums in another order (and clips the sigmoid's derivative), so
  // the last digits part.
  std::printf("\nerror after epochs 1, 2, 3 from the same weights\n");
  for (const Shapetype& s : shapes) {
    Datatype data(s.nin, s.nout, s.npat);
    Trainnet t(s, data);
    struct fann* ann = fnfannnet(s, t.net);
    std::printf("%-13s Talven", s.name);
    for (int e = 0; e < 3; e++) std::printf(" %13.8g", t.epoch());
    std::printf("   FANN");
    for (int e = 0; e < 3; e++) std::printf(" %13.8g", fnfannepoch(ann, s, data) * s.nout * s.npat / 2);
    std::printf("\n");
    fann_destroy(ann);
  }
#endif
  return 0;
}
