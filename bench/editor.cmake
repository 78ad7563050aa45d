# Full repaints of the editor (main and modulation page, cached background warm and cold).
add_executable(tovrani_editor_bench "${CMAKE_CURRENT_LIST_DIR}/EditorBenchmark.cpp")
target_link_libraries(tovrani_editor_bench PRIVATE Tovrani::Lib benchmark::benchmark)
