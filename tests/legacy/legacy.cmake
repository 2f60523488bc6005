# The pages, bars, layout and button that the program carries but never shows.
brovix_test(tst_legacy_startpage SOURCES ${BROVIX_TEST_DIR}/tst_legacy_startpage.cpp
            ${BROVIX_TEST_DIR}/legacyfixture.h LIBS brovixcore)
brovix_test(tst_legacy_columnlayout SOURCES ${BROVIX_TEST_DIR}/tst_legacy_columnlayout.cpp
            LIBS brovixcore)
brovix_test(tst_legacy_bars SOURCES ${BROVIX_TEST_DIR}/tst_legacy_bars.cpp
            ${BROVIX_TEST_DIR}/recordingwindow.h LIBS brovixcore)
brovix_test(tst_legacy_pages SOURCES ${BROVIX_TEST_DIR}/tst_legacy_pages.cpp
            ${BROVIX_TEST_DIR}/legacyfixture.h ${BROVIX_TEST_DIR}/recordingwindow.h LIBS brovixcore)
brovix_test(tst_legacy_web SOURCES ${BROVIX_TEST_DIR}/tst_legacy_web.cpp
            ${BROVIX_TEST_DIR}/legacyfixture.h LIBS brovixcore -Wl,--no-as-needed brovix_webkit -Wl,--as-needed)
