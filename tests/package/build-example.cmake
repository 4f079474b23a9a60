# Builds the example scenes as another project would, with the toolchain,
# generator and configuration of the build under test. Run with cmake -P:
#
#   ROUTE=package       installs the framework's Development component into
#                       WORK_DIR/prefix, checks that no package file there
#                       names the build or source folder, builds every
#                       installed header on its own against it, and builds a
#                       copy of each example taken out of the source tree
#                       against it with find_package, all with the package's
#                       own copy of the toolchain file; then edits a shader
#                       of each copy and checks that the next build copies it
#                       beside the executable without linking that again, and
#                       that a broken one fails the build of the shaders but
#                       not of the executable
#   ROUTE=subdirectory  builds the triangle example with the framework's
#                       sources added through add_subdirectory
#   ROUTE=compilers     builds a copy of each example against the package in
#                       PREFIX with each of the package's toolchain files
#                       named in SCENE_TOOLCHAINS (names without ".cmake"),
#                       into WORK_DIR/<toolchain>/<example>, and checks that
#                       none loads a DLL the package delay-loads before it
#                       starts; with PACKAGE_TOOLCHAIN (a toolchain file) it
#                       first builds the framework's libraries from SOURCE_DIR
#                       with that file and installs them into PREFIX
#
# Also: SOURCE_DIR, BUILD_DIR (the build under test), WORK_DIR (emptied first),
# GENERATOR, CONFIG, TOOLCHAIN (may be empty), WARNINGS_AS_ERRORS (ON/OFF),
# SCENE_CONFIG (the configuration of the scenes, built against the package
# installed in CONFIG, or with the framework's sources in the subdirectory
# route).
# Each example's executable ends up in WORK_DIR/<example>/bin.
cmake_minimum_required(VERSION 3.16)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${result}): ${command}")
  endif()
endfunction()

# configure_and_build(SOURCE BINARY [-Dcache=value ...])
function(configure_and_build source binary)
  set(options -G "${GENERATOR}" "-DCMAKE_COMPILE_WARNING_AS_ERROR=${WARNINGS_AS_ERRORS}" ${ARGN})
  if(TOOLCHAIN)
    list(APPEND options "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
  endif()
  if(CONFIG)
    list(APPEND options "-DCMAKE_BUILD_TYPE=${CONFIG}")
  endif()
  run("${CMAKE_COMMAND}" -S "${source}" -B "${binary}" ${options})
  run("${CMAKE_COMMAND}" --build "${binary}" ${config_option} --parallel 4)
endfunction()

# An edited shader reaches the folder the scene runs from with the next build,
# and the executable is not linked again: it stays older than the edit. The
# edit is a comment at the end.
function(expect_edited_shader_copied source binary)
  file(GLOB shaders "${source}/Shaders/*")
  list(GET shaders 0 shader)
  file(GLOB_RECURSE executables "${binary}/bin/*.exe")
  if(NOT executables)
    message(FATAL_ERROR "no executable in ${binary}/bin")
  endif()
  file(APPEND "${shader}" "// edited\n")
  run("${CMAKE_COMMAND}" --build "${binary}" ${config_option})
  foreach(executable IN LISTS executables)
    if(NOT "${shader}" IS_NEWER_THAN "${executable}")
      message(FATAL_ERROR "${executable} was linked again after an edit of ${shader} alone")
    endif()
  endforeach()
  get_filename_component(name "${shader}" NAME)
  file(GLOB_RECURSE copies "${binary}/bin/${name}")
  if(NOT copies)
    message(FATAL_ERROR "no copy of ${name} beside the executable in ${binary}/bin")
  endif()
  foreach(copy IN LISTS copies)
    file(READ "${copy}" copied)
    if(NOT copied MATCHES "// edited\n$")
      message(FATAL_ERROR "${copy} is not the edited ${shader}")
    endif()
  endforeach()

  # Where glslangValidator checks the shaders, a broken one fails the build
  # of the shaders alone: the executable still builds, and the copy stays
  # the last good one until the shader is mended.
  load_cache("${binary}" READ_WITH_PREFIX scene_ ORVANTA_GLSLANG_VALIDATOR)
  if(NOT EXISTS "${scene_ORVANTA_GLSLANG_VALIDATOR}")
    return()
  endif()
  file(READ "${shader}" good)
  file(APPEND "${shader}" "broken\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${binary}" ${config_option}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(result EQUAL 0)
    message(FATAL_ERROR "${binary} built with a broken ${shader}")
  endif()
  foreach(executable IN LISTS executables)
    get_filename_component(target "${executable}" NAME_WE)
    run("${CMAKE_COMMAND}" --build "${binary}" ${config_option} --target ${target})
  endforeach()
  foreach(copy IN LISTS copies)
    file(READ "${copy}" copied)
    if(NOT copied STREQUAL good)
      message(FATAL_ERROR "${copy} is not the last good ${shader}")
    endif()
  endforeach()
  file(WRITE "${shader}" "${good}")
  run("${CMAKE_COMMAND}" --build "${binary}" ${config_option})
endfunction()

# The executable in BINARY/bin imports none of the DLLs whose export lists
# the package in PREFIX holds at load time (the scene's own objdump lists
# its imports), so they are delay-loaded.
function(expect_delay_loaded binary)
  load_cache("${binary}" READ_WITH_PREFIX scene_ CMAKE_OBJDUMP)
  file(GLOB executable "${binary}/bin/*.exe")
  execute_process(COMMAND "${scene_CMAKE_OBJDUMP}" -p ${executable} OUTPUT_VARIABLE headers RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${scene_CMAKE_OBJDUMP} could not read ${executable}")
  endif()
  string(TOLOWER "${headers}" headers)
  file(GLOB export_lists "${PREFIX}/lib/cmake/Orvanta/delay-load/*.def")
  if(NOT export_lists)
    message(FATAL_ERROR "the package in ${PREFIX} holds no export lists of delay-loaded DLLs")
  endif()
  foreach(export_list IN LISTS export_lists)
    get_filename_component(dll "${export_list}" NAME_WE)
    if(headers MATCHES "dll name: ${dll}\\.dll")
      message(FATAL_ERROR "${executable} loads ${dll}.dll before it starts")
    endif()
  endforeach()
endfunction()

# The scenes are built in SCENE_CONFIG, from here on.
macro(build_scenes_in_scene_config)
  if(SCENE_CONFIG)
    set(CONFIG "${SCENE_CONFIG}")
    set(config_option --config "${CONFIG}")
  endif()
endmacro()

set(config_option "")
if(CONFIG)
  set(config_option --config "${CONFIG}")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

if(ROUTE STREQUAL "package")
  set(prefix "${WORK_DIR}/prefix")
  run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}" ${config_option}
      --component Development)
  # Relocatable: no installed package file names the build or source folder.
  file(GLOB_RECURSE package_files "${prefix}/*.cmake")
  foreach(package_file IN LISTS package_files)
    file(READ "${package_file}" content)
    foreach(folder IN ITEMS "${BUILD_DIR}" "${SOURCE_DIR}")
      string(FIND "${content}" "${folder}" found)
      if(NOT found EQUAL -1)
        message(FATAL_ERROR "${package_file} names ${folder}")
      endif()
    endforeach()
  endforeach()
  if(TOOLCHAIN)
    get_filename_component(toolchain_name "${TOOLCHAIN}" NAME)
    set(TOOLCHAIN "${prefix}/lib/cmake/Orvanta/toolchains/${toolchain_name}")
    if(NOT EXISTS "${TOOLCHAIN}")
      message(FATAL_ERROR "the package has no toolchain file ${toolchain_name}")
    endif()
  endif()
  build_scenes_in_scene_config()
  configure_and_build("${CMAKE_CURRENT_LIST_DIR}/headers" "${WORK_DIR}/headers" "-DCMAKE_PREFIX_PATH=${prefix}")
  foreach(example triangle instanced-cubes)
    # A copy outside the source tree, so nothing of the tree can be found by accident.
    file(COPY "${SOURCE_DIR}/examples/${example}/" DESTINATION "${WORK_DIR}/${example}-source")
    configure_and_build("${WORK_DIR}/${example}-source" "${WORK_DIR}/${example}" "-DCMAKE_PREFIX_PATH=${prefix}")
    expect_edited_shader_copied("${WORK_DIR}/${example}-source" "${WORK_DIR}/${example}")
  endforeach()
elseif(ROUTE STREQUAL "subdirectory")
  build_scenes_in_scene_config()
  configure_and_build("${SOURCE_DIR}/examples/triangle" "${WORK_DIR}/triangle"
                      "-DORVANTA_SOURCE_DIR=${SOURCE_DIR}"
                      "-DORVANTA_WARNINGS_AS_ERRORS=${WARNINGS_AS_ERRORS}")
elseif(ROUTE STREQUAL "compilers")
  if(PACKAGE_TOOLCHAIN)
    set(TOOLCHAIN "${PACKAGE_TOOLCHAIN}")
    configure_and_build("${SOURCE_DIR}" "${WORK_DIR}/package" -DBUILD_TESTING=OFF)
    run("${CMAKE_COMMAND}" --install "${WORK_DIR}/package" --prefix "${PREFIX}" ${config_option}
        --component Development)
  endif()
  build_scenes_in_scene_config()
  foreach(toolchain IN LISTS SCENE_TOOLCHAINS)
    set(TOOLCHAIN "${PREFIX}/lib/cmake/Orvanta/toolchains/${toolchain}.cmake")
    foreach(example triangle instanced-cubes)
      set(binary "${WORK_DIR}/${toolchain}/${example}")
      file(COPY "${SOURCE_DIR}/examples/${example}/" DESTINATION "${binary}-source")
      configure_and_build("${binary}-source" "${binary}" "-DCMAKE_PREFIX_PATH=${PREFIX}")
      expect_delay_loaded("${binary}")
    endforeach()
  endforeach()
else()
  message(FATAL_ERROR "ROUTE must be package, subdirectory or compilers, not '${ROUTE}'")
endif()
