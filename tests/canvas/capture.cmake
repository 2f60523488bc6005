# The overlay and the downloader stand on the canvas area and what it needs,
# without the window: a stand-in takes the window's place.
brovix_test(tst_canvas_capture X11
            SOURCES ${BROVIX_TEST_DIR}/tst_canvas_capture.cpp
            AREAS ${BROVIX_CANVAS_AREAS})
brovix_test(tst_canvas_downloader
            SOURCES ${BROVIX_TEST_DIR}/tst_canvas_downloader.cpp
                    ${BROVIX_TEST_DIR}/httpfixture.h
            AREAS ${BROVIX_CANVAS_AREAS})
# With the program's own main window and canvas page: every area.
set(_bx_capture_all platform app document elements canvas mainwindow chrome panels service_ui
    service_api service_session dialogs legacy)
brovix_test(tst_canvas_captureflow X11
            SOURCES ${BROVIX_TEST_DIR}/tst_canvas_captureflow.cpp
            AREAS ${_bx_capture_all})
brovix_test(tst_canvas_launchedbyapp X11
            SOURCES ${BROVIX_TEST_DIR}/tst_canvas_launchedbyapp.cpp
            AREAS ${_bx_capture_all})
brovix_benchmark(bench_canvas_capture X11
                 SOURCES ${BROVIX_TEST_DIR}/bench_canvas_capture.cpp
                 AREAS ${_bx_capture_all}
                 LIBS Qt5::Test)
brovix_test(tst_canvas_capture_offscreen
            SOURCES ${BROVIX_TEST_DIR}/tst_canvas_capture_offscreen.cpp
            AREAS ${BROVIX_CANVAS_AREAS})
