# Checks one shader program with glslangValidator, for orvanta_add_shader_program:
#
#   cmake -DVALIDATOR=<glslangValidator> -DVERTEX=<file> [-DGEOMETRY=<file>] -DFRAGMENT=<file>
#         -DWORK_DIR=<folder> -P OrvantaCheckShaders.cmake
#
# The validator compiles each stage at the #version its file declares and
# links the stages. Its messages are written again as compilers write
# theirs, "<file>:<line>: error: <text>", with the file's absolute path, as
# compilers name the source files CMake gives them: a terminal or an IDE
# opens that path whatever folder the build ran in. Its link messages name a
# variable but no line: they are placed at the variable's first mention in
# the later of the two stages, with a note at its first mention in the
# earlier one. A link message that only follows from a stage that did not
# compile is left out. Exits non-zero when the program does not build.
cmake_minimum_required(VERSION 3.16)

# The validator takes a file's stage from its extension: a file named
# otherwise is checked through a copy in WORK_DIR, named as the validator
# wants, and its messages get the file's own path back.
set(stages "")
set(checked_files "")
foreach(stage IN ITEMS vertex geometry fragment)
  string(TOUPPER "${stage}" file_variable)
  set(file "${${file_variable}}")
  if(NOT file)
    continue()
  endif()
  string(SUBSTRING "${stage}" 0 4 extension)
  set(checked "${file}")
  if(NOT checked MATCHES "\\.${extension}$")
    get_filename_component(name "${file}" NAME)
    set(checked "${WORK_DIR}/${name}.${extension}")
    configure_file("${file}" "${checked}" COPYONLY)
  endif()
  list(APPEND stages ${stage})
  list(APPEND checked_files "${checked}")
  set(file_of_${stage} "${file}")
  set(checked_of_${stage} "${checked}")
endforeach()

execute_process(COMMAND "${VALIDATOR}" -l ${checked_files}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result MATCHES "^[0-9]+$")
  message(FATAL_ERROR "${VALIDATOR} did not run: ${result}")
endif()

# The line (from 1) in FILE that declares NAME: the first whose code (its
# comments left out) names it after a storage qualifier, else the first that
# names it at all, else 0.
function(declaration_line file name output_variable)
  set(${output_variable} 0 PARENT_SCOPE)
  if(NOT name)
    return()
  endif()
  file(READ "${file}" text)
  # One list item a line; what lists read specially is no part of a name.
  string(REGEX REPLACE "[][;\\]" " " text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(word "${name}([^A-Za-z0-9_]|$)")
  set(number 0)
  set(mention 0)
  set(in_comment FALSE)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    set(code "")
    while(NOT line STREQUAL "")
      if(in_comment)
        string(FIND "${line}" "*/" comment_end)
        if(comment_end EQUAL -1)
          break()
        endif()
        math(EXPR comment_end "${comment_end} + 2")
        string(SUBSTRING "${line}" ${comment_end} -1 line)
        set(in_comment FALSE)
      else()
        string(FIND "${line}" "//" line_comment)
        string(FIND "${line}" "/*" block_comment)
        if(block_comment EQUAL -1 OR (NOT line_comment EQUAL -1 AND line_comment LESS block_comment))
          string(SUBSTRING "${line}" 0 ${line_comment} plain)
          string(APPEND code "${plain}")
          break()  # the rest of the line is a comment, or code
        endif()
        string(SUBSTRING "${line}" 0 ${block_comment} plain)
        string(APPEND code "${plain}")
        math(EXPR block_comment "${block_comment} + 2")
        string(SUBSTRING "${line}" ${block_comment} -1 line)
        set(in_comment TRUE)
      endif()
    endwhile()
    if(code MATCHES "(^|[^A-Za-z0-9_])(in|out|uniform|struct|varying|attribute)[^A-Za-z0-9_](.*[^A-Za-z0-9_])?${word}")
      set(${output_variable} ${number} PARENT_SCOPE)
      return()
    endif()
    if(mention EQUAL 0 AND code MATCHES "(^|[^A-Za-z0-9_])${word}")
      set(mention ${number})
    endif()
  endforeach()
  set(${output_variable} ${mention} PARENT_SCOPE)
endfunction()

# "<place>: <severity>: <text>" for a message "<file>:<line>: <text>" of the
# validator about one of the checked files; empty for any other.
function(compile_message severity message output_variable)
  set(${output_variable} "" PARENT_SCOPE)
  foreach(stage IN LISTS stages)
    string(LENGTH "${checked_of_${stage}}:" length)
    string(SUBSTRING "${message}" 0 ${length} start)
    string(SUBSTRING "${message}" ${length} -1 rest)
    if(start STREQUAL "${checked_of_${stage}}:" AND rest MATCHES "^([0-9]+): (.*)$")
      string(STRIP "${CMAKE_MATCH_2}" text)
      set(${output_variable} "${file_of_${stage}}:${CMAKE_MATCH_1}: ${severity}: ${text}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# The compiler messages for a link message "Linking <stage> [and <stage>]
# stage[s]: <text>" with its detail lines (each after a newline): an error at
# the later stage's declaration of the variable the details name (or its
# first line), and a note at the earlier stage's. The validator links a
# program's uniforms as those of an "unknown stage": then the note is at
# each other stage that declares the uniform.
function(link_messages severity message details output_variable)
  set(earlier "")
  set(later "")
  if(message MATCHES "^Linking ([a-z ]+) and ([a-z ]+) stages: ")
    set(earlier "${CMAKE_MATCH_1}")
    set(later "${CMAKE_MATCH_2}")
  elseif(message MATCHES "^Linking ([a-z ]+) stage: ")
    set(later "${CMAKE_MATCH_1}")
  endif()
  if(NOT file_of_${later})
    set(later "${earlier}")
    set(earlier "")
  endif()
  set(noted_stages "${earlier}")
  if(NOT file_of_${earlier})
    set(noted_stages ${stages})
    list(REMOVE_ITEM noted_stages "${later}")
  endif()

  # The variable: a block's (or structure's) name, else the one the last
  # stage detail declares, else a detail that is a name alone.
  set(name "")
  if(details MATCHES "(^|\n)Block: ([A-Za-z_][A-Za-z0-9_]*)(\n|$)")
    set(name "${CMAKE_MATCH_2}")
  elseif(details MATCHES "stage: \"[^\"\n]*[^A-Za-z0-9_]([A-Za-z_][A-Za-z0-9_]*)(\\[[0-9]*\\])*\"$")
    set(name "${CMAKE_MATCH_1}")
  elseif(details MATCHES "(^|\n)([A-Za-z_][A-Za-z0-9_]*)(\n|$)")
    set(name "${CMAKE_MATCH_2}")
  endif()

  string(REGEX REPLACE "^\n" " " text "${details}")
  string(REPLACE "\n" ", " text "${message}${text}")
  if(NOT file_of_${later})
    set(${output_variable} "${VALIDATOR}: ${severity}: ${text}\n" PARENT_SCOPE)
    return()
  endif()
  declaration_line("${file_of_${later}}" "${name}" line)
  if(line EQUAL 0)
    set(line 1)
  endif()
  set(messages "${file_of_${later}}:${line}: ${severity}: ${text}\n")
  foreach(stage IN LISTS noted_stages)
    declaration_line("${file_of_${stage}}" "${name}" line)
    if(NOT line EQUAL 0)
      string(APPEND messages "${file_of_${stage}}:${line}: note: the ${stage} stage's ${name}\n")
    endif()
  endforeach()
  set(${output_variable} "${messages}" PARENT_SCOPE)
endfunction()

# Reads the validator's output a line at a time. A link message's details
# are the indented lines that follow it.
set(compile_report "")
set(compile_failed FALSE)
set(link_report "")
set(other_report "")
set(link_severity "")
set(rest "${output}\n")
while(NOT rest STREQUAL "")
  string(FIND "${rest}" "\n" end)
  string(SUBSTRING "${rest}" 0 ${end} line)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${rest}" ${end} -1 rest)

  if(link_severity AND line MATCHES "^[ \t]+([^ \t].*)$")
    string(STRIP "${CMAKE_MATCH_1}" detail)
    string(APPEND link_details "\n${detail}")
    continue()
  endif()
  if(link_severity)
    link_messages(${link_severity} "${link_message}" "${link_details}" messages)
    string(APPEND link_report "${messages}")
    set(link_severity "")
  endif()

  if(NOT line MATCHES "^(ERROR|WARNING): (.*)$")
    continue()  # the names of the files checked, empty lines
  endif()
  string(TOLOWER "${CMAKE_MATCH_1}" severity)
  set(message "${CMAKE_MATCH_2}")
  if(message MATCHES "^[0-9]+ compilation errors?\\.")
    continue()  # the count of the messages above
  endif()
  if(message MATCHES "^Linking ")
    set(link_severity ${severity})
    string(STRIP "${message}" link_message)
    set(link_details "")
    continue()
  endif()
  compile_message(${severity} "${message}" rewritten)
  if(rewritten MATCHES ": error: '' : compilation terminated$")
    continue()  # the end of the messages of one file
  endif()
  if(rewritten)
    string(APPEND compile_report "${rewritten}\n")
    if(severity STREQUAL "error")
      set(compile_failed TRUE)
    endif()
  else()
    string(STRIP "${message}" message)
    string(APPEND other_report "${VALIDATOR}: ${severity}: ${message}\n")
  endif()
endwhile()

if(compile_failed)
  set(link_report "")
endif()
set(report "${compile_report}${link_report}${other_report}")
if(report)
  string(REGEX REPLACE "\n$" "" report "${report}")
  message("${report}")
endif()
if(NOT result EQUAL 0)
  set(files "")
  foreach(stage IN LISTS stages)
    string(APPEND files " ${file_of_${stage}}")
  endforeach()
  if(NOT report)
    string(APPEND files "\n${output}")
  endif()
  # The only way a script ends with a non-zero status.
  message(FATAL_ERROR "The shader program does not build (${VALIDATOR} exited with ${result}):${files}")
endif()
