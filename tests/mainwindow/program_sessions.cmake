# The built program in user sessions under a private X server, with another
# program that takes the document dragged out of it.
add_executable(bx_droptarget ${PROJECT_SOURCE_DIR}/tests/support/droptarget.cpp)
target_link_libraries(bx_droptarget PRIVATE Qt5::Widgets)
brovix_test(tst_mainwindow_program_sessions SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_program_sessions.cpp
            ${BROVIX_TEST_DIR}/programdriver.h X11 TIMEOUT 180)
target_compile_definitions(tst_mainwindow_program_sessions PRIVATE
                           BX_DROPTARGET="$<TARGET_FILE:bx_droptarget>")
add_dependencies(tst_mainwindow_program_sessions brovix bx_droptarget)
# Waits out the autosave timer, so it runs alone.
brovix_test(tst_mainwindow_program_autosave SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_program_autosave.cpp
            ${BROVIX_TEST_DIR}/programdriver.h X11 TIMEOUT 120)
add_dependencies(tst_mainwindow_program_autosave brovix)

# Addresses dragged from another program onto the built program and served by
# a hostile web server on the loopback address.
add_executable(bx_dragsource ${PROJECT_SOURCE_DIR}/tests/support/dragsource.cpp)
target_link_libraries(bx_dragsource PRIVATE Qt5::Widgets)
brovix_test(tst_mainwindow_program_downloads SOURCES ${BROVIX_TEST_DIR}/tst_mainwindow_program_downloads.cpp
            ${BROVIX_TEST_DIR}/programdriver.h X11 TIMEOUT 180)
target_compile_definitions(tst_mainwindow_program_downloads PRIVATE
                           BX_DRAGSOURCE="$<TARGET_FILE:bx_dragsource>")
add_dependencies(tst_mainwindow_program_downloads brovix bx_dragsource)
