# The login dialogs and account pages (service/session/ui/) are widgets on
# the chrome's dialog bases; they go into an object library of their own so
# that code needing only the service session links without any window.
get_target_property(_bx_session_sources bx_service_session SOURCES)
set(_bx_session_ui_sources ${_bx_session_sources})
list(FILTER _bx_session_ui_sources INCLUDE REGEX "/service/session/ui/")
list(FILTER _bx_session_sources EXCLUDE REGEX "/service/session/ui/")
if(_bx_session_ui_sources)
  set_property(TARGET bx_service_session PROPERTY SOURCES ${_bx_session_sources})
  add_library(bx_service_ui OBJECT ${_bx_session_ui_sources})
  target_link_libraries(bx_service_ui PUBLIC bx_deps)
  set(BROVIX_ALL_AREAS ${BROVIX_ALL_AREAS} bx_service_ui CACHE INTERNAL "")
endif()

# The session itself is compiled without the widget modules, so a widget
# that strays into it fails the build instead of reaching up unnoticed.
if(NOT TARGET bx_service_deps)
  add_library(bx_service_deps INTERFACE)
  foreach(prop INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES
               INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS)
    get_target_property(_bx_value bx_deps ${prop})
    if(_bx_value)
      set_property(TARGET bx_service_deps PROPERTY ${prop} ${_bx_value})
    endif()
  endforeach()
  target_link_libraries(bx_service_deps INTERFACE
    Qt5::Core Qt5::Gui Qt5::Network Qt5::Xml ${QTKEYCHAIN_LIBRARIES} PkgConfig::THRIFT)
endif()
set_property(TARGET bx_service_session PROPERTY LINK_LIBRARIES bx_service_deps)
set_property(TARGET bx_service_session PROPERTY INTERFACE_LINK_LIBRARIES bx_deps)
