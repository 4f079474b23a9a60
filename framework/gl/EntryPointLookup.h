#pragma once

// Where the loader looks entry points up, and its steps on first use
// (EntryPointResolution.h), with the pointers they fill (EntryPoints.h).

#include "framework/gl/EntryPointResolution.h"
#include "framework/gl/EntryPoints.h"

// Finds an entry point of the current context by name; wglGetProcAddress
// unless replaced (a driver double can stand in here).
using EntryPointLookup = PROC(WINAPI*)(LPCSTR name);
extern EntryPointLookup entryPointLookup;
