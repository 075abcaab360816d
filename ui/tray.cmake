target_sources(dudi_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/BarTray.cpp)
