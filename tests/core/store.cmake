target_sources(core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RegFileFormatTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegistryModelTest.cpp
)
