# Main window and its chrome; the chrome stands without the window.
brovix_test(tst_mainwindow_chrome SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_chrome.cpp
            AREAS chrome app platform)
brovix_test(tst_mainwindow_menus SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_menus.cpp
            ${BROVIX_TEST_DIR}/mwfixture.h LIBS brovixcore)
brovix_test(tst_mainwindow_guard SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_guard.cpp
            ${BROVIX_TEST_DIR}/mwfixture.h LIBS brovixcore)
brovix_test(tst_mainwindow_bottombar SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_bottombar.cpp
            ${BROVIX_TEST_DIR}/mwfixture.h LIBS brovixcore)
brovix_test(tst_mainwindow_program SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_program.cpp X11
            AREAS)
# It runs the program itself, so building it alone must build that too.
add_dependencies(tst_mainwindow_program brovix)
# What a new user meets in the built program: quitting, the tray, the page,
# the keys (a tray host of its own for the tray).
brovix_test(tst_mainwindow_program_user SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_program_user.cpp
            ${BROVIX_TEST_DIR}/programdriver.h X11 TIMEOUT 300)
add_dependencies(tst_mainwindow_program_user brovix)
# A session kept from the last run with a keyring that answers late: a
# Secret Service of the test's own (python3 with dbus and GLib) on a
# private session bus.
find_program(BX_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
brovix_test(tst_mainwindow_program_keyring SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_program_keyring.cpp
            ${BROVIX_TEST_DIR}/programdriver.h X11 TIMEOUT 120)
target_compile_definitions(tst_mainwindow_program_keyring PRIVATE
                           BX_SYSTEM_PYTHON="${BX_SYSTEM_PYTHON}"
                           BX_LATE_KEYRING="${BROVIX_TEST_DIR}/late_secret_service.py")
add_dependencies(tst_mainwindow_program_keyring brovix)
# A cold start of the program itself, read back from the X server.
brovix_benchmark(bench_program_start X11
                 SOURCES ${BROVIX_TEST_DIR}/bench_program_start.cpp
                 AREAS)
add_dependencies(bench_program_start brovix)
brovix_test(tst_mainwindow_firstpicture SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_firstpicture.cpp
            LIBS brovixcore)
