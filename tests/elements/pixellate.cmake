# The pixellate element: sampling, mask painting and refresh, edges.
brovix_test(tst_elements_pixellate SOURCES ${BROVIX_TEST_DIR}/tst_elements_pixellate.cpp
            AREAS app platform document elements)
