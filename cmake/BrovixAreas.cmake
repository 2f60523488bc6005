set(BROVIX_ALL_AREAS "" CACHE INTERNAL "")
set(BROVIX_AREA_NAMES "" CACHE INTERNAL "")

# Drops from the list variable every file below the source folder DIR.
function(_brovix_drop_below var dir)
  set(kept "")
  foreach(f IN LISTS ${var})
    string(FIND "${f}" "${PROJECT_SOURCE_DIR}/${dir}/" at)
    if(NOT at EQUAL 0)
      list(APPEND kept ${f})
    endif()
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# brovix_area(NAME DIR [USES area...]): one object library of every .cpp and
# .h below DIR (a main.cpp is the executable's, never the library's), except
# a folder below DIR that is an area of its own. USES names the areas whose
# code this one calls; brovix_area_checks() holds every area to that list.
function(brovix_area name dir)
  cmake_parse_arguments(A "" "" "USES" ${ARGN})
  foreach(used IN LISTS A_USES)
    if(NOT used IN_LIST BROVIX_AREA_NAMES)
      message(FATAL_ERROR "area ${name} uses ${used}, which is not an area declared before it: "
                          "areas are declared from the ground up")
    endif()
  endforeach()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  # A folder nested in another area's folder belongs to the nested area only,
  # whichever of the two is declared first.
  foreach(other IN LISTS BROVIX_AREA_NAMES)
    set(other_dir ${BROVIX_AREA_DIR_${other}})
    string(FIND "${dir}/" "${other_dir}/" inside)
    string(FIND "${other_dir}/" "${dir}/" around)
    if(around EQUAL 0)
      _brovix_drop_below(srcs ${other_dir})
    elseif(inside EQUAL 0)
      get_target_property(other_srcs bx_${other} SOURCES)
      _brovix_drop_below(other_srcs ${dir})
      set_property(TARGET bx_${other} PROPERTY SOURCES ${other_srcs})
    endif()
  endforeach()
  if(NOT srcs)
    set(stub ${PROJECT_BINARY_DIR}/generated/empty_${name}.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(bx_${name} OBJECT ${srcs})
  target_link_libraries(bx_${name} PUBLIC bx_deps)
  set(BROVIX_ALL_AREAS ${BROVIX_ALL_AREAS} bx_${name} CACHE INTERNAL "")
  set(BROVIX_AREA_NAMES ${BROVIX_AREA_NAMES} ${name} CACHE INTERNAL "")
  set(BROVIX_AREA_DIR_${name} ${dir} CACHE INTERNAL "")
  set(BROVIX_AREA_USES_${name} ${A_USES} CACHE INTERNAL "")
  # An area may add settings of its own (generated headers, definitions).
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/area.cmake)
    include(${PROJECT_SOURCE_DIR}/${dir}/area.cmake)
  endif()
endfunction()

# brovix_area_checks(): links every area on its own, as a shared library
# that may leave nothing undefined, against only the areas it declares. A
# call into an area it does not declare (one above it, above all) then fails
# the build, and the link step names both areas.
function(brovix_area_checks)
  set(map ${PROJECT_BINARY_DIR}/areas)
  # The same table for the headers: a test that reads every include.
  set(table "")
  foreach(name IN LISTS BROVIX_AREA_NAMES)
    string(REPLACE ";" "," uses "${BROVIX_AREA_USES_${name}}")
    string(APPEND table "${name}|${BROVIX_AREA_DIR_${name}}|${uses}\n")
  endforeach()
  file(WRITE ${map}/areas.table "${table}")
  add_test(NAME areas_includes
           COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR} -DTABLE=${map}/areas.table
                   -P ${PROJECT_SOURCE_DIR}/cmake/check-area-includes.cmake)
  foreach(name IN LISTS BROVIX_AREA_NAMES)
    file(GENERATE OUTPUT ${map}/${name}.objects
         CONTENT "$<JOIN:$<TARGET_OBJECTS:bx_${name}>,\n>\n")
  endforeach()
  foreach(name IN LISTS BROVIX_AREA_NAMES)
    set(uses ${BROVIX_AREA_USES_${name}})
    add_library(bx_${name}_alone SHARED)
    target_link_libraries(bx_${name}_alone PRIVATE bx_${name})
    foreach(used IN LISTS uses)
      target_link_libraries(bx_${name}_alone PRIVATE bx_${used}_alone)
    endforeach()
    target_link_options(bx_${name}_alone PRIVATE -Wl,--no-undefined)
    string(REPLACE ";" "," uses_text "${uses}")
    set_target_properties(bx_${name}_alone PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${map}
      RULE_LAUNCH_LINK "${PROJECT_SOURCE_DIR}/cmake/area-link.sh ${name} '${uses_text}' ${map} --")
  endforeach()
endfunction()

# The object libraries of the named areas and of every area they use, in
# turn; brovixcore among the libraries stands for the whole program, linked
# as objects so that nothing registered by a static initialiser is dropped.
function(_brovix_area_targets out libs_var)
  set(todo ${ARGN})
  set(libs "")
  set(other "")
  foreach(l IN LISTS ${libs_var})
    if(l STREQUAL "brovixcore")
      list(APPEND todo ${BROVIX_AREA_NAMES})
    else()
      list(APPEND other ${l})
    endif()
  endforeach()
  set(seen "")
  while(todo)
    list(POP_FRONT todo a)
    if(a IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${a})
    list(APPEND libs bx_${a})
    list(APPEND todo ${BROVIX_AREA_USES_${a}})
  endwhile()
  set(${out} ${libs} PARENT_SCOPE)
  set(${libs_var} ${other} PARENT_SCOPE)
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
    # build.sh runs these first and names what they made fail.
    list(APPEND T_LABELS mounts)
  endif()
  _brovix_own_sources_only(${name} ${T_SOURCES})
  _brovix_area_targets(areas T_LIBS ${T_AREAS})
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
  _brovix_area_targets(areas B_LIBS ${B_AREAS})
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
  _brovix_area_targets(areas F_LIBS ${F_AREAS})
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
