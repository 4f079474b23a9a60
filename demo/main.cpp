#include "demo/Demo.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    Demo demo;
    demo.samples = -1;
    demo.startFullScreen = false;
    const int result = demo.run();
    return result;
}
