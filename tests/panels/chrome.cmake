# Canvas top bar with its title editor, and the zoom overlay.
brovix_test(tst_panels_topbar SOURCES ${BROVIX_TEST_DIR}/tst_panels_topbar.cpp
            ${BROVIX_TEST_DIR}/../mainwindow/mwfixture.h LIBS brovixcore)
brovix_test(tst_panels_zoomcontrols SOURCES ${BROVIX_TEST_DIR}/tst_panels_zoomcontrols.cpp
            ${BROVIX_TEST_DIR}/../mainwindow/mwfixture.h LIBS brovixcore)
