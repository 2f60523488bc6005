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
