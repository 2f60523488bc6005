# The dialogs with the chrome they stand on and the service session they
# ask about the login.
set(_bx_dialogs_chrome
    ${PROJECT_SOURCE_DIR}/mainwindow/vbrovixdialog.cpp
    ${PROJECT_SOURCE_DIR}/mainwindow/vmessagebox.cpp
    ${PROJECT_SOURCE_DIR}/mainwindow/v9image.cpp)
set(_bx_dialogs_areas dialogs app platform service_session service_api document elements)

brovix_test(tst_dialogs_update TIMEOUT 120
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_update.cpp ${BROVIX_TEST_DIR}/updatefixture.h
                    ${_bx_dialogs_chrome}
            AREAS ${_bx_dialogs_areas})
brovix_test(tst_dialogs_preferences
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_preferences.cpp ${_bx_dialogs_chrome}
            AREAS ${_bx_dialogs_areas})
brovix_test(tst_dialogs_logwindow
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_logwindow.cpp ${BROVIX_URL_RECORDER} ${_bx_dialogs_chrome}
            AREAS ${_bx_dialogs_areas})
brovix_test(tst_dialogs_about
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_about.cpp ${BROVIX_URL_RECORDER} ${_bx_dialogs_chrome}
            AREAS ${_bx_dialogs_areas})
# The text dialog stands on Qt alone.
brovix_test(tst_dialogs_textdialog
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_textdialog.cpp ${PROJECT_SOURCE_DIR}/dialogs/brovixtextdialog.cpp)
# The main window's commands that open the dialogs and run the checks.
brovix_test(tst_dialogs_commands
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_commands.cpp ${BROVIX_TEST_DIR}/updatefixture.h
            LIBS brovixcore)
