#!/usr/bin/env bash
# Makes docs/frame-suspended.png: Talven started under Xvfb in the examples
# workspace, suspended by the user (command 30201, the Suspend menu item),
# and its frame with the busy window "  Suspended by User!" saved as PNG.
#   bash tools/screenshot.sh [output.png]      (build folder: $BUILD_DIR, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/shotlib.sh
shot_setup docs/frame-suspended.png talven "" "${1:-}"
cd examples
shot_xvfb 120 "$build/app/talven" --command 30201 --screenshot "$out"
echo "wrote $out"
