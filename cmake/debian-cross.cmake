# Cross-building on Debian with its cross compiler for the target named by its GNU triplet:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/debian-cross.cmake -DKELMORA_TRIPLET=arm-linux-gnueabihf …
# The target's libraries come through multiarch (dpkg --add-architecture), or from an extra root
# given in CMAKE_FIND_ROOT_PATH. Programs built here, the test discovery included, run under
# qemu-user; the build itself runs none (tools/ are built for this machine). Qt's code generators
# (moc, rcc, uic) are the host's: QT_HOST_PATH points at them.
if(NOT KELMORA_TRIPLET)
    message(FATAL_ERROR "Set KELMORA_TRIPLET to the target's GNU triplet, e.g. arm-linux-gnueabihf")
endif()
# The checks CMake compiles read this file again, with these variables only.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KELMORA_TRIPLET CMAKE_FIND_ROOT_PATH)

# The names Debian gives the target: its library directory (i386-linux-gnu for i686-linux-gnu)
# and the host's, where Qt's host tools are described.
function(kelmora_debian_name query result)
    execute_process(COMMAND dpkg-architecture ${ARGN} -q${query} OUTPUT_VARIABLE name
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
    set(${result} ${name} PARENT_SCOPE)
endfunction()
kelmora_debian_name(DEB_HOST_MULTIARCH target_multiarch -t${KELMORA_TRIPLET})
kelmora_debian_name(DEB_BUILD_MULTIARCH host_multiarch)

string(REGEX MATCH "^[^-]+" cpu ${KELMORA_TRIPLET})
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${cpu})
set(CMAKE_LIBRARY_ARCHITECTURE ${target_multiarch})

set(CMAKE_C_COMPILER ${KELMORA_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KELMORA_TRIPLET}-g++)

# qemu names two processors otherwise than the triplet does.
set(qemu qemu-${cpu})
if(cpu STREQUAL "i686")
    set(qemu qemu-i386)
elseif(cpu STREQUAL "powerpc64le")
    set(qemu qemu-ppc64le)
endif()
# Programs load the target's own C library and the libraries beside it, from the first root that
# has them: the system (multiarch) or a root of the target's packages. Elsewhere they load the
# cross compiler's copy.
list(APPEND CMAKE_FIND_ROOT_PATH /)
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(emulator ${qemu} -L /usr/${KELMORA_TRIPLET})
foreach(root IN LISTS CMAKE_FIND_ROOT_PATH)
    if(EXISTS ${root}/lib/${target_multiarch}/libc.so.6
       OR EXISTS ${root}/usr/lib/${target_multiarch}/libc.so.6)
        if(root STREQUAL "/")
            set(emulator ${qemu})
        else()
            set(emulator ${qemu} -L ${root})
        endif()
        break()
    endif()
endforeach()
# In the cache, so that scripts run the build's programs the same way.
set(CMAKE_CROSSCOMPILING_EMULATOR "${emulator}" CACHE STRING "How programs of the target run here")

# Libraries, headers and CMake packages of the target only; programs of the host. Besides the
# system's own (multiarch) copies, a root of the target's packages may come first in
# CMAKE_FIND_ROOT_PATH.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# A root's headers of the target's own directory (jconfig.h…) come after the cross compiler's,
# as the system's do; the linker finds the libraries that a root's libraries need in the same
# root.
foreach(root IN LISTS CMAKE_FIND_ROOT_PATH)
    if(NOT root STREQUAL "/")
        foreach(language C CXX)
            string(APPEND CMAKE_${language}_FLAGS_INIT
                   " -idirafter ${root}/usr/include/${target_multiarch}")
        endforeach()
        foreach(kind EXE SHARED)
            string(APPEND CMAKE_${kind}_LINKER_FLAGS_INIT
                   " -Wl,-rpath-link,${root}/usr/lib/${target_multiarch}:${root}/lib/${target_multiarch}")
        endforeach()
    endif()
endforeach()

set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${host_multiarch}/cmake)

set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${target_multiarch}/pkgconfig:/usr/share/pkgconfig)
