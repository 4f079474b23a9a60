# A release archive holds a release build. Two fresh folders of the source
# tree, configured without tests:
#  - one given no build type builds Release, and Orvanta.exe's entry point
#    is compiled without ORVANTA_DEBUG_BUILD, so it asks for no debug context;
#  - one configured Debug compiles it with ORVANTA_DEBUG_BUILD, and packing
#    it is refused with a message that names the option to set, before any
#    archive is made (nothing is built: the refusal comes first).
# Run with cmake -P, given SOURCE_DIR, WORK_DIR (emptied first), GENERATOR,
# TOOLCHAIN and CPACK.
cmake_minimum_required(VERSION 3.16)

file(REMOVE_RECURSE "${WORK_DIR}")

# Configures SOURCE_DIR into WORK_DIR/name with the extra options; fails the
# test with cmake's output when it fails.
function(configure name)
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}/${name}" -G "${GENERATOR}"
                          "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}" -DBUILD_TESTING=OFF ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring ${name} failed (${result}):\n${output}")
  endif()
endfunction()

# The compile command of demo/main.cpp in the folder's compile_commands.json.
function(entry_point_command name out)
  file(STRINGS "${WORK_DIR}/${name}/compile_commands.json" commands REGEX "\"command\": .*demo/main\\.cpp")
  if(NOT commands)
    message(FATAL_ERROR "${name}: no compile command for demo/main.cpp")
  endif()
  set(${out} "${commands}" PARENT_SCOPE)
endfunction()

configure(no-build-type)
file(STRINGS "${WORK_DIR}/no-build-type/CMakeCache.txt" build_type REGEX "^CMAKE_BUILD_TYPE:")
if(NOT build_type STREQUAL "CMAKE_BUILD_TYPE:STRING=Release")
  message(FATAL_ERROR "a folder configured without a build type has ${build_type}, not Release")
endif()
entry_point_command(no-build-type command)
if(command MATCHES "ORVANTA_DEBUG_BUILD")
  message(FATAL_ERROR "without a build type the entry point is compiled with ORVANTA_DEBUG_BUILD:\n${command}")
endif()

configure(debug -DCMAKE_BUILD_TYPE=Debug)
entry_point_command(debug command)
if(NOT command MATCHES "-DORVANTA_DEBUG_BUILD")
  message(FATAL_ERROR "the Debug entry point is compiled without ORVANTA_DEBUG_BUILD:\n${command}")
endif()
execute_process(COMMAND "${CPACK}" -G ZIP --config "${WORK_DIR}/debug/CPackConfig.cmake"
                WORKING_DIRECTORY "${WORK_DIR}/debug"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB archives "${WORK_DIR}/debug/*.zip")
if(result EQUAL 0 OR archives)
  message(FATAL_ERROR "a Debug folder was packed (${result}; ${archives}):\n${output}")
endif()
if(EXISTS "${WORK_DIR}/debug/bin/Orvanta.exe")
  message(FATAL_ERROR "packing a Debug folder built it before refusing:\n${output}")
endif()
if(NOT output MATCHES "configuration is 'Debug'" OR NOT output MATCHES "-DCMAKE_BUILD_TYPE=Release")
  message(FATAL_ERROR "packing a Debug folder failed without saying which option to set:\n${output}")
endif()
message(STATUS "no build type: Release, no ORVANTA_DEBUG_BUILD; Debug: the package refused")
