# The page the browser opens, in the build's page/ folder: index.html (packaging/web), Qt's loader
# qtloader.js, the program's kelmora.js and kelmora.wasm, and the program icon for the page's tab.
function(kelmora_web_page target)
    set(page ${CMAKE_BINARY_DIR}/page)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page})
    # QDialog::exec(), which the boxes are shown with, waits in a nested event loop: in the
    # browser that takes emscripten's asyncify (Qt 6.8). Qt's loader ends the page's program
    # when its runtime exits.
    target_link_options(${target} PRIVATE -sASYNCIFY -Os)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/web/index.html ${page}/index.html COPYONLY)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/icons/32x32.png ${page}/kelmora.png COPYONLY)
endfunction()

# The Chinese face the browser build carries: WenQuanYi Micro Hei (Debian's fonts-wqy-microhei),
# cut to GB 2312, the program's own texts and Qt's Chinese ones (tools/subset_face.py), stored
# uncompressed, so that the page's brotli and gzip compress the face itself.
find_file(KELMORA_CHINESE_FACE wqy-microhei.ttc PATHS /usr/share/fonts/truetype/wqy NO_DEFAULT_PATH
          REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(KELMORA_LCONVERT lconvert PATHS /usr/lib/qt6/bin REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE program_texts ${PROJECT_SOURCE_DIR}/window/*.cpp ${PROJECT_SOURCE_DIR}/window/*.h
     ${PROJECT_SOURCE_DIR}/window/*.in ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/calc/*.cpp)
set(qt_texts ${CMAKE_CURRENT_BINARY_DIR}/qtbase_zh_CN.ts)
add_custom_command(OUTPUT ${qt_texts}
    COMMAND ${KELMORA_LCONVERT} -i ${qt_translations_dir}/qtbase_zh_CN.qm -o ${qt_texts}
    DEPENDS ${qt_translations_dir}/qtbase_zh_CN.qm VERBATIM)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/faces)
set(face ${CMAKE_CURRENT_BINARY_DIR}/faces/chinese.ttf)
add_custom_command(OUTPUT ${face}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/subset_face.py
            ${KELMORA_CHINESE_FACE} 0 ${face} ${qt_texts} ${program_texts}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/subset_face.py ${KELMORA_CHINESE_FACE} ${qt_texts}
            ${program_texts}
    VERBATIM)
qt_add_resources(kelmora_app faces PREFIX /faces BASE ${CMAKE_CURRENT_BINARY_DIR}/faces
    FILES ${face} OPTIONS --no-compress)
