target_sources(dudi_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MemoryStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegFileFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegistryModel.cpp
)
