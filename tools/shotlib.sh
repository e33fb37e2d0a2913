# Shared steps of the screenshot scripts, sourced by them from the top of
# the repository: where the picture goes, the build, the run under Xvfb.

# shot_setup DEFAULT-OUT TARGET SKIPDEPS [OUT]: sets root, out (absolute,
# its folder made) and build ($BUILD_DIR, default build); installs what is
# missing unless SKIPDEPS is non-empty, then builds TARGET.
shot_setup() {
  root=$(pwd)
  out="${4:-$1}"
  case "$out" in /*) ;; *) out="$root/$out" ;; esac
  build="${BUILD_DIR:-build}"
  case "$build" in /*) ;; *) build="$root/$build" ;; esac
  if [ -z "$3" ]; then bash tools/deps.sh; fi
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)" --target "$2" >/dev/null
  mkdir -p "$(dirname "$out")"
}

# shot_xvfb SECONDS PROGRAM ARGS...: runs the program on a 1280x1024 Xvfb
# screen (another size in SHOT_SCREEN, e.g. 3840x2160) with a lock folder
# of its own (in a scratch folder removed on exit), so that a Talven
# running elsewhere does not refuse this one.
shot_xvfb() {
  local secs=$1
  shift
  if [ -z "${scratch:-}" ]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
  fi
  mkdir -p "$scratch/run" && chmod 700 "$scratch/run"
  XDG_RUNTIME_DIR="$scratch/run" timeout "$secs" xvfb-run -a -s "-screen 0 ${SHOT_SCREEN:-1280x1024}x24" "$@"
}

# shot_inexamples PROGRAM ARGS...: the same in a copy of the examples
# workspace (nothing in examples/ changes), 300 seconds at most.
shot_inexamples() {
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  cp -r examples "$scratch/ws"
  cd "$scratch/ws"
  shot_xvfb 300 "$@"
}
