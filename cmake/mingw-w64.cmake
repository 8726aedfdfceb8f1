# Cross-building for 64-bit Windows with Debian's MinGW-w64 (POSIX threads), against the static
# Qt, libjpeg-turbo and GoogleTest that scripts/windows-toolchain builds into its cache:
#   cmake --preset windows
# The cache's folder comes from that script, or from KELMORA_WINDOWS_PREFIX (as when the script
# builds the libraries themselves with this file). Programs built here, the test discovery
# included, run under wine64 (tests/support/wine-run.sh); Qt's code generators (moc, rcc, uic)
# and the build-time programs (tools/) are the build machine's.
if(NOT KELMORA_WINDOWS_PREFIX)
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-toolchain --prefix
                    OUTPUT_VARIABLE KELMORA_WINDOWS_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
# The checks CMake compiles read this file again, with these variables only.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KELMORA_WINDOWS_PREFIX)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)

# The C and C++ runtimes linked in, so that the program needs no DLL beside it.
foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS_INIT " -static")
endforeach()

# Libraries, headers and CMake packages from the cache and the cross compiler's own folder;
# programs of the build machine.
set(CMAKE_FIND_ROOT_PATH ${KELMORA_WINDOWS_PREFIX} /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_PREFIX_PATH ${KELMORA_WINDOWS_PREFIX})

set(QT_HOST_PATH /usr)
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH OUTPUT_VARIABLE host_multiarch
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${host_multiarch}/cmake)

# In the cache, so that scripts run the build's programs the same way; each build folder has a
# Wine prefix of its own.
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${CMAKE_CURRENT_LIST_DIR}/../tests/support/wine-run.sh;${CMAKE_BINARY_DIR}/wine"
    CACHE STRING "How programs of the target run here")
