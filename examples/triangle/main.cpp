#include "Triangle.h"

#include "framework/ProgramStart.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Before anything else: the system's own OpenGL and GDI+ DLLs, and the
    // program's own folder for its Shaders.
    if (!secureProgramStart())
        return 1;
    Triangle triangle;
    triangle.title = "Triangle";
    triangle.samples = -1;  // the best multisample format the driver offers
    triangle.startFullScreen = false;
#ifdef ORVANTA_DEBUG_BUILD
    // A Debug build writes each GL error the driver reports and stops at the
    // first, and rebuilds a shader program when one of its files is saved.
    triangle.debugContext = true;
    triangle.stopOnGLError = true;
    triangle.reloadShaders = true;
#endif
    return triangle.run();
}
