target_sources(Tovrani PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/ParameterTables.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ParameterLayout.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ParameterAccess.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/PluginProcessor.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ProcessorEngine.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ProcessorSampleLoop.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ProcessorStages.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/PluginState.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ModulationProcessing.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ModulationTransfer.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/Randomisers.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/StateValidation.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/TimeText.cpp")
