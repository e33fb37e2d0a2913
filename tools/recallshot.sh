#!/usr/bin/env bash
# Makes docs/recall-letters.png: Talven under Xvfb loads the LETTERS Hopfield
# net of examples/, makes noisy letters with Pattern Add Noise, tests the net
# and saves the frame with its recall window as PNG.
#   bash tools/recallshot.sh [output.png]     (build folder: $BUILD_DIR, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/shotlib.sh
shot_setup docs/recall-letters.png recallshot "${RECALLSHOT_NODEPS:-}" "${1:-}"
shot_inexamples "$build/tests/recall/recallshot" "$out"
