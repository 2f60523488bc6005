set(BROVIX_ALL_AREAS "" CACHE INTERNAL "")

# brovix_area(NAME DIR): one object library of every .cpp and .h below DIR
# (a main.cpp is the executable's, never the library's).
function(brovix_area name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT srcs)
    set(stub ${PROJECT_BINARY_DIR}/generated/empty_${name}.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(bx_${name} OBJECT ${srcs})
  target_link_libraries(bx_${name} PUBLIC bx_deps)
  set(BROVIX_ALL_AREAS ${BROVIX_ALL_AREAS} bx_${name} CACHE INTERNAL "")
  # An area may add settings of its own (generated headers, definitions).
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/area.cmake)
    include(${PROJECT_SOURCE_DIR}/${dir}/area.cmake)
  endif()
endfunction()

function(_brovix_area_targets out)
  set(libs "")
  foreach(a IN LISTS ARGN)
    list(APPEND libs bx_${a})
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# A test stands on the area libraries, so that each program source is compiled
# once: a source of the program listed among a test's own sources stops the
# configuration.
function(_brovix_own_sources_only name)
  foreach(src IN LISTS ARGN)
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    string(FIND "${path}/" "${PROJECT_SOURCE_DIR}/" in_project)
    string(FIND "${path}/" "${PROJECT_SOURCE_DIR}/tests/" in_tests)
    if(in_project EQUAL 0 AND NOT in_tests EQUAL 0)
      message(FATAL_ERROR "${name} compiles the program source ${src}: link the area instead")
    endif()
  endforeach()
endfunction()

# brovix_test(NAME SOURCES ... AREAS ... [X11] [MOUNTS] [TIMEOUT s] [LABELS ...] [LAUNCHER cmd...])
# A Qt Test executable linked with the object code of the named areas (the
# resources always come along) and run by tests/run-test.sh, which gives it
# fresh XDG folders and, for X11, a private Xvfb server. A LAUNCHER command
# runs tests/run-test.sh in turn (the stand-in service's namespace); MOUNTS
# runs it in a mount namespace of its own, where the test may make writes
# fail for root too (tests/support/privatemounts.h).
function(brovix_test name)
  cmake_parse_arguments(T "X11;MOUNTS" "TIMEOUT" "SOURCES;AREAS;LABELS;LIBS;LAUNCHER" ${ARGN})
  if(T_MOUNTS)
    list(PREPEND T_LAUNCHER ${PROJECT_SOURCE_DIR}/tests/support/in-mount-namespace.sh)
  endif()
  _brovix_own_sources_only(${name} ${T_SOURCES})
  _brovix_area_targets(areas ${T_AREAS})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${areas} bx_resources bx_deps Qt5::Test ${T_LIBS})
  set(mode --offscreen)
  if(T_X11)
    set(mode --x11)
  endif()
  add_test(NAME ${name}
           COMMAND ${T_LAUNCHER} ${PROJECT_SOURCE_DIR}/tests/run-test.sh ${mode} $<TARGET_FILE:${name}>)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "BROVIX_SOURCE_DIR=${PROJECT_SOURCE_DIR};BROVIX_BINARY_DIR=${PROJECT_BINARY_DIR};BROVIX_ARTIFACTS=${PROJECT_BINARY_DIR}/artifacts")
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# brovix_benchmark(NAME SOURCES ... AREAS ... [X11]): a Google Benchmark
# executable; CTest runs it once, briefly, under the label "bench" so that it
# keeps building and running, while the numbers come from running it by hand.
function(brovix_benchmark name)
  cmake_parse_arguments(B "X11" "" "SOURCES;AREAS;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  _brovix_own_sources_only(${name} ${B_SOURCES})
  _brovix_area_targets(areas ${B_AREAS})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${areas} bx_resources bx_deps benchmark::benchmark ${B_LIBS})
  set(mode --offscreen)
  if(B_X11)
    set(mode --x11)
  endif()
  add_test(NAME ${name}
           COMMAND ${PROJECT_SOURCE_DIR}/tests/run-test.sh ${mode} $<TARGET_FILE:${name}> --benchmark_min_time=0.01)
  set_tests_properties(${name} PROPERTIES LABELS bench TIMEOUT 600
    ENVIRONMENT "BROVIX_SOURCE_DIR=${PROJECT_SOURCE_DIR};BROVIX_BINARY_DIR=${PROJECT_BINARY_DIR};BROVIX_ARTIFACTS=${PROJECT_BINARY_DIR}/artifacts")
endfunction()

# brovix_fuzz(NAME SOURCES ... AREAS ... CORPUS dir): a libFuzzer target,
# built only in a clang build with BROVIX_FUZZ=ON, where CTest runs it for a
# bounded time over its seed corpus under the label "fuzz".
function(brovix_fuzz name)
  cmake_parse_arguments(F "" "CORPUS;SECONDS" "SOURCES;AREAS;LIBS" ${ARGN})
  _brovix_own_sources_only(${name} ${F_SOURCES})
  if(NOT BROVIX_FUZZ)
    return()
  endif()
  _brovix_area_targets(areas ${F_AREAS})
  add_executable(${name} ${F_SOURCES})
  # Undefined behaviour ends the run like a crash, so that it is never only
  # a line in a log that nobody reads.
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${areas} bx_resources bx_deps ${F_LIBS})
  if(NOT F_SECONDS)
    set(F_SECONDS 30)
  endif()
  set(work ${PROJECT_BINARY_DIR}/fuzz/${name})
  file(MAKE_DIRECTORY ${work})
  add_test(NAME ${name}
           COMMAND ${PROJECT_SOURCE_DIR}/tests/run-test.sh --offscreen $<TARGET_FILE:${name}>
                   -max_total_time=${F_SECONDS} -timeout=10 -rss_limit_mb=2048
                   -artifact_prefix=${work}/ ${work} ${F_CORPUS})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600
    ENVIRONMENT "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  set_property(GLOBAL APPEND PROPERTY BROVIX_FUZZ_TARGETS ${name})
endfunction()
