#!/usr/bin/env bash
# Makes the Debian package with cpack and inspects it with dpkg-deb: its
# files and its computed dependencies on the Qt 6 libraries.
set -uo pipefail
build=$1
. "$(dirname "$0")/lib.sh"
(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$tmp"/talven_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "no package made"; cat "$tmp/cpack.log"; exit 1; }
check "package file name" test "$(basename "$deb")" = "talven_1.0_$(dpkg --print-architecture).deb"
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/talven ./usr/share/applications/org.talven.Talven.desktop \
         ./usr/share/metainfo/org.talven.Talven.metainfo.xml \
         ./usr/share/icons/hicolor/48x48/apps/org.talven.Talven.png \
         ./usr/share/icons/hicolor/scalable/apps/org.talven.Talven.svg \
         ./usr/share/man/man1/talven.1 ./usr/share/talven/examples/NET/XOR.NET \
         ./usr/share/talven/examples/OUTPUT/; do
  check "package holds $f" grep -qxF "$f" <<<"$files"
done
check "package holds nothing outside /usr" test -z "$(grep -v '^\./usr/\|^\./$' <<<"$files")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 qt6-qpa-plugins libc6 libstdc++6; do
  check "depends on $lib" grep -qxF "$lib" < <(tr ',' '\n' <<<"$depends" | awk '{print $1}')
done
check "package name" test "$(dpkg-deb -f "$deb" Package)" = talven
check "section" test "$(dpkg-deb -f "$deb" Section)" = science
finish
