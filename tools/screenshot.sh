#!/usr/bin/env bash
# Makes docs/frame-suspended.png: Talven started under Xvfb in the examples
# workspace, suspended by the user (command 30201, the Suspend menu item),
# and its frame with the busy window "  Suspended by User!" saved as PNG.
#   bash tools/screenshot.sh [output.png]      (build folder: $BUILD_DIR, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out="${1:-docs/frame-suspended.png}"
case "$out" in /*) ;; *) out="$root/$out" ;; esac
build="${BUILD_DIR:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac

bash tools/deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target talven >/dev/null
mkdir -p "$(dirname "$out")"

# A lock folder of its own, so that a Talven already running elsewhere does
# not make this one the refused second copy.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
cd examples
XDG_RUNTIME_DIR="$runtime" timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/app/talven" --command 30201 --screenshot "$out"
echo "wrote $out"
