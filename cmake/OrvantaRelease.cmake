# What the program carries when it is handed out, and how it is packed:
#  - Orvanta.exe's version information and application manifest
#    (ORVANTA_RESOURCES, sources of the Orvanta executable);
#  - the same bytes from every build of the same sources, in any folder;
#  - the ZIP archive a Windows user unpacks and runs (cpack in the build
#    folder, or the "package" target), holding only the install component
#    Program: Orvanta.exe (installed with its target), its Content folder and
#    a README.txt.
# Included before the targets, so that the build options apply to all of them.

enable_language(RC)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ORVANTA_ARCHITECTURE 64-bit)
  set(ORVANTA_ARCHIVE_PLATFORM win64)
else()
  set(ORVANTA_ARCHITECTURE 32-bit)
  set(ORVANTA_ARCHIVE_PLATFORM win32)
endif()

# The manifest travels in the resource script for MinGW. Microsoft's linker
# writes a manifest of its own and merges .manifest sources into it; a second
# one in the resource script would clash with it.
set(ORVANTA_MANIFEST "${PROJECT_SOURCE_DIR}/demo/Orvanta.manifest")
set(ORVANTA_RESOURCE_SCRIPT "${PROJECT_BINARY_DIR}/Orvanta.rc")
if(MSVC)
  set(ORVANTA_MANIFEST_RESOURCE "")
  set(ORVANTA_RESOURCES "${ORVANTA_RESOURCE_SCRIPT}" "${ORVANTA_MANIFEST}")
else()
  set(ORVANTA_MANIFEST_RESOURCE "1 24 \"${ORVANTA_MANIFEST}\"")
  set(ORVANTA_RESOURCES "${ORVANTA_RESOURCE_SCRIPT}")
  # The resource compiler does not report the files a script names.
  set_source_files_properties("${ORVANTA_RESOURCE_SCRIPT}" PROPERTIES OBJECT_DEPENDS "${ORVANTA_MANIFEST}")
endif()
configure_file(demo/Orvanta.rc.in "${ORVANTA_RESOURCE_SCRIPT}" @ONLY)

# Reproducible builds: no build folder in any object (__FILE__, debug
# information) and no link time stamp in the executables. The binary folder
# comes last: GCC takes the last matching map, Clang the longest.
if(NOT MSVC)
  add_compile_options(
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=.>")
endif()
if(MINGW)
  add_link_options(-Wl,--no-insert-timestamp)
endif()

# Exploit mitigations Windows applies to the executables: address space
# layout randomisation (high-entropy on 64-bit), no execution of data pages,
# no compatibility shims for terminal servers, and on 32-bit the whole 4 GiB
# a 64-bit Windows gives a large-address-aware program. (Stack protection
# comes with the libraries, ORVANTA_STACK_PROTECTION.)
if(MINGW)
  add_link_options(-Wl,--dynamicbase -Wl,--nxcompat -Wl,--tsaware)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    add_link_options(-Wl,--high-entropy-va)
  else()
    add_link_options(-Wl,--large-address-aware)
  endif()
elseif(MSVC AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  # Visual Studio's linker sets the others by default.
  add_link_options(/LARGEADDRESSAWARE)
endif()

# Packing refuses a folder whose configuration is no release one, before
# cpack builds anything.
get_property(packed_folder_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(NOT packed_folder_multi_config)
  set(packed_folder_multi_config FALSE)
endif()
configure_file(cmake/CPackReleaseOnly.cmake.in "${PROJECT_BINARY_DIR}/CPackReleaseOnly.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/CPackReleaseOnly.cmake")

# The archive. Windows' Notepad before Windows 10 wants CRLF line ends.
configure_file(docs/README.txt.in "${PROJECT_BINARY_DIR}/README.txt" @ONLY NEWLINE_STYLE CRLF)
# GNU strip, which packing runs on the executable, writes the time into the
# file's header unless SOURCE_DATE_EPOCH gives one; the link writes none.
install(CODE "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n  set(ENV{SOURCE_DATE_EPOCH} 0)\nendif()"
        COMPONENT Program)
install(DIRECTORY Content DESTINATION . COMPONENT Program)
install(FILES "${PROJECT_BINARY_DIR}/README.txt" DESTINATION . COMPONENT Program)

# One archive of the Program component alone, its files in one folder named
# like the archive: other components (such as the framework's headers and
# libraries for developers) stay out of it.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-${ORVANTA_ARCHIVE_PLATFORM}")
set(CPACK_COMPONENTS_ALL Program)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The archive's Orvanta.exe carries no symbol table (the build folder keeps
# the full one for debugging), and a SHA-256 file, in the format
# "sha256sum -c" reads, lies beside the archive.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
include(CPack)
