#!/usr/bin/env bash
# Makes docs/weights-digits.png: a digit-like training set (8 x 8 bitmaps of
# the ten digits, shifted and with a few pixels flipped; tools/mkdigits.py)
# is imported, a 64-16-10 net is built and trained with talven-cli, and
# Talven under Xvfb shows its weight window with the receptive fields of the
# hidden neurons; the frame is saved as PNG.
#   bash tools/weightshot.sh [output.png]     (build folder: $BUILD_DIR, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/shotlib.sh
shot_setup docs/weights-digits.png weightshot "${WEIGHTSHOT_NODEPS:-}" "${1:-}"
cmake --build "$build" -j"$(nproc)" --target talven-cli >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r examples "$scratch/ws"
cd "$scratch/ws"
cli="$build/app/talven-cli"
python3 "$root/tools/mkdigits.py" digits.csv 20
"$cli" --quiet patterns import digits.csv DIGITS --inputs 64 --outputs 10 --force
"$cli" --quiet build DIGITS mlp --inputs 64 --hidden 16 --outputs 10 --seed 3 --force
"$cli" train DIGITS --error 0.01 --learning-rate 0.3
shot_xvfb 300 "$build/tests/weightwnd/weightshot" "$out"
