# shellcheck shell=bash
# Debian 12 packages the scripts need, and a function that installs the missing ones.
# Sourced by scripts/run and scripts/test.

# Building and running the program, nothing more.
KELMORA_RUN_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev libjpeg62-turbo-dev
    fonts-arphic-uming
)
# The tests, the benchmarks and the checks besides.
# shellcheck disable=SC2034 # read by scripts/test, which sources this file
KELMORA_TEST_PACKAGES=(
    "${KELMORA_RUN_PACKAGES[@]}"
    libgtest-dev libbenchmark-dev libx11-dev libxdamage-dev libxtst-dev
    clang libclang-rt-14-dev clang-format-14 clang-tidy-14 libmpfr-dev
    xvfb xauth xclip xdotool x11-utils python3-xlib
    fontconfig fonts-dejavu-core valgrind shellcheck
    weston libweston-10-dev qt6-wayland xkb-data
    desktop-file-utils appstream lintian dpkg-dev file man-db
    dbus-daemon at-spi2-core python3-pyatspi qt6-translations-l10n
)

# The stages of other architectures (scripts/test-arch). Debian's release architectures, whose
# packages the archive has; riscv64 is not among them.
# shellcheck disable=SC2034 # read by scripts/test-arch, which sources this file
KELMORA_DEBIAN_ARCHITECTURES=(amd64 arm64 armel armhf i386 mips64el mipsel ppc64el s390x)

# kelmora_cross_packages ARCH: what cross-building for ARCH installs on this machine: Debian's
# cross compiler (named by the GNU triplet) and the emulator.
kelmora_cross_packages() {
    printf '%s\n' "g++-$(dpkg-architecture -a "$1" -qDEB_HOST_GNU_TYPE 2>/dev/null)" qemu-user
}

# The whole program's stage installs the target's libraries through multiarch as NAME:ARCH on
# the architectures whose updates the archive carries as it does the host's. Installing them
# updates the host's copies of the same libraries to the same version, as multiarch wants;
# nothing is removed. On the others (s390x…) the host's libraries are newer than any the
# archive has for them, so the stage unpacks the target's packages, with all they depend on,
# into a root of its own instead.
# shellcheck disable=SC2034 # read by scripts/test-arch, which sources this file
KELMORA_MULTIARCH_ARCHITECTURES=(arm64 armhf i386 ppc64el)
# shellcheck disable=SC2034 # read by scripts/test-arch, which sources this file
KELMORA_PROGRAM_TARGET_PACKAGES=(qt6-base-dev libgl-dev libjpeg62-turbo-dev libgtest-dev libmpfr-dev)

# The calculation core's stage installs nothing of the target: it unpacks these packages of the
# target (their static libraries) into a root of its own in the build directory.
# shellcheck disable=SC2034 # read by scripts/test-arch, which sources this file
KELMORA_CALC_TARGET_PACKAGES=(libgtest-dev libmpfr-dev libgmp-dev)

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
