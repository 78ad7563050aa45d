# Paint cost of the delay display in every mode (software renderer).
add_executable(tovrani_display_bench "${CMAKE_CURRENT_LIST_DIR}/DisplayBenchmark.cpp")
target_link_libraries(tovrani_display_bench PRIVATE Tovrani::Lib benchmark::benchmark)
target_include_directories(tovrani_display_bench PRIVATE "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/tests/editor/display")
