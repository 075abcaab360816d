target_sources(dudi_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Unit3_popup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit3_popup.h
)
