# The login dialog, its pages, the error dialog and the account pages, with
# statuses sent through the coordinator's signals.
brovix_test(tst_service_session_ui_dialogs
            SOURCES ${BROVIX_TEST_DIR}/tst_service_session_ui_dialogs.cpp ${BROVIX_TEST_DIR}/uifixture.h
                    ${BROVIX_URL_RECORDER}
            LIBS brovixcore)
# The two-step help's web engine draws through OpenGL: a real X server.
brovix_test(tst_service_session_ui_pages X11
            SOURCES ${BROVIX_TEST_DIR}/tst_service_session_ui_pages.cpp ${BROVIX_TEST_DIR}/uifixture.h
                    ${BROVIX_URL_RECORDER}
            LIBS brovixcore brovix_webengine)
# The edition row exists only under a Chinese system locale, which is read
# once, before main() can change it.
brovix_test(tst_service_session_ui_editions
            SOURCES ${BROVIX_TEST_DIR}/tst_service_session_ui_editions.cpp ${BROVIX_TEST_DIR}/uifixture.h
                    ${BROVIX_URL_RECORDER}
            LIBS brovixcore)
set_property(TEST tst_service_session_ui_editions APPEND PROPERTY ENVIRONMENT "LC_ALL=zh_CN.UTF-8")
# The whole window against the stand-in service, under Xvfb, with
# screenshots of every page.
brovix_standin_test(tst_service_session_ui_program X11
                    SOURCES ${BROVIX_TEST_DIR}/tst_service_session_ui_program.cpp ${BROVIX_TEST_DIR}/uifixture.h
                            ${BROVIX_URL_RECORDER}
                            ${BROVIX_TEST_DIR}/loginfixture.h
                            ${PROJECT_SOURCE_DIR}/tests/support/sessionfixture.h
                    LIBS brovixcore TIMEOUT 180)
