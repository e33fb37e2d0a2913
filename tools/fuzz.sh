#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 600).
#   bash tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
CXX=clang++ cmake -S . -B build-fuzz -DTALVEN_FUZZ=ON -DTALVEN_GUI=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzzers
bash tests/fuzz/run.sh build-fuzz "${1:-600}"
