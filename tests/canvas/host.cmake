# What the page asks of its window, on the canvas area without the window.
brovix_test(tst_canvas_host
            SOURCES ${BROVIX_TEST_DIR}/tst_canvas_host.cpp ${BROVIX_TEST_DIR}/outputfixture.h
                    ${PROJECT_SOURCE_DIR}/tests/support/recordinghost.h
            AREAS ${BROVIX_CANVAS_AREAS})
