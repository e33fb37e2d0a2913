// Engine benchmarks: online training of MULPER and PER nets, stability
// iteration of HOP nets, building, pool bytes per connection, and the MULPER
// cases beside FANN (incremental training, linear error function, sigmoid of
// steepness 0.5, momentum 0, same rate, topology, data and initial weights).
//
//   engine_bench                      all benchmarks, then the FANN table
//   engine_bench --benchmark_filter=X only some; the table is printed anyway
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/netbas.h"

#ifdef HAVE_FANN
#include <floatfann.h>
#endif

namespace {

struct Shapetype {
  const char* name;
  long32 nin, nhid, nout, npat;
};

const Shapetype shapes[] = {{"2-2-1", 2, 2, 1, 4},
                            {"64-32-10", 64, 32, 10, 500},
                            {"256-128-10", 256, 128, 10, 1000},
                            {"784-100-10", 784, 100, 10, 1000}};

const float RATE = 0.25f;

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

std::map<std::string, double> oursrate, fannrate;  // epochs per second

void fnreport(benchmark::State& state, double seconds, long32 npat, long32 nweights) {
  double epochs = (double)state.iterations();
  state.counters["epochs/s"] = benchmark::Counter(epochs, benchmark::Counter::kIsRate);
  state.counters["updates/s"] =
      benchmark::Counter(epochs * npat * (double)nweights, benchmark::Counter::kIsRate);
  (void)seconds;
}

void BM_Mulpertrain(benchmark::State& state) {
  const Shapetype& s = shapes[state.range(0)];
  Datatype data(s.nin, s.nout, s.npat);
  Trainnet t(fnrecord(MULPER, s.nin, {s.nhid}, s.nout), data, s.npat);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(t.epoch());
  double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  oursrate[s.name] = state.iterations() / sec;
  fnreport(state, sec, s.npat, t.nweights);
  state.SetLabel(s.name);
}
BENCHMARK(BM_Mulpertrain)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_Pertrain(benchmark::State& state) {
  Datatype data(784, 10, 1000);
  Trainnet t(fnrecord(PER, 784, {}, 10), data, 1000);
  for (auto _ : state) benchmark::DoNotOptimize(t.epoch());
  fnreport(state, 0, 1000, t.nweights);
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
  struct fann* ann = fann_create_standard(3, s.nin, s.nhid, s.nout);
  fann_set_activation_function_hidden(ann, FANN_SIGMOID);
  fann_set_activation_function_output(ann, FANN_SIGMOID);
  fann_set_activation_steepness_hidden(ann, 0.5f);
  fann_set_activation_steepness_output(ann, 0.5f);
  fann_set_learning_rate(ann, RATE);
  fann_set_learning_momentum(ann, 0.0f);
  fann_set_training_algorithm(ann, FANN_TRAIN_INCREMENTAL);
  fann_set_train_error_function(ann, FANN_ERRORFUNC_LINEAR);  // plain (t - o), as ours
  Neulisttype* layers[2] = {ours.hidlist[0], ours.outlist};
  int k = 0;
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

void BM_Fanntrain(benchmark::State& state) {
  const Shapetype& s = shapes[state.range(0)];
  Datatype data(s.nin, s.nout, s.npat);
  Trainnet t(fnrecord(MULPER, s.nin, {s.nhid}, s.nout), data, s.npat);
  struct fann* ann = fnfannnet(s, t.net);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // FANN's own incremental epoch: one fann_train per pattern.
    fann_reset_MSE(ann);
    for (long32 p = 0; p < s.npat; p++)
      fann_train(ann, &data.in[(size_t)p * s.nin], &data.out[(size_t)p * s.nout]);
    benchmark::DoNotOptimize(fann_get_MSE(ann));
  }
  double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fannrate[s.name] = state.iterations() / sec;
  fnreport(state, sec, s.npat, t.nweights);
  state.SetLabel(s.name);
  fann_destroy(ann);
}
BENCHMARK(BM_Fanntrain)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nMULPER online training, Talven beside FANN (one epoch per call)\n");
  std::printf("%-12s %14s %14s %16s %16s %7s\n", "shape", "Talven ep/s", "FANN ep/s",
              "Talven upd/s", "FANN upd/s", "ratio");
  for (const Shapetype& s : shapes) {
    if (!oursrate.count(s.name) || !fannrate.count(s.name)) continue;
    double nw = (double)s.nin * s.nhid + s.nhid + (double)s.nhid * s.nout + s.nout;
    double o = oursrate[s.name], f = fannrate[s.name];
    std::printf("%-12s %14.1f %14.1f %16.3e %16.3e %6.2fx\n", s.name, o, f, o * s.npat * nw,
                f * s.npat * nw, o / f);
  }
#ifdef HAVE_FANN
  // The same start, rate and data: the errors of the first epochs side by
  // side. FANN sums in another order (and clips the sigmoid's derivative), so
  // the last digits part.
  std::printf("\nerror after epochs 1, 2, 3 from the same weights\n");
  for (const Shapetype& s : shapes) {
    Datatype data(s.nin, s.nout, s.npat);
    Trainnet t(fnrecord(MULPER, s.nin, {s.nhid}, s.nout), data, s.npat);
    struct fann* ann = fnfannnet(s, t.net);
    std::printf("%-12s Talven", s.name);
    for (int e = 0; e < 3; e++) std::printf(" %13.8g", t.epoch());
    std::printf("   FANN");
    for (int e = 0; e < 3; e++) {
      fann_reset_MSE(ann);
      for (long32 p = 0; p < s.npat; p++)
        fann_train(ann, &data.in[(size_t)p * s.nin], &data.out[(size_t)p * s.nout]);
      std::printf(" %13.8g", fann_get_MSE(ann) * s.nout * s.npat / 2);
    }
    std::printf("\n");
    fann_destroy(ann);
  }
#endif
  return 0;
}
