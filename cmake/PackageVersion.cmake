# The Debian package's version stands in debian/changelog, the program's in project(): a
# configure that finds them apart fails, so that no package is built with the wrong one.
# Also a script, for the test: cmake -DCHANGELOG=FILE -DVERSION=X.Y -P PackageVersion.cmake
function(zv_check_package_version changelog version)
    if(NOT EXISTS ${changelog})
        return()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
    file(STRINGS ${changelog} first LIMIT_COUNT 1)
    if(NOT first MATCHES "^[a-z0-9][a-z0-9.+-]* \\(([^ ()]+)\\) ")
        message(FATAL_ERROR "${changelog}: its first line names no version: '${first}'")
    endif()
    # The upstream part: without the epoch (N:) and the Debian revision (after the last hyphen).
    set(full ${CMAKE_MATCH_1})
    string(REGEX REPLACE "^[0-9]+:" "" upstream "${full}")
    string(REGEX REPLACE "-[^-]*$" "" upstream "${upstream}")
    if(NOT upstream STREQUAL version)
        message(FATAL_ERROR "${changelog} gives the version ${upstream} (${full}), project() "
                            "${version}: change the two together (dch -v ${version}-1)")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    zv_check_package_version("${CHANGELOG}" "${VERSION}")
endif()
