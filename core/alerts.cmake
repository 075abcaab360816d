target_sources(dudi_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Alerts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopupCountdown.cpp
)
