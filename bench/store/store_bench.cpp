// Throughput of the file store: a 784-100-10 net file and a file of 10,000
// patterns of 64 values, each saved, loaded and copied (fnfcopy of the same
// bytes); a training file of 60,000 patterns of 784 + 10 values read by the
// engine's reader, and the result file of a 10,000-input test of that net.
// Run in a scratch directory made below TMPDIR (default /tmp); every save and
// copy is synced to the disk before it replaces its target. Each case runs
// several times; median, min and max are reported. tools/bench.sh pins the
// run to one core.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/common/benchws.h"
#include "engine/netbas.h"
#include "store/file.h"
#include "wsys/queue.h"

namespace {

Benchwstype& fnws() {
  static Benchwstype ws("storebench");
  return ws;
}

// The record of a continuous unipolar multilayer perceptron for the readers
// and writers of its pattern files.
void fnpatnet(Netdattype* d, const char* name, long32 nin, long32 nout) {
  std::memset(d, 0, sizeof *d);
  std::strcpy(d->netname, name);
  d->nettp = MULPER;
  d->ninneu = nin;
  d->noutneu = nout;
  d->unipol = T;
}

// The 784-100-10 multilayer perceptron, built once.
struct Benchnettype {
  Benchnettype() {
    fnws();
    std::memset(&d, 0, sizeof d);
    std::strcpy(d.netname, "MNIST");
    d.nettp = MULPER;
    d.ninneu = 784;
    d.nhidlay = 1;
    d.nhidneu[0] = 100;
    d.noutneu = 10;
    d.unipol = T;
    net.fninit(&d);
    if (!net.fnbuild(&d) || !net.fngetdat(&d)) abort();
    d.trained = T;
    d.nit = 1000;
    Fileclass f;
    if (!f.fnsavenet(&d)) abort();
  }
  Netbasclass net;
  Netdattype d;
};

Benchnettype& fnnet() {
  static Benchnettype n;
  return n;
}

// 10,000 patterns of 60 continuous inputs and 4 continuous outputs.
struct Benchpattype {
  Benchpattype() : vals(size_t(10000) * 64) {
    fnws();
    for (size_t k = 0; k < vals.size(); k++) vals[k] = float((k * 7919) % 1001) / 1000.0f;
    std::memset(&p, 0, sizeof p);
    std::strcpy(p.fname, "BENCH");
    p.ninneu = 60;
    p.noutneu = 4;
    p.npat = 10000;
    p.unipol = T;
    p.table = vals.data();
    Fileclass f;
    if (!f.fnfputpat(&p)) abort();
  }
  std::vector<float> vals;
  Netpattype p;
};

Benchpattype& fnpat() {
  static Benchpattype b;
  return b;
}

void BM_NetSave(benchmark::State& state) {
  Benchnettype& n = fnnet();
  Fileclass f;
  for (auto _ : state)
    if (!f.fnsavenet(&n.d)) state.SkipWithError("save failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * fnbenchsize("NET/MNIST.NET"));
}

// The store's part of a load: head and body into the built net.
void BM_NetLoad(benchmark::State& state) {
  Benchnettype& n = fnnet();
  Fileclass f;
  for (auto _ : state) {
    Netdattype head;
    std::memset(&head, 0, sizeof head);
    std::strcpy(head.netname, "MNIST");
    if (!f.fnloadnethead(&head) || !f.fnloadnet(&n.d)) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * fnbenchsize("NET/MNIST.NET"));
}

void BM_NetCopy(benchmark::State& state) {
  fnnet();
  Fileclass f;
  for (auto _ : state)
    if (!f.fnfcopy(FNET, "COPY", "MNIST")) state.SkipWithError("copy failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * fnbenchsize("NET/MNIST.NET"));
}

void BM_PatSave(benchmark::State& state) {
  Benchpattype& b = fnpat();
  Fileclass f;
  for (auto _ : state)
    if (!f.fnfputpat(&b.p)) state.SkipWithError("save failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * fnbenchsize("PATTERN/BENCH.PAT"));
}

// The engine's reader: the arrays for training a net of that shape.
void BM_PatLoadTrain(benchmark::State& state) {
  fnpat();
  Fileclass f;
  Netdattype d;
  fnpatnet(&d, "BENCH", 60, 4);
  for (auto _ : state) {
    if (!f.fnloadtrainpat(&d)) state.SkipWithError("load failed");
    Memclass::fnsysfree(reinterpret_cast<char*>(d.inpat));
    Memclass::fnsysfree(reinterpret_cast<char*>(d.outpat));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * fnbenchsize("PATTERN/BENCH.PAT"));
}

// The table's reader into its value array.
void BM_PatLoadTable(benchmark::State& state) {
  Benchpattype& b = fnpat();
  Fileclass f;
  std::vector<float> table(b.vals.size());
  Netpattype p = b.p;
  p.table = table.data();
  for (auto _ : state)
    if (!f.fnfgetpat(&p)) state.SkipWithError("load failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * fnbenchsize("PATTERN/BENCH.PAT"));
}

void BM_PatCopy(benchmark::State& state) {
  fnpat();
  Fileclass f;
  for (auto _ : state)
    if (!f.fnfcopy(FPAT, "COPY", "BENCH")) state.SkipWithError("copy failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * fnbenchsize("PATTERN/BENCH.PAT"));
}

// 60,000 patterns of 784 inputs and 10 outputs, four decimals, one blank
// between values: 333 MB. Written once, outside the store.
struct Bigpattype {
  Bigpattype() {
    fnws();
    FILE* out = fopen("PATTERN/MNIST.PAT", "wb");
    if (!out) abort();
    fprintf(out, "784 10 F F F T 60000\n");
    for (int j = 1; j <= 784; j++) fprintf(out, "I%d ", j);
    for (int j = 1; j <= 10; j++) fprintf(out, j < 10 ? "O%d " : "O%d\n", j);
    std::string row;
    for (uint64_t i = 0; i < 60000; i++) {
      row.clear();
      char cell[16];
      for (uint64_t j = 0; j < 794; j++) {
        float v = j < 784 ? fnbenchgrey(i * 794 + j) : (j - 784 == i % 10 ? 1.0f : 0.0f);
        snprintf(cell, sizeof cell, j < 793 ? "%.4f " : "%.4f\n", double(v));
        row += cell;
      }
      fwrite(row.data(), 1, row.size(), out);
    }
    if (fclose(out) != 0) abort();
  }
};

// Longest time between two event passes of the store while it works.
struct Gaptype {
  static void fnhook(Boolean) {
    auto now = std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(now - last).count();
    if (ms > maxms) maxms = ms;
    last = now;
  }
  void fnstart() {
    maxms = 0;
    last = std::chrono::steady_clock::now();
    wsys::fnsetpumphook(&Gaptype::fnhook);
  }
  double fnstop() {
    fnhook(F);
    wsys::fnsetpumphook(nullptr);
    return maxms;
  }
  static inline double maxms = 0;
  static inline std::chrono::steady_clock::time_point last;
};

// The engine's reader at Train: 333 MB into the arrays of a 784-100-10 net.
void BM_TrainFileRead(benchmark::State& state) {
  static Bigpattype big;
  Fileclass f;
  Netdattype d;
  fnpatnet(&d, "MNIST", 784, 10);
  Gaptype gap;
  double maxgap = 0;
  for (auto _ : state) {
    gap.fnstart();
    if (!f.fnloadtrainpat(&d)) state.SkipWithError("load failed");
    maxgap = std::max(maxgap, gap.fnstop());
    Memclass::fnsysfree(reinterpret_cast<char*>(d.inpat));
    Memclass::fnsysfree(reinterpret_cast<char*>(d.outpat));
  }
  state.counters["maxgap_ms"] = maxgap;
  state.SetBytesProcessed(int64_t(state.iterations()) * fnbenchsize("PATTERN/MNIST.PAT"));
}

// The result file of a 10,000-input test of a 784-100-10 net: 63.5 MB.
void BM_ResultSave(benchmark::State& state) {
  fnws();
  const long32 npat = 10000, nin = 784, nout = 10;
  std::vector<float> in(size_t(npat) * nin), out(size_t(npat) * nout);
  for (size_t k = 0; k < in.size(); k++) in[k] = fnbenchgrey(k);
  for (size_t k = 0; k < out.size(); k++) out[k] = float(k % 997) / 997.0f;
  Fileclass f;
  Netdattype d;
  fnpatnet(&d, "MNIST", nin, nout);
  for (auto _ : state) {
    state.PauseTiming();
    d.npat = npat;
    d.inpat = reinterpret_cast<float*>(Memclass::fnsysalloc(long32(in.size() * sizeof(float))));
    d.outpat = reinterpret_cast<float*>(Memclass::fnsysalloc(long32(out.size() * sizeof(float))));
    std::memcpy(d.inpat, in.data(), in.size() * sizeof(float));
    std::memcpy(d.outpat, out.data(), out.size() * sizeof(float));
    state.ResumeTiming();
    if (!f.fnsaveoutpat(&d)) state.SkipWithError("save failed");  // releases the arrays
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * fnbenchsize("OUTPUT/MNIST.OUT"));
}

double fnmin(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double fnmax(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void fnsetup(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Repetitions(5)
      ->ComputeStatistics("min", fnmin)
      ->ComputeStatistics("max", fnmax)
      ->ReportAggregatesOnly(true);
}

// The large files: one read or two writes a repetition.
void fnsetupread(benchmark::internal::Benchmark* b) { fnsetup(b->Iterations(1)); }
void fnsetupwrite(benchmark::internal::Benchmark* b) { fnsetup(b->Iterations(2)); }

BENCHMARK(BM_NetSave)->Apply(fnsetup);
BENCHMARK(BM_NetLoad)->Apply(fnsetup);
BENCHMARK(BM_NetCopy)->Apply(fnsetup);
BENCHMARK(BM_PatSave)->Apply(fnsetup);
BENCHMARK(BM_PatLoadTrain)->Apply(fnsetup);
BENCHMARK(BM_PatLoadTable)->Apply(fnsetup);
BENCHMARK(BM_PatCopy)->Apply(fnsetup);
BENCHMARK(BM_TrainFileRead)->Apply(fnsetupread);
BENCHMARK(BM_ResultSave)->Apply(fnsetupwrite);

}  // namespace

BENCHMARK_MAIN();
