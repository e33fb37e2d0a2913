#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them: engine (with FANN side by
# side), store, and the training-window scheduler.
#   bash tools/bench.sh [benchmark options, e.g. --benchmark_filter=Mulper]
# Each benchmark runs pinned to one core where taskset exists (BENCHCORE, by
# default the last core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTALVEN_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target engine_bench store_bench plots_bench
export QT_QPA_PLATFORM=offscreen
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "${BENCHCORE:-$(($(nproc) - 1))}"); fi
for b in engine/engine_bench store/store_bench plots/plots_bench; do
  echo "== $b"
  (cd build-bench/bench/$(dirname $b) && "${pin[@]}" ./$(basename $b) "$@")
done
