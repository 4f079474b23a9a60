# What a project sees when it asks for the installed package. Run with
# cmake -P after the package has been installed into PREFIX:
#   a project of the package's own pointer size that asks for 1.0 finds it,
#   one that asks for 0.9 or 2.0 is refused;
#   the delay import libraries its configuration made are made again when
#   their export list is newer;
#   a project of the other pointer size is refused, told why and which
#   toolchain file fits;
#   a project configured without a toolchain file (the host's compiler) is
#   refused, told that it is no MinGW build and which toolchain file to pass;
#   a Visual Studio project is refused a MinGW package, and told why.
# Also: TOOLCHAIN (the build's toolchain file; the installed copy of the same
# name is used, and of the other pointer size's twin), GENERATOR, WORK_DIR
# (emptied first), VERSION (the package's) and POINTER_BITS (its pointer size,
# 32 or 64).
cmake_minimum_required(VERSION 3.16)

# Configures the consumer project in WORK_DIR/<NAME> with the installed
# toolchain file NAME (none: the host's own compiler, in WORK_DIR/host),
# asking for the versions in REQUESTS; its output lands in OUTPUT_VARIABLE.
function(consume name requests output_variable)
  set(toolchain_option "")
  set(folder host)
  if(name)
    set(toolchain "${PREFIX}/lib/cmake/Orvanta/toolchains/${name}")
    if(NOT EXISTS "${toolchain}")
      message(FATAL_ERROR "the package has no toolchain file ${name}")
    endif()
    set(toolchain_option --toolchain "${toolchain}")
    string(MAKE_C_IDENTIFIER "${name}" folder)
  endif()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/consumer" -B "${WORK_DIR}/${folder}"
            -G "${GENERATOR}" ${toolchain_option} "-DCMAKE_PREFIX_PATH=${PREFIX}"
            "-DREQUESTS=${requests}"
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the consumer project did not configure with '${name}':\n${output}")
  endif()
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

# Appends to failures when OUTPUT does not hold TEXT.
function(expect_told who output text)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    set(failures "${failures}\n  ${who} was not told: ${text}" PARENT_SCOPE)
  endif()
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

# An export list newer than its delay import library (a package installed
# again over the one the project was configured with) makes the library
# again at the next configuration: each library is spoilt, its export list
# made newer, and the project configured again.
string(MAKE_C_IDENTIFIER "${own_toolchain}" own_folder)
file(GLOB delay_libraries "${WORK_DIR}/${own_folder}/orvanta-delay-load/lib*-delay.a")
if(NOT delay_libraries)
  set(failures "${failures}\n  the package's configuration made no delay import libraries")
endif()
foreach(library IN LISTS delay_libraries)
  string(REGEX REPLACE "/lib([^/]+)-delay\\.a$" "/\\1.def" export_list "${library}")
  file(WRITE "${library}" "spoilt")
  file(TOUCH "${export_list}")
endforeach()
consume("${own_toolchain}" "1.0" own_again)
foreach(library IN LISTS delay_libraries)
  file(READ "${library}" start LIMIT 8)
  if(NOT start STREQUAL "!<arch>\n")
    set(failures "${failures}\n  ${library} was not made again from its newer export list")
  endif()
endforeach()

if(POINTER_BITS EQUAL 32)
  string(REPLACE "i686-" "x86_64-" other_toolchain "${own_toolchain}")
  set(other_bits 64)
else()
  string(REPLACE "x86_64-" "i686-" other_toolchain "${own_toolchain}")
  set(other_bits 32)
endif()
set(package_dir "${PREFIX}/lib/cmake/Orvanta")
consume("${other_toolchain}" "1.0" other)
expect("${other}" 1.0 "refused")
expect_told("a ${other_bits}-bit project" "${other}"
            "Orvanta ${VERSION} at ${package_dir} is the ${POINTER_BITS}-bit package; this project is ${other_bits}-bit")
expect_told("a ${other_bits}-bit project" "${other}"
            "configure it for ${POINTER_BITS}-bit Windows in a new build folder with -DCMAKE_TOOLCHAIN_FILE=${package_dir}/toolchains/${own_toolchain}\n")

# No toolchain file: the host's compiler, for the host's system.
string(REGEX REPLACE "(-clang)?\\.cmake$" "" own_target "${own_toolchain}")
consume("" "1.0" host)
expect("${host}" 1.0 "refused")
expect_told("a project without a toolchain file" "${host}"
            "Orvanta ${VERSION} at ${package_dir} is a package for MinGW builds, and this is not a MinGW (or Clang for MinGW) build")
expect_told("a project without a toolchain file" "${host}"
            "-DCMAKE_TOOLCHAIN_FILE=${package_dir}/toolchains/${own_target}.cmake for GCC, or ${own_target}-clang.cmake beside it for Clang\n")

# A Visual Studio project of the package's own pointer size, which cannot be
# configured here: the version file is read with what CMake would have set
# for it.
set(visual_studio_project "${WORK_DIR}/visual-studio-project.cmake")
math(EXPR pointer_bytes "${POINTER_BITS} / 8")
file(WRITE "${visual_studio_project}" "
set(MSVC 1)
set(CMAKE_CXX_COMPILER_ID MSVC)
set(CMAKE_CXX_COMPILER_VERSION 19.38.33130.0)
set(CMAKE_SIZEOF_VOID_P ${pointer_bytes})
set(PACKAGE_FIND_VERSION 1.0)
set(PACKAGE_FIND_VERSION_MAJOR 1)
set(PACKAGE_FIND_VERSION_MINOR 0)
include([[${PREFIX}/lib/cmake/Orvanta/OrvantaConfigVersion.cmake]])
message(STATUS \"unsuitable: \${PACKAGE_VERSION_UNSUITABLE}\")
")
execute_process(COMMAND "${CMAKE_COMMAND}" -P "${visual_studio_project}"
                OUTPUT_VARIABLE visual_studio ERROR_VARIABLE visual_studio)
set(reason "this project's compiler is MSVC 19.38.33130.0, for Visual Studio, which cannot link it")
if(NOT visual_studio MATCHES "unsuitable: TRUE\n")
  set(failures "${failures}\n  a Visual Studio project was not refused")
endif()
if(NOT visual_studio MATCHES "was built by (GNU|Clang) [0-9.]+ for MinGW; ")
  set(failures "${failures}\n  a Visual Studio project was not told which compiler built the package")
endif()
string(FIND "${visual_studio}" "${reason}" reason_at)
if(reason_at EQUAL -1)
  set(failures "${failures}\n  a Visual Studio project was not told: ${reason}")
endif()

if(failures)
  message(FATAL_ERROR "the package answered wrongly:${failures}\n--- ${own_toolchain}:\n${own}\n--- ${own_toolchain} again:\n${own_again}\n--- ${other_toolchain}:\n${other}\n--- no toolchain file:\n${host}\n--- Visual Studio:\n${visual_studio}")
endif()
message(STATUS "version choice: 1.0 found, 0.9 and 2.0 refused; delay import libraries made again from newer export lists; a ${other_bits}-bit project, one without a toolchain file and a Visual Studio one refused and told why")
