# 64-bit Windows programs from MinGW-w64's GCC.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ORVANTA_MINGW_TARGET x86_64-w64-mingw32)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-gcc.cmake")
