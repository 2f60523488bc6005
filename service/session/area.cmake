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
