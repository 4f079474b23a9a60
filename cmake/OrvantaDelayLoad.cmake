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
#  - MinGW GCC (GNU ld): a delay import library made by dlltool;
#  - Clang with LLD: a short-format import library made by llvm-dlltool, which
#    LLD delay-loads with --delayload (it ignores MinGW-w64's own long-format
#    import libraries there);
#  - Visual Studio: the system import library and /DELAYLOAD.
# The MinGW libraries are made from the exports MinGW-w64's import library
# lists; the global property ORVANTA_DELAY_LIBRARIES lists them for the
# package, which installs them beside the framework's libraries and names
# them relative to its own prefix, so it stays relocatable.
include(GNUInstallDirs)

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

# The delay import library of DLL for this toolchain, made in the build
# folder; sets output_variable to its file name.
function(orvanta_make_delay_library dll output_variable)
  find_library(ORVANTA_${dll}_IMPORT_LIBRARY NAMES ${dll} REQUIRED)
  set(folder "${PROJECT_BINARY_DIR}/delay-load")
  set(definitions "${folder}/${dll}.def")
  set(library_name "lib${dll}-delay.a")
  orvanta_write_export_definitions("${ORVANTA_${dll}_IMPORT_LIBRARY}" ${dll} "${definitions}")

  # Relative names: dlltool names the library's symbols after its output.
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
  add_custom_command(OUTPUT "${folder}/${library_name}"
    COMMAND ${command}
    DEPENDS "${definitions}"
    WORKING_DIRECTORY "${folder}"
    COMMENT "Making the delay import library of ${dll}.dll"
    VERBATIM)
  add_custom_target(orvanta_delay_${dll} DEPENDS "${folder}/${library_name}")
  set(${output_variable} "${folder}/${library_name}" PARENT_SCOPE)
endfunction()

function(orvanta_delay_load target)
  foreach(dll IN LISTS ARGN)
    if(MSVC)
      target_link_libraries(${target} PUBLIC ${dll} delayimp)
      target_link_options(${target} INTERFACE "/DELAYLOAD:${dll}.dll")
      continue()
    endif()
    orvanta_make_delay_library(${dll} library)
    add_dependencies(${target} orvanta_delay_${dll})
    get_filename_component(library_name "${library}" NAME)
    target_link_libraries(${target} PUBLIC
      "$<BUILD_INTERFACE:${library}>"
      "$<INSTALL_INTERFACE:$<INSTALL_PREFIX>/${CMAKE_INSTALL_LIBDIR}/${library_name}>")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_link_options(${target} INTERFACE "-Wl,--delayload=${dll}.dll")
    endif()
    set_property(GLOBAL APPEND PROPERTY ORVANTA_DELAY_LIBRARIES "${library}")
  endforeach()
endfunction()
