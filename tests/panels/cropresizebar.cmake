brovix_test(tst_panels_cropresizebar
            SOURCES ${BROVIX_TEST_DIR}/tst_panels_cropresizebar.cpp
            LIBS brovixcore)
