#!/usr/bin/env bash
# Installs what is missing, builds Talven and starts it in the examples workspace.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target talven talven-cli
cd examples && exec ../build/app/talven "$@"
