# The blocks that clear the delay memory (panic, tail clear, INIT) at high rates and small
# blocks, next to a steady block of the same size.
add_executable(tovrani_clear_bench "${CMAKE_CURRENT_LIST_DIR}/ClearBlockBenchmark.cpp")
target_link_libraries(tovrani_clear_bench PRIVATE Tovrani::Lib benchmark::benchmark)
target_include_directories(tovrani_clear_bench PRIVATE "${PROJECT_SOURCE_DIR}/tests")
