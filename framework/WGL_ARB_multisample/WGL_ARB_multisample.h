#pragma once

#include "framework/gl/WGLDeclarations.h"

extern PFNWGLCHOOSEPIXELFORMATARBPROC pfnChoosePixelFormatARB;

// Each leaves the chosen pixel-format index in pixelFormat, or 0 when the
// driver accepts no candidate. They work through a hidden window of their own.
void chooseBestMultisamplePixelFormat(int& pixelFormat);
void chooseMultisamplePixelFormat(int samples, int& pixelFormat);

// The steps behind the two above, run while the hidden window's context is
// current. Each chooser asks wglChoosePixelFormatARB for its candidates, best
// first, and writes pixelFormat only when the driver accepts one.
bool isExtensionListed(const char* name);  // a substring of the GL or WGL list
void chooseBestCSAAPixelFormat(int& pixelFormat);
void chooseCSAAPixelFormat(int samples, int& pixelFormat);
void chooseBestMSAAPixelFormat(int& pixelFormat);
void chooseMSAAPixelFormat(int samples, int& pixelFormat);
