# Every source file of the editor, its style and its pages (delaylab/, modulation/, ...).
# Globbed so that each page adds its files without touching a shared list.
file(GLOB_RECURSE TOVRANI_EDITOR_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
target_sources(Tovrani PRIVATE ${TOVRANI_EDITOR_SOURCES})
