#include "InstancedCubes.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    InstancedCubes cubes;
    cubes.title = "Instanced cubes";
    cubes.samples = 0;  // the plain format: the cubes are drawn into a framebuffer object of their own
    cubes.startFullScreen = false;
    return cubes.run();
}
