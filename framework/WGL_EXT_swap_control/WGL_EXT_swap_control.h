#pragma once

#include <string>

// Asks the driver of the current context to wait for interval display
// refreshes at each swap (0: none, 1: one, the vertical sync), through
// WGL_EXT_swap_control's wglSwapIntervalEXT, looked up afresh through the
// loader's lookup. The extension names must have been read already, as
// context creation does (isExtensionSupported would otherwise leave no
// context current). Empty when the driver took the interval; otherwise the
// reason as one line: the driver offers no swap control, or refuses the
// interval.
std::string setSwapInterval(int interval);
