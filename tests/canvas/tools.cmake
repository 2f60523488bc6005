# Tool tests drive the real canvas page, so they take the whole program's
# library rather than a list of areas.
brovix_test(tst_canvas_tools SOURCES ${BROVIX_TEST_DIR}/tst_canvas_tools.cpp ${BROVIX_TEST_DIR}/toolsfixture.h
            LIBS brovixcore)
brovix_test(tst_canvas_tools_select SOURCES ${BROVIX_TEST_DIR}/tst_canvas_tools_select.cpp
            ${BROVIX_TEST_DIR}/toolsfixture.h LIBS brovixcore)
brovix_benchmark(bench_canvas_tools_drag SOURCES ${BROVIX_TEST_DIR}/bench_canvas_tools_drag.cpp ${BROVIX_TEST_DIR}/briefrun.h
                 ${BROVIX_TEST_DIR}/toolsfixture.h LIBS brovixcore Qt5::Test)
brovix_test(tst_canvas_tools_menu X11 SOURCES ${BROVIX_TEST_DIR}/tst_canvas_tools_menu.cpp LIBS brovixcore)
