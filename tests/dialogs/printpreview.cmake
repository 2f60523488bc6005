# Print preview, on the dialogs and the chrome they stand on.
brovix_test(tst_dialogs_printpreview
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_printpreview.cpp
            AREAS ${BROVIX_DIALOGS_AREAS})
