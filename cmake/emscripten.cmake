# Building for the browser (WebAssembly) with Debian 13's emscripten, against the static Qt,
# libjpeg-turbo and GoogleTest that scripts/web-toolchain builds into its cache; in the Debian 13
# root, where emscripten is:
#   scripts/web-toolchain --run cmake --workflow --preset web
# The cache's folder comes from that script, or from KELMORA_WEB_PREFIX. Qt's own toolchain file
# there chains to emscripten's and finds Qt's host tools (moc, rcc, uic) in the root's Qt; the
# build-time programs (tools/) are the root's too. Programs built here run under node.
if(NOT KELMORA_WEB_PREFIX)
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/web-toolchain --prefix
                    OUTPUT_VARIABLE KELMORA_WEB_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
# The checks CMake compiles read this file again, with these variables only.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KELMORA_WEB_PREFIX)

# Qt's set-up looks for emscripten below EMSDK; Debian's has it here.
set(ENV{EMSDK} /usr/share/emscripten)
set(QT_CHAINLOAD_TOOLCHAIN_FILE /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
include(${KELMORA_WEB_PREFIX}/lib/cmake/Qt6/qt.toolchain.cmake)
set(CMAKE_PREFIX_PATH ${KELMORA_WEB_PREFIX})
list(APPEND CMAKE_FIND_ROOT_PATH ${KELMORA_WEB_PREFIX})

execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH OUTPUT_VARIABLE host_multiarch
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${host_multiarch}/cmake)
# Debian's Qt (6.8) is patched to skip the plugins a static Qt would link into a program unless
# this is off: without it the wasm platform plugin is missing.
set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)

# The calculation core reports failures by throwing: every object, and the link, with
# exceptions on (emscripten turns them off by default).
string(APPEND CMAKE_CXX_FLAGS_INIT " -fexceptions")
foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS_INIT " -fexceptions")
endforeach()
