# Installs the build into a fresh prefix and plays the shipped scene from there: an installed
# cagebreak must find its assets in <prefix>/share/cagebreak/assets, away from the source tree,
# and the prefix holds a valid menu entry, icons, the AppStream description and the licences.
# Arguments: -DBUILD_DIR=<build tree> -DPREFIX=<scratch folder>
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed})")
endif()
if(IS_SYMLINK ${PREFIX}/share/cagebreak/assets)
  message(FATAL_ERROR "the install linked the assets instead of copying them")
endif()

set(id org.cagebreak.Cagebreak)
foreach(file share/applications/${id}.desktop share/metainfo/${id}.metainfo.xml
             share/icons/hicolor/64x64/apps/${id}.png share/icons/hicolor/128x128/apps/${id}.png
             share/icons/hicolor/256x256/apps/${id}.png share/icons/hicolor/scalable/apps/${id}.svg
             share/licenses/cagebreak/DejaVuSans-LICENSE.txt)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()
foreach(size 64 128 256)
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  file(READ ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${id}.png header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 16 dimensions)
  string(SUBSTRING "${dimensions}" 0 8 width)
  math(EXPR width "0x${width}")
  if(NOT width EQUAL size)
    message(FATAL_ERROR "the ${size} px icon is ${width} px wide")
  endif()
endforeach()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
  message(FATAL_ERROR "desktop-file-validate and appstreamcli are missing: run tools/setup "
                      "(Debian packages desktop-file-utils and appstream)")
endif()
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/${id}.desktop
                RESULT_VARIABLE valid OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT valid EQUAL 0 OR NOT said STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate refused the menu entry: ${said}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${PREFIX}/share/metainfo/${id}.metainfo.xml
                RESULT_VARIABLE valid OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT valid EQUAL 0)
  message(FATAL_ERROR "appstreamcli refused the metainfo: ${said}")
endif()

execute_process(COMMAND ${PREFIX}/bin/cagebreak --headless --frames 10 --save-dir ${PREFIX}/saves
                        --config-dir ${PREFIX}/config --dump-scene ${PREFIX}/dump.json
                WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE played ERROR_VARIABLE errors)
if(NOT played EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${played}): ${errors}")
endif()
file(READ ${PREFIX}/dump.json dump)
if(NOT dump MATCHES "\"ChapterStartWall\"")
  message(FATAL_ERROR "the installed game did not play the shipped scene")
endif()
file(REMOVE_RECURSE ${PREFIX})
