// The framework's default scene on its own: a window cleared to blue each
// frame. Used to check the framework from outside and as a frame-rate
// baseline. Given "WIDTH HEIGHT" it asks for a client area of that size.
#include <cstdlib>

#include "framework/GL3Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    GL3Application application;
    application.samples = -1;
    char* afterWidth = commandLine;
    application.clientWidth = static_cast<int>(std::strtol(commandLine, &afterWidth, 10));
    application.clientHeight = static_cast<int>(std::strtol(afterWidth, nullptr, 10));
    return application.run();
}
