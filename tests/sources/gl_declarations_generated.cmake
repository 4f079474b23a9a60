# Fails when the committed OpenGL declarations (framework/gl/GLCore*.inc)
# differ from what tools/generate_gl_declarations.py makes of the registry,
# naming each file that differs, so that nobody edits them by hand and they
# never drift from the generator. Run with cmake -P, given SOURCE_DIR,
# WORK_DIR (emptied first), PYTHON (python3) and REGISTRY (gl.xml).
cmake_minimum_required(VERSION 3.16)

if(NOT PYTHON)
  message(FATAL_ERROR "python3 is not installed (scripts/setup.sh installs it)")
endif()
if(NOT EXISTS "${REGISTRY}")
  message(FATAL_ERROR "the OpenGL registry ${REGISTRY} is missing (scripts/setup.sh installs khronos-api)")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${PYTHON}" "${SOURCE_DIR}/tools/generate_gl_declarations.py" "${REGISTRY}"
                        --output-dir "${WORK_DIR}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the generator failed (${result})")
endif()

set(differing "")
foreach(name GLCoreTypes.inc GLCoreDeclarations.inc GLCoreEntryPoints.inc)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${SOURCE_DIR}/framework/gl/${name}" "${WORK_DIR}/${name}"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(APPEND differing "framework/gl/${name}")
  endif()
endforeach()
if(differing)
  list(JOIN differing "\n  " names)
  message(FATAL_ERROR "not what the generator writes (${WORK_DIR} holds its output; "
                      "python3 tools/generate_gl_declarations.py regenerates them):\n  ${names}")
endif()
message(STATUS "framework/gl/GLCore*.inc are what the generator writes from ${REGISTRY}")
