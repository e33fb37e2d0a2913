// Throughput of the file store: a 784-100-10 net file and a file of 10,000
// patterns of 64 values, each saved, loaded and copied (fnfcopy of the same
// bytes). Run in a scratch directory made below TMPDIR (default /tmp); every
// save and copy is synced to the disk before it replaces its target.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/netbas.h"
#include "store/file.h"

namespace {

struct Workspacetype {
  Workspacetype() {
    const char* t = getenv("TMPDIR");
    dir = std::string(t && *t ? t : "/tmp") + "/storebenchXXXXXX";
    if (!mkdtemp(&dir[0]) || chdir(dir.c_str()) != 0) abort();
    for (const char* d : {"NET", "PATTERN", "INPUT", "OUTPUT"}) mkdir(d, 0777);
  }
  ~Workspacetype() {
    std::string cmd = "rm -rf " + dir;
    if (system(cmd.c_str()) != 0) abort();
  }
  std::string dir;
};

Workspacetype& fnws() {
  static Workspacetype ws;
  return ws;
}

int64_t fnsize(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 ? int64_t(st.st_size) : 0;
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
  state.SetBytesProcessed(int64_t(state.iterations()) * fnsize("NET/MNIST.NET"));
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
  state.SetBytesProcessed(int64_t(state.iterations()) * fnsize("NET/MNIST.NET"));
}

void BM_NetCopy(benchmark::State& state) {
  fnnet();
  Fileclass f;
  for (auto _ : state)
    if (!f.fnfcopy(FNET, "COPY", "MNIST")) state.SkipWithError("copy failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * fnsize("NET/MNIST.NET"));
}

void BM_PatSave(benchmark::State& state) {
  Benchpattype& b = fnpat();
  Fileclass f;
  for (auto _ : state)
    if (!f.fnfputpat(&b.p)) state.SkipWithError("save failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * fnsize("PATTERN/BENCH.PAT"));
}

// The engine's reader: the arrays for training a net of that shape.
void BM_PatLoadTrain(benchmark::State& state) {
  fnpat();
  Fileclass f;
  Netdattype d;
  std::memset(&d, 0, sizeof d);
  std::strcpy(d.netname, "BENCH");
  d.nettp = MULPER;
  d.ninneu = 60;
  d.noutneu = 4;
  d.unipol = T;
  for (auto _ : state) {
    if (!f.fnloadtrainpat(&d)) state.SkipWithError("load failed");
    Memclass::fnsysfree(reinterpret_cast<char*>(d.inpat));
    Memclass::fnsysfree(reinterpret_cast<char*>(d.outpat));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * fnsize("PATTERN/BENCH.PAT"));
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
  state.SetBytesProcessed(int64_t(state.iterations()) * fnsize("PATTERN/BENCH.PAT"));
}

void BM_PatCopy(benchmark::State& state) {
  fnpat();
  Fileclass f;
  for (auto _ : state)
    if (!f.fnfcopy(FPAT, "COPY", "BENCH")) state.SkipWithError("copy failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * fnsize("PATTERN/BENCH.PAT"));
}

BENCHMARK(BM_NetSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NetLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NetCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PatSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PatLoadTrain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PatLoadTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PatCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
