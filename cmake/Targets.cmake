# Helpers that give every target of ours the same flags.

# Warnings apply to our code only; third-party headers come in as SYSTEM includes.
function(cagebreak_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-missing-field-initializers)
  if(CAGEBREAK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(CAGEBREAK_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=${CAGEBREAK_SANITIZE} -fno-omit-frame-pointer
                                             -fno-sanitize-recover=all)
    target_link_options(${target} PRIVATE -fsanitize=${CAGEBREAK_SANITIZE})
  endif()
endfunction()

# cagebreak_engine_library(<folder> SOURCES ... [DEPS ...])
# One static library per engine folder, named cagebreak_<folder>, alias cagebreak::<folder>.
# Headers are included as "engine/<folder>/<file>.h" from the repository root.
function(cagebreak_engine_library folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(target cagebreak_${folder})
  add_library(${target} STATIC ${ARG_SOURCES})
  add_library(cagebreak::${folder} ALIAS ${target})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  cagebreak_flags(${target})
endfunction()

# cagebreak_test(<name> SOURCES ... LIBS ...)
# A GoogleTest executable whose cases CTest lists one by one. Tests run with the
# repository root as working directory so fixtures are found as tests/fixtures/...
function(cagebreak_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE CAGEBREAK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             CAGEBREAK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  cagebreak_flags(${name})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
endfunction()

# cagebreak_benchmark(<name> SOURCES ... LIBS ...)
function(cagebreak_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  cagebreak_flags(${name})
endfunction()
