# The offline renderer (WAV or generated signal in, WAV out, optional processBlock timing).
add_executable(tovrani_render
    "${CMAKE_CURRENT_LIST_DIR}/RenderMain.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/OfflineRenderer.cpp")
target_link_libraries(tovrani_render PRIVATE Tovrani::Lib)
target_include_directories(tovrani_render PRIVATE "${PROJECT_SOURCE_DIR}/tests")
