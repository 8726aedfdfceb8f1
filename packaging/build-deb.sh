#!/usr/bin/env bash
# Builds the Debian package kelmora_<version>_<arch>.deb in a fresh build directory, as Debian
# builds its own packages: with the flags of dpkg-buildflags (every hardening feature on, paths
# mapped) and reproducibly, so that the same sources give the same bytes wherever and whenever
# they are built.
#
# Time stamps: SOURCE_DATE_EPOCH, by default the time of the last commit, is the date of the help
# notice, the time stamp of the compiled-in resources (rcc) and of every file in the package.
# Paths: the source and build directories are mapped to "." in everything the compiler writes.
#
# Usage: packaging/build-deb.sh [BUILD-DIR]   (default: build-deb beside packaging/; emptied first)
set -euo pipefail
source_dir=$(realpath "$(dirname "$0")/..")
# A relative BUILD-DIR is the caller's; the default lies in the sources.
build=$(realpath -m "${1:-$source_dir/build-deb}")
cd "$source_dir"
# The build directory is emptied first: never the sources or a directory above them.
if [[ "$source_dir/" == "$build"/* ]]; then
    echo "$build holds the sources: choose another build directory" >&2
    exit 2
fi

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) || {
        echo "no git history to take the date from: set SOURCE_DATE_EPOCH" >&2
        exit 2
    }
fi
export SOURCE_DATE_EPOCH

# dpkg-buildflags maps the working directory (the sources) itself; the build directory is ours.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=+all"
eval "$(dpkg-buildflags --export=sh)"
: "${CPPFLAGS?}" "${CXXFLAGS?}" "${LDFLAGS?}" # set by the eval
# CMake reads CXXFLAGS and LDFLAGS but not CPPFLAGS (which carries -D_FORTIFY_SOURCE=2).
export CXXFLAGS="$CPPFLAGS $CXXFLAGS -ffile-prefix-map=$build=."
export LDFLAGS

rm -rf "$build"
# Only the program and what the package holds: no tests, and the benchmarks stay out of the
# install's dependency on "all".
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cmake --build "$build" --parallel "$(nproc)" --target kelmora kelmora_compressed_documents
(cd "$build" && cpack -G DEB)
ls "$build"/kelmora_*.deb
