add_executable(regfile_saver ${CMAKE_CURRENT_LIST_DIR}/RegFileSaver.cpp)
target_link_libraries(regfile_saver PRIVATE dudi_platform)

add_executable(platform_store_tests ${CMAKE_CURRENT_LIST_DIR}/RegFileStoreTest.cpp)
target_link_libraries(platform_store_tests PRIVATE dudi_platform GTest::gtest_main)
target_compile_definitions(platform_store_tests
  PRIVATE DUDI_REGFILE_SAVER="$<TARGET_FILE:regfile_saver>")
add_dependencies(platform_store_tests regfile_saver)
gtest_discover_tests(platform_store_tests)
