# The canvas page's save and share commands on the real login coordinator,
# with a fake desktop note application for the hand-off.
brovix_test(tst_canvas_service SOURCES ${BROVIX_TEST_DIR}/tst_canvas_service.cpp LIBS brovixcore TIMEOUT 120)
target_compile_definitions(tst_canvas_service PRIVATE FAKE_JDAPP="$<TARGET_FILE:fake_jdapp>")
add_dependencies(tst_canvas_service fake_jdapp)
