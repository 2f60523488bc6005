# Usage sessions, the session coordinator and the login client.
brovix_test(tst_service_session_metrics
            SOURCES ${BROVIX_TEST_DIR}/tst_service_session_metrics.cpp
                    ${PROJECT_SOURCE_DIR}/tests/support/sessionfixture.h
            AREAS service_session service_api app platform document elements)
brovix_test(tst_service_session_coordinator
            SOURCES ${BROVIX_TEST_DIR}/tst_service_session_coordinator.cpp
                    ${PROJECT_SOURCE_DIR}/tests/support/sessionfixture.h
            AREAS service_session service_api app platform document elements)
