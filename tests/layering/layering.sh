#!/usr/bin/env bash
# Fails when a folder below app/ includes a header of app/, or base/ includes
# anything but itself and the standard library.
set -euo pipefail
src="$1"
status=0
for dir in base wsys engine store interchange recall panels table plots cli; do
  if grep -rnE '#include "app/' "$src/$dir" --include='*.h' --include='*.cpp'; then
    echo "layering: $dir/ includes app/" >&2
    status=1
  fi
done
if grep -rnE '#include "' "$src/base" | grep -v '#include "base/'; then
  echo "layering: base/ includes a folder above it" >&2
  status=1
fi
exit $status
