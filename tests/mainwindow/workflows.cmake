# The whole window driven through user workflows; it also starts the program.
brovix_test(tst_mainwindow_workflows SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_workflows.cpp
            ${BROVIX_TEST_DIR}/mwfixture.h LIBS brovixcore X11 TIMEOUT 120)
add_dependencies(tst_mainwindow_workflows brovix)
