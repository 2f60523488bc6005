# Export, printing, clipboard and save-back driven as a user does it, with
# another program on the same X server reading and writing the clipboard.
brovix_test(tst_canvas_output_workflows X11
            SOURCES ${BROVIX_TEST_DIR}/tst_canvas_output_workflows.cpp ${BROVIX_TEST_DIR}/outputfixture.h
                    ${BROVIX_TEST_DIR}/toolsfixture.h
            LIBS brovixcore)
