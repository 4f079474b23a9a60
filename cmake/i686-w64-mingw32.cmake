# 32-bit Windows programs from MinGW-w64's GCC.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ORVANTA_MINGW_TARGET i686-w64-mingw32)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-gcc.cmake")
