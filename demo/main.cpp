#include "demo/Demo.h"
#include "framework/ProgramStart.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    if (!secureProgramStart())
        return 1;
    Demo demo;
    demo.samples = -1;
    demo.startFullScreen = false;
#ifdef ORVANTA_DEBUG_BUILD
    // A Debug build writes each GL error the driver reports and stops at the
    // first, and rebuilds a shader program when one of its files is saved.
    demo.debugContext = true;
    demo.stopOnGLError = true;
    demo.reloadShaders = true;
#endif
    const int result = demo.run();
    return result;
}
