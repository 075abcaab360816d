# QSystemTrayIcon lives in Qt Widgets.
target_sources(dudi_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TrayService.cpp)
target_link_libraries(dudi_platform PUBLIC Qt6::Widgets)
