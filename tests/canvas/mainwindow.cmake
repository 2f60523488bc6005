# Canvas view and page, driven through the main window.
brovix_test(tst_canvas_view SOURCES ${BROVIX_TEST_DIR}/tst_canvas_view.cpp LIBS brovixcore)
