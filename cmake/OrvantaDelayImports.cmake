# Delay import libraries for the linker of the project being configured.
#
# A delay import library only works with the linker it was made for: LLD
# ignores --delayload with GNU dlltool's libraries and crashes at the first
# call through one made with --output-delaylib, and GNU ld knows no
# --delayload. So the framework's build and the installed package's
# configuration both make them here, with the toolchain of the project being
# configured, from the DLL's export list: the framework's own targets link the
# result, and a scene built with another compiler than the package gets its
# own.
#
# orvanta_delay_import_target(DLL DEFINITIONS FOLDER) defines the interface
# target Orvanta::delay_load_<DLL> (DLL without ".dll") that delay-loads the
# DLL, from the module-definition file DEFINITIONS, making its library in
# FOLDER at configure time:
#  - GCC (GNU ld): a delay import library made by GNU dlltool;
#  - Clang with LLD: a short-format import library made by llvm-dlltool, which
#    LLD delay-loads with --delayload (it ignores MinGW-w64's own long-format
#    import libraries there).
# Nothing happens when the target is defined already.
#
# orvanta_delay_import_targets(EXPORTS_FOLDER FOLDER) does that for each
# export list <DLL>.def in EXPORTS_FOLDER.

# The command that makes library_name from the definitions dll.def of the
# current folder. Relative names: dlltool names the library's symbols after
# its output.
function(orvanta_delay_library_command dll library_name output_variable)
  if(NOT CMAKE_DLLTOOL)
    message(FATAL_ERROR "Delay-loading ${dll}.dll needs the toolchain's dlltool, which CMake did not find "
                        "for the ${CMAKE_CXX_COMPILER_ID} compiler ${CMAKE_CXX_COMPILER}")
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(machine i386)
    else()
      set(machine i386:x86-64)
    endif()
    set(command "${CMAKE_DLLTOOL}" -m ${machine} -k -d ${dll}.def -l ${library_name})
  else()
    set(command "${CMAKE_DLLTOOL}" -k --def ${dll}.def --dllname ${dll}.dll --output-delaylib ${library_name})
  endif()
  set(${output_variable} ${command} PARENT_SCOPE)
endfunction()

function(orvanta_delay_import_target dll definitions folder)
  set(target Orvanta::delay_load_${dll})
  if(TARGET ${target})
    return()
  endif()
  set(library "${folder}/lib${dll}-delay.a")
  # Copied only when it changes, so that the library is made again only then.
  configure_file("${definitions}" "${folder}/${dll}.def" COPYONLY)
  if("${folder}/${dll}.def" IS_NEWER_THAN "${library}")
    orvanta_delay_library_command(${dll} "lib${dll}-delay.a" command)
    execute_process(COMMAND ${command} WORKING_DIRECTORY "${folder}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
      file(REMOVE "${library}")
      string(REPLACE ";" " " command "${command}")
      message(FATAL_ERROR "Making the delay import library of ${dll}.dll failed (${result}): ${command}\n${output}")
    endif()
  endif()
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${library}")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_OPTIONS "-Wl,--delayload=${dll}.dll")
  endif()
endfunction()

function(orvanta_delay_import_targets exports_folder folder)
  file(GLOB export_lists "${exports_folder}/*.def")
  foreach(definitions IN LISTS export_lists)
    get_filename_component(dll "${definitions}" NAME_WE)
    orvanta_delay_import_target(${dll} "${definitions}" "${folder}")
  endforeach()
endfunction()
