#pragma once

// True when the driver lists the OpenGL or WGL extension of exactly this name.
// The first call reads both extension strings through a hidden window with a
// legacy context of its own, and leaves no context current on the thread,
// whichever was current before. Context creation calls it before it makes the
// OpenGL 3 context, so by init the names are read: a call there only looks the
// name up and leaves the scene's context current.
bool isExtensionSupported(const char* name);

// The WGL extension list for the current device context, through
// wglGetExtensionsStringARB looked up afresh at each call; null when the
// driver lacks it or no context is current.
const char* currentWGLExtensions();
