# brovix_standin_test(NAME SOURCES ... AREAS ... [X11] [TIMEOUT s] [LABELS ...])
# A brovix_test run inside tests/service_stub/in-namespace.sh: a private
# user, network and mount namespace where both edition hosts resolve to
# loopback addresses and the stand-in service holds ports 80 and 443 there;
# so does the host of the usage reports.
# The test sees BROVIX_STANDIN_* (see tests/service_stub/standin.h).
find_program(BX_THRIFT_COMPILER thrift)
find_program(BX_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(BX_UNSHARE unshare)
set(BROVIX_STANDIN_GENPY ${PROJECT_BINARY_DIR}/tests/service_api/gen-py)
set(BROVIX_STANDIN_INTERNATIONAL_ADDRESS 127.0.0.2)
set(BROVIX_STANDIN_KOVASTIN_ADDRESS 127.0.0.3)
set(BROVIX_STANDIN_METRICS_ADDRESS 127.0.0.4)

function(brovix_standin_test name)
  if(NOT (BX_THRIFT_COMPILER AND BX_SYSTEM_PYTHON AND BX_UNSHARE))
    message(WARNING "thrift, python3 or unshare missing: ${name} is not built")
    return()
  endif()
  brovix_test(${name} ${ARGN}
    LAUNCHER ${PROJECT_SOURCE_DIR}/tests/service_stub/in-namespace.sh
             --genpy ${BROVIX_STANDIN_GENPY}
             --host ${BROVIX_INTERNATIONAL_HOST}=${BROVIX_STANDIN_INTERNATIONAL_ADDRESS}
             --host ${BROVIX_KOVASTIN_HOST}=${BROVIX_STANDIN_KOVASTIN_ADDRESS}
             --host ${BROVIX_METRICS_HOST}=${BROVIX_STANDIN_METRICS_ADDRESS}
             --secret-from ${PROJECT_BINARY_DIR}/generated/app/buildconfig.h
             --)
  add_dependencies(${name} service_api_peer_py)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/service_stub)
  set_property(TEST ${name} APPEND PROPERTY LABELS standin)
endfunction()
