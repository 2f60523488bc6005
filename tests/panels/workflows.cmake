# The panels driven as a user clicks them, with the canvas page behind them.
brovix_test(tst_panels_workflows SOURCES ${BROVIX_TEST_DIR}/tst_panels_workflows.cpp
            ${BROVIX_TEST_DIR}/../canvas/toolsfixture.h LIBS brovixcore)
