dudi_window_test(ui_debug_window_tests ${CMAKE_CURRENT_LIST_DIR}/DebugWindowTest.cpp)
