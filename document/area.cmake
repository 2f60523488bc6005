# The document file's own PNG writer and its chunk CRCs use zlib directly.
find_package(ZLIB REQUIRED)
target_link_libraries(bx_document PUBLIC ZLIB::ZLIB)
