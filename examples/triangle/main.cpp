#include "Triangle.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    Triangle triangle;
    triangle.title = "Triangle";
    triangle.samples = -1;  // the best multisample format the driver offers
    triangle.startFullScreen = false;
    return triangle.run();
}
