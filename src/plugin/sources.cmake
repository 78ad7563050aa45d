target_sources(Tovrani PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/PluginFactory.cpp")
