# What every MinGW-w64 cross build shares, whatever its compiler: libraries
# and headers from the target's own folder, and test programs run under Wine.
set(CMAKE_FIND_ROOT_PATH /usr/${ORVANTA_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# In the source tree, test programs run under Wine through the test harness.
# The copies installed with the package have no harness beside them and
# leave the choice to the project.
set(orvanta_wine_run "${CMAKE_CURRENT_LIST_DIR}/../tests/harness/wine-run.sh")
if(EXISTS "${orvanta_wine_run}")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${orvanta_wine_run}")
endif()
