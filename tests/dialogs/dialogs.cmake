# The dialogs stand on the chrome and the service session, not on the window.

brovix_test(tst_dialogs_update TIMEOUT 120
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_update.cpp ${BROVIX_TEST_DIR}/updatefixture.h
            AREAS ${BROVIX_DIALOGS_AREAS})
brovix_test(tst_dialogs_preferences
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_preferences.cpp
            AREAS ${BROVIX_DIALOGS_AREAS})
brovix_test(tst_dialogs_logwindow
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_logwindow.cpp ${BROVIX_URL_RECORDER}
            AREAS ${BROVIX_DIALOGS_AREAS})
brovix_test(tst_dialogs_about
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_about.cpp ${BROVIX_URL_RECORDER}
            AREAS ${BROVIX_DIALOGS_AREAS})
brovix_test(tst_dialogs_textdialog
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_textdialog.cpp
            AREAS ${BROVIX_DIALOGS_AREAS})
# The main window's commands that open the dialogs and run the checks.
brovix_test(tst_dialogs_commands
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_commands.cpp ${BROVIX_TEST_DIR}/updatefixture.h
            LIBS brovixcore)
