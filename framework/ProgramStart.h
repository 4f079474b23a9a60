#pragma once

// What a program's entry point calls first, before anything loads a DLL or
// reads a file:
//  - opengl32.dll and gdiplus.dll, which the framework delay-loads, and
//    uxtheme.dll, windowscodecs.dll and msimg32.dll, which system components
//    load by bare name, are loaded by their full path in the Windows system
//    folder, and their own imports from there too, so a DLL of any of these
//    names in the program's folder or the working directory is never loaded:
//    every later load by bare name, the delay-load helper's included, takes
//    the module already loaded;
//  - the folder of the program's own executable becomes the working
//    directory, so relative paths ("Content\\...") name the program's own
//    files wherever it was started from.
// When opengl32.dll, gdiplus.dll or the working directory fails it shows a
// message box titled "GL3Application Unhandled Exception" saying which and
// returns false; the entry point then returns 1. The other three the
// program does without.
bool secureProgramStart();
