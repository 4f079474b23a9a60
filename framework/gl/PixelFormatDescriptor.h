#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The descriptor of an RGBA pixel format with 24 colour and 16 depth bits in
// the main plane, with the given flags; no alpha, accumulation, stencil or
// auxiliary buffers, and every shift and mask 0.
inline PIXELFORMATDESCRIPTOR rgbaPixelFormatDescriptor(DWORD flags)
{
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    descriptor.nVersion = 1;
    descriptor.dwFlags = flags;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 24;
    descriptor.cDepthBits = 16;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    return descriptor;
}
