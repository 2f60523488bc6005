# The service endpoint and client identity.
brovix_test(tst_service_session_ncore
            SOURCES ${BROVIX_TEST_DIR}/tst_service_session_ncore.cpp
                    ${PROJECT_SOURCE_DIR}/service/session/ncore.cpp
            AREAS app platform)
