# Dropped downloads inflate compressed bodies themselves, in bounded steps.
find_package(ZLIB REQUIRED)
target_link_libraries(bx_canvas PUBLIC ZLIB::ZLIB)
