# Installs the build into an empty prefix and checks that the program, its helper, the desktop
# entry and the icon land under the usual folders, and that the entry starts the installed program
# with the installed icon.
# Called as: cmake -DBUILD_DIR=... -DPREFIX=... -DSOURCE_DIR=... -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    bin/exambry
    bin/exambry-datafolder
    share/applications/exambry.desktop
    share/icons/hicolor/scalable/apps/exambry.svg)
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed files: ${installed}\nexpected: ${expected}")
endif()
foreach(program bin/exambry bin/exambry-datafolder)
    execute_process(COMMAND test -x "${PREFIX}/${program}" RESULT_VARIABLE not_executable)
    if(not_executable)
        message(FATAL_ERROR "${program} is not executable")
    endif()
endforeach()

file(STRINGS "${PREFIX}/share/applications/exambry.desktop" entry)
foreach(line "[Desktop Entry]" "Type=Application" "Exec=exambry" "Icon=exambry")
    list(FIND entry "${line}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the desktop entry lacks \"${line}\"")
    endif()
endforeach()
file(READ "${PREFIX}/share/icons/hicolor/scalable/apps/exambry.svg" icon)
if(NOT icon MATCHES "<svg")
    message(FATAL_ERROR "the installed icon is not an SVG picture")
endif()
file(REMOVE_RECURSE "${PREFIX}")
