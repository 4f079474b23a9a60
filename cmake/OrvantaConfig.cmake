# Package configuration of the Orvanta framework: the imported targets
# Orvanta::framework (window, context, frame loop, input, textures, shaders)
# and Orvanta::math (vectors and matrices), and orvanta_add_shader_program
# (OrvantaShaders.cmake), which copies a scene's shaders beside its
# executable and checks them when the scene is built. The system libraries
# the targets need are named in them, so nothing else has to be found here;
# the delay import libraries they link are made from the export lists in
# delay-load/ for this project's own linker, in its build folder.
include("${CMAKE_CURRENT_LIST_DIR}/OrvantaDelayImports.cmake")
orvanta_delay_import_targets("${CMAKE_CURRENT_LIST_DIR}/delay-load" "${CMAKE_BINARY_DIR}/orvanta-delay-load")
include("${CMAKE_CURRENT_LIST_DIR}/OrvantaTargets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/OrvantaShaders.cmake")
