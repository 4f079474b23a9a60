#include "demo/Demo.h"
#include "framework/ProgramStart.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    if (!secureProgramStart())
        return 1;
    Demo demo;
    demo.samples = -1;
    demo.startFullScreen = false;
    const int result = demo.run();
    return result;
}
