# Foundation: settings, session flags, helpers, identity, callbacks, start-up.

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
brovix_test(tst_app_session SOURCES ${BROVIX_TEST_DIR}/tst_app_session.cpp ${BROVIX_URL_RECORDER}
            AREAS app platform chrome)
brovix_test(tst_app_commandline SOURCES ${BROVIX_TEST_DIR}/tst_app_commandline.cpp
            AREAS app startup ${BROVIX_SESSION_AREAS})
# The built program itself ($BROVIX_BINARY_DIR/brovix), under a private X server.
brovix_test(tst_app_program SOURCES ${BROVIX_TEST_DIR}/tst_app_program.cpp
            X11 TIMEOUT 300)
