# The modulation page: panel, layout, context rules, help, its actions and the header dice.
tovrani_add_test_executable(tovrani_modulation_panel_tests
    ${CMAKE_CURRENT_LIST_DIR}/ModulationPanelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModulationActionsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeaderDiceTest.cpp)
target_include_directories(tovrani_modulation_panel_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}/..")
