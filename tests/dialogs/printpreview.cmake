# Print preview: its own sources and the dialog base only.
brovix_test(tst_dialogs_printpreview
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_printpreview.cpp
                    ${PROJECT_SOURCE_DIR}/dialogs/wprintpreview.cpp
                    ${PROJECT_SOURCE_DIR}/mainwindow/vbrovixdialog.cpp
                    ${PROJECT_SOURCE_DIR}/app/uiutils.cpp)
