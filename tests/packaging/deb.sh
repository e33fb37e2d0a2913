#!/usr/bin/env bash
# Makes the Debian packages with cpack and inspects them with dpkg-deb and
# lintian: talven-cli holds the command-line tool alone and needs no Qt
# library; talven holds the desktop program and depends on talven-cli; each
# has its copyright file, compressed changelog and compressed manual page,
# and the two manual pages name each other.
set -uo pipefail
build=$1
. "$(dirname "$0")/lib.sh"
(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; exit 1; }
arch=$(dpkg --print-architecture)
deb=$tmp/talven_1.0_$arch.deb cli=$tmp/talven-cli_1.0_$arch.deb
for f in "$deb" "$cli"; do
  [ -f "$f" ] || { echo "no package $(basename "$f") made: $(ls "$tmp")"; cat "$tmp/cpack.log"; exit 1; }
done
files() { dpkg-deb -c "$1" | awk '{print $6}'; }
holds() {  # holds PACKAGE FILE...
  local pkg=$1 list; shift
  list=$(files "$pkg")
  for f in "$@"; do check "$(basename "$pkg") holds $f" grep -qxF "$f" <<<"$list"; done
}
holds "$deb" ./usr/bin/talven ./usr/share/applications/org.talven.Talven.desktop \
      ./usr/share/metainfo/org.talven.Talven.metainfo.xml \
      ./usr/share/icons/hicolor/48x48/apps/org.talven.Talven.png \
      ./usr/share/icons/hicolor/scalable/apps/org.talven.Talven.svg \
      ./usr/share/man/man1/talven.1.gz ./usr/share/talven/examples/NET/XOR.NET \
      ./usr/share/talven/examples/OUTPUT/ \
      ./usr/share/doc/talven/copyright ./usr/share/doc/talven/changelog.gz
holds "$cli" ./usr/bin/talven-cli ./usr/share/man/man1/talven-cli.1.gz \
      ./usr/share/doc/talven-cli/copyright ./usr/share/doc/talven-cli/changelog.gz
check "talven-cli holds nothing else" test "$(files "$cli" | grep -v '/$' | wc -l)" -eq 4
check "talven does not hold talven-cli" test -z "$(files "$deb" | grep 'talven-cli')"
for f in "$deb" "$cli"; do
  check "$(basename "$f") holds nothing outside /usr" test -z "$(files "$f" | grep -v '^\./usr/\|^\./$')"
  check "$(basename "$f") holds no uncompressed manual page" test -z "$(files "$f" | grep 'man1/.*\.1$')"
  check "section of $(basename "$f")" test "$(dpkg-deb -f "$f" Section)" = science
done
check "package name talven" test "$(dpkg-deb -f "$deb" Package)" = talven
check "package name talven-cli" test "$(dpkg-deb -f "$cli" Package)" = talven-cli
names() { tr ',' '\n' <<<"$1" | awk '{print $1}'; }
depends=$(dpkg-deb -f "$deb" Depends)
echo "talven Depends: $depends"
for lib in talven-cli libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 qt6-qpa-plugins libc6 libstdc++6; do
  check "talven depends on $lib" grep -qxF "$lib" < <(names "$depends")
done
check "talven depends on talven-cli of its version" grep -qF "talven-cli (= 1.0)" <<<"$depends"
clidepends=$(dpkg-deb -f "$cli" Depends)
echo "talven-cli Depends: $clidepends"
check "talven-cli depends on libc6" grep -qxF libc6 < <(names "$clidepends")
check "talven-cli depends on no Qt library" test -z "$(names "$clidepends" | grep -i 'qt')"
# The files themselves: the manual pages point at each other.
mkdir -p "$tmp/x"
dpkg-deb -x "$deb" "$tmp/x" && dpkg-deb -x "$cli" "$tmp/x"
man1=$tmp/x/usr/share/man/man1
check "talven.1 sees also talven-cli(1)" bash -c "zcat '$man1/talven.1.gz' | sed -n '/^\.SH SEE ALSO/,\$p' | grep -q '^\.BR talven-cli (1)'"
check "talven-cli.1 sees also talven(1)" bash -c "zcat '$man1/talven-cli.1.gz' | sed -n '/^\.SH SEE ALSO/,\$p' | grep -q '^\.BR talven (1)'"
check "changelog names version 1.0" bash -c "zcat '$tmp/x/usr/share/doc/talven/changelog.gz' | head -1 | grep -q '^talven (1.0) '"
check "copyright in the machine-readable format" grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$tmp/x/usr/share/doc/talven-cli/copyright"
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" "$cli" >"$tmp/lintian.log" 2>&1; rc=$?
  grep -v 'running with root privileges' "$tmp/lintian.log"
  check "lintian finds no errors (exit $rc)" test $rc -eq 0
else
  fail "lintian is not installed (bash tools/deps.sh installs it)"
fi
finish
