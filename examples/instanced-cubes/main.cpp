#include "InstancedCubes.h"

#include "framework/ProgramStart.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Before anything else: the system's own OpenGL and GDI+ DLLs, and the
    // program's own folder for its Shaders.
    if (!secureProgramStart())
        return 1;
    InstancedCubes cubes;
    cubes.title = "Instanced cubes";
    cubes.samples = 0;  // the plain format: the cubes are drawn into a framebuffer object of their own
    cubes.startFullScreen = false;
#ifdef ORVANTA_DEBUG_BUILD
    // A Debug build writes each GL error the driver reports and stops at the
    // first, and rebuilds a shader program when one of its files is saved.
    cubes.debugContext = true;
    cubes.stopOnGLError = true;
    cubes.reloadShaders = true;
    // And its window can be resized: the picture follows the client size.
    cubes.resizable = true;
#endif
    return cubes.run();
}
