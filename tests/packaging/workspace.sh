#!/usr/bin/env bash
# The workspace rules with the program itself, in a home folder of its own:
# the first start outside a workspace makes ~/Talven with the examples and
# says so, the second does not copy again; a partial workspace gets its
# missing folders; a folder on the command line is the workspace.
set -uo pipefail
talven=$1 src=$2
. "$(dirname "$0")/lib.sh"
export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp XDG_CONFIG_HOME=$tmp/config
unset XDG_DOCUMENTS_DIR
mkdir -p "$HOME" "$tmp/elsewhere"
run() { (cd "$1" && shift && "$talven" "$@" --screenshot "$tmp/frame.png"); }

out=$(run "$tmp/elsewhere"); rc=$?
check "first start exits 0 (got $rc)" test $rc -eq 0
check "first start says so" grep -qF "Talven made the workspace ~/Talven with the folders NET, PATTERN, INPUT and OUTPUT and a copy of the example nets." <<<"$out"
for dir in NET PATTERN INPUT OUTPUT; do check "~/Talven/$dir" test -d "$HOME/Talven/$dir"; done
for f in NET/XOR.NET PATTERN/XOR.PAT INPUT/XOR.INP NET/LETTERS.NET; do
  check "example $f copied" cmp -s "$src/examples/$f" "$HOME/Talven/$f"
done
check "nothing in the folder it was started in" test -z "$(ls -A "$tmp/elsewhere")"

echo changed >"$HOME/Talven/NET/XOR.NET"
rm "$HOME/Talven/INPUT/XOR.INP"
out=$(run "$tmp/elsewhere"); rc=$?
check "second start exits 0" test $rc -eq 0
check "second start says nothing" test -z "$out"
check "second start keeps the user's file" test "$(cat "$HOME/Talven/NET/XOR.NET")" = changed
check "second start copies nothing again" test ! -e "$HOME/Talven/INPUT/XOR.INP"

mkdir -p "$tmp/partial/NET" "$tmp/partial/INPUT"
out=$(run "$tmp/partial"); rc=$?
check "partial workspace exits 0" test $rc -eq 0
for dir in NET PATTERN INPUT OUTPUT; do check "partial gets $dir" test -d "$tmp/partial/$dir"; done
check "partial gets no examples" test -z "$(ls -A "$tmp/partial/NET")"

mkdir -p "$tmp/given"
out=$(run "$tmp/elsewhere" "$tmp/given"); rc=$?
check "given folder exits 0" test $rc -eq 0
for dir in NET PATTERN INPUT OUTPUT; do check "given folder gets $dir" test -d "$tmp/given/$dir"; done
# A file named on the command line is the caller's: relative to where it was started.
mkdir -p "$tmp/caller"
(cd "$tmp/caller" && "$talven" --screenshot shot.png "$tmp/given"); rc=$?
check "relative screenshot exits 0 (got $rc)" test $rc -eq 0
check "relative screenshot lands where the program was started" test -s "$tmp/caller/shot.png"
check "relative screenshot not in the workspace" test ! -e "$tmp/given/shot.png"
check "settings untouched by scripted runs" test ! -e "$tmp/config/talven"
finish
