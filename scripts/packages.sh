# shellcheck shell=bash
# The Debian packages the scripts need, on Debian 12 and Debian 13, functions that install the
# missing ones, and listed, which the scripts share. Sourced by scripts/run, scripts/test and the
# stages it runs.
#
# debian/control is the list: its Build-Depends name what the program's build and its tests need,
# with build profiles: <!nocheck> for the unit and widget tests the package build runs,
# <pkg.kelmora.fulltests> for what scripts/test's full test run needs beyond them (add a test's
# packages there). ensure_build_deps installs them; the lists below hold only what no Debian
# build needs.

kelmora_checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The number of this machine's Debian release: 12, 13.
debian_release() {
    # shellcheck source=/dev/null # the system's description of itself
    (. /etc/os-release && echo "${VERSION_ID-}")
}

# kelmora_control_packages: for the stages that install them by name for another architecture
# (scripts/test-arch), the packages debian/control's Build-Depends name for a build with its
# tests on this machine's architecture, the first of each set of alternatives; not
# debhelper-compat, which only names debhelper's level to dpkg-buildpackage.
kelmora_control_packages() {
    perl -MDpkg::Control::Info -MDpkg::Deps -e '
        my $source = Dpkg::Control::Info->new($ARGV[0])->get_source();
        my $deps = deps_parse($source->{"Build-Depends"}, build_dep => 1, reduce_arch => 1,
                              reduce_profiles => 1, build_profiles => []);
        for my $dep ($deps->get_deps()) {
            my ($first) = $dep->isa("Dpkg::Deps::OR") ? $dep->get_deps() : ($dep);
            print $first->{package}, "\n" unless $first->{package} eq "debhelper-compat";
        }' "$kelmora_checkout/debian/control"
}

# What no Debian build needs: the habit checks (clang-format, clang-tidy, shellcheck, pyflakes3),
# the fuzzing compiler, the tools of the package stage (the roots it builds in, mmdebstrap in
# unshare mode, uidmap for a normal user; the validators of the installed files) and git. The
# clang tools are the release's default version (14 on Debian 12, 19 on Debian 13).
# shellcheck disable=SC2034 # read by scripts/test, which sources this file
KELMORA_TOOL_PACKAGES=(
    clang libclang-rt-dev clang-format clang-tidy shellcheck pyflakes3
    mmdebstrap uidmap dpkg-dev xz-utils desktop-file-utils appstream man-db file git
)

# The Windows zip and installer (packaging/windows/build.sh) and their check under Wine
# (packaging/windows/check.sh): NSIS and zip to make them; beyond the Windows stage's Wine and
# X tools, what photographs the installer and reads the clipboard, glibc's locale sources for a
# private zh_CN.UTF-8, unzip, and chattr for a folder that cannot be written.
# shellcheck disable=SC2034 # read by packaging/windows/build.sh and check.sh
KELMORA_WINDOWS_PACKAGING_PACKAGES=(nsis zip dpkg-dev)
# shellcheck disable=SC2034
KELMORA_WINDOWS_PACKAGING_CHECK_PACKAGES=(x11-apps xclip netpbm locales unzip binutils e2fsprogs)

# The stages of other architectures (scripts/test-arch). The release's architectures, whose
# packages the archive has: Debian 13 has no mips and has riscv64.
# shellcheck disable=SC2034 # read by scripts/test-arch, which sources this file
case $(debian_release) in
12) KELMORA_DEBIAN_ARCHITECTURES=(amd64 arm64 armel armhf i386 mips64el mipsel ppc64el s390x) ;;
*) KELMORA_DEBIAN_ARCHITECTURES=(amd64 arm64 armel armhf i386 ppc64el riscv64 s390x) ;;
esac

# kelmora_cross_packages ARCH: what cross-building for ARCH installs on this machine: Debian's
# cross compiler (named by the GNU triplet) and the emulator.
kelmora_cross_packages() {
    printf '%s\n' "g++-$(dpkg-architecture -a "$1" -qDEB_HOST_GNU_TYPE 2>/dev/null)" qemu-user
}

# The whole program's stage installs the target's libraries through multiarch, as NAME:ARCH, in
# the Debian 12 root (scripts/debian-root), never on this machine.
# shellcheck disable=SC2034 # read by scripts/test-arch, which sources this file
KELMORA_PROGRAM_TARGET_PACKAGES=(qt6-base-dev libgl-dev libjpeg62-turbo-dev libgtest-dev libmpfr-dev)

# The calculation core's stage installs nothing of the target: it unpacks these packages of the
# target (their static libraries) into a root of its own in the build directory.
# shellcheck disable=SC2034 # read by scripts/test-arch, which sources this file
KELMORA_CALC_TARGET_PACKAGES=(libgtest-dev libmpfr-dev libgmp-dev)

# The Windows stage (scripts/windows-toolchain, scripts/test-windows): Debian's MinGW-w64 cross
# compiler for 64-bit Windows with POSIX threads, Wine to run what it builds, and what building
# Qt, libjpeg-turbo and GoogleTest from Debian's sources takes beyond debian/control: Ninja,
# dpkg-source (dpkg-dev) for apt-get source, and GoogleTest's sources; the faces the widget tests
# read on Qt's offscreen platform, which on Windows takes them from a folder (fontconfig finds
# them); the X server and tools the walk of kelmora.exe (tests/windows/walk.sh) drives Wine with.
# shellcheck disable=SC2034 # read by scripts/test and scripts/windows-toolchain, which source it
KELMORA_WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix wine wine64 ninja-build dpkg-dev googletest xz-utils
    fonts-arphic-uming fonts-dejavu-core fontconfig xvfb x11-utils xdotool
)

# The web stage (scripts/web-toolchain, scripts/test-web), in the Debian 13 root only: Debian's
# emscripten and the clang, lld, binaryen and node it runs, what building Qt for WebAssembly from
# Debian's sources takes (the root's own Qt as the host Qt, Ninja, dpkg-source for apt-get
# source, GoogleTest's sources), the Chinese face the page carries a part of and fonttools to
# cut it, lconvert and Qt's own translations to know the characters Qt's texts need, and brotli
# and zip for the release.
# shellcheck disable=SC2034 # read by scripts/web-toolchain, which sources this file
KELMORA_WEB_PACKAGES=(
    emscripten binaryen lld-19 llvm-19 nodejs cmake ninja-build dpkg-dev googletest
    qt6-base-dev qt6-base-dev-tools libgl-dev libjpeg62-turbo-dev qt6-l10n-tools
    qt6-translations-l10n fonts-wqy-microhei python3-fonttools brotli zip
    g++
)
# The web stage's browser side (tests/web/, bench/web_page.py), on this machine: Debian's
# Chromium, run headless and driven through its DevTools protocol by Debian's Python with its
# WebSocket client.
# shellcheck disable=SC2034 # read by the web stage, which sources this file
KELMORA_WEB_BROWSER_PACKAGES=(chromium python3-websocket)

# listed WORD ARRAY-NAME: WORD is an element of the array named.
listed() {
    local -n array=$2
    [[ " ${array[*]} " == *" $1 "* ]]
}

# missing_packages NAME…: those of the NAMEs not installed, one a line.
missing_packages() {
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            echo "$package"
    done
}

# apt_get_as_root ARGUMENT… ';' [ARGUMENT… ';']…: as root, apt-get once with each group of
# ARGUMENTs, each group ended by ';', the package lists refreshed first. As another user, prints
# the one line of sudo commands that does it, and fails.
apt_get_as_root() {
    local group=() argument sudo_line=""
    [ "$(id -u)" -ne 0 ] || apt-get -o DPkg::Lock::Timeout=900 update -qq
    for argument in "$@"; do
        if [ "$argument" != ";" ]; then
            group+=("$argument")
        elif [ "$(id -u)" -eq 0 ]; then
            echo "Installing: apt-get ${group[*]}"
            DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -qq "${group[@]}" ||
                return
            group=()
        else
            sudo_line+="${sudo_line:+ && }sudo apt-get ${group[*]}"
            group=()
        fi
    done
    [ "$(id -u)" -eq 0 ] && return 0
    echo "Some packages are missing. Install them with:" >&2
    echo "  $sudo_line" >&2
    return 1
}

# ensure_packages NAME… : installs what is missing (as root), or prints the command to do so.
ensure_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] || apt_get_as_root install -y --no-install-recommends "${missing[@]}" ";"
}

# build_deps_installed [PROFILE…]: debian/control's Build-Depends and build-essential, under the
# build profiles given, are installed.
build_deps_installed() {
    local profiles
    profiles=$(IFS=,; echo "$*")
    dpkg-checkbuilddeps ${profiles:+-P "$profiles"} "$kelmora_checkout/debian/control" 2>/dev/null
}

# ensure_build_deps: debian/control's Build-Depends and build-essential: installs what is missing
# (as root) with apt-get build-dep, or prints the command to do so.
ensure_build_deps() {
    build_deps_installed ||
        apt_get_as_root build-dep -y --no-install-recommends "$kelmora_checkout" ";"
}

# install_test_packages [NAME…]: everything scripts/test needs: the full test run's Build-Depends,
# the tools and the NAMEs. As root it installs what is missing; otherwise it prints the one
# command that does, and fails.
install_test_packages() {
    local missing profile=pkg.kelmora.fulltests commands=()
    mapfile -t missing < <(missing_packages "${KELMORA_TOOL_PACKAGES[@]}" "$@")
    build_deps_installed "$profile" ||
        commands+=(build-dep -y --no-install-recommends -P "$profile" "$kelmora_checkout" ";")
    [ ${#missing[@]} -eq 0 ] || commands+=(install -y --no-install-recommends "${missing[@]}" ";")
    [ ${#commands[@]} -eq 0 ] || apt_get_as_root "${commands[@]}"
}
