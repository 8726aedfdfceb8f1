# Who publishes Kelmora, as the Windows program's version resource, the installer and the
# AppStream metainfo name it: included by the build, and printed by
#   cmake -P cmake/publisher.cmake
# for packaging/windows/build.sh, which hands it to the installer.
set(KELMORA_PUBLISHER "The Kelmora developers")
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${KELMORA_PUBLISHER}")
endif()
