#!/usr/bin/env bash
# A damaged settings file: the program starts with the defaults, ends
# normally through File Exit, puts the damaged file aside and writes a
# good one with the frame's place.
set -uo pipefail
talven=$1 src=$2
. "$(dirname "$0")/lib.sh"
export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp XDG_CONFIG_HOME=$tmp/config
mkdir -p "$HOME" "$tmp/config/talven" "$tmp/ws"/{NET,PATTERN,INPUT,OUTPUT}
conf=$tmp/config/talven/talven.conf
printf '[frame]\nwidth=700\n\001\002\377[[[\n=\n[recent]\nnets=../../etc\n' >"$conf"
cp "$conf" "$tmp/damaged"
(cd "$tmp/ws" && timeout 60 "$talven" --command 105); rc=$?
check "starts and ends with 0 (got $rc)" test $rc -eq 0
check "damaged file put aside" cmp -s "$tmp/damaged" "$conf.damaged"
check "a good file written" grep -q '^\[frame\]' "$conf"
check "nothing of the damaged file kept" bash -c "! grep -q 'etc' '$conf'"
# The good file is read back by the next run.
(cd "$tmp/ws" && timeout 60 "$talven" --command 105); rc=$?
check "second run ends with 0" test $rc -eq 0
check "no new damaged file" cmp -s "$tmp/damaged" "$conf.damaged"
finish
