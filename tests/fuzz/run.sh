#!/bin/sh
# Runs every fuzz target in parallel for SECONDS (default 600) from its seed
# corpus; findings (crash-*, leak-*, timeout-*) land in FINDINGS.
# Usage: tests/fuzz/run.sh BUILDDIR [SECONDS] [FINDINGS]
set -e
build=${1:?build directory of the fuzz build}
secs=${2:-600}
here=$(cd "$(dirname "$0")" && pwd)
out=${3:-$build/fuzz-findings}
mkdir -p "$out"
# The targets work in a workspace of their own, so every path is made absolute.
build=$(cd "$build" && pwd)
out=$(cd "$out" && pwd)
run() {  # target corpus
  work="$out/$1-corpus"
  mkdir -p "$work"
  "$build/tests/fuzz/fuzz_$1" -max_total_time="$secs" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$out/$1-" -print_final_stats=1 "$work" "$here/corpus/$2" >"$out/$1.log" 2>&1 || echo "fuzz_$1: finding, see $out/$1.log"
}
run nethead net &
run netbody net &
run enginepat enginepat &
run tablepat tablepat &
run patdim pat &
run csv csv &
run idx idx &
run scaling scaling &
wait
for t in nethead netbody enginepat tablepat patdim csv idx scaling; do
  printf '%s: ' "$t"
  grep -E 'stat::number_of_executed_units' "$out/$t.log" | tail -1 || true
done
