# The request runner against the stand-in service, in its namespace.
brovix_standin_test(tst_service_session_request
                    SOURCES ${BROVIX_TEST_DIR}/tst_request.cpp
                    AREAS service_session service_api app platform document elements
                    TIMEOUT 120)
