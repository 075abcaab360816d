target_sources(dudi_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SystemFacts.cpp)
