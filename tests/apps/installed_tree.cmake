# Installs the build into a fresh prefix and plays the shipped scene from there: an installed
# cagebreak must find its assets in <prefix>/share/cagebreak/assets, away from the source tree.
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
execute_process(COMMAND ${PREFIX}/bin/cagebreak --headless --frames 10 --save-dir ${PREFIX}/saves
                        --dump-scene ${PREFIX}/dump.json
                WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE played ERROR_VARIABLE errors)
if(NOT played EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${played}): ${errors}")
endif()
file(READ ${PREFIX}/dump.json dump)
if(NOT dump MATCHES "\"ChapterStartWall\"")
  message(FATAL_ERROR "the installed game did not play the shipped scene")
endif()
file(REMOVE_RECURSE ${PREFIX})
