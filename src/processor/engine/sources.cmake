target_sources(Tovrani PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/DelayLines.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/DelayMotion.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/DisplayFeed.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/HostTransport.cpp")
