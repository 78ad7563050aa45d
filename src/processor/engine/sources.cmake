target_sources(Tovrani PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/DelayLines.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/DelayMotion.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/DisplayFeed.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/HostTransport.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/LfoSource.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/WanderSource.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/StepSequencer.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ModulationSources.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ModulationMatrix.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/BucketBrigade.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/FeedbackPitchShifter.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/RepeatPitch.cpp")
