#!/usr/bin/env bash
# Makes docs/train-xor.png: Talven under Xvfb loads the XOR multilayer
# perceptron of examples/ (stored trained, it is replaced by a fresh net of
# its shape, built under its name) and trains it in a training window (both
# error plots, the decision lines of the hidden and the output neurons, the
# patterns); once it has converged the frame is saved as PNG.
#   bash tools/trainshot.sh [output.png]     (build folder: $BUILD_DIR, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/shotlib.sh
shot_setup docs/train-xor.png trainshot "${TRAINSHOT_NODEPS:-}" "${1:-}"
shot_inexamples "$build/tests/plots/trainshot" "$out"
