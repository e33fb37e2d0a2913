#!/usr/bin/env bash
# The training methods beside FANN and scikit-learn, in one run: epoch speed
# over threads (unpinned: it needs the cores), XOR from 100 seeds and FANN's
# benchmark data (pinned like the other benchmarks), digits and iris beside
# MLPClassifier. Installs what only this benchmark needs: python3-sklearn
# and libfann-doc (FANN's data sets).
#   bash bench/methods/run.sh BUILD-DIR [PIN...]
set -euo pipefail
build=$1
shift
pin=("$@")
missing=()
for p in python3-sklearn libfann-doc; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
bench=$build/bench/methods/methods_bench
data=/usr/share/doc/libfann-dev/examples/datasets
echo "== methods: epoch speed"
"$bench" speed
echo "== methods: XOR ${pin[*]}"
"${pin[@]}" "$bench" xor
echo "== methods: FANN's data ${pin[*]}"
"${pin[@]}" "$bench" data "$data"
echo "== methods: scikit-learn's digits and iris ${pin[*]}"
"${pin[@]}" /usr/bin/python3 "$(dirname "$0")/sklearn_compare.py" "$build/app/talven-cli"
