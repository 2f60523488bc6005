# Usage sessions, the session coordinator and the login client.
brovix_test(tst_service_session_metrics
            SOURCES ${BROVIX_TEST_DIR}/tst_service_session_metrics.cpp
                    ${PROJECT_SOURCE_DIR}/tests/support/sessionfixture.h
            AREAS service_session service_api app platform document elements)
brovix_test(tst_service_session_coordinator
            SOURCES ${BROVIX_TEST_DIR}/tst_service_session_coordinator.cpp
                    ${PROJECT_SOURCE_DIR}/tests/support/sessionfixture.h
            AREAS service_session service_api app platform document elements)
# Logins and usage reports through the stand-in service, in its namespace.
brovix_standin_test(tst_service_session_login
                    SOURCES ${BROVIX_TEST_DIR}/tst_service_session_login.cpp
                            ${BROVIX_TEST_DIR}/loginfixture.h ${BROVIX_TEST_DIR}/syncnoteclient.h
                            ${PROJECT_SOURCE_DIR}/tests/support/sessionfixture.h
                    AREAS service_session service_api app platform document elements
                    TIMEOUT 120)
brovix_standin_test(tst_service_session_answers
                    SOURCES ${BROVIX_TEST_DIR}/tst_service_session_answers.cpp
                            ${BROVIX_TEST_DIR}/loginfixture.h
                            ${PROJECT_SOURCE_DIR}/tests/support/sessionfixture.h
                    AREAS service_session service_api app platform document elements
                    TIMEOUT 120)
# The real program against the stand-in service, under Xvfb.
brovix_standin_test(tst_service_session_program
                    SOURCES ${BROVIX_TEST_DIR}/tst_service_session_program.cpp
                            ${BROVIX_TEST_DIR}/loginfixture.h
                            ${PROJECT_SOURCE_DIR}/tests/support/sessionfixture.h
                            ${PROJECT_SOURCE_DIR}/tests/support/keyringfixture.h
                    LIBS brovixcore X11 TIMEOUT 120)
add_dependencies(tst_service_session_program brovix)
brovix_standin_test(tst_service_session_check
                    SOURCES ${BROVIX_TEST_DIR}/tst_service_session_check.cpp
                            ${BROVIX_TEST_DIR}/loginfixture.h
                            ${PROJECT_SOURCE_DIR}/tests/support/sessionfixture.h
                    AREAS service_session service_api app platform document elements
                    TIMEOUT 120)
