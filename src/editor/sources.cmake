target_sources(Tovrani PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/style/CaldLookAndFeel.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/AccentIcon.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ContextSlider.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/RightClickButton.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/DiceButton.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/SvgActionButton.cpp")
