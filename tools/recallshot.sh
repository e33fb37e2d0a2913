#!/usr/bin/env bash
# Makes docs/recall-letters.png: Talven under Xvfb loads the LETTERS Hopfield
# net of examples/, makes noisy letters with Pattern Add Noise, tests the net
# and saves the frame with its recall window as PNG.
#   bash tools/recallshot.sh [output.png]     (build folder: $BUILD_DIR, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out="${1:-docs/recall-letters.png}"
case "$out" in /*) ;; *) out="$root/$out" ;; esac
build="${BUILD_DIR:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac

if [ -z "${RECALLSHOT_NODEPS:-}" ]; then bash tools/deps.sh; fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target recallshot >/dev/null
mkdir -p "$(dirname "$out")"

# A copy of the workspace (nothing in examples/ changes) and a lock folder
# of its own, so that a Talven running elsewhere does not refuse this one.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r examples "$work/ws"
mkdir -p "$work/run" && chmod 700 "$work/run"
cd "$work/ws"
XDG_RUNTIME_DIR="$work/run" timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/tests/recall/recallshot" "$out"
