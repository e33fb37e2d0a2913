#!/usr/bin/env bash
# Renders the program's icon at the sizes the desktop asks for, from its
# SVG. The PNG files are kept in the repository; run this after changing
# the SVG (needs rsvg-convert, Debian librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 48 128 256; do
  rsvg-convert -w "$size" -h "$size" org.talven.Talven.svg -o "org.talven.Talven-$size.png"
done
