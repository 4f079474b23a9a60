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
    // A Debug build writes each GL error the driver reports and stops at the first.
    triangle.debugContext = true;
    triangle.stopOnGLError = true;
#endif
    return triangle.run();
}
