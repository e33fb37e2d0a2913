// Throughput of the CSV export and import, in MB/s of the file read: a
// training file of 60,000 patterns of 784 + 10 values (333 MB, four
// decimals) exported as CSV, and a CSV file of 21,000 rows of 784 + 10
// values (100 MB, three decimals) imported as a training file. Both run
// row by row through a block, so the resident memory stays far below the
// files' sizes (maxrss_MB: the process's peak, the file made outside the
// timing included). Run in a scratch directory below TMPDIR (default /tmp).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/common/benchws.h"
#include "interchange/csv.h"
#include "store/file.h"

namespace {

Benchwstype& fnws() {
  static Benchwstype ws("csvbench");
  return ws;
}

double fnmaxrssmb() {
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  return double(ru.ru_maxrss) / 1024.0;
}

// rows of 784 grey inputs and 10 one-hot outputs, written outside the
// store: as a pattern file (prec 4, blanks) or as CSV (prec 3, commas).
void fnmakefile(const char* path, long32 rows, Boolean csv) {
  fnws();
  FILE* out = fopen(path, "wb");
  if (!out) abort();
  if (!csv) fprintf(out, "784 10 F F F T %ld\n", long(rows));
  for (int j = 1; j <= 794; j++) fprintf(out, j <= 784 ? "I%d%s" : "O%d%s", j <= 784 ? j : j - 784, j < 794 ? (csv ? "," : " ") : "\n");
  std::string row;
  for (uint64_t i = 0; i < uint64_t(rows); i++) {
    row.clear();
    char cell[16];
    for (uint64_t j = 0; j < 794; j++) {
      float v = j < 784 ? fnbenchgrey(i * 794 + j) : (j - 784 == i % 10 ? 1.0f : 0.0f);
      snprintf(cell, sizeof cell, csv ? (j < 793 ? "%.3f," : "%.3f\n") : (j < 793 ? "%.4f " : "%.4f\n"), double(v));
      row += cell;
    }
    fwrite(row.data(), 1, row.size(), out);
  }
  if (fclose(out) != 0) abort();
}

Netpattype fnmnistrec(const char* name) {
  Netpattype p;
  std::memset(&p, 0, sizeof p);
  std::snprintf(p.fname, sizeof p.fname, "%s", name);
  p.ninneu = 784;
  p.noutneu = 10;
  p.unipol = T;
  return p;
}

void BM_CsvExport(benchmark::State& state) {
  static bool made = (fnmakefile("PATTERN/MNIST.PAT", 60000, F), true);
  (void)made;
  Fileclass fs;
  for (auto _ : state) {
    Netpattype p = fnmnistrec("MNIST");
    long32 rows = 0;
    std::string why;
    if (!fncsvexport(&fs, &p, "mnist.csv", &rows, &why)) state.SkipWithError(why.c_str());
  }
  state.counters["maxrss_MB"] = fnmaxrssmb();
  state.SetBytesProcessed(int64_t(state.iterations()) * fnbenchsize("PATTERN/MNIST.PAT"));
}

void BM_CsvImport(benchmark::State& state) {
  static bool made = (fnmakefile("in.csv", 21000, T), true);
  (void)made;
  Fileclass fs;
  for (auto _ : state) {
    Netpattype p = fnmnistrec("IMPORT");
    long32 rows = 0;
    std::string why;
    if (!fncsvimport(&fs, "in.csv", &p, &rows, &why)) state.SkipWithError(why.c_str());
  }
  state.counters["maxrss_MB"] = fnmaxrssmb();
  state.SetBytesProcessed(int64_t(state.iterations()) * fnbenchsize("in.csv"));
}

double fnmin(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double fnmax(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void fnsetup(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1)
      ->Repetitions(5)
      ->ComputeStatistics("min", fnmin)
      ->ComputeStatistics("max", fnmax)
      ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_CsvExport)->Apply(fnsetup);
BENCHMARK(BM_CsvImport)->Apply(fnsetup);

}  // namespace

BENCHMARK_MAIN();
