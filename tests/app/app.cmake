# Foundation: settings, session flags, helpers, identity, callbacks, start-up.
set(_bx_dialog_sources
    ${PROJECT_SOURCE_DIR}/mainwindow/vbrovixdialog.cpp
    ${PROJECT_SOURCE_DIR}/mainwindow/vmessagebox.cpp)
set(_bx_ncore_sources ${PROJECT_SOURCE_DIR}/service/session/ncore.cpp)

brovix_test(tst_app_settings SOURCES ${BROVIX_TEST_DIR}/tst_app_settings.cpp
            AREAS app platform)
brovix_test(tst_app_utils SOURCES ${BROVIX_TEST_DIR}/tst_app_utils.cpp ${BROVIX_URL_RECORDER}
            AREAS app platform)
brovix_test(tst_app_uiutils SOURCES ${BROVIX_TEST_DIR}/tst_app_uiutils.cpp
            AREAS app platform)
brovix_test(tst_app_sysidentity SOURCES ${BROVIX_TEST_DIR}/tst_app_sysidentity.cpp ${BROVIX_URL_RECORDER}
            AREAS app platform)
brovix_test(tst_app_callback SOURCES ${BROVIX_TEST_DIR}/tst_app_callback.cpp
            AREAS app platform)
brovix_test(tst_app_session SOURCES ${BROVIX_TEST_DIR}/tst_app_session.cpp ${BROVIX_URL_RECORDER} ${_bx_dialog_sources}
            AREAS app platform)
brovix_test(tst_app_commandline SOURCES ${BROVIX_TEST_DIR}/tst_app_commandline.cpp ${_bx_ncore_sources}
            AREAS app app_startup platform)
# The built program itself ($BROVIX_BINARY_DIR/brovix), under a private X server.
brovix_test(tst_app_program SOURCES ${BROVIX_TEST_DIR}/tst_app_program.cpp
            X11 TIMEOUT 300)
