# orvanta_add_shader_program from the installed package, as a scene's
# project uses it: builds the programs of shader-programs/ (the table in its
# cases.cmake) against the package in PREFIX, with GENERATOR and the toolchain
# file TOOLCHAIN (the package's own copy; may be empty), in WORK_DIR (emptied
# first). Run with cmake -P:
#  - the project is configured once, and each program is built alone (the
#    target <case>_shaders): a right one builds, silently, and its files lie
#    beside its executable under their folders; a wrong one fails the build
#    with exactly the messages its case expects, file and line first, and
#    nothing of it is copied;
#  - it is configured again with glslangValidator's folder ignored, so that
#    the validator is not found: the configuration says so once, and then
#    every program, the wrong ones too, builds and is copied unchecked; and
#    once more with the validator named where there is none, which it says
#    too.
cmake_minimum_required(VERSION 3.16)

set(project "${CMAKE_CURRENT_LIST_DIR}/shader-programs")
set(binary "${WORK_DIR}/build")
set(no_validator "glslangValidator was not found")
set(failures "")

function(configure output_variable)
  set(options -G "${GENERATOR}" "-DCMAKE_PREFIX_PATH=${PREFIX}" ${ARGN})
  if(TOOLCHAIN)
    list(APPEND options "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${project}" -B "${binary}" ${options}
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the shader programs' project did not configure:\n${output}")
  endif()
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

# Builds TARGET (all when empty); its output and exit code land in
# <prefix>_output and <prefix>_result.
function(build target prefix)
  set(target_option "")
  if(target)
    set(target_option --target ${target})
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${binary}" ${target_option}
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  set(${prefix}_output "${output}" PARENT_SCOPE)
  set(${prefix}_result "${result}" PARENT_SCOPE)
endfunction()

# The lines of OUTPUT that begin with a file of the project, that file named
# relative to the project, joined by newlines.
function(project_file_lines output output_variable)
  string(REPLACE "\n${project}/" "\n<project>/" output "\n${output}")
  string(REGEX MATCHALL "\n<project>/[^\n]*" lines "${output}")
  list(JOIN lines "" lines)
  string(REPLACE "\n<project>/" "\n" lines "${lines}")
  string(REGEX REPLACE "^\n" "" lines "${lines}")
  set(${output_variable} "${lines}" PARENT_SCOPE)
endfunction()

# Fails unless each of the FILES (relative to FOLDER of the project) lies
# beside the executable of CASE, as it is in the project.
function(expect_copied case folder)
  foreach(file IN LISTS ARGN)
    set(copy "${binary}/${case}/${file}")
    if(NOT EXISTS "${copy}")
      set(failures "${failures}\n  ${case}: ${file} was not copied beside the executable" PARENT_SCOPE)
    else()
      file(SHA256 "${copy}" copied)
      file(SHA256 "${project}/${folder}${file}" original)
      if(NOT copied STREQUAL original)
        set(failures "${failures}\n  ${case}: ${copy} is not ${folder}${file}" PARENT_SCOPE)
      endif()
    endif()
  endforeach()
endfunction()

# The files of each case, for the unchecked build at the end.
set(cases "")

function(shader_program_case name)
  cmake_parse_arguments(CASE "" "VERTEX;GEOMETRY;FRAGMENT" "EXPECT" ${ARGN})
  set(files ${CASE_VERTEX} ${CASE_GEOMETRY} ${CASE_FRAGMENT})
  set(files_of_${name} ${files} PARENT_SCOPE)
  set(cases ${cases} ${name} PARENT_SCOPE)

  build(${name}_shaders case)
  project_file_lines("${case_output}" messages)
  list(JOIN CASE_EXPECT "\n" expected)
  if(NOT CASE_EXPECT AND NOT case_result EQUAL 0)
    set(failures "${failures}\n  ${name} did not build:\n${case_output}" PARENT_SCOPE)
  elseif(CASE_EXPECT AND case_result EQUAL 0)
    set(failures "${failures}\n  ${name} built:\n${case_output}" PARENT_SCOPE)
  elseif(NOT messages STREQUAL expected)
    set(failures "${failures}\n  ${name} said\n${messages}\n  instead of\n${expected}\n  in\n${case_output}"
        PARENT_SCOPE)
  elseif(CASE_EXPECT)
    file(GLOB_RECURSE copies "${binary}/${name}/*")
    if(copies)
      set(failures "${failures}\n  ${name} did not build, yet left copies: ${copies}" PARENT_SCOPE)
    endif()
  else()
    expect_copied(${name} "" ${files})
    set(failures "${failures}" PARENT_SCOPE)
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
configure(checked)
string(FIND "${checked}" "${no_validator}" said)
if(NOT said EQUAL -1)
  message(FATAL_ERROR "glslangValidator is needed for this test:\n${checked}")
endif()
include("${project}/cases.cmake")
# The program added from effects/ belongs to vertex_and_fragment.
expect_copied(vertex_and_fragment effects/ Shaders/effect.vert Shaders/effect.frag)

# Every folder of the search path that holds the validator is ignored (with
# a merged /usr, /bin and /usr/bin both do).
load_cache("${binary}" READ_WITH_PREFIX cache_ ORVANTA_GLSLANG_VALIDATOR)
get_filename_component(validator_name "${cache_ORVANTA_GLSLANG_VALIDATOR}" NAME)
get_filename_component(validator_folder "${cache_ORVANTA_GLSLANG_VALIDATOR}" DIRECTORY)
set(ignored "${validator_folder}")
set(search_path "$ENV{PATH}")
if(CMAKE_HOST_UNIX)
  string(REPLACE ":" ";" search_path "${search_path}")
endif()
foreach(folder IN LISTS search_path)
  if(EXISTS "${folder}/${validator_name}")
    list(APPEND ignored "${folder}")
  endif()
endforeach()
set(ignoring "${WORK_DIR}/ignoring-the-validator.cmake")
file(WRITE "${ignoring}" "set(CMAKE_IGNORE_PATH [==[${ignored}]==] CACHE STRING \"\" FORCE)\n")
configure(unchecked -C "${ignoring}" -UORVANTA_GLSLANG_VALIDATOR)
string(REGEX MATCHALL "${no_validator}" said "${unchecked}")
list(LENGTH said times)
if(NOT times EQUAL 1)
  set(failures "${failures}\n  without the validator, the configuration said '${no_validator}' ${times} times:\n${unchecked}")
endif()
build("" unchecked)
if(NOT unchecked_result EQUAL 0)
  set(failures "${failures}\n  without the validator, the build failed:\n${unchecked_output}")
endif()
foreach(case IN LISTS cases)
  expect_copied(${case} "" ${files_of_${case}})
endforeach()

# A validator that is named but gone (uninstalled since it was found) is
# missing too.
set(gone "${WORK_DIR}/uninstalled/glslangValidator")
configure(named_but_gone "-DORVANTA_GLSLANG_VALIDATOR=${gone}")
string(REGEX REPLACE "[ \n]+" " " named_but_gone "${named_but_gone}")  # the warning's lines joined
string(FIND "${named_but_gone}" "${no_validator} (ORVANTA_GLSLANG_VALIDATOR names ${gone}, which does not exist)" said)
if(said EQUAL -1)
  set(failures "${failures}\n  a validator named but gone was not said to be missing:\n${named_but_gone}")
endif()

if(failures)
  message(FATAL_ERROR "orvanta_add_shader_program went wrong:${failures}")
endif()
list(LENGTH cases count)
message(STATUS "shader programs: ${count} built or refused as expected; without glslangValidator, said once and copied unchecked")
