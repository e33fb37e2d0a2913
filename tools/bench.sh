#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them: engine (with FANN side by
# side), store, the training-window scheduler, and recording a Hopfield
# test, the longest event gap of a large Hopfield test, and the training
# methods beside FANN and scikit-learn (bench/methods/run.sh). Each runs pinned to one core where taskset exists (TALVEN_BENCH_CPU, default the last one), every
# case repeated 5 times with its median and spread reported.
#   bash tools/bench.sh [benchmark options, e.g. --benchmark_filter=Mulper]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTALVEN_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target engine_bench store_bench plots_bench recall_bench app_bench interchange_bench \
  methods_bench talven-cli
export QT_QPA_PLATFORM=offscreen
pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c "${TALVEN_BENCH_CPU:-$(($(nproc) - 1))}")
fi
for b in engine/engine_bench store/store_bench interchange/interchange_bench plots/plots_bench recall/recall_bench app/app_bench; do
  echo "== $b ${pin[*]}"
  (cd build-bench/bench/$(dirname $b) &&
    "${pin[@]}" ./$(basename $b) --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@")
done
bash bench/methods/run.sh build-bench "${pin[@]}"
