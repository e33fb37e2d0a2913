#!/usr/bin/env bash
# Installs into a temporary prefix, checks the tree and runs the validators
# of the desktop entry and the AppStream metadata on the installed files.
set -uo pipefail
build=$1 src=$2
. "$(dirname "$0")/lib.sh"
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "install failed"; exit 1; }
id=org.talven.Talven
for f in bin/talven share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/man/man1/talven.1.gz \
         share/man/man1/talven-cli.1.gz share/doc/talven/copyright share/doc/talven-cli/copyright; do
  check "$f installed" test -s "$prefix/$f"
done
check "bin/talven executable" test -x "$prefix/bin/talven"
for size in 48 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  check "$size px icon" test "$(pngsize "$icon")" = "${size}x${size}"
done
# The examples: every net, pattern and input file, and an empty OUTPUT.
for dir in NET PATTERN INPUT; do
  for f in "$src/examples/$dir"/*; do
    check "example $dir/$(basename "$f")" cmp -s "$f" "$prefix/share/talven/examples/$dir/$(basename "$f")"
  done
done
check "empty examples/OUTPUT" test -d "$prefix/share/talven/examples/OUTPUT"
check "nothing else in examples/OUTPUT" test -z "$(ls -A "$prefix/share/talven/examples/OUTPUT")"
check "the installed program answers --version" test "$("$prefix/bin/talven" --version)" = "Talven 1.0"
check "talven-cli installed beside it" test "$("$prefix/bin/talven-cli" --version)" = "talven-cli 1.0"
check "talven-cli man page renders" bash -c "man -l '$prefix/share/man/man1/talven-cli.1.gz' 2>&1 | grep -q 'talven-cli - build'"
check "desktop-file-validate" desktop-file-validate "$prefix/share/applications/$id.desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
check "Education and Science" grep -q '^Categories=Education;Science;' "$prefix/share/applications/$id.desktop"
check "man page renders" bash -c "man -l '$prefix/share/man/man1/talven.1.gz' 2>&1 | grep -q 'talven - simulator'"
finish
