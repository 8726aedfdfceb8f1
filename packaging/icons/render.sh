#!/usr/bin/env bash
# Renders the hicolor PNG icons from the one icon artwork, resources/kelmora.svg. The PNGs are
# committed so that building needs no SVG renderer; run this again after changing the SVG.
# Needs rsvg-convert (Debian package librsvg2-bin); librsvg 2.54.7 made the committed files.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" ../../resources/kelmora.svg -o "${size}x${size}.png"
done
