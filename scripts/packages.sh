# shellcheck shell=bash
# Debian packages the scripts need, on Debian 12 and Debian 13, and a function that installs the
# missing ones. Sourced by scripts/run and scripts/test.

# Building and running the program, nothing more.
KELMORA_RUN_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev libjpeg62-turbo-dev
    fonts-arphic-uming
)
# The number of this machine's Debian release: 12, 13.
debian_release() {
    # shellcheck source=/dev/null # the system's description of itself
    (. /etc/os-release && echo "${VERSION_ID-}")
}

# The Wayland smoke test's compositor module builds against the libweston of the release: the
# two releases ship different major versions under different package names.
case $(debian_release) in
12) kelmora_libweston=libweston-10-dev ;;
*) kelmora_libweston=libweston-14-dev ;; # Debian 13
esac
# The build with its tests and benchmarks, and what the unit, widget, end-to-end and Wayland
# tests run; Orca speaks through speech-dispatcher and espeak-ng into ALSA's null device.
KELMORA_BUILD_TEST_PACKAGES=(
    "${KELMORA_RUN_PACKAGES[@]}"
    libgtest-dev libbenchmark-dev libx11-dev libxdamage-dev libxtst-dev libmpfr-dev
    xvfb xauth xclip xdotool x11-utils python3-xlib fontconfig fonts-dejavu-core
    weston "$kelmora_libweston" qt6-wayland xkb-data
    dbus-daemon at-spi2-core python3-pyatspi qt6-translations-l10n
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
)
# Every test and check besides. The clang tools are the release's default version (14 on
# Debian 12, 19 on Debian 13).
# shellcheck disable=SC2034 # read by scripts/test, which sources this file
KELMORA_TEST_PACKAGES=(
    "${KELMORA_BUILD_TEST_PACKAGES[@]}"
    clang libclang-rt-dev clang-format clang-tidy valgrind shellcheck pyflakes3
    desktop-file-utils appstream lintian dpkg-dev file man-db mmdebstrap git
)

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

# The whole program's stage installs the target's libraries through multiarch, as NAME:ARCH,
# which moves the host's copies of the same libraries to the same version; nothing is removed.
# That takes the target's copies at the host's versions: on a machine with security updates,
# those of the architectures the security archive carries as it does the host's (Debian 12's
# leaves out s390x, armel, mipsel and mips64el); in a root of the release's main suite alone
# (scripts/debian-root, which sets KELMORA_RELEASE_ROOT), every release architecture. The stage
# runs in such a root for the others.
# shellcheck disable=SC2034 # read by scripts/test-arch, which sources this file
if [ -n "${KELMORA_RELEASE_ROOT-}" ]; then
    KELMORA_MULTIARCH_ARCHITECTURES=("${KELMORA_DEBIAN_ARCHITECTURES[@]}")
else
    KELMORA_MULTIARCH_ARCHITECTURES=(arm64 armhf i386 ppc64el)
fi
# shellcheck disable=SC2034 # read by scripts/test-arch, which sources this file
KELMORA_PROGRAM_TARGET_PACKAGES=(qt6-base-dev libgl-dev libjpeg62-turbo-dev libgtest-dev libmpfr-dev)

# The calculation core's stage installs nothing of the target: it unpacks these packages of the
# target (their static libraries) into a root of its own in the build directory.
# shellcheck disable=SC2034 # read by scripts/test-arch, which sources this file
KELMORA_CALC_TARGET_PACKAGES=(libgtest-dev libmpfr-dev libgmp-dev)

# The Debian package (debian/): Debian's build tools, the build dependencies of debian/control
# with those of its tests, autopkgtest with the dependencies of debian/tests, and the tools of
# packaging/check.sh. Used by scripts/test.
# shellcheck disable=SC2034 # read by scripts/test and scripts/test-debian13, which source this file
KELMORA_DEBIAN_PACKAGES=(
    build-essential debhelper dpkg-dev fakeroot cmake libgl-dev libjpeg-dev qt6-base-dev
    libgmp-dev libgtest-dev libmpfr-dev fonts-arphic-uming qt6-translations-l10n
    autopkgtest x11-utils xclip xdotool xvfb
    lintian desktop-file-utils appstream man-db
)
# ensure_packages NAME… : installs what is missing (as root), or prints the command to do so.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        apt-get -o DPkg::Lock::Timeout=900 update -qq
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Some packages are missing. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        return 1
    fi
}

# What the Debian 13 stage (scripts/test-debian13) installs in its root: what scripts/test needs.
install_debian13_packages() {
    ensure_packages "${KELMORA_TEST_PACKAGES[@]}" "${KELMORA_DEBIAN_PACKAGES[@]}"
}
