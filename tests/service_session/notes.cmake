# The note client's records, statuses and paths; what the document hands it.
brovix_test(tst_service_session_notes
            SOURCES ${BROVIX_TEST_DIR}/tst_service_session_notes.cpp
                    ${PROJECT_SOURCE_DIR}/tests/support/sessionfixture.h
            AREAS service_session service_api app platform document elements)
