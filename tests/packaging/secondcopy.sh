#!/usr/bin/env bash
# A second copy started while Talven runs hands its folder to the running
# one and ends at once with 0, showing no box: `timeout 10` never fires.
set -uo pipefail
talven=$1
. "$(dirname "$0")/lib.sh"
export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/run XDG_CONFIG_HOME=$tmp/config
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$tmp/first" "$tmp/other"
chmod 700 "$XDG_RUNTIME_DIR"
"$talven" "$tmp/first" >"$tmp/first.log" 2>&1 &
first=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/talven.sock" ] && break; sleep 0.1; done
check "the first copy listens" test -S "$XDG_RUNTIME_DIR/talven.sock"

for args in "$tmp/other" "" "$tmp/first"; do
  start=$(date +%s%N)
  # shellcheck disable=SC2086
  err=$(cd "$tmp" && timeout 10 "$talven" $args 2>&1 >/dev/null); rc=$?
  ms=$((($(date +%s%N) - start) / 1000000))
  check "second copy '$args' exits 0 (got $rc)" test $rc -eq 0
  check "second copy '$args' ends at once (${ms} ms)" test $ms -lt 5000
  if [ -n "$args" ]; then
    check "second copy says where the folder went: $err" grep -qF "Talven is already opened; $args was handed to it" <<<"$err"
  else
    check "second copy says the frame comes forward: $err" grep -qF "Talven is already opened; its frame comes to the front" <<<"$err"
  fi
done
check "the first copy still runs" kill -0 $first
kill $first
wait $first 2>/dev/null
finish
