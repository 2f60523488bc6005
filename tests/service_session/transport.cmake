# The HTTP transport and how a reply's completeness is judged.
brovix_test(tst_service_session_transport
            SOURCES ${BROVIX_TEST_DIR}/tst_transport.cpp
            AREAS service_session service_api app platform document elements)
