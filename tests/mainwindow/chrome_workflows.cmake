# The chrome driven through user workflows: renames with the autosave file,
# drag-out, zoom steps, intro across starts, maximise and move.
brovix_test(tst_mainwindow_chrome_workflows SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_chrome_workflows.cpp
            ${BROVIX_TEST_DIR}/mwfixture.h LIBS brovixcore TIMEOUT 60)
