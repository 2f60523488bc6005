set(BX_ELEMENT_AREAS app platform document elements)
brovix_test(tst_elements_smoother SOURCES ${BROVIX_TEST_DIR}/tst_elements_smoother.cpp
            AREAS ${BX_ELEMENT_AREAS})
brovix_test(tst_elements_shapes SOURCES ${BROVIX_TEST_DIR}/tst_elements_shapes.cpp
            AREAS ${BX_ELEMENT_AREAS})
brovix_test(tst_elements_strokes SOURCES ${BROVIX_TEST_DIR}/tst_elements_strokes.cpp
            AREAS ${BX_ELEMENT_AREAS})
brovix_test(tst_elements_text SOURCES ${BROVIX_TEST_DIR}/tst_elements_text.cpp
            AREAS ${BX_ELEMENT_AREAS})
brovix_test(tst_elements_stamp SOURCES ${BROVIX_TEST_DIR}/tst_elements_stamp.cpp
            AREAS ${BX_ELEMENT_AREAS})
brovix_test(tst_elements_cachedlook SOURCES ${BROVIX_TEST_DIR}/tst_elements_cachedlook.cpp
            AREAS ${BX_ELEMENT_AREAS})
brovix_test(tst_elements_nodes SOURCES ${BROVIX_TEST_DIR}/tst_elements_nodes.cpp
            AREAS ${BX_ELEMENT_AREAS})
brovix_test(tst_elements_document SOURCES ${BROVIX_TEST_DIR}/tst_elements_document.cpp
            AREAS ${BX_ELEMENT_AREAS})
brovix_benchmark(bench_elements_stroke SOURCES ${BROVIX_TEST_DIR}/bench_elements_stroke.cpp
                 AREAS ${BX_ELEMENT_AREAS})
