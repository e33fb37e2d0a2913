# Shared by the packaging and program test scripts: failures are counted
# and reported, a temporary folder is removed at the end.
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  "$@" || fail "$what"
}
tmp=$(mktemp -d /tmp/talven-pkgtest-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
finish() {
  if [ "$fails" -ne 0 ]; then echo "$fails check(s) failed"; exit 1; fi
  echo "all checks passed"
}
# The width and height of a PNG file, from its IHDR chunk.
pngsize() {
  od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'
}
