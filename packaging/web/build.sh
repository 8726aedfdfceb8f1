#!/usr/bin/env bash
# Packs the built page (the web preset's build-web/page/) for a web server, into OUT-DIR:
#   kelmora-VERSION-web/       index.html, Qt's loader qtloader.js, kelmora.js, kelmora.wasm and
#                              the icon kelmora.png, each file the browser fetches but the icon
#                              (a PNG gains nothing) with NAME.br and NAME.gz beside it, and
#                              README.txt (how to serve it) and LICENSE.txt
#   kelmora-VERSION-web.zip    that folder
# VERSION and the one date every packed file carries come from the newest entry of
# debian/changelog, so that building twice from one tree gives the same bytes: gzip writes no
# name or time, the zip holds no owners or times beyond that date, in UTC, in a fixed order.
# Usage: packaging/web/build.sh PAGE-DIR OUT-DIR   (in the Debian 13 root: brotli, gzip, zip)
set -euo pipefail
if [ $# -ne 2 ] || [ ! -f "$1/kelmora.wasm" ]; then
    echo "usage: $0 PAGE-DIR OUT-DIR" >&2
    exit 2
fi
page=$(realpath "$1")
out=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/../.." && pwd)
changelog=$checkout/debian/changelog

version=$(dpkg-parsechangelog -l "$changelog" -SVersion | sed 's/^[0-9]*://; s/-[^-]*$//')
date=$(dpkg-parsechangelog -l "$changelog" -STimestamp)
base=kelmora-$version-web
site=$out/$base
rm -rf "$site"
mkdir -p "$site"

fetched=(index.html qtloader.js kelmora.js kelmora.wasm)
for file in "${fetched[@]}" kelmora.png; do
    cp "$page/$file" "$site/$file"
done
for file in "${fetched[@]}"; do
    brotli --quality=11 --keep --output="$site/$file.br" "$site/$file"
    gzip -9 --no-name --keep --stdout "$site/$file" >"$site/$file.gz"
done
sed "s/@VERSION@/$version/" "$here/README.txt" >"$site/README.txt"
cp "$checkout/LICENSE" "$site/LICENSE.txt"
chmod 0644 "$site"/*
touch -d "@$date" "$site"/* "$site"

zip_file=$out/$base.zip
rm -f "$zip_file"
(cd "$out" && find "$base" | LC_ALL=C sort | TZ=UTC0 zip -X -D -q -9 "$zip_file" -@)
