# A scene's shader programs, copied beside its executable and checked when
# the project is built:
#
#   orvanta_add_shader_program(<target> VERTEX <file> FRAGMENT <file> [GEOMETRY <file>])
#
# once per program, the files named relative to the calling folder. The
# files are copied beside <target>'s executable, under the same relative
# folder, and again whenever one of them changes, without linking the
# executable again: the scene reads them from its own folder. Where
# glslangValidator is found (ORVANTA_GLSLANG_VALIDATOR), each stage is first
# compiled for desktop OpenGL at the #version its file declares and the
# stages are linked, and a mistake fails the build with a message of the
# form compilers use, "<file>:<line>: error: <text>"; the files are copied
# only once they pass. Without it the files are copied unchecked, and the
# configuration says so once.
#
# The programs of <target> are built by the target <target>_shaders, part
# of the default build. It comes after <target>, into whose folder it
# copies; <target> does not depend on it, so an edited shader is checked and
# copied, and nothing is compiled or linked again.

# A program of the machine that builds, also in a cross build.
find_program(ORVANTA_GLSLANG_VALIDATOR NAMES glslangValidator NO_CMAKE_FIND_ROOT_PATH
             DOC "glslangValidator, which checks the shaders of orvanta_add_shader_program when the project is built")
set_property(GLOBAL PROPERTY ORVANTA_SHADER_CHECK_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/OrvantaCheckShaders.cmake")

# The validator's path, or "" when there is none to run; says once per
# configuration that the shaders go unchecked.
function(orvanta_shader_validator output_variable)
  set(validator "${ORVANTA_GLSLANG_VALIDATOR}")
  if(NOT validator OR NOT EXISTS "${validator}")
    get_property(said GLOBAL PROPERTY ORVANTA_SHADER_VALIDATOR_MISSING_SAID)
    if(NOT said)
      set(where "")
      if(validator)
        set(where " (ORVANTA_GLSLANG_VALIDATOR names ${validator}, which does not exist)")
      endif()
      message(WARNING "glslangValidator was not found${where}, so orvanta_add_shader_program copies the "
                      "shaders beside the executables unchecked: a mistake in one shows only when the scene "
                      "runs. To have them checked when the project is built, install glslang (Debian and "
                      "Ubuntu: glslang-tools; Windows: the Vulkan SDK) and configure again, or set "
                      "ORVANTA_GLSLANG_VALIDATOR to the program.")
      set_property(GLOBAL PROPERTY ORVANTA_SHADER_VALIDATOR_MISSING_SAID TRUE)
    endif()
    set(validator "")
  endif()
  set(${output_variable} "${validator}" PARENT_SCOPE)
endfunction()

function(orvanta_add_shader_program target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "VERTEX;FRAGMENT;GEOMETRY" "")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "orvanta_add_shader_program(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_VERTEX OR NOT ARG_FRAGMENT)
    message(FATAL_ERROR "orvanta_add_shader_program(${target}) needs a VERTEX and a FRAGMENT file")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "orvanta_add_shader_program(${target}): there is no target ${target}")
  endif()

  set(sources "")
  set(names "")
  set(stage_options "")
  set(copy_commands "")
  # In the order of the pipeline, so that the messages come in that order.
  foreach(stage IN ITEMS VERTEX GEOMETRY FRAGMENT)
    if(NOT ARG_${stage})
      continue()
    endif()
    get_filename_component(source "${ARG_${stage}}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH name "${CMAKE_CURRENT_SOURCE_DIR}" "${source}")
    if(name MATCHES "^\\.\\./" OR IS_ABSOLUTE "${name}")
      message(FATAL_ERROR "orvanta_add_shader_program(${target}): ${ARG_${stage}} is not inside "
                          "${CMAKE_CURRENT_SOURCE_DIR}, so it has no folder to keep beside the executable")
    endif()
    if(NOT EXISTS "${source}" OR IS_DIRECTORY "${source}")
      message(FATAL_ERROR "orvanta_add_shader_program(${target}): there is no file ${source}")
    endif()
    list(APPEND sources "${source}")
    list(APPEND names "${name}")
    list(APPEND stage_options "-D${stage}=${source}")
    list(APPEND copy_commands COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${source}"
                                      "$<TARGET_FILE_DIR:${target}>/${name}")
  endforeach()

  # One stamp per program: its commands run again when one of its files is
  # newer. copy_if_different leaves an unchanged file's time alone, for
  # whatever watches the copies.
  get_property(count GLOBAL PROPERTY ORVANTA_SHADER_PROGRAMS_${target})
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY ORVANTA_SHADER_PROGRAMS_${target} ${count})
  set(work_dir "${CMAKE_CURRENT_BINARY_DIR}/orvanta-shaders/${target}-${count}")
  set(stamp "${work_dir}.stamp")
  file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/orvanta-shaders")

  string(REPLACE ";" ", " listed "${names}")
  orvanta_shader_validator(validator)
  get_property(check_script GLOBAL PROPERTY ORVANTA_SHADER_CHECK_SCRIPT)
  if(validator)
    set(check_command COMMAND "${CMAKE_COMMAND}" "-DVALIDATOR=${validator}" ${stage_options}
                              "-DWORK_DIR=${work_dir}" -P "${check_script}")
    set(comment "Checking and copying the shaders ${listed} of ${target}")
    set(dependencies ${sources} "${check_script}")
  else()
    set(check_command "")
    set(comment "Copying the shaders ${listed} of ${target} (unchecked: no glslangValidator)")
    set(dependencies ${sources})
  endif()
  add_custom_command(OUTPUT "${stamp}"
    ${check_command}
    ${copy_commands}
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS ${dependencies}
    COMMENT "${comment}"
    VERBATIM)

  # The custom command's output must be a source of a target of its own
  # folder; a program added from another folder than the first gets a
  # target there, which <target>_shaders depends on.
  set(shaders_target ${target}_shaders)
  if(NOT TARGET ${shaders_target})
    add_custom_target(${shaders_target} ALL)
  endif()
  get_target_property(shaders_folder ${shaders_target} SOURCE_DIR)
  if(shaders_folder STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    target_sources(${shaders_target} PRIVATE "${stamp}")
  else()
    add_custom_target(${shaders_target}_${count} DEPENDS "${stamp}")
    add_dependencies(${shaders_target} ${shaders_target}_${count})
  endif()
endfunction()
