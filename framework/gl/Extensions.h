#pragma once

// True when the driver lists the OpenGL or WGL extension of exactly this name.
// The first call reads both extension strings through a hidden window with a
// legacy context of its own; after it no context is current on the thread.
bool isExtensionSupported(const char* name);

// The WGL extension list for the current device context, through
// wglGetExtensionsStringARB looked up afresh at each call; null when the
// driver lacks it or no context is current.
const char* currentWGLExtensions();
