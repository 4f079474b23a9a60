# The loader's one-function sources follow the entry-point list: after a line
# is added to the list, or taken out, the next build configures again by
# itself and the sources are those of the list, the added line's included,
# the removed one's gone. A scratch project with no language writes them from
# a copy of the list with cmake/OrvantaEntryPoints.cmake. Run with cmake -P,
# given SOURCE_DIR, WORK_DIR (emptied first) and GENERATOR.
cmake_minimum_required(VERSION 3.16)

set(project "${WORK_DIR}/project")
set(binary "${WORK_DIR}/build")
set(list "${project}/GLCoreEntryPoints.inc")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${project}")
file(READ "${SOURCE_DIR}/framework/gl/GLCoreEntryPoints.inc" original_list)
file(WRITE "${list}" "${original_list}")
file(WRITE "${project}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.16)
project(EntryPointSources NONE)
include(\"${SOURCE_DIR}/cmake/OrvantaEntryPoints.cmake\")
orvanta_gl_entry_point_sources(\"${list}\" sources)
add_custom_target(entry_point_sources ALL)
")

# Runs a cmake command line; fails the test with its output when it fails.
function(cmake_step)
  execute_process(COMMAND "${CMAKE_COMMAND}" ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " arguments "${ARGN}")
    message(FATAL_ERROR "cmake ${arguments} failed (${result}):\n${output}")
  endif()
endfunction()

# After STEP: one source per line of the list, and the source of NAME there
# or not (SHOULD_EXIST true or false).
function(expect_sources step name should_exist)
  file(STRINGS "${list}" entries REGEX "^ORVANTA_GL_ENTRY_POINT\\(")
  file(GLOB sources "${binary}/gl-entry-points/*.cpp")
  list(LENGTH entries entry_count)
  list(LENGTH sources source_count)
  if(NOT source_count EQUAL entry_count)
    message(FATAL_ERROR "${step}: ${source_count} sources for the list's ${entry_count} entry points")
  endif()
  set(source "${binary}/gl-entry-points/gl${name}.cpp")
  if(should_exist AND NOT EXISTS "${source}")
    message(FATAL_ERROR "${step}: no source gl${name}.cpp")
  elseif(NOT should_exist AND EXISTS "${source}")
    message(FATAL_ERROR "${step}: gl${name}.cpp is still there")
  endif()
endfunction()

set(added_line "ORVANTA_GL_ENTRY_POINT(void, AddedToTheList, (GLint value), (value))")
cmake_step(-S "${project}" -B "${binary}" -G "${GENERATOR}")
expect_sources("configured" AddedToTheList false)

file(APPEND "${list}" "${added_line}\n")
cmake_step(--build "${binary}")
expect_sources("built after a line was added" AddedToTheList true)

# The added line out again, and one of the original lines with it.
string(REGEX MATCH "ORVANTA_GL_ENTRY_POINT\\([^,]+, ([A-Za-z0-9_]+),[^\n]*\n" first_line "${original_list}")
set(first_name "${CMAKE_MATCH_1}")
string(REPLACE "${first_line}" "" shorter_list "${original_list}")
file(WRITE "${list}" "${shorter_list}")
cmake_step(--build "${binary}")
expect_sources("built after the line was taken out" AddedToTheList false)
expect_sources("built after gl${first_name}'s line was taken out" "${first_name}" false)
message(STATUS "the loader's sources followed a line added to and taken out of the entry-point list")
