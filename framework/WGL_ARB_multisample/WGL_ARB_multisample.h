#pragma once

#include "framework/gl/EntryPoints.h"

extern PFNWGLCHOOSEPIXELFORMATARBPROC pfnChoosePixelFormatARB;

// Each leaves the chosen pixel-format index in pixelFormat, or 0 when the
// driver accepts no candidate. They work through a hidden window of their own.
void chooseBestMultisamplePixelFormat(int& pixelFormat);
void chooseMultisamplePixelFormat(int samples, int& pixelFormat);
