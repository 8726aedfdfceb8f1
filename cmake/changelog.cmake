# The version and the release date, read from the newest entry of debian/changelog, the one place
# they are written; the program, the manual page and the metainfo take them from the project.
# Read here rather than by dpkg-parsechangelog, so that a plain configure needs no Debian tools.

# kelmora_read_changelog(FILE): sets KELMORA_CHANGELOG_VERSION (the leading numbers of the
# version, as project() wants them) and KELMORA_RELEASE_DATE (YYYY-MM-DD, the entry's date).
function(kelmora_read_changelog changelog)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
    # The first line, as "kelmora (1.0.0) unstable; urgency=medium", and the first trailer line,
    # as " -- Name <address>  Tue, 15 Dec 2026 00:00:00 +0000".
    file(STRINGS ${changelog} heading LIMIT_COUNT 1)
    file(STRINGS ${changelog} trailers REGEX "^ -- ")
    list(GET trailers 0 trailer)

    if(NOT heading MATCHES "^kelmora \\(([0-9]+:)?([0-9]+(\\.[0-9]+)*)[^)]*\\) ")
        message(FATAL_ERROR "No version in the first line of ${changelog}: ${heading}")
    endif()
    set(KELMORA_CHANGELOG_VERSION ${CMAKE_MATCH_2} PARENT_SCOPE)

    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    if(NOT trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9]+) ")
        message(FATAL_ERROR "No date in the first trailer line of ${changelog}: ${trailer}")
    endif()
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    list(FIND months ${CMAKE_MATCH_2} month)
    if(month EQUAL -1)
        message(FATAL_ERROR "No month named ${CMAKE_MATCH_2} in ${changelog}: ${trailer}")
    endif()
    math(EXPR month "${month} + 1")
    # Two digits each for the month and the day.
    string(REGEX REPLACE "^0?([0-9][0-9])$" "\\1" month "0${month}")
    string(REGEX REPLACE "^0?([0-9][0-9])$" "\\1" day "0${day}")
    set(KELMORA_RELEASE_DATE ${year}-${month}-${day} PARENT_SCOPE)
endfunction()
