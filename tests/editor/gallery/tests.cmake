# Not a test: the editor gallery draws named shots of the editor into PNGs for checking by
# eye (scripts/render-editor-gallery.sh). Every .cpp in this folder is part of it, so a page
# adds its shots by adding a file that registers them (see EditorGallery.h).
file(GLOB TOVRANI_EDITOR_GALLERY_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
add_executable(tovrani_editor_gallery ${TOVRANI_EDITOR_GALLERY_SOURCES} "${CMAKE_CURRENT_LIST_DIR}/../BareXServer.cpp")
target_link_libraries(tovrani_editor_gallery PRIVATE Tovrani::Lib X11::X11)
target_include_directories(tovrani_editor_gallery PRIVATE "${CMAKE_CURRENT_LIST_DIR}" "${PROJECT_SOURCE_DIR}/tests")
