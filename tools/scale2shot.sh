#!/usr/bin/env bash
# Makes the pictures of Talven on a screen of scale 2 (QT_SCALE_FACTOR=2,
# as on a 4K screen): docs/table-scale2.png (a pattern table with pasted
# rows and a selected block), docs/train-xor-scale2.png (training XOR) and
# docs/recall-letters-scale2.png (the recall window), each in a fresh copy
# of examples/ under Xvfb.
#   bash tools/scale2shot.sh [folder]     (default docs; build folder: $BUILD_DIR, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/shotlib.sh
dir="${1:-docs}"
shot_setup "$dir/table-scale2.png" tableshot "${SCALE2SHOT_NODEPS:-}"
cmake --build "$build" -j"$(nproc)" --target trainshot recallshot >/dev/null
case "$dir" in /*) ;; *) dir="$root/$dir" ;; esac
export QT_SCALE_FACTOR=2 SHOT_SCREEN="${SHOT_SCREEN:-1920x1200}"
for shot in "tableshot table-scale2" "trainshot train-xor-scale2" "recallshot recall-letters-scale2"; do
  set -- $shot
  prog=$(find "$build/tests" -name "$1" -type f -perm -u+x | head -n 1)
  (shot_inexamples "$prog" "$dir/$2.png")
done
