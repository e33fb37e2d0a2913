// Test of a 900-neuron Hopfield net on 20 disturbed patterns, without and
// with the recorder of the recall window (arg 0 / 1); the recorded run
// must stay within 10 % of the plain one. The energies and distances the
// window shows afterwards are timed apart (Afterwards, and their parts).
// Hoptestmany tests 1,000 patterns, where the per-pattern cost shows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "engine/netbas.h"
#include "recall/recallrec.h"

namespace {

const long32 N = 900;
const long32 NPAT = 20;

struct Hopnettype {
  Netbasclass net;
  std::vector<float> pats, in, out;
  Boolean built = F;
  long32 npat;
  explicit Hopnettype(long32 n = NPAT) : npat(n) {
    Netdattype d;
    std::memset(&d, 0, sizeof d);
    std::memcpy(d.netname, "BENCH", 5);
    d.nettp = HOP;
    d.noutneu = N;
    d.unipol = F;
    d.outbin = T;
    net.fninit(&d);
    built = net.fnbuild(&d);
    if (!built) return;
    for (long32 p = 0; p < 3; p++)
      for (long32 i = 0; i < N; i++) pats.push_back(((i * (p + 3)) / 7 + p) % 2 ? 1.0f : -1.0f);
    net.fngetdat(&d);
    d.npat = 3;
    d.inpat = nullptr;
    float* block = reinterpret_cast<float*>(Memclass::fnsysalloc((long32)(pats.size() * 4)));
    std::memcpy(block, pats.data(), pats.size() * 4);
    d.outpat = block;
    net.fnputtrainpat(&d);
    net.fntrain(&d);
    d.trained = T;
    net.fnputtrainres(&d);
    // Rows of the three letters, each with a different fifth of its values flipped.
    for (long32 p = 0; p < npat; p++)
      for (long32 i = 0; i < N; i++) {
        float v = pats[(size_t)(p % 3) * N + i];
        in.push_back((i + p) % 5 == 0 ? -v : v);
      }
    out.assign((size_t)npat * N, 0.0f);
  }
  ~Hopnettype() { net.fnreset(); }
  long32 fntest() {
    Netdattype d;
    net.fngetdat(&d);
    d.npat = npat;
    d.inpat = in.data();
    d.outpat = out.data();
    return net.fntest(&d);
  }
};

void BM_Hoptest(benchmark::State& state) {
  Hopnettype h;
  if (!h.built) {
    state.SkipWithError("net does not fit into the pool");
    return;
  }
  Boolean record = state.range(0) ? T : F;
  long32 sweeps = 0;
  for (auto _ : state) {
    Recallrecclass rec;
    if (record) rec.fnstart(&h.net, h.in.data(), NPAT);
    benchmark::DoNotOptimize(h.fntest());
    rec.fnstop();
    sweeps = 0;
    for (const Recalltype& r : rec.pats) sweeps += r.nsweep;
  }
  if (record) state.counters["sweeps"] = (double)sweeps;
}
BENCHMARK(BM_Hoptest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Hoptestmany(benchmark::State& state) {
  Hopnettype h(1000);
  if (!h.built) {
    state.SkipWithError("net does not fit into the pool");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(h.fntest());
  state.counters["patterns/s"] = benchmark::Counter((double)h.npat, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Hoptestmany)->Unit(benchmark::kMillisecond);

// Both runs in turn within each iteration, so that the load of the machine
// weighs on both alike; the counter is the recorded time over the plain one.
void BM_Hoptestpaired(benchmark::State& state) {
  Hopnettype h;
  if (!h.built) {
    state.SkipWithError("net does not fit into the pool");
    return;
  }
  double plain = 0.0, recorded = 0.0;
  for (auto _ : state) {
    for (Boolean record : {F, T}) {
      auto t0 = std::chrono::steady_clock::now();
      Recallrecclass rec;
      if (record) rec.fnstart(&h.net, h.in.data(), NPAT);
      benchmark::DoNotOptimize(h.fntest());
      rec.fnstop();
      double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      (record ? recorded : plain) += s;
    }
  }
  state.counters["recorded/plain"] = plain > 0.0 ? recorded / plain : 0.0;
}
BENCHMARK(BM_Hoptestpaired)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_Afterwards(benchmark::State& state) {
  Hopnettype h;
  if (!h.built) {
    state.SkipWithError("net does not fit into the pool");
    return;
  }
  Recallrecclass rec;
  rec.fnstart(&h.net, h.in.data(), NPAT);
  h.fntest();
  rec.fnstop();
  for (auto _ : state) {
    rec.fnenergies(&h.net);
    rec.fnnearest(h.pats.data(), 3);
  }
}
BENCHMARK(BM_Afterwards)->Unit(benchmark::kMillisecond);

// The parts of it: reading the energy terms from the net, and one state's energy.
void BM_Energyread(benchmark::State& state) {
  Hopnettype h;
  for (auto _ : state) {
    Energytype en;
    en.fnread(&h.net);
    benchmark::DoNotOptimize(en.terms.data());
  }
}
BENCHMARK(BM_Energyread)->Unit(benchmark::kMillisecond);

void BM_Energyone(benchmark::State& state) {
  Hopnettype h;
  Energytype en;
  en.fnread(&h.net);
  for (auto _ : state) benchmark::DoNotOptimize(en.fnenergy(h.in.data()));
}
BENCHMARK(BM_Energyone)->Unit(benchmark::kMillisecond);

// What the recall window pays when it opens: the terms and the energies of
// a first page of 10 patterns (the window's page holds about 8 of this net).
// Before, every pattern's energies were worked out then: about 3 s for 1,000.
void BM_Firstpage(benchmark::State& state) {
  Hopnettype h;
  Recallrecclass rec;
  rec.fnstart(&h.net, h.in.data(), NPAT);
  h.fntest();
  rec.fnstop();
  for (auto _ : state) {
    rec.fnenergyterms(&h.net);
    for (long32 p = 0; p < 10; p++) rec.fnenergyof(p);
  }
}
BENCHMARK(BM_Firstpage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
