# The colour wheel, on the panels and the canvas tools they need (they need
# each other), without the window.
brovix_test(tst_panels_colorwheel
            SOURCES ${BROVIX_TEST_DIR}/tst_panels_colorwheel.cpp
            AREAS ${BROVIX_CANVAS_AREAS})
brovix_test(tst_panels_painttools SOURCES ${BROVIX_TEST_DIR}/tst_panels_painttools.cpp LIBS brovixcore)
