# Fails, naming the files, when a C or C++ source of the repository differs
# from what clang-format makes of it with the repository's .clang-format.
# Run with cmake -P, given SOURCE_DIR and CLANG_FORMAT. The sources are the
# files git tracks, or, where git tracks none (not a checkout), those found
# below SOURCE_DIR, build folders excepted. Skips unless CLANG_FORMAT is
# clang-format 14, whose layout .clang-format describes. The generated
# OpenGL declarations (framework/gl/*.inc) are not among them: they keep the
# generator's one declaration a line, and sources_gl_declarations_generated
# holds them to the generator's output instead.
cmake_minimum_required(VERSION 3.16)

if(NOT CLANG_FORMAT)
  message("skipped: clang-format is not installed")
  return()
endif()
execute_process(COMMAND "${CLANG_FORMAT}" --version OUTPUT_VARIABLE version)
if(NOT version MATCHES "version 14\\.")
  string(STRIP "${version}" version)
  message("skipped: ${version} is not clang-format 14")
  return()
endif()

set(patterns *.c *.cc *.cpp *.cxx *.h *.hpp)
set(sources "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" ls-files -- ${patterns}
                  WORKING_DIRECTORY "${SOURCE_DIR}"
                  OUTPUT_VARIABLE tracked RESULT_VARIABLE listed ERROR_QUIET)
  if(listed EQUAL 0)
    string(REGEX REPLACE "\n$" "" tracked "${tracked}")
    string(REPLACE "\n" ";" sources "${tracked}")
  endif()
endif()
# Not a checkout, or a folder of one that git tracks nothing of.
if(NOT sources)
  list(TRANSFORM patterns PREPEND "${SOURCE_DIR}/" OUTPUT_VARIABLE globs)
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" ${globs})
  list(FILTER sources EXCLUDE REGEX "^build[^/]*/")
endif()
if(NOT sources)
  message(FATAL_ERROR "no C or C++ sources found in ${SOURCE_DIR}")
endif()

set(misformatted "")
foreach(source IN LISTS sources)
  execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror "${source}"
                  WORKING_DIRECTORY "${SOURCE_DIR}"
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    list(APPEND misformatted "${source}")
  endif()
endforeach()

list(LENGTH sources checked)
if(misformatted)
  list(JOIN misformatted "\n  " names)
  message(FATAL_ERROR "not formatted as .clang-format says (clang-format -i FILE mends them):\n  ${names}")
endif()
message(STATUS "${checked} sources formatted as .clang-format says")
