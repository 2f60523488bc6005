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
