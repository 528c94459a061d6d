# The browser build's libraries: built for wasm by tools/web into CAGEBREAK_WEB_PREFIX (SDL2,
# Bullet, SQLite from Debian's sources, Recast/Detour from third_party/, header-only libraries
# copied from their Debian packages). The targets carry the names the native build finds, so
# the engine's CMake files are the same for both. The build is single-threaded unless
# CAGEBREAK_WEB_THREADS (tools/web --threads; engine/platform/background_task.h): any static
# host serves the single-threaded one, the threaded one needs cross-origin isolation headers.
if(NOT CAGEBREAK_WEB_PREFIX OR NOT EXISTS "${CAGEBREAK_WEB_PREFIX}/.done")
  message(FATAL_ERROR "the browser build needs its libraries: run tools/web, which builds them "
                      "and configures this build with -DCAGEBREAK_WEB_PREFIX")
endif()
set(_web_include ${CAGEBREAK_WEB_PREFIX}/include)
set(_web_lib ${CAGEBREAK_WEB_PREFIX}/lib)

function(cagebreak_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM ARG_LIBS PREPEND ${_web_lib}/)
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LIBS}"
                        INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                        INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
endfunction()

add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
cagebreak_web_library(SDL2::SDL2 LIBS libSDL2.a INCLUDES ${_web_include}/SDL2)
cagebreak_web_library(glm::glm INCLUDES ${_web_include})
cagebreak_web_library(nlohmann_json::nlohmann_json INCLUDES ${_web_include})
cagebreak_web_library(OpenAL::OpenAL OPTIONS -lopenal)  # emscripten's own, on Web Audio
cagebreak_web_library(SQLite::SQLite3 LIBS libsqlite3.a INCLUDES ${_web_include})
cagebreak_web_library(PkgConfig::BULLET LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
                      INCLUDES ${_web_include}/bullet)
cagebreak_web_library(PkgConfig::STB INCLUDES ${_web_include}/stb)
set(FMT_INCLUDE_DIR ${_web_include})
set(FAST_FLOAT_INCLUDE_DIR ${_web_include})
foreach(_c Recast Detour DetourCrowd DetourTileCache)
  cagebreak_web_library(RecastNavigation::${_c} LIBS lib${_c}.a INCLUDES ${_web_include}/recastnavigation)
endforeach()
target_link_libraries(RecastNavigation::DetourCrowd INTERFACE RecastNavigation::Detour)
target_link_libraries(RecastNavigation::DetourTileCache INTERFACE RecastNavigation::Detour)

# Every object file: exceptions on (emscripten turns catching off by default; the game reports
# bad files through them), as WebAssembly's own exceptions. Emscripten's older JavaScript-based
# ones route every call that may unwind through a JavaScript trampoline, which made a frame
# many times slower. Browsers with them: Chrome 95, Firefox 100, Safari 15.2 and later.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The instructions the libraries are built with too (tools/web): saturating float-to-int
# casts and sign extension, in place of range checks and shift pairs.
add_compile_options(-mnontrapping-fptoint -msign-ext)
add_link_options(-mnontrapping-fptoint -msign-ext)

option(CAGEBREAK_WEB_THREADS "browser build with threads (needs libraries built with -pthread)" OFF)
if(CAGEBREAK_WEB_THREADS)
  add_compile_options(-pthread)
  # The workers start with the page: a thread asked for later would wait for the page's event
  # loop, which a main thread blocked in join never returns to. One for the navigation's
  # background build and one for each of its tile workers (kDefaultNavBuildThreads), twice.
  add_link_options(-pthread -sPTHREAD_POOL_SIZE=10)
endif()
