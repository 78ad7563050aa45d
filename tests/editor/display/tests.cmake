# The delay display: model and analysis seams, interaction and painting.
tovrani_add_test_executable(tovrani_display_tests
    ${CMAKE_CURRENT_LIST_DIR}/EchoModelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SignalAnalysisTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColumnFillTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayDisplayTest.cpp)
