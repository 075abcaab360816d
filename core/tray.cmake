target_sources(dudi_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TrayContent.cpp)
