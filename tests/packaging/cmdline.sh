#!/usr/bin/env bash
# --help and --version print and end with 0 without a window (also with no
# display at all); what is not understood prints the usage and ends with 2.
set -uo pipefail
talven=$1
. "$(dirname "$0")/lib.sh"
cd "$tmp"
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$tmp" "$@"; }
out=$(nodisplay "$talven" --help); rc=$?
check "--help exits 0" test $rc -eq 0
check "--help prints the usage" grep -q '^Usage: talven \[OPTION\]... \[DIR\]' <<<"$out"
out=$(nodisplay "$talven" -h); rc=$?
check "-h exits 0" test $rc -eq 0
out=$(nodisplay "$talven" --version); rc=$?
check "--version exits 0" test $rc -eq 0
check "--version prints the version" test "$out" = "Talven 1.0"
for bad in --bogus -x "--command" "--command 0" "a b" "--screenshot"; do
  # shellcheck disable=SC2086
  err=$(nodisplay "$talven" $bad 2>&1 >/dev/null); rc=$?
  check "'$bad' exits 2 (got $rc)" test $rc -eq 2
  check "'$bad' prints the usage" grep -q '^Usage: talven' <<<"$err"
  check "'$bad' says why" grep -q '^talven: ' <<<"$err"
done
check "nothing made in the folder" test -z "$(ls -A "$tmp")"
# A folder that is not there: no window, exit 1, the reason.
err=$(XDG_RUNTIME_DIR="$tmp" HOME="$tmp" "$talven" "$tmp/missing" 2>&1 >/dev/null); rc=$?
check "a missing folder exits 1 (got $rc)" test $rc -eq 1
check "a missing folder is named" grep -q "talven: the workspace $tmp/missing is not a folder" <<<"$err"
finish
