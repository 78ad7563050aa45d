# The delay display: model and analysis seams, interaction and painting.
tovrani_add_test_executable(tovrani_display_tests
    ${CMAKE_CURRENT_LIST_DIR}/EchoModelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SignalAnalysisTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColumnFillTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayDisplayTest.cpp)

# Not a test: renders every display mode into PNGs for checking by eye.
add_executable(tovrani_display_gallery ${CMAKE_CURRENT_LIST_DIR}/DisplayGallery.cpp)
target_link_libraries(tovrani_display_gallery PRIVATE Tovrani::Lib)
target_include_directories(tovrani_display_gallery PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../..")
