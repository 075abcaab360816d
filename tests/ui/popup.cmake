add_executable(popup_tests ${CMAKE_CURRENT_LIST_DIR}/PopupTest.cpp)
target_link_libraries(popup_tests PRIVATE dudi_ui Qt6::Test)
if(TARGET dudi_resources)
  target_link_libraries(popup_tests PRIVATE dudi_resources)
else()
  # The program's pictures, compiled in here until the resources library exists.
  qt_add_resources(popup_tests popup_test_pictures
    PREFIX /popup
    BASE ${PROJECT_SOURCE_DIR}/resources/popup
    FILES
      ${PROJECT_SOURCE_DIR}/resources/popup/building.png
      ${PROJECT_SOURCE_DIR}/resources/popup/planet.png
      ${PROJECT_SOURCE_DIR}/resources/popup/starbase.png
      ${PROJECT_SOURCE_DIR}/resources/popup/ematter.png
  )
endif()
add_test(NAME popup_tests COMMAND popup_tests)
set_tests_properties(popup_tests PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
