# The X11 layers are compiled into their tests directly, so the tests stand
# without the rest of the platform area.
brovix_test(tst_platform_x11shortcut X11
            SOURCES ${BROVIX_TEST_DIR}/tst_platform_x11shortcut.cpp
                    ${PROJECT_SOURCE_DIR}/platform/qxtglobalshortcut.cpp
            AREAS)
brovix_test(tst_platform_x11windows X11
            SOURCES ${BROVIX_TEST_DIR}/tst_platform_x11windows.cpp
                    ${PROJECT_SOURCE_DIR}/platform/x11windows.cpp
            AREAS)
