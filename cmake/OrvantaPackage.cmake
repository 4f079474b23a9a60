# The framework as a CMake package: `cmake --install` puts its static
# libraries, the headers a scene includes and the package configuration into
# the prefix, all in the component "Development". Another project then writes
#
#   find_package(Orvanta 1.0 REQUIRED)
#   target_link_libraries(myscene PRIVATE Orvanta::framework Orvanta::math)
#   orvanta_add_shader_program(myscene VERTEX Shaders/lit.vert FRAGMENT Shaders/lit.frag)
#
# and gets the include folder, the definitions, the arithmetic options, the
# system libraries and the static link through the targets, and its shaders
# checked and copied beside it (cmake/OrvantaShaders.cmake). Orvanta::math is
# a target of its own: the framework does not use it, and it needs nothing of
# Windows, so a scene links it only when it uses the vectors and matrices.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

option(ORVANTA_INSTALL "Install the framework's libraries, headers and package configuration"
       ${ORVANTA_TOP_LEVEL})

# The framework's targets under their exported names; gl, input and the stack
# protector's runtime come along because the libraries link them.
set(orvanta_exported_targets orvanta_math orvanta_input orvanta_gl orvanta_framework)
if(TARGET orvanta_stack_guard)
  list(APPEND orvanta_exported_targets orvanta_stack_guard)
endif()
foreach(target IN LISTS orvanta_exported_targets)
  string(REGEX REPLACE "^orvanta_" "" exported_name "${target}")
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${exported_name})
endforeach()

if(NOT ORVANTA_INSTALL)
  return()
endif()

# Installed headers keep their folders below include/orvanta, so a scene
# includes "framework/GL3Application.h" against the package as in this tree.
set(ORVANTA_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/orvanta")
foreach(target IN LISTS orvanta_exported_targets)
  target_include_directories(${target} INTERFACE "$<INSTALL_INTERFACE:${ORVANTA_INSTALL_INCLUDEDIR}>")
endforeach()

# What a scene includes, and what those headers include in turn.
set(orvanta_public_headers
  framework/DebugOutput.h
  framework/GL3Application.h
  framework/Keyboard.h
  framework/Mouse.h
  framework/ShaderProgram.h
  framework/ProgramStart.h
  framework/Texture2D.h
  framework/gl/DebugDeclarations.h
  framework/gl/EntryPoints.h
  framework/gl/Extensions.h
  framework/gl/GLCoreDeclarations.inc
  framework/gl/GLCoreEntryPoints.inc
  framework/gl/GLCoreTypes.inc
  framework/gl/GLDeclarations.h
  math/MathUtils.h
  math/Matrix3.h
  math/Matrix4.h
  math/Vector3.h)
foreach(header IN LISTS orvanta_public_headers)
  get_filename_component(folder "${header}" DIRECTORY)
  install(FILES "${PROJECT_SOURCE_DIR}/${header}"
          DESTINATION "${ORVANTA_INSTALL_INCLUDEDIR}/${folder}"
          COMPONENT Development)
endforeach()

install(TARGETS ${orvanta_exported_targets}
        EXPORT OrvantaTargets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development)
set(orvanta_package_dir "${CMAKE_INSTALL_LIBDIR}/cmake/Orvanta")
# The export lists of the delay-loaded DLLs (cmake/OrvantaDelayLoad.cmake),
# from which the configuration makes the delay import libraries for the
# linker of the project that finds the package.
get_property(orvanta_delay_load_exports GLOBAL PROPERTY ORVANTA_DELAY_LOAD_EXPORTS)
if(orvanta_delay_load_exports)
  install(FILES ${orvanta_delay_load_exports} DESTINATION "${orvanta_package_dir}/delay-load" COMPONENT Development)
endif()
install(EXPORT OrvantaTargets
        NAMESPACE Orvanta::
        DESTINATION "${orvanta_package_dir}"
        COMPONENT Development)

# Any 1.x asks for this one; the version rules also refuse a package built for
# the other pointer size, so a 64-bit project never takes the 32-bit libraries,
# and the version file then says that this is why.
write_basic_package_version_file("${PROJECT_BINARY_DIR}/OrvantaVersionRules.cmake"
                                 VERSION ${PROJECT_VERSION}
                                 COMPATIBILITY SameMajorVersion)
math(EXPR ORVANTA_POINTER_BITS "${CMAKE_SIZEOF_VOID_P} * 8")
if(MSVC)
  set(ORVANTA_PACKAGE_KIND "Visual Studio")
else()
  set(ORVANTA_PACKAGE_KIND "MinGW")
endif()
set(ORVANTA_PACKAGE_COMPILER "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
# What the version file names for a project that does not fit: the toolchain
# files for this pointer size (toolchains/<target>[-clang].cmake), and the
# Visual Studio platform.
if(ORVANTA_POINTER_BITS EQUAL 64)
  set(ORVANTA_PACKAGE_MINGW_TARGET x86_64-w64-mingw32)
  set(ORVANTA_PACKAGE_VS_PLATFORM x64)
else()
  set(ORVANTA_PACKAGE_MINGW_TARGET i686-w64-mingw32)
  set(ORVANTA_PACKAGE_VS_PLATFORM Win32)
endif()
configure_file("${PROJECT_SOURCE_DIR}/cmake/OrvantaConfigVersion.cmake.in"
               "${PROJECT_BINARY_DIR}/OrvantaConfigVersion.cmake" @ONLY)
install(FILES "${PROJECT_SOURCE_DIR}/cmake/OrvantaConfig.cmake"
              "${PROJECT_SOURCE_DIR}/cmake/OrvantaDelayImports.cmake"
              "${PROJECT_SOURCE_DIR}/cmake/OrvantaShaders.cmake"
              "${PROJECT_SOURCE_DIR}/cmake/OrvantaCheckShaders.cmake"
              "${PROJECT_BINARY_DIR}/OrvantaConfigVersion.cmake"
              "${PROJECT_BINARY_DIR}/OrvantaVersionRules.cmake"
        DESTINATION "${orvanta_package_dir}"
        COMPONENT Development)

# The cross-compiling toolchain files, so that another project builds for
# Windows from the installed package alone:
#   cmake --toolchain <prefix>/lib/cmake/Orvanta/toolchains/i686-w64-mingw32.cmake
file(GLOB orvanta_toolchain_files "${PROJECT_SOURCE_DIR}/cmake/*mingw*.cmake")
install(FILES ${orvanta_toolchain_files}
        DESTINATION "${orvanta_package_dir}/toolchains"
        COMPONENT Development)
