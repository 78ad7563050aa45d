target_sources(Tovrani PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/PluginFactory.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/QuitSignals.cpp")
