# Makes the Debian package from the build folder and checks that it holds
# the program, the desktop entry, every icon, the manual page and the
# copyright and changelog in their places, that it depends on what the
# program needs on a fresh system, and that lintian finds no error in it.
#   cmake -DBUILD_DIR=<build folder> -DWORK_DIR=<scratch folder> -P packagecontents.cmake
find_program(DPKG_DEB dpkg-deb)
if(NOT DPKG_DEB)
    message("SKIP: dpkg-deb is missing")
    return()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config "${BUILD_DIR}/CPackConfig.cmake"
                        -B "${WORK_DIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${output}")
endif()
file(GLOB package "${WORK_DIR}/velmora_*.deb")
list(LENGTH package count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one velmora_*.deb in ${WORK_DIR}, found: ${package}")
endif()

execute_process(COMMAND ${DPKG_DEB} -c "${package}" OUTPUT_VARIABLE listing
                RESULT_VARIABLE result)
set(expected ./usr/bin/velmora ./usr/share/applications/velmora.desktop
             ./usr/share/icons/hicolor/scalable/apps/velmora.svg
             ./usr/share/man/man1/velmora.1.gz ./usr/share/doc/velmora/copyright
             ./usr/share/doc/velmora/changelog.gz)
foreach(size 16 22 24 32 48 64 128 256)
    list(APPEND expected ./usr/share/icons/hicolor/${size}x${size}/apps/velmora.png)
endforeach()
foreach(file ${expected})
    string(REGEX MATCH " ${file}\n" found "${listing}")
    if(NOT found)
        message(SEND_ERROR "the package lacks ${file}")
    endif()
endforeach()
string(REGEX MATCH "-rwxr-xr-x [^\n]* ./usr/bin/velmora\n" executable "${listing}")
if(NOT executable)
    message(SEND_ERROR "./usr/bin/velmora is not an executable file:\n${listing}")
endif()

execute_process(COMMAND ${DPKG_DEB} -f "${package}" Depends OUTPUT_VARIABLE depends)
foreach(dependency libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins
                   qt6-translations-l10n fonts-ipafont-gothic libtidy5deb1)
    string(REGEX MATCH "(^|, )${dependency}( \\(|,|\n|$)" found "${depends}")
    if(NOT found)
        message(SEND_ERROR "the package does not depend on ${dependency}: ${depends}")
    endif()
endforeach()
# MeCab and its dictionary fill in ruby readings when they are there: the
# package recommends them and never depends on them.
execute_process(COMMAND ${DPKG_DEB} -f "${package}" Recommends OUTPUT_VARIABLE recommends)
foreach(recommended libmecab2 mecab-ipadic-utf8)
    string(REGEX MATCH "(^|, )${recommended}( \\(|,|\n|$)" found "${recommends}")
    if(NOT found)
        message(SEND_ERROR "the package does not recommend ${recommended}: ${recommends}")
    endif()
endforeach()
if(depends MATCHES "mecab")
    message(SEND_ERROR "the package depends on MeCab: ${depends}")
endif()
# The preview pane's library and the web engine come in a package of their
# own, which the editor recommends and never depends on.
if(NOT recommends MATCHES "(^|, )velmora-preview(,|\n|$)")
    message(SEND_ERROR "the package does not recommend velmora-preview: ${recommends}")
endif()
if(depends MATCHES "webengine")
    message(SEND_ERROR "the package depends on the web engine: ${depends}")
endif()
file(GLOB preview "${WORK_DIR}/velmora-preview_*.deb")
if(NOT preview)
    message(SEND_ERROR "no velmora-preview_*.deb in ${WORK_DIR}")
else()
    execute_process(COMMAND ${DPKG_DEB} -c "${preview}" OUTPUT_VARIABLE previewListing)
    if(NOT previewListing MATCHES " ./usr/lib/[^\n]*velmora/velmora_preview.so\n")
        message(SEND_ERROR "velmora-preview lacks the pane's library:\n${previewListing}")
    endif()
    execute_process(COMMAND ${DPKG_DEB} -f "${preview}" Depends OUTPUT_VARIABLE previewDepends)
    if(NOT previewDepends MATCHES "libqt6webengine")
        message(SEND_ERROR "velmora-preview does not depend on the web engine: ${previewDepends}")
    endif()
endif()
message("package: ${package}\nDepends: ${depends}\nRecommends: ${recommends}")

# Debian's own checker: no error. Its warnings and notes are printed for a
# reader of the test's output.
find_program(LINTIAN lintian)
if(NOT LINTIAN)
    message("SKIP: lintian is missing (scripts/install-deps.sh installs it)")
    return()
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error --tag-display-limit 0
                        "${package}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("lintian:\n${output}")
if(NOT result EQUAL 0)
    message(SEND_ERROR "lintian finds errors in the package (exit status ${result})")
endif()
