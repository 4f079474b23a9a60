# Scenes of either compiler on packages of either compiler, every pair of
# package and scene compiler of a pointer size once across the default
# cells (i686-gcc, x86_64-gcc, i686-clang):
#  - a scene of this build's own compiler on its package is
#    package_example_build;
#  - here the other compiler builds both examples against this build's
#    package;
#  - in a 64-bit GCC build, both compilers build them against a 64-bit Clang
#    package (the framework's libraries alone) that no default cell builds.
# Each example built runs to its first frame and exits with 0 on Escape (the
# instanced cubes on an OpenGL 3.1 driver), and the exception the instanced
# cubes throw on an OpenGL 3.0 driver unwinds from the scene's code through
# the package's to its message box. Included
# by tests/package/CMakeLists.txt in cross builds, which install the
# toolchain files the scenes are configured with.

set(toolchain_gcc ${ORVANTA_MINGW_TARGET})
set(toolchain_clang ${ORVANTA_MINGW_TARGET}-clang)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(this_compiler clang)
  set(other_compiler gcc)
else()
  set(this_compiler gcc)
  set(other_compiler clang)
endif()

# orvanta_compiler_pair_tests(PACKAGE_COMPILER PREFIX prefix
#   [PACKAGE_TOOLCHAIN file] [REQUIRES fixture] SCENE_COMPILERS compiler...):
# builds the examples with each scene compiler against the package in PREFIX
# (built first with PACKAGE_TOOLCHAIN, when given) and runs them.
function(orvanta_compiler_pair_tests package_compiler)
  cmake_parse_arguments(ARG "" "PREFIX;PACKAGE_TOOLCHAIN;REQUIRES" "SCENE_COMPILERS" ${ARGN})
  set(build_test package_compilers_on_${package_compiler}_package)
  set(work_dir "${CMAKE_CURRENT_BINARY_DIR}/compilers-on-${package_compiler}")
  set(scene_toolchains "")
  foreach(compiler IN LISTS ARG_SCENE_COMPILERS)
    list(APPEND scene_toolchains ${toolchain_${compiler}})
  endforeach()
  list(JOIN scene_toolchains "$<SEMICOLON>" scene_toolchains)
  add_test(NAME ${build_test}
    COMMAND "${CMAKE_COMMAND}" -DROUTE=compilers "-DWORK_DIR=${work_dir}" "-DPREFIX=${ARG_PREFIX}"
            "-DPACKAGE_TOOLCHAIN=${ARG_PACKAGE_TOOLCHAIN}" "-DSCENE_TOOLCHAINS=${scene_toolchains}"
            ${example_build_options} -P "${CMAKE_CURRENT_SOURCE_DIR}/build-example.cmake")
  set_tests_properties(${build_test} PROPERTIES
    TIMEOUT 600 FIXTURES_SETUP ${build_test} FIXTURES_REQUIRED "${ARG_REQUIRES}")

  # example, its script, the script's case
  set(runs
    "triangle e2e_example.sh first-frame"
    "instanced-cubes e2e_instanced_cubes.sh version-boundary")
  foreach(compiler IN LISTS ARG_SCENE_COMPILERS)
    foreach(run IN LISTS runs)
      separate_arguments(run)
      list(GET run 0 example)
      list(GET run 1 script)
      list(GET run 2 case)
      string(REPLACE "-" "_" program ${example})
      set(test e2e_package_${compiler}_scene_on_${package_compiler}_package_${program}_${case})
      orvanta_add_script_test(NAME ${test} SCRIPT "${CMAKE_CURRENT_SOURCE_DIR}/${script}" ARGS ${case})
      if(TEST ${test})
        set_tests_properties(${test} PROPERTIES
          TIMEOUT 300
          FIXTURES_REQUIRED ${build_test}
          ENVIRONMENT "BUILD_DIR=${CMAKE_BINARY_DIR};ORVANTA_BIN=${work_dir}/${toolchain_${compiler}}/${example}/bin")
      endif()
    endforeach()
  endforeach()
endfunction()

orvanta_compiler_pair_tests(${this_compiler} PREFIX "${package_work_dir}/prefix" REQUIRES package_example
                            SCENE_COMPILERS ${other_compiler})
if(this_compiler STREQUAL "gcc" AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  orvanta_compiler_pair_tests(clang PREFIX "${CMAKE_CURRENT_BINARY_DIR}/compilers-on-clang/prefix"
                              PACKAGE_TOOLCHAIN "${PROJECT_SOURCE_DIR}/cmake/${toolchain_clang}.cmake"
                              SCENE_COMPILERS gcc clang)
endif()
