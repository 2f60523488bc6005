# The service endpoint and client identity.
brovix_test(tst_service_session_ncore
            SOURCES ${BROVIX_TEST_DIR}/tst_service_session_ncore.cpp
            AREAS ${BROVIX_SESSION_AREAS})
