# The Debian package: `cpack -G DEB` in the build directory writes kelmora_<version>_<arch>.deb.
# Included at the end of the top-level CMakeLists.txt, since CPack must follow every install rule.
# The version is the project version; a version without a Debian revision makes a native package.

get_directory_property(KELMORA_MAINTAINER DIRECTORY ${PROJECT_SOURCE_DIR}/packaging
                       DEFINITION KELMORA_MAINTAINER)

set(CPACK_PACKAGE_NAME kelmora)
set(CPACK_PACKAGE_VENDOR "The Kelmora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for the working current of a three-phase load")
set(CPACK_PACKAGE_DESCRIPTION [[
Kelmora is a small desktop calculator for electrical engineers. From the
demand coefficient Kx, the power factor cos φ, the three-phase voltage Va and
the rated power Pe it computes the working current of a three-phase load,
Kx × Pe / (Va × cos φ), and shows it in amperes with two decimals.

The user interface is in Chinese. Numbers are read and written with the
decimal separator of the user's locale.
]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# strip keeps the compiler's .comment and the .note section; like Debian's dh_strip, the package
# drops them too (lintian: binary-has-unneeded-section).
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:kelmora>\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()")
# Directories the package creates get 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELMORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps adds the libraries the binary links to (libqt6gui6 brings the X11 platform
# plugin). Besides those, the Chinese captions need a CJK font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-arphic-uming")
# Wayland sessions need Qt's Wayland platform plugin (without it Qt falls back to X11 through
# Xwayland, or does not start at all); Qt's translations put its own texts, such as the entries'
# context menu, in the desktop's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")

include(CPack)
