#pragma once

// GDI+ as the framework and its tests include it. The Windows SDK's GDI+
// headers use unqualified min and max, which NOMINMAX removes, and need the
// COM declarations that WIN32_LEAN_AND_MEAN leaves out.
#include <algorithm>

#include <windows.h>
namespace Gdiplus
{
using std::max;
using std::min;
}  // namespace Gdiplus
#include <objidl.h>
#include <gdiplus.h>
