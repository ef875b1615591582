#!/usr/bin/env bash
# Renders the icon's PNG sizes from velmora.svg with rsvg-convert
# (apt-get install librsvg2-bin). The PNGs are checked in; run this after
# changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$size"
    rsvg-convert -w "$size" -h "$size" velmora.svg -o "$size/velmora.png"
done
