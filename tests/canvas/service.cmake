# The canvas page's save and share commands on the real login coordinator,
# with a fake desktop note application for the hand-off.
brovix_test(tst_canvas_service SOURCES ${BROVIX_TEST_DIR}/tst_canvas_service.cpp LIBS brovixcore TIMEOUT 120)
target_compile_definitions(tst_canvas_service PRIVATE FAKE_JDAPP="$<TARGET_FILE:fake_jdapp>")
add_dependencies(tst_canvas_service fake_jdapp)
# The same commands from the program's own window against the stand-in
# service, in its namespace; another program reads the clipboard.
brovix_standin_test(tst_canvas_service_standin X11
                    SOURCES ${BROVIX_TEST_DIR}/tst_canvas_service_standin.cpp
                            ${PROJECT_SOURCE_DIR}/tests/service_session/notebench.h
                            ${PROJECT_SOURCE_DIR}/tests/service_session/loginfixture.h
                    LIBS brovixcore TIMEOUT 150)
if(TARGET tst_canvas_service_standin)
  target_compile_definitions(tst_canvas_service_standin PRIVATE FAKE_JDAPP="$<TARGET_FILE:fake_jdapp>")
  add_dependencies(tst_canvas_service_standin fake_jdapp)
endif()
