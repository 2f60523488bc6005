brovix_test(tst_service_api_records SOURCES ${BROVIX_TEST_DIR}/tst_records.cpp AREAS service_api)
brovix_test(tst_service_api_calls SOURCES ${BROVIX_TEST_DIR}/tst_calls.cpp AREAS service_api)
brovix_test(tst_service_api_clients SOURCES ${BROVIX_TEST_DIR}/tst_clients.cpp AREAS service_api)

# The peer check: Apache Thrift's own Python library, with Python code that
# thrift-compiler generates at build time from our test interface, writes and
# reads the same records as the C++ side.
find_program(BX_THRIFT_COMPILER thrift)
find_program(BX_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(BX_THRIFT_COMPILER AND BX_SYSTEM_PYTHON)
  set(juma_py_dir ${PROJECT_BINARY_DIR}/tests/service_api/gen-py)
  set(juma_idl ${BROVIX_TEST_DIR}/juma_test.thrift)
  add_custom_command(
    OUTPUT ${juma_py_dir}/juma_test/ttypes.py ${juma_py_dir}/juma_test/UserStore.py
           ${juma_py_dir}/juma_test/NoteStore.py
    COMMAND ${CMAKE_COMMAND} -E make_directory ${juma_py_dir}
    COMMAND ${BX_THRIFT_COMPILER} --gen py -out ${juma_py_dir} ${juma_idl}
    DEPENDS ${juma_idl}
    COMMENT "Generating the Python peer of the service records")
  add_custom_target(service_api_peer_py DEPENDS ${juma_py_dir}/juma_test/ttypes.py)

  add_executable(service_api_peer_tool ${BROVIX_TEST_DIR}/peer_tool.cpp)
  target_link_libraries(service_api_peer_tool PRIVATE bx_service_api bx_deps)
  add_dependencies(service_api_peer_tool service_api_peer_py)
  # Building the records test brings the peer along.
  add_dependencies(tst_service_api_records service_api_peer_tool tst_service_api_calls)

  add_test(NAME tst_service_api_python_peer
           COMMAND ${PROJECT_SOURCE_DIR}/tests/run-test.sh --offscreen
                   ${BX_SYSTEM_PYTHON} ${BROVIX_TEST_DIR}/peer_check.py
                   $<TARGET_FILE:service_api_peer_tool> ${juma_py_dir})
  set_tests_properties(tst_service_api_python_peer PROPERTIES TIMEOUT 120)
else()
  message(WARNING "thrift or python3 missing: the service records' Python peer check is not built")
endif()

brovix_fuzz(fuzz_service_api_reply SOURCES ${BROVIX_TEST_DIR}/fuzz_service_api_reply.cpp
            AREAS service_api CORPUS ${BROVIX_TEST_DIR}/fuzz_corpus)
