# The editor shell and its main page: layout, bindings, size, timer, actions.
tovrani_add_test_executable(tovrani_editor_shell_tests
    "${CMAKE_CURRENT_LIST_DIR}/EditorLayoutTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/EditorShellTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/EditorSizeTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/EditorTimerTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/DelayTimeToolsTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/MainPageActionsTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/MainPageHelpTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../BareXServer.cpp")
target_include_directories(tovrani_editor_shell_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}/..")
target_link_libraries(tovrani_editor_shell_tests PRIVATE X11::X11)
