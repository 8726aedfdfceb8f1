#!/usr/bin/env bash
# Makes the source package in OUT-DIR: the upstream tarball kelmora_VERSION.orig.tar.xz, from git
# (git archive) of the tree of the checkout as it is (the committed files and the new ones not
# ignored) less debian/, every date in it debian/changelog's, so that the same tree always gives
# the same bytes; then dpkg-source -b adds debian/ as kelmora_VERSION-REVISION.debian.tar.xz and
# the .dsc. The unpacked sources are left in OUT-DIR/kelmora-VERSION.
# Usage: packaging/source-package.sh OUT-DIR
set -euo pipefail
# Before the cd: a relative OUT-DIR is the caller's.
out=$(realpath -m "${1:?usage: $0 OUT-DIR}")
cd "$(dirname "$0")/.."
upstream=$(dpkg-parsechangelog -S Version | sed 's/-[^-]*$//')
date=$(dpkg-parsechangelog -S Timestamp)

# The tree as a commit of its own, out of the checkout's index and history: its author, committer
# and dates fixed, it is the same object wherever the same files are.
index=$(mktemp)
trap 'rm -f "$index"' EXIT
rm -f "$index"
GIT_INDEX_FILE=$index git add -A
tree=$(GIT_INDEX_FILE=$index git write-tree)
commit=$(GIT_AUTHOR_NAME=Kelmora GIT_AUTHOR_EMAIL=maintainers@kelmora.org \
    GIT_COMMITTER_NAME=Kelmora GIT_COMMITTER_EMAIL=maintainers@kelmora.org \
    GIT_AUTHOR_DATE="@$date +0000" GIT_COMMITTER_DATE="@$date +0000" \
    git commit-tree -m "kelmora $upstream" "$tree")

rm -rf "$out"
mkdir -p "$out"
git archive --format=tar --prefix="kelmora-$upstream/" "$commit" -- . ':(exclude)debian' |
    xz -6 --threads=1 >"$out/kelmora_$upstream.orig.tar.xz"
tar -xf "$out/kelmora_$upstream.orig.tar.xz" -C "$out"
git archive --format=tar "$commit" debian | tar -xf - -C "$out/kelmora-$upstream"
cd "$out"
dpkg-source -b "kelmora-$upstream"
