add_executable(regfile_saver ${CMAKE_CURRENT_LIST_DIR}/RegFileSaver.cpp)
target_link_libraries(regfile_saver PRIVATE dudi_platform)

add_executable(platform_store_tests ${CMAKE_CURRENT_LIST_DIR}/RegFileStoreTest.cpp)
target_link_libraries(platform_store_tests PRIVATE dudi_platform GTest::gtest_main)
target_compile_definitions(platform_store_tests
  PRIVATE DUDI_REGFILE_SAVER="$<TARGET_FILE:regfile_saver>")
add_dependencies(platform_store_tests regfile_saver)
gtest_discover_tests(platform_store_tests)

# The registry back-end, cross-built with MinGW-w64 and run under wine, where both exist.
find_program(DUDI_MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(DUDI_MINGW_CXX AND NOT WIN32)
  add_test(NAME windows_registry
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/windows/run.sh ${DUDI_MINGW_CXX})
  set_tests_properties(windows_registry PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
