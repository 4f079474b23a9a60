# Delay-loading of system DLLs that are not Windows KnownDLLs.
#
# Windows resolves a load-time import by searching the program's own folder
# first, so a DLL of the same name lying beside the program would run inside
# it before WinMain. A delay-loaded DLL is loaded only at the first call into
# it, by a bare-name LoadLibrary, which takes an already loaded module of that
# name: the entry point loads these DLLs by their full system-folder path
# first (framework/ProgramStart.h), so that is the module every call uses.
#
# orvanta_delay_load(TARGET DLL...) links TARGET and everything that links it
# to the DLLs (names without ".dll") so that they are delay-loaded:
#  - MinGW: through Orvanta::delay_load_<DLL> (cmake/OrvantaDelayImports.cmake),
#    made from the exports MinGW-w64's import library lists. The global
#    property ORVANTA_DELAY_LOAD_EXPORTS lists those export lists for the
#    package, which installs them, so that a scene's configuration makes the
#    libraries again for the scene's own linker;
#  - Visual Studio: the system import library and /DELAYLOAD.
include("${CMAKE_CURRENT_LIST_DIR}/OrvantaDelayImports.cmake")

# Writes a module-definition file of the exports that the import library
# names, as __imp_ symbols ("__imp__glClear@4" on 32-bit, "__imp_glClear" on
# 64-bit); 32-bit names keep their stdcall suffix, which the tools strip (-k).
function(orvanta_write_export_definitions import_library dll definitions)
  execute_process(COMMAND "${CMAKE_NM}" -g "${import_library}"
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${CMAKE_NM} could not list the symbols of ${import_library}")
  endif()
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(prefix "__imp__")
  else()
    set(prefix "__imp_")
  endif()
  string(REGEX MATCHALL " I ${prefix}[^\n]+" entries "${symbols}")
  list(TRANSFORM entries REPLACE "^ I ${prefix}" "")
  list(REMOVE_DUPLICATES entries)
  list(SORT entries)
  if(NOT entries)
    message(FATAL_ERROR "${import_library} names no exports of ${dll}.dll")
  endif()
  list(JOIN entries "\n" exports)
  file(WRITE "${definitions}" "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
endfunction()

function(orvanta_delay_load target)
  foreach(dll IN LISTS ARGN)
    if(MSVC)
      target_link_libraries(${target} PUBLIC ${dll} delayimp)
      target_link_options(${target} INTERFACE "/DELAYLOAD:${dll}.dll")
      continue()
    endif()
    find_library(ORVANTA_${dll}_IMPORT_LIBRARY NAMES ${dll} REQUIRED)
    set(definitions "${PROJECT_BINARY_DIR}/delay-load/exports/${dll}.def")
    orvanta_write_export_definitions("${ORVANTA_${dll}_IMPORT_LIBRARY}" ${dll} "${definitions}")
    orvanta_delay_import_target(${dll} "${definitions}" "${PROJECT_BINARY_DIR}/delay-load")
    target_link_libraries(${target} PUBLIC Orvanta::delay_load_${dll})
    set_property(GLOBAL APPEND PROPERTY ORVANTA_DELAY_LOAD_EXPORTS "${definitions}")
  endforeach()
endfunction()
