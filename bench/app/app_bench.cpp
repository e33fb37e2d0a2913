// Net > Test of a 900-neuron Hopfield net on 1,000 noisy inputs (arg: the
// inputs), in a workspace of its own, from the dialog to the open recall
// window: the longest gap between two event passes, and the 99th percentile.
// Before the recall window worked out energies as patterns come into view,
// its opening alone held the program for about 1.8 s here.
// And the heap that 300 cycles of Net > Test of the sample LETTERS net with
// its recall window and Window > Close All leave behind, per cycle, after
// 100 cycles to settle: about 3.7 kB when every window had an icon of its own.
//
//   QT_QPA_PLATFORM=offscreen app_bench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dialog.h"
#include "panels/script.h"
#include "store/file.h"
#include "wsys/qt/app.h"
#include "wsys/queue.h"

namespace {

namespace fs = std::filesystem;

int64_t fnnowus() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// A workspace of its own, entered; left and removed by fnleaveworkspace.
std::string fnenterworkspace(const char* tag) {
  std::string dir = fs::temp_directory_path() / ("talvenbench" + std::string(tag) + std::to_string(getpid()));
  for (const char* sub : {"NET", "PATTERN", "INPUT", "OUTPUT"}) fs::create_directories(dir + "/" + sub);
  std::string olddir = fs::current_path();
  fs::current_path(dir);
  return olddir;
}

void fnleaveworkspace(const std::string& olddir) {
  std::string dir = fs::current_path();
  fs::current_path(olddir);
  fs::remove_all(dir);
}

// The gaps between event passes that do not wait (a waiting pass is idle).
int64_t lastpass = 0;
std::vector<int64_t> gaps;
void fngaphook(Boolean wait) {
  int64_t now = fnnowus();
  if (lastpass && !wait) gaps.push_back(now - lastpass);
  wsys::fnpumpevents(wait);
  lastpass = fnnowus();
}

void fnwritepat(const char* name, long32 nin, long32 nout, Boolean test, std::vector<float> rows) {
  Netpattype p;
  std::memset(&p, 0, sizeof p);
  std::strcpy(p.fname, name);
  p.ninneu = nin;
  p.noutneu = nout;
  p.npat = (long32)(rows.size() / (size_t)(nin + nout));
  p.inbin = p.outbin = T;
  p.test = test;
  p.table = rows.data();
  Fileclass store;
  if (!store.fnfputpat(&p)) std::abort();
}

void fnchoose(const char* fn, const char* name) {
  fnscriptdialog<Listdattype>(fn, T, [=](Listdattype* l) { l->chosennr = maindialog.fncheckname(name); });
}

void BM_TestHopfield900(benchmark::State& state) {
  const long32 n = 900, ninp = (long32)state.range(0);
  std::string olddir = fnenterworkspace("hop");
  std::vector<float> stored, in;
  for (long32 p = 0; p < 3; p++)
    for (long32 i = 0; i < n; i++) stored.push_back(((i * (p + 3)) / 7 + p) % 2 ? 1.0f : -1.0f);
  for (long32 p = 0; p < ninp; p++)
    for (long32 i = 0; i < n; i++) {
      float v = stored[(size_t)(p % 3) * n + i];
      in.push_back((i * 7 + p * 13) % 5 == 0 ? -v : v);  // a fifth flipped
    }
  fnwritepat("H", 0, n, F, stored);
  fnwritepat("H", n, 0, T, in);
  fnscriptpanels(T);
  fnscriptdialog<Netdattype>("fnnetinfdlg", T, [](Netdattype* d) {
    std::strcpy(d->netname, "H");
    d->nettp = HOP;
  });
  fnscriptdialog<Netdattype>("fnnetheaddatdlg", T, [=](Netdattype* d) { d->noutneu = n; });
  maindialog.fnhandlecom(CMBUILD, 0);
  fnchoose("fntraindlg", "H");
  maindialog.fnhandlecom(CMTRAIN, 0);
  for (auto _ : state) {
    fnchoose("fntestdlg", "H");
    gaps.clear();
    lastpass = 0;
    wsys::fnsetpumphook(fngaphook);
    maindialog.fnhandlecom(CMTEST, 0);
    wsys::fnsetpumphook(wsys::fnpumpevents);
    state.PauseTiming();
    maindialog.fncloseallMDI();
    state.ResumeTiming();
  }
  std::sort(gaps.begin(), gaps.end());
  state.counters["maxgap_ms"] = gaps.empty() ? 0.0 : gaps.back() / 1000.0;
  state.counters["p99_ms"] = gaps.empty() ? 0.0 : gaps[gaps.size() * 99 / 100] / 1000.0;
  maindialog.fnemptynetlist();
  fnscriptpanels(F);
  fnleaveworkspace(olddir);
}
BENCHMARK(BM_TestHopfield900)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TestCloseAllCycles(benchmark::State& state) {
  std::string olddir = fnenterworkspace("cycles");
  for (const char* f : {"NET/LETTERS.NET", "PATTERN/LETTERS.PAT", "INPUT/LETTERS.INP"})
    fs::copy_file(std::string(TALVEN_EXAMPLES) + "/" + f, f);
  fnscriptpanels(T);
  fnscriptdialog<Netdattype>("fnloaddlg", T, [](Netdattype* d) { std::strcpy(d->netname, "LETTERS"); });
  maindialog.fnhandlecom(CMLOAD, 0);
  const int cycles = 300, settle = 100;
  size_t settled = 0, last = 0;
  for (auto _ : state) {
    for (int k = 0; k < cycles; k++) {
      fnchoose("fntestdlg", "LETTERS");
      maindialog.fnhandlecom(CMTEST, 0);
      maindialog.fnhandlecom(CMCLOSEALL, 0);
      wsys::Msgtype m;
      while (wsys::fnpeek(&m)) wsys::fndispatch(&m);
      fnscriptclear();  // the double's record of calls grows too: emptied
      last = mallinfo2().uordblks;
      if (k == settle) settled = last;
    }
  }
  state.counters["heap_bytes_per_cycle"] = ((double)last - (double)settled) / (cycles - settle - 1);
  maindialog.fnemptynetlist();
  fnscriptpanels(F);
  fnleaveworkspace(olddir);
}
BENCHMARK(BM_TestCloseAllCycles)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!wsys::fninitapp(&argc, argv)) return 1;
  if (!maindialog.fninit(wsys::fngetinst(), 0)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
