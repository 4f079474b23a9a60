#include "framework/gl/EntryPoints.h"

// Calls one entry point of the loader and is never run: its link should take
// that entry point's pointer from the library and no other.
int main()
{
    glUseProgram(0);
    return 0;
}
