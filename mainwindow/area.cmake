# The chrome that pages, panels and dialogs below the window may use (page
# base, flat style, dialog base and message box, nine-patch image, frameless
# helper, intro) is a library of its own: it needs only app
# and platform, so whatever links it does not bring in the window class.
set(_bx_chrome iwidget flatstyle vbrovixdialog vmessagebox v9image ncframelesshelper wintro)
string(REPLACE ";" "|" _bx_chrome_names "${_bx_chrome}")
set(_bx_chrome_regex "/mainwindow/(${_bx_chrome_names})\\.(cpp|h)$")
get_target_property(_bx_window_sources bx_mainwindow SOURCES)
set(_bx_chrome_sources ${_bx_window_sources})
list(FILTER _bx_chrome_sources INCLUDE REGEX "${_bx_chrome_regex}")
list(FILTER _bx_window_sources EXCLUDE REGEX "${_bx_chrome_regex}")
set_property(TARGET bx_mainwindow PROPERTY SOURCES ${_bx_window_sources})
add_library(bx_mainwindow_chrome OBJECT ${_bx_chrome_sources})
target_link_libraries(bx_mainwindow_chrome PUBLIC bx_deps)
set(BROVIX_ALL_AREAS ${BROVIX_ALL_AREAS} bx_mainwindow_chrome CACHE INTERNAL "")
