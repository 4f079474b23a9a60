# orvanta_gl_entry_point_sources(LIST_FILE OUTPUT_VARIABLE): writes one source
# per entry point of the X-macro list LIST_FILE into the build folder and sets
# OUTPUT_VARIABLE to their paths. Each forwarding function and its pointer
# then lie in an object of their own, and a program's link takes from the
# static library only the objects of the entry points it calls. (Section
# garbage collection cannot do this with GNU ld: the unwind tables refer to
# every function of an object and keep them all.)
function(orvanta_gl_entry_point_sources list_file output_variable)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list_file}")
  file(STRINGS "${list_file}" entries REGEX "^ORVANTA_GL_ENTRY_POINT\\(")
  if(NOT entries)
    message(FATAL_ERROR "${list_file} lists no entry points")
  endif()
  set(folder "${PROJECT_BINARY_DIR}/gl-entry-points")
  set(sources "")
  foreach(entry IN LISTS entries)
    string(REGEX MATCH "^ORVANTA_GL_ENTRY_POINT\\([^,]+, ([A-Za-z0-9_]+)," matched "${entry}")
    set(source "${folder}/gl${CMAKE_MATCH_1}.cpp")
    set(content "// Written by the build from GLCoreEntryPoints.inc: one entry point of the loader.\n"
                "#include \"framework/gl/GLEntryPointDefinition.h\"\n\n${entry}\n")
    string(CONCAT content ${content})
    # Rewritten only when it changes, so that a new configuration recompiles nothing.
    set(old_content "")
    if(EXISTS "${source}")
      file(READ "${source}" old_content)
    endif()
    if(NOT old_content STREQUAL content)
      file(WRITE "${source}" "${content}")
    endif()
    list(APPEND sources "${source}")
  endforeach()
  # Sources of entry points the list no longer holds would only mislead.
  file(GLOB written "${folder}/*.cpp")
  list(REMOVE_ITEM written ${sources})
  if(written)
    file(REMOVE ${written})
  endif()
  set(${output_variable} ${sources} PARENT_SCOPE)
endfunction()
