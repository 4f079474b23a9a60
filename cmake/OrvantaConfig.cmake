# Package configuration of the Orvanta framework: the imported targets
# Orvanta::framework (window, context, frame loop, input, textures, shaders)
# and Orvanta::math (vectors and matrices). The system libraries they need
# are named in the targets, so nothing else has to be found here.
include("${CMAKE_CURRENT_LIST_DIR}/OrvantaTargets.cmake")
