# What a project sees when it asks for the installed package. Run with
# cmake -P after the package has been installed into PREFIX:
#   a project of the package's own pointer size that asks for 1.0 finds it,
#   one that asks for 0.9 or 2.0 is refused;
#   a project of the other pointer size is refused, and told why.
# Also: TOOLCHAIN (the build's toolchain file; the installed copy of the same
# name is used, and of the other pointer size's twin), GENERATOR, WORK_DIR
# (emptied first), VERSION (the package's) and POINTER_BITS (its pointer size,
# 32 or 64).
cmake_minimum_required(VERSION 3.16)

# Configures the consumer project with the installed toolchain file NAME,
# asking for the versions in REQUESTS; its output lands in OUTPUT_VARIABLE.
function(consume name requests output_variable)
  set(toolchain "${PREFIX}/lib/cmake/Orvanta/toolchains/${name}")
  if(NOT EXISTS "${toolchain}")
    message(FATAL_ERROR "the package has no toolchain file ${name}")
  endif()
  string(MAKE_C_IDENTIFIER "${name}" folder)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/consumer" -B "${WORK_DIR}/${folder}"
            -G "${GENERATOR}" --toolchain "${toolchain}" "-DCMAKE_PREFIX_PATH=${PREFIX}"
            "-DREQUESTS=${requests}"
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the consumer project did not configure with ${name}:\n${output}")
  endif()
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

set(failures "")
# expect(OUTPUT REQUEST ANSWER): ANSWER is "found <version>" or "refused".
function(expect output request answer)
  if(NOT output MATCHES "Orvanta request ${request}: ${answer}\n")
    set(failures "${failures}\n  asking for ${request}: expected '${answer}'" PARENT_SCOPE)
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
get_filename_component(own_toolchain "${TOOLCHAIN}" NAME)

consume("${own_toolchain}" "1.0;0.9;2.0" own)
expect("${own}" 1.0 "found ${VERSION}")
expect("${own}" 0.9 "refused")
expect("${own}" 2.0 "refused")

if(POINTER_BITS EQUAL 32)
  string(REPLACE "i686-" "x86_64-" other_toolchain "${own_toolchain}")
  set(other_bits 64)
else()
  string(REPLACE "x86_64-" "i686-" other_toolchain "${own_toolchain}")
  set(other_bits 32)
endif()
consume("${other_toolchain}" "1.0" other)
expect("${other}" 1.0 "refused")
set(reason "Orvanta ${VERSION} at ${PREFIX}/lib/cmake/Orvanta is the ${POINTER_BITS}-bit package; this project is ${other_bits}-bit")
string(FIND "${other}" "${reason}" reason_at)
if(reason_at EQUAL -1)
  set(failures "${failures}\n  a ${other_bits}-bit project was not told: ${reason}")
endif()

if(failures)
  message(FATAL_ERROR "the package answered wrongly:${failures}\n--- ${own_toolchain}:\n${own}\n--- ${other_toolchain}:\n${other}")
endif()
message(STATUS "version choice: 1.0 found, 0.9 and 2.0 refused; a ${other_bits}-bit project refused and told why")
