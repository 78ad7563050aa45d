# The modulation page: panel, layout, context rules, help, its actions and the header dice.
# Linked with X11 (through BareXServer.cpp) so the X library stays loaded for the whole run.
tovrani_add_test_executable(tovrani_modulation_panel_tests
    ${CMAKE_CURRENT_LIST_DIR}/ModulationPanelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModulationActionsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeaderDiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../BareXServer.cpp)
target_include_directories(tovrani_modulation_panel_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}/..")
target_link_libraries(tovrani_modulation_panel_tests PRIVATE X11::X11)
