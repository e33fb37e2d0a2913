#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing, and
# ONNX Runtime for Node.js (the ONNX export test) into tools/onnxrt.
set -euo pipefail
cd "$(dirname "$0")/.."
pkgs=(cmake g++ make qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev libfann-dev
      qt6-svg-dev clang libclang-rt-14-dev xvfb xauth python3-onnx desktop-file-utils appstream
      dpkg-dev man-db zlib1g-dev lintian)
# Debian's Node.js and npm, unless a Node.js is installed already.
command -v node >/dev/null 2>&1 || pkgs+=(nodejs)
command -v npm >/dev/null 2>&1 || pkgs+=(npm)
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
# The package keeps its bundled CPU library; its install script (a download)
# is skipped. A failure here only makes the ONNX Runtime test skip.
if [ ! -d tools/onnxrt/node_modules/onnxruntime-node ]; then
  (cd tools/onnxrt && timeout 300 npm install --ignore-scripts --no-audit --no-fund --silent) ||
    echo "deps.sh: onnxruntime-node not installed; the ONNX Runtime test will skip" >&2
fi
