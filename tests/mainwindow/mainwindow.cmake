# Main window and its chrome; the chrome stands without the window.
brovix_test(tst_mainwindow_chrome SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_chrome.cpp
            AREAS mainwindow_chrome app platform)
brovix_test(tst_mainwindow_menus SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_menus.cpp
            ${BROVIX_TEST_DIR}/mwfixture.h LIBS brovixcore)
brovix_test(tst_mainwindow_guard SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_guard.cpp
            ${BROVIX_TEST_DIR}/mwfixture.h LIBS brovixcore)
brovix_test(tst_mainwindow_bottombar SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_bottombar.cpp
            ${BROVIX_TEST_DIR}/mwfixture.h LIBS brovixcore)
brovix_test(tst_mainwindow_program SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_program.cpp X11
            AREAS)
# It runs the program itself, so building it alone must build that too.
add_dependencies(tst_mainwindow_program brovix)
# A cold start of the program itself, read back from the X server.
brovix_benchmark(bench_program_start X11
                 SOURCES ${BROVIX_TEST_DIR}/bench_program_start.cpp
                 AREAS)
add_dependencies(bench_program_start brovix)
brovix_test(tst_mainwindow_firstpicture SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_firstpicture.cpp
            LIBS brovixcore)
