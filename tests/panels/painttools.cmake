# The colour wheel stands alone: it is built from its own source so that the
# test needs nothing of the canvas.
brovix_test(tst_panels_colorwheel
            SOURCES ${BROVIX_TEST_DIR}/tst_panels_colorwheel.cpp ${PROJECT_SOURCE_DIR}/panels/vcolorwheel.cpp
                    ${PROJECT_SOURCE_DIR}/panels/vcolorwheel.h
            AREAS app platform)
brovix_test(tst_panels_painttools SOURCES ${BROVIX_TEST_DIR}/tst_panels_painttools.cpp LIBS brovixcore)
