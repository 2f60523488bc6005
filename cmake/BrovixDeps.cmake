# Every library the program builds on, gathered into one interface target.
find_package(Qt5 5.15 REQUIRED COMPONENTS
  Core Gui Widgets Network Xml PrintSupport Svg X11Extras Test)
# The web engines are linked only by the web view modules (webviews/), which
# the program opens when a view first shows; a start maps neither.
find_package(Qt5 5.15 REQUIRED COMPONENTS WebEngineWidgets WebKitWidgets)
find_package(Qt5Keychain REQUIRED)
find_package(X11 REQUIRED)
find_package(Boost REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(THRIFT REQUIRED IMPORTED_TARGET thrift thrift-qt5)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

add_library(bx_deps INTERFACE)
target_include_directories(bx_deps INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
target_include_directories(bx_deps SYSTEM INTERFACE ${Boost_INCLUDE_DIRS} ${QTKEYCHAIN_INCLUDE_DIRS})
target_link_libraries(bx_deps INTERFACE
  Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Xml Qt5::PrintSupport Qt5::Svg
  Qt5::X11Extras
  ${QTKEYCHAIN_LIBRARIES}
  PkgConfig::THRIFT PkgConfig::XCB ${X11_LIBRARIES})
target_compile_definitions(bx_deps INTERFACE QT_NO_CAST_FROM_BYTEARRAY QT_DEPRECATED_WARNINGS)
target_compile_options(bx_deps INTERFACE -Wall -Wextra)
if(BROVIX_WERROR)
  target_compile_options(bx_deps INTERFACE -Werror)
endif()
