# On Windows, Qt's offscreen platform reads its fonts with FreeType from one folder, not from the
# system: the widget tests get a folder of their own with the faces they meet on Linux, found by
# fontconfig on this machine: the Song face's stand-in and the sans-serif face.
set(offscreen_fonts ${CMAKE_CURRENT_BINARY_DIR}/offscreen-fonts)
file(MAKE_DIRECTORY ${offscreen_fonts})
foreach(face "AR PL UMing CN" "DejaVu Sans")
    execute_process(COMMAND fc-match -f "%{file}" "${face}" OUTPUT_VARIABLE font_file
                    COMMAND_ERROR_IS_FATAL ANY)
    get_filename_component(font_name ${font_file} NAME)
    file(CREATE_LINK ${font_file} ${offscreen_fonts}/${font_name} SYMBOLIC)
endforeach()
set(gui_test_platform_properties ENVIRONMENT_MODIFICATION "QT_QPA_FONTDIR=set:${offscreen_fonts}")
