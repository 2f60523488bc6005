# The user's data end to end: documents made, autosaved, reopened, renamed,
# cropped, resized, exported, pasted between, and damaged files opened.
brovix_test(tst_document_workflows
            SOURCES ${BROVIX_TEST_DIR}/tst_document_workflows.cpp ${BROVIX_TEST_DIR}/docfixtures.h
            LIBS brovixcore)
