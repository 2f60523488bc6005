# Long mixed editing sequences with undo and redo, on a real canvas page.
brovix_test(tst_canvas_sequences SOURCES ${BROVIX_TEST_DIR}/tst_canvas_sequences.cpp
            ${BROVIX_TEST_DIR}/toolsfixture.h LIBS brovixcore)
