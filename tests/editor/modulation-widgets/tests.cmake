# The modulation page's widgets: source meters and cards with their drag and drop, the
# matrix lane widgets and the step painter. Run under xvfb-run: some tests drag and click
# real windows.
tovrani_add_test_executable(tovrani_modulation_widget_tests
    ${CMAKE_CURRENT_LIST_DIR}/SourceDragTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MatrixLaneTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StepPainterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../BareXServer.cpp)
target_link_libraries(tovrani_modulation_widget_tests PRIVATE X11::X11)

# Not a test: draws the widgets' looks into a PNG for checking by eye.
add_executable(tovrani_modulation_widget_gallery
    ${CMAKE_CURRENT_LIST_DIR}/ModulationWidgetGallery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../BareXServer.cpp)
target_link_libraries(tovrani_modulation_widget_gallery PRIVATE Tovrani::Lib X11::X11)
target_include_directories(tovrani_modulation_widget_gallery PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../..")
