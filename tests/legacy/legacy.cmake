# The pages, bars, layout and button that the program carries but never shows.
brovix_test(tst_legacy_startpage SOURCES ${BROVIX_TEST_DIR}/tst_legacy_startpage.cpp
            ${BROVIX_TEST_DIR}/legacyfixture.h LIBS brovixcore)
