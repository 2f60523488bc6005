# The overlay and the downloader are compiled into their tests, so these
# stand without the rest of the canvas page.
brovix_test(tst_canvas_capture X11
            SOURCES ${BROVIX_TEST_DIR}/tst_canvas_capture.cpp
                    ${PROJECT_SOURCE_DIR}/canvas/wscreenshot.cpp
                    ${PROJECT_SOURCE_DIR}/mainwindow/v9image.cpp
            AREAS app platform document elements)
brovix_test(tst_canvas_downloader
            SOURCES ${BROVIX_TEST_DIR}/tst_canvas_downloader.cpp
                    ${BROVIX_TEST_DIR}/httpfixture.h
                    ${PROJECT_SOURCE_DIR}/canvas/adownloader.cpp
            AREAS app platform)
# With the program's own main window and canvas page: every area.
set(_bx_capture_all platform app document elements canvas mainwindow panels service_ui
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
                    ${PROJECT_SOURCE_DIR}/canvas/wscreenshot.cpp
                    ${PROJECT_SOURCE_DIR}/mainwindow/v9image.cpp
            AREAS app platform document elements)
