# Runs clang-tidy with the repository's .clang-tidy over the program's own
# sources (framework/, math/, demo/) as BUILD_DIR's compile_commands.json
# compiles them; fails on any finding. Run with cmake -P, given SOURCE_DIR,
# BUILD_DIR, RUN_CLANG_TIDY, CLANG_TIDY, EXTRA_ARGS (a list of arguments for
# run-clang-tidy) and SKIP_REASON (empty unless this build cannot be checked).
cmake_minimum_required(VERSION 3.16)

if(SKIP_REASON)
  message("skipped: ${SKIP_REASON}")
  return()
endif()
if(NOT RUN_CLANG_TIDY OR NOT CLANG_TIDY)
  message("skipped: clang-tidy and run-clang-tidy are not installed")
  return()
endif()
if(NOT EXISTS "${BUILD_DIR}/compile_commands.json")
  message(FATAL_ERROR "${BUILD_DIR}/compile_commands.json is missing")
endif()

# Sources named by a regular expression: the source folder's path taken literally.
string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" source_dir "${SOURCE_DIR}")
include(ProcessorCount)
ProcessorCount(jobs)
if(jobs EQUAL 0)
  set(jobs 2)
endif()
execute_process(COMMAND "${RUN_CLANG_TIDY}" -quiet -clang-tidy-binary "${CLANG_TIDY}" -p "${BUILD_DIR}"
                        -j ${jobs} ${EXTRA_ARGS} "^${source_dir}/(framework|math|demo)/"
                WORKING_DIRECTORY "${SOURCE_DIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "clang-tidy has findings (${result}):\n${output}")
endif()
message(STATUS "clang-tidy found nothing in framework/, math/ and demo/")
