# The note client through the stand-in service, in its namespace.
brovix_standin_test(tst_service_session_nnote
                    SOURCES ${BROVIX_TEST_DIR}/tst_service_session_nnote.cpp
                            ${BROVIX_TEST_DIR}/notebench.h ${BROVIX_TEST_DIR}/loginfixture.h
                            ${PROJECT_SOURCE_DIR}/tests/support/sessionfixture.h
                    AREAS service_session service_api app platform document elements
                    TIMEOUT 150)
brovix_standin_test(tst_service_session_nnote_failures
                    SOURCES ${BROVIX_TEST_DIR}/tst_service_session_nnote_failures.cpp
                            ${BROVIX_TEST_DIR}/notebench.h ${BROVIX_TEST_DIR}/loginfixture.h
                            ${PROJECT_SOURCE_DIR}/tests/support/sessionfixture.h
                    AREAS service_session service_api app platform document elements
                    TIMEOUT 150)
