#include <cstring>

#include "demo/Demo.h"
#include "framework/ProgramStart.h"

// Orvanta.exe's scene and settings, with reloadShaders on when the command
// line is "reload", so that a benchmark compares the frame loop with and
// without it and nothing else.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    if (!secureProgramStart())
        return 1;
    Demo demo;
    demo.samples = -1;
    demo.startFullScreen = false;
    demo.reloadShaders = std::strcmp(commandLine, "reload") == 0;
    return demo.run();
}
