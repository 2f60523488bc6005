# The X11 layers with the platform area they belong to; it needs nothing else.
brovix_test(tst_platform_x11shortcut X11
            SOURCES ${BROVIX_TEST_DIR}/tst_platform_x11shortcut.cpp
            AREAS platform)
brovix_test(tst_platform_x11windows X11
            SOURCES ${BROVIX_TEST_DIR}/tst_platform_x11windows.cpp
            AREAS platform)
