#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them: engine (with FANN side by
# side), store, the training-window scheduler, and recording a Hopfield test.
#   bash tools/bench.sh [benchmark options, e.g. --benchmark_filter=Mulper]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTALVEN_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target engine_bench store_bench plots_bench recall_bench
export QT_QPA_PLATFORM=offscreen
for b in engine/engine_bench store/store_bench plots/plots_bench recall/recall_bench; do
  echo "== $b"
  (cd build-bench/bench/$(dirname $b) && ./$(basename $b) "$@")
done
