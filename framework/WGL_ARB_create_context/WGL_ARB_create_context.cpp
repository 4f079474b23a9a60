#include "framework/WGL_ARB_create_context/WGL_ARB_create_context.h"

#include "framework/gl/EntryPointLookup.h"

PFNWGLCREATECONTEXTATTRIBSARBPROC pfnCreateContextAttribsARB = nullptr;

namespace
{

// Needs a context current on hDC, which the lookup answers for.
HGLRC createWithCurrentContext(HDC hDC, const int* attribList)
{
    if (!ORVANTA_RESOLVE_ENTRY_POINT(pfnCreateContextAttribsARB, "wglCreateContextAttribsARB",
                                     "WGL_ARB_create_context"))
        return nullptr;
    return pfnCreateContextAttribsARB(hDC, nullptr, attribList);
}

}  // namespace

HGLRC createContextAttribs(HDC hDC, const int* attribList)
{
    const HGLRC current = wglGetCurrentContext();
    if (current != nullptr)
    {
        if (!wglMakeCurrent(hDC, current))
            return nullptr;
        return createWithCurrentContext(hDC, attribList);
    }

    // Without a current context the entry point cannot be found: borrow a
    // legacy context on hDC, whose pixel format is already set.
    const HGLRC temporary = wglCreateContext(hDC);
    if (temporary == nullptr)
        return nullptr;
    if (!wglMakeCurrent(hDC, temporary))
    {
        wglDeleteContext(temporary);
        return nullptr;
    }
    const HGLRC context = createWithCurrentContext(hDC, attribList);
    wglMakeCurrent(hDC, nullptr);
    wglDeleteContext(temporary);
    return context;
}
