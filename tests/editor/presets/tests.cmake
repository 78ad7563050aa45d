# Preset browser, About / Reference panel and the logo's click area. They click real
# windows and read the clipboard: run under xvfb-run.
tovrani_add_test_executable(tovrani_preset_tests
    ${CMAKE_CURRENT_LIST_DIR}/PresetBrowserTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AboutPanelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../BareXServer.cpp)
target_link_libraries(tovrani_preset_tests PRIVATE X11::X11)
