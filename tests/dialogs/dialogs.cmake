# The dialogs with the chrome they stand on; the session's endpoint alone,
# not the whole session area.
set(_bx_dialogs_chrome
    ${PROJECT_SOURCE_DIR}/mainwindow/vbrovixdialog.cpp
    ${PROJECT_SOURCE_DIR}/mainwindow/vmessagebox.cpp
    ${PROJECT_SOURCE_DIR}/mainwindow/v9image.cpp
    ${PROJECT_SOURCE_DIR}/mainwindow/loginbridge.cpp
    ${PROJECT_SOURCE_DIR}/service/session/ncore.cpp)

brovix_test(tst_dialogs_update TIMEOUT 120
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_update.cpp ${BROVIX_TEST_DIR}/updatefixture.h
                    ${_bx_dialogs_chrome}
            AREAS dialogs app platform)
brovix_test(tst_dialogs_preferences
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_preferences.cpp ${_bx_dialogs_chrome}
            AREAS dialogs app platform)
brovix_test(tst_dialogs_logwindow
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_logwindow.cpp ${BROVIX_URL_RECORDER} ${_bx_dialogs_chrome}
            AREAS dialogs app platform)
brovix_test(tst_dialogs_about
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_about.cpp ${BROVIX_URL_RECORDER} ${_bx_dialogs_chrome}
            AREAS dialogs app platform)
# The text dialog stands on Qt alone.
brovix_test(tst_dialogs_textdialog
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_textdialog.cpp ${PROJECT_SOURCE_DIR}/dialogs/brovixtextdialog.cpp)
# The main window's commands that open the dialogs and run the checks.
brovix_test(tst_dialogs_commands
            SOURCES ${BROVIX_TEST_DIR}/tst_dialogs_commands.cpp ${BROVIX_TEST_DIR}/updatefixture.h
            LIBS brovixcore)
