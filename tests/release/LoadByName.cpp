// Loads each DLL named on the command line by its bare name, as a program's
// load-time imports and the delay-load helper do:
//
//   load_by_name opengl32.dll gdiplus.dll
//
// prints "NAME loaded" or "NAME not loaded" for each; always exits 0.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        std::printf("%s %s\n", argv[i], LoadLibraryA(argv[i]) != NULL ? "loaded" : "not loaded");
    return 0;
}
