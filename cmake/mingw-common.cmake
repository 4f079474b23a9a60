# What every MinGW-w64 cross build shares, whatever its compiler: libraries
# and headers from the target's own folder, and test programs run under Wine.
set(CMAKE_FIND_ROOT_PATH /usr/${ORVANTA_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Test programs run under Wine, each on a virtual display of its own.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../tests/harness/wine-run.sh")
