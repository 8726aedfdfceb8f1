#!/usr/bin/env bash
# scripts/windows-toolchain's cache key follows the versions the toolchain is built with, the
# MinGW-w64 cross compiler's among them: after Debian updates the compiler, the toolchain built
# with the old one must not be reused. The versions come from a stand-in dpkg-query, and the key
# is read from the folder `--prefix` looks for in a scratch cache, where it finds none.
# Usage: tests/commands/toolchain_key.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
# dpkg-query -W -f=FORMAT PACKAGE: each package's version from the variable VERSION_<PACKAGE>.
cat >"$scratch/bin/dpkg-query" <<'STAND_IN'
#!/usr/bin/env bash
variable=VERSION_${!#//[^A-Za-z0-9]/_}
printf '%s' "${!variable:-1.0-1}"
STAND_IN
chmod +x "$scratch/bin/dpkg-query"

# key_with VARIABLE=VERSION…: the toolchain's folder with these versions, in $key.
key_with() {
    local answer
    answer=$(env "$@" PATH="$scratch/bin:$PATH" XDG_CACHE_HOME="$scratch/cache" \
        scripts/windows-toolchain --prefix 2>&1) && {
        echo "FAIL: scripts/windows-toolchain --prefix found a toolchain in an empty cache" >&2
        exit 1
    }
    key=$(sed -n 's|.*(\(.*/kelmora/windows/[^)]*\)).*|\1|p' <<<"$answer")
    if [ -z "$key" ]; then
        echo "FAIL: no toolchain folder named in: $answer" >&2
        exit 1
    fi
}
compiler=VERSION_g___mingw_w64_x86_64_posix
key_with "$compiler=12.2.0-14+deb12u1+25.2+b1"
first=$key
key_with "$compiler=12.2.0-14+deb12u1+25.2+b1"
if [ "$key" != "$first" ]; then
    echo "FAIL: the same versions give two keys: $first, $key" >&2
    exit 1
fi
# The versions that make a key, each changed alone.
for package in g++-mingw-w64-x86-64-posix qt6-base-dev libjpeg62-turbo-dev googletest; do
    key_with "$compiler=12.2.0-14+deb12u1+25.2+b1" "VERSION_${package//[^A-Za-z0-9]/_}=99:9.9-9"
    if [ "$key" == "$first" ]; then
        echo "FAIL: the toolchain's key stays $key when $package's version changes" >&2
        exit 1
    fi
    echo "ok: a new $package makes a new key"
done
echo "PASS: the toolchain's key follows the compiler's and the libraries' versions"
