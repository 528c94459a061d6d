# Every third-party library the project uses, found once here. tools/setup installs them
# (Debian 12 packages); README lists them. The browser build finds its own (tools/web).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)               # SDL2::SDL2 (include <SDL.h>)
find_package(glm CONFIG REQUIRED)                # glm::glm
find_package(nlohmann_json 3.11 CONFIG REQUIRED) # nlohmann_json::nlohmann_json
find_package(OpenAL MODULE REQUIRED)             # OpenAL::OpenAL
find_package(SQLite3 MODULE REQUIRED)            # SQLite::SQLite3
find_package(PkgConfig REQUIRED)
pkg_check_modules(EPOXY  REQUIRED IMPORTED_TARGET epoxy)   # PkgConfig::EPOXY
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)  # PkgConfig::BULLET, single precision
pkg_check_modules(STB    REQUIRED IMPORTED_TARGET stb)     # PkgConfig::STB
# Header-only: float texts that read and print the same on every C++ library we build with.
find_path(FMT_INCLUDE_DIR fmt/format.h REQUIRED)                  # libfmt-dev
find_path(FAST_FLOAT_INCLUDE_DIR fast_float/fast_float.h REQUIRED) # libfast-float-dev

# Recast/Detour ship neither a CMake config nor a .pc file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(_c Recast Detour DetourCrowd DetourTileCache)
  find_library(${_c}_LIBRARY NAMES ${_c} REQUIRED)
  if(NOT TARGET RecastNavigation::${_c})
    add_library(RecastNavigation::${_c} UNKNOWN IMPORTED)
    set_target_properties(RecastNavigation::${_c} PROPERTIES
      IMPORTED_LOCATION "${${_c}_LIBRARY}" INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
  endif()
endforeach()
target_link_libraries(RecastNavigation::DetourCrowd INTERFACE RecastNavigation::Detour)
target_link_libraries(RecastNavigation::DetourTileCache INTERFACE RecastNavigation::Detour)

if(CAGEBREAK_TESTS)
  find_package(GTest CONFIG REQUIRED)            # GTest::gtest, GTest::gtest_main
  include(GoogleTest)
endif()
if(CAGEBREAK_BENCH)
  find_package(benchmark CONFIG REQUIRED)        # benchmark::benchmark
endif()
