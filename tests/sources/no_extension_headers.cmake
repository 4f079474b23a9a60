# Fails, naming each file, when a C or C++ source under SOURCE_DIR includes
# the Khronos extension headers GL/glext.h or GL/wglext.h. The Windows SDK
# does not ship them; framework/gl declares what the program uses instead.
cmake_minimum_required(VERSION 3.16)

# Build trees (top-level folders with a CMakeCache.txt, which may hold a Wine
# prefix) are not sources; links are not followed.
file(GLOB entries LIST_DIRECTORIES true "${SOURCE_DIR}/*")
set(source_patterns *.h *.hpp *.c *.cc *.cpp)
set(sources "")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${entry}" AND NOT EXISTS "${entry}/CMakeCache.txt")
    list(TRANSFORM source_patterns PREPEND "${entry}/" OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE found ${patterns})
    list(APPEND sources ${found})
  elseif(entry MATCHES "\\.(h|hpp|c|cc|cpp)$")
    list(APPEND sources "${entry}")
  endif()
endforeach()

set(offenders "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]GL/w?glext\\.h[>\"]")
  file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
  foreach(include IN LISTS includes)
    list(APPEND offenders "${name}: ${include}")
  endforeach()
endforeach()

if(offenders)
  list(JOIN offenders "\n  " lines)
  message(FATAL_ERROR "Sources include a Khronos extension header; declare what they use in "
                      "framework/gl (or the tests' support headers) instead:\n  ${lines}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources checked: none includes GL/glext.h or GL/wglext.h")
