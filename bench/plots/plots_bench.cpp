// The training scheduler headless (offscreen Qt): steps per second with 1 and
// 8 XOR windows (both error plots and a line plot shown), with one XOR and one
// 2-10-1 window with and without the region map, and with one 784-100-10
// window, beside the engine's bare epochs per second for the same nets (one
// fntrain call running all the epochs); and the longest gap between two ticks
// of a 5 ms timer while a 784-100-10 window trains on 60,000 patterns, with
// each learning rule. The same with a weight window open on each training
// net (it follows the training), and the opening of a weight window on a
// 784-100-10 net.
//
//   QT_QPA_PLATFORM=offscreen plots_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/dialog.h"
#include "plots/trainwnd.h"
#include "plots/weightwnd.h"
#include "wsys/qt/app.h"
#include "wsys/queue.h"

#include <QObject>
#include <QTimer>

namespace {

struct Shapetype {
  long32 nin, nhid, nout, npat;
};
const Shapetype XOR = {2, 2, 1, 4};
const Shapetype XOR10 = {2, 10, 1, 4};  // 2-10-1 on the XOR patterns
const Shapetype BIG = {784, 100, 10, 1000};
const Shapetype HUGE = {784, 100, 10, 60000};

// Inputs in [0, 1) (XOR: its four patterns), one-hot targets.
void fndata(const Shapetype& s, std::vector<float>* in, std::vector<float>* out) {
  if (s.nin == 2 && s.npat == 4) {
    *in = {0, 0, 0, 1, 1, 0, 1, 1};
    *out = {0, 1, 1, 0};
    return;
  }
  uint32_t r = 2024;
  in->clear();
  out->clear();
  for (long32 k = 0; k < s.nin * s.npat; k++) {
    r = r * 1664525u + 1013904223u;
    in->push_back((float)(r >> 8) / 16777216.0f);
  }
  for (long32 p = 0; p < s.npat; p++)
    for (long32 k = 0; k < s.nout; k++) out->push_back(k == p % s.nout ? 1.0f : 0.0f);
}

// A net in the registry holding its training patterns; its number.
long32 fnnet(const char* name, const Shapetype& s) {
  Netdattype& nd = maindialog.netdat;
  std::memset(&nd, 0, sizeof nd);
  std::strcpy(nd.netname, name);
  nd.nettp = MULPER;
  nd.ninneu = s.nin;
  nd.nhidlay = 1;
  nd.nhidneu[0] = s.nhid;
  nd.noutneu = s.nout;
  nd.unipol = T;
  if (!maindialog.fndefnet(&nd) || !maindialog.fnbuildnet(&nd) || !maindialog.fngetnetdat(&nd))
    std::abort();
  std::vector<float> in, out;
  fndata(s, &in, &out);
  nd.npat = s.npat;
  nd.inpat = (float*)Memclass::fnsysalloc((long32)(in.size() * sizeof(float)));
  nd.outpat = (float*)Memclass::fnsysalloc((long32)(out.size() * sizeof(float)));
  std::memcpy(nd.inpat, in.data(), in.size() * sizeof(float));
  std::memcpy(nd.outpat, out.data(), out.size() * sizeof(float));
  nd.errte = 0.0f;  // never reached: the trainings run as long as measured
  nd.lrnrte = 0.25f;
  if (!maindialog.fnputtrainpat(&nd)) std::abort();
  return nd.netnr;
}

// A training window for net nr: error plot 1, error plot 2 and a line plot of
// the input layer (up to 10 lines, with the patterns), all updated every step.
Trainwndclass* fnwindow(long32 nr, Boolean regions = F) {
  maindialog.netdat.netnr = nr;
  maindialog.fngetnetdat(&maindialog.netdat);
  const Netdattype& nd = maindialog.netdat;
  Trcntrltype& tc = maindialog.trcntrl;
  std::memset(&tc, 0, sizeof tc);
  tc.ninneu = nd.ninneu;
  tc.noutneu = nd.noutneu;
  tc.nhidlay = nd.nhidlay;
  tc.nhidneu[0] = nd.nhidneu[0];
  tc.errte = 0.0f;
  tc.lrnrte = 0.25f;
  tc.graphics = T;
  tc.celldat[0].cell = ERPL1;
  tc.celldat[0].updtrate = 1;
  tc.celldat[1].cell = ERPL2;
  Celldattype& ln = tc.celldat[2];
  ln.cell = LNPL;
  ln.updtrate = 1;
  ln.nln = nd.nhidneu[0] < 10 ? nd.nhidneu[0] : 10;
  for (long32 i = 0; i < ln.nln; i++) {
    ln.inout[3 * i] = 1;
    ln.inout[3 * i + 1] = 2;
    ln.inout[3 * i + 2] = i + 1;
  }
  ln.pat = T;
  ln.regions = regions;
  ln.in1 = 1;
  ln.in2 = 2;
  ln.out = 1;
  tc.celldat[3].cell = NOPL;
  // Threads of the rules that split epochs: every core unless TALVEN_BENCH_THREADS says.
  if (const char* env = std::getenv("TALVEN_BENCH_THREADS")) tc.threads = std::atol(env);
  // TALVEN_BENCH_VALIDATION=N: a validation file of N random patterns, no early stop.
  if (const char* env = std::getenv("TALVEN_BENCH_VALIDATION")) {
    tc.vnpat = std::atol(env);
    tc.patience = 1000000000;
    tc.vinpat = (float*)Memclass::fnsysalloc((long32)(tc.vnpat * nd.ninneu * sizeof(float)));
    tc.voutpat = (float*)Memclass::fnsysalloc((long32)(tc.vnpat * nd.noutneu * sizeof(float)));
    if (!tc.vinpat || !tc.voutpat) std::abort();
    std::srand(3);
    for (long32 i = 0; i < tc.vnpat * nd.ninneu; i++) tc.vinpat[i] = (std::rand() % 1000) / 1000.0f;
    for (long32 i = 0; i < tc.vnpat * nd.noutneu; i++) tc.voutpat[i] = (float)(std::rand() % 2);
  }
  long32 before = maindialog.trainwndlist.fnnel();
  if (!maindialog.fnperceptrainwnd()) std::abort();
  return maindialog.trainwndlist.fnnrget(maindialog.trainwndlist.numlist[before]);
}

// Every turn of the scheduler pumps through this hook: it stops the loop
// after the wanted number of turns.
long32 turnsleft = 0;
void fncounthook(Boolean wait) {
  wsys::fnpumpevents(wait);
  if (--turnsleft <= 0) maindialog.train = F;
}

// A weight window on net nr, as Net Weights opens it (receptive fields
// where the inputs form a square picture); null when none opened.
Weightwndclass* fnweightwindow(long32 nr) {
  long32 k = maindialog.wgtwndlist.fnnew();
  Weightwndclass* w = k ? maindialog.wgtwndlist.fnnrget(k) : nullptr;
  if (!w || !w->fncreatwgtwin(maindialog.fngetwnddat(), maindialog.fngetnet(nr), 0, {}, {})) std::abort();
  return w;
}

void fncloseweights() {
  Weightwndclass* w = nullptr;
  long32 n = maindialog.wgtwndlist.fnnel();
  for (long32 k = 0; k < n; k++)
    if (maindialog.wgtwndlist.fngetnext(&w) && w) w->fnclose();
  maindialog.wgtwndlist.fnempty();
}

void fnclosewindows() {
  fncloseweights();
  Trainwndclass* w[NUMLISTMAX];
  long32 n = maindialog.trainwndlist.fnnel();
  for (long32 k = 0; k < n; k++) maindialog.trainwndlist.fngetnext(&w[k]);
  for (long32 k = 0; k < n; k++) w[k]->fnclose(T);
  maindialog.trainwndlist.fnempty();
  maindialog.fnemptynetlist();
}

// Steps of the scheduler (each one epoch of one window).
void fnscheduler(benchmark::State& state, const Shapetype& s, int nwnd, long32 turns,
                 Boolean regions = F, Boolean weights = F) {
  // Nets first: building pumps the queue, which would start the scheduler.
  std::vector<long32> nrs;
  for (int k = 0; k < nwnd; k++) {
    char name[9];
    std::snprintf(name, sizeof name, "N%d", k);
    nrs.push_back(fnnet(name, s));
  }
  std::vector<Trainwndclass*> wnds;
  for (long32 nr : nrs) wnds.push_back(fnwindow(nr, regions));
  std::vector<Weightwndclass*> wgts;
  if (weights)
    for (long32 nr : nrs) wgts.push_back(fnweightwindow(nr));
  wsys::Msgtype m;
  while (wsys::fnpeek(&m)) {  // the posted start of the scheduler is ours to send
    if (!(m.msg == wsys::WMCOMMAND && m.wprm == CMSCHEDULE)) wsys::fndispatch(&m);
  }
  wsys::fnsetpumphook(fncounthook);
  long32 before = 0;
  for (Trainwndclass* w : wnds) before += w->nit;
  const auto wall0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // The pump's first peek also counts: one turn more than steps.
    turnsleft = turns + 1;
    maindialog.fnperceptrain();
  }
  wsys::fnsetpumphook(wsys::fnpumpevents);
  long32 after = 0;
  for (Trainwndclass* w : wnds) after += w->nit;
  state.SetItemsProcessed(after - before);
  state.counters["steps/s"] =
      benchmark::Counter((double)(after - before), benchmark::Counter::kIsRate);
  if (!wgts.empty()) {
    long32 n = 0;
    for (Weightwndclass* w : wgts) n += w->nrefresh;
    // Per second of the clock the pacing follows, not of CPU time.
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    state.counters["refreshes/s"] = secs > 0 ? (double)n / secs : 0.0;
  }
  fnclosewindows();
}

// Opening (and closing) a weight window on a 784-100-10 net: its matrices,
// layout and first painting.
void BM_OpenWeights784(benchmark::State& state) {
  long32 nr = fnnet("OPEN", BIG);
  for (auto _ : state) {
    fnweightwindow(nr);
    fncloseweights();
  }
  fnclosewindows();
}

// The engine alone: one fntrain call of `epochs` epochs.
void fnbare(benchmark::State& state, const Shapetype& s, long32 epochs) {
  long32 nr = fnnet("BARE", s);
  Netbasclass* net = maindialog.fngetnet(nr);
  net->fnseterrte(0.0f);
  net->fnsetlrnrte(0.25f);
  int64_t total = 0;
  for (auto _ : state) {
    Netdattype d;
    net->fngetdat(&d);
    d.nit = epochs;
    net->fntrain(&d);
    total += d.nit;
  }
  state.SetItemsProcessed(total);
  state.counters["epochs/s"] = benchmark::Counter((double)total, benchmark::Counter::kIsRate);
  fnclosewindows();
}

// Ticks of a 5 ms timer while the scheduler runs: the gaps between two, by
// the millisecond (the last bucket holds all longer ones).
const int GAPBUCKETS = 1001;
struct Tickstype {
  int64_t last = 0, maxgap = 0;
  long32 n = 0;
  std::vector<long32> gaps = std::vector<long32>(GAPBUCKETS, 0);
} ticks;

// The gap (ms) that the given share of all gaps does not exceed.
double fngapquantile(double share) {
  long32 total = 0;
  for (long32 c : ticks.gaps) total += c;
  long32 seen = 0;
  for (int ms = 0; ms < GAPBUCKETS; ms++) {
    seen += ticks.gaps[ms];
    if (seen >= share * total) return ms;
  }
  return GAPBUCKETS - 1;
}

long32 fngapsover(int ms) {
  long32 n = 0;
  for (int k = ms + 1; k < GAPBUCKETS; k++) n += ticks.gaps[k];
  return n;
}
int64_t rununtil = 0;

void fntimedhook(Boolean wait) {
  wsys::fnpumpevents(wait);
  if (wsys::fntickms() >= rununtil) maindialog.train = F;
}

// One 784-100-10 window on 60,000 patterns trains with the learning rule
// of the benchmark's argument for the given seconds (TALVEN_GAP_SECONDS
// overrides them: 600 for ten minutes); the timer's longest gap is the
// longest the program was held, its distribution how often.
void fntimergap(benchmark::State& state, double seconds) {
  if (const char* env = std::getenv("TALVEN_GAP_SECONDS")) seconds = std::atof(env);
  long32 nr = fnnet("HUGE", HUGE);
  Trmethodtype method;
  fnmethoddefaults((Learntype)state.range(0), &method);
  maindialog.fngetnet(nr)->fnsetmethod(&method);
  Trainwndclass* w = fnwindow(nr);  // its first epoch too is the scheduler's, in slices
  // TALVEN_BENCH_VALWHOLE: the validation pass whole in the epoch's last turn, for comparison.
  if (std::getenv("TALVEN_BENCH_VALWHOLE")) w->fntestsetvalslice(0);
  wsys::Msgtype m;
  while (wsys::fnpeek(&m))
    if (!(m.msg == wsys::WMCOMMAND && m.wprm == CMSCHEDULE)) wsys::fndispatch(&m);
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, []() {
    int64_t now = wsys::fntickms();
    if (ticks.n > 0) {
      const int64_t gap = now - ticks.last;
      if (gap > ticks.maxgap) ticks.maxgap = gap;
      ticks.gaps[gap < GAPBUCKETS ? gap : GAPBUCKETS - 1]++;
    }
    ticks.last = now;
    ticks.n++;
  });
  timer.start(5);
  wsys::fnsetpumphook(fntimedhook);
  long32 before = w->nit;
  for (auto _ : state) {
    ticks = Tickstype();
    rununtil = wsys::fntickms() + (int64_t)(seconds * 1000);
    maindialog.fnperceptrain();
  }
  timer.stop();
  wsys::fnsetpumphook(wsys::fnpumpevents);
  state.counters["maxgap_ms"] = (double)ticks.maxgap;
  state.counters["ticks"] = (double)ticks.n;
  state.counters["p50_ms"] = fngapquantile(0.5);
  state.counters["p99_ms"] = fngapquantile(0.99);
  state.counters["p999_ms"] = fngapquantile(0.999);
  for (int ms : {20, 30, 40, 50}) state.counters["over" + std::to_string(ms) + "ms"] = fngapsover(ms);
  state.counters["epochs"] = (double)(w->nit - before);
  state.counters["slice"] = (double)w->sliceplan.n;
  state.counters["valslice"] = (double)w->valplan.n;
  fnclosewindows();
}

void BM_SchedulerXor1(benchmark::State& st) { fnscheduler(st, XOR, 1, 20000); }
void BM_SchedulerXor1Regions(benchmark::State& st) { fnscheduler(st, XOR, 1, 20000, T); }
void BM_Scheduler2101(benchmark::State& st) { fnscheduler(st, XOR10, 1, 20000); }
void BM_Scheduler2101Regions(benchmark::State& st) { fnscheduler(st, XOR10, 1, 20000, T); }
void BM_TimerGap784x60000(benchmark::State& st) { fntimergap(st, 8.0); }
void BM_SchedulerXor8(benchmark::State& st) { fnscheduler(st, XOR, 8, 20000); }
// Ten times the turns of BM_SchedulerXor1 a run (0.3 - 0.5 s), for the reason below.
void BM_SchedulerXor1Long(benchmark::State& st) { fnscheduler(st, XOR, 1, 200000); }
void BM_SchedulerXor1LongWeights(benchmark::State& st) { fnscheduler(st, XOR, 1, 200000, F, T); }
// A second of training an iteration: the end of each run of the scheduler
// draws the weights once more, which a run of 5 steps would count too often.
void BM_Scheduler784Long(benchmark::State& st) { fnscheduler(st, BIG, 1, 200); }
void BM_Scheduler784LongWeights(benchmark::State& st) { fnscheduler(st, BIG, 1, 200, F, T); }
void BM_Scheduler784(benchmark::State& st) { fnscheduler(st, BIG, 1, 5); }
void BM_BareXor(benchmark::State& st) { fnbare(st, XOR, 20000); }
void BM_Bare784(benchmark::State& st) { fnbare(st, BIG, 5); }
// The engine with one epoch per call, as a window calls it (per-call costs included).
void BM_BareXorOneEpochPerCall(benchmark::State& st) { fnbare(st, XOR, 1); }
void BM_Bare784OneEpochPerCall(benchmark::State& st) { fnbare(st, BIG, 1); }

BENCHMARK(BM_SchedulerXor1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchedulerXor1Regions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scheduler2101)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scheduler2101Regions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchedulerXor8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scheduler784)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_SchedulerXor1Long)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchedulerXor1LongWeights)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scheduler784Long)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Scheduler784LongWeights)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_OpenWeights784)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare784)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BareXorOneEpochPerCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bare784OneEpochPerCall)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_TimerGap784x60000)
    ->Arg(LONLINE)
    ->Arg(LBATCH)
    ->Arg(LRPROP)
    ->Arg(LQUICKPROP)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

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
