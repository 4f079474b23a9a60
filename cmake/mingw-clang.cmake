# Cross-compiles Windows programs with Clang and LLD for the target named by
# ORVANTA_MINGW_TARGET, with the C++ library of MinGW-w64's posix-thread GCC
# for that target. Clang does not find that library by itself, so its folders
# are asked of the GCC.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${ORVANTA_MINGW_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${ORVANTA_MINGW_TARGET})
set(CMAKE_RC_COMPILER ${ORVANTA_MINGW_TARGET}-windres)

set(gcc ${ORVANTA_MINGW_TARGET}-g++-posix)
execute_process(COMMAND ${gcc} -print-file-name=libstdc++.a
                OUTPUT_VARIABLE gcc_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE gcc_result)
if(NOT gcc_result EQUAL 0 OR NOT IS_ABSOLUTE "${gcc_libstdcxx}")
  message(FATAL_ERROR "${gcc} did not say where its C++ library is; is it installed?")
endif()
get_filename_component(gcc_library_dir "${gcc_libstdcxx}" DIRECTORY)

# The C++ header folders are those of GCC's own search list that hold "c++".
execute_process(COMMAND ${gcc} -v -E -x c++ -
                INPUT_FILE /dev/null OUTPUT_QUIET ERROR_VARIABLE gcc_search_list)
string(REGEX MATCHALL "[^\n ]*/include/c\\+\\+[^\n ]*" gcc_cxx_include_dirs "${gcc_search_list}")
if(NOT gcc_cxx_include_dirs)
  message(FATAL_ERROR "${gcc} listed no C++ header folders")
endif()

set(cxx_flags "")
foreach(dir IN LISTS gcc_cxx_include_dirs)
  get_filename_component(dir "${dir}" ABSOLUTE)
  string(APPEND cxx_flags " -isystem ${dir}")
endforeach()

# The C++ library was built by GCC, which tells its headers how type_info
# compares (out of line for MinGW); Clang does not, so its unoptimised code
# would define std::type_info::operator== beside the library's own, and the
# link would fail. Clang is told what GCC tells.
execute_process(COMMAND ${gcc} -dM -E -x c++ -
                INPUT_FILE /dev/null OUTPUT_VARIABLE gcc_macros RESULT_VARIABLE gcc_result)
if(NOT gcc_result EQUAL 0)
  message(FATAL_ERROR "${gcc} did not list its predefined macros")
endif()
if(gcc_macros MATCHES "#define __GXX_TYPEINFO_EQUALITY_INLINE ([01])")
  string(APPEND cxx_flags " -D__GXX_TYPEINFO_EQUALITY_INLINE=${CMAKE_MATCH_1}")
endif()
set(CMAKE_CXX_FLAGS_INIT "${cxx_flags}")

# -B: GCC's crtbegin.o registers the unwind tables; MinGW-w64's own does
# not, and every throw would end in std::terminate. libgcc's emulated TLS
# needs winpthread.
set(link_flags "-fuse-ld=lld -B${gcc_library_dir} -L${gcc_library_dir}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_C_STANDARD_LIBRARIES "-lpthread" CACHE STRING "")
set(CMAKE_CXX_STANDARD_LIBRARIES "-lpthread" CACHE STRING "")

include("${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake")
