target_sources(dudi_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Unit4_About.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit4_About.h
  ${CMAKE_CURRENT_LIST_DIR}/Unit4_Debugwindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit4_Debugwindow.h
)
