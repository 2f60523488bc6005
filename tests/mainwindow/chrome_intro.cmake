# First-run intro slides and the drag-out document label.
brovix_test(tst_mainwindow_intro SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_intro.cpp
            ${BROVIX_TEST_DIR}/mwfixture.h LIBS brovixcore)
brovix_test(tst_mainwindow_intro_zh SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_intro_zh.cpp LIBS brovixcore)
# The system locale is read once, before main() can change it.
set_property(TEST tst_mainwindow_intro_zh APPEND PROPERTY ENVIRONMENT "LC_ALL=zh_SG.UTF-8")
brovix_test(tst_mainwindow_dragout SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_dragout.cpp
            ${BROVIX_TEST_DIR}/mwfixture.h LIBS brovixcore X11)
