// The framework's default scene on its own: a window cleared to blue each
// frame. Used to check the framework from outside and as a frame-rate baseline.
#include "framework/GL3Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    GL3Application application;
    application.samples = -1;
    return application.run();
}
