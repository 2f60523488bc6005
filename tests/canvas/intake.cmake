# Captures, drops, clipboard pictures and served addresses with the
# program's own main window, on a real X server.
brovix_test(tst_canvas_intake X11 TIMEOUT 60
            SOURCES ${BROVIX_TEST_DIR}/tst_canvas_intake.cpp
                    ${BROVIX_TEST_DIR}/capturefixture.h
                    ${BROVIX_TEST_DIR}/httpfixture.h
            LIBS brovixcore)

# Dropped addresses served by a hostile web server in another process.
brovix_test(tst_canvas_hostiledownloads TIMEOUT 120
            SOURCES ${BROVIX_TEST_DIR}/tst_canvas_hostiledownloads.cpp
            LIBS brovixcore)
