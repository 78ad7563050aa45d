# The Delay Lab panel: built directly on a processor, in a window on the (virtual) desktop
# where clicks and timers need one. Run under xvfb-run.
tovrani_add_test_executable(tovrani_delaylab_panel_tests
    "${CMAKE_CURRENT_LIST_DIR}/DeepEditPanelTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/DeepEditPanelHelpTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../BareXServer.cpp")
target_link_libraries(tovrani_delaylab_panel_tests PRIVATE X11::X11)

