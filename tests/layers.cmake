# Layers below the window never include the window class.
add_test(NAME layers_window_include
         COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR} -P ${BROVIX_TEST_DIR}/check_layers.cmake)
