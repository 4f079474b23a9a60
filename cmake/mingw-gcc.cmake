# Cross-compiles Windows programs with MinGW-w64's posix-thread GCC for the
# target named by ORVANTA_MINGW_TARGET (i686-w64-mingw32, x86_64-w64-mingw32).
# The win32-thread variant lacks std::mutex, which GoogleTest needs.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${ORVANTA_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVANTA_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVANTA_MINGW_TARGET}-windres)

include("${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake")
