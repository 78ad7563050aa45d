# Sources of the static library, one list per folder so that work in one folder
# never touches another folder's list.
set(TOVRANI_SRC "${CMAKE_CURRENT_LIST_DIR}")
include("${TOVRANI_SRC}/plugin/sources.cmake")
include("${TOVRANI_SRC}/processor/sources.cmake")
include("${TOVRANI_SRC}/processor/engine/sources.cmake")
include("${TOVRANI_SRC}/editor/sources.cmake")
