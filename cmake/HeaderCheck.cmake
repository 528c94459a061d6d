# Every header of engine/ and game/ compiles on its own: one generated source per header that
# includes it twice (the second include proves the guard). A header that leans on what its
# includer happened to include first fails here, not in whoever includes it next.
file(GLOB_RECURSE _headers RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/engine/*.h ${CMAKE_SOURCE_DIR}/game/*.h)
list(SORT _headers)
set(_sources)
foreach(_header IN LISTS _headers)
  set(_source ${CMAKE_BINARY_DIR}/header_check/${_header}.cpp)
  set(_text "#include \"${_header}\"\n#include \"${_header}\"\n")
  # Written only when it changes, so a reconfigure does not rebuild every check.
  if(EXISTS ${_source})
    file(READ ${_source} _old)
  else()
    set(_old "")
  endif()
  if(NOT _old STREQUAL _text)
    file(WRITE ${_source} "${_text}")
  endif()
  list(APPEND _sources ${_source})
endforeach()

add_library(cagebreak_header_check OBJECT ${_sources})
target_include_directories(cagebreak_header_check PRIVATE ${CMAKE_SOURCE_DIR})
# Headers may include any library the project depends on.
target_link_libraries(cagebreak_header_check PRIVATE cagebreak::game SDL2::SDL2 glm::glm
  nlohmann_json::nlohmann_json OpenAL::OpenAL SQLite::SQLite3 PkgConfig::EPOXY PkgConfig::BULLET
  PkgConfig::STB RecastNavigation::DetourCrowd RecastNavigation::DetourTileCache RecastNavigation::Recast)
cagebreak_flags(cagebreak_header_check)
