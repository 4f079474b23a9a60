#include "framework/GL3Application.h"

#include <array>
#include <stdexcept>

#include "framework/DebugOutput.h"
#include "framework/RunLog.h"
#include "framework/WGL_ARB_create_context/WGL_ARB_create_context.h"
#include "framework/WGL_ARB_multisample/WGL_ARB_multisample.h"
#include "framework/WGL_EXT_swap_control/WGL_EXT_swap_control.h"
#include "framework/gl/Extensions.h"
#include "framework/gl/PixelFormatDescriptor.h"

namespace
{
// Forward-compatible OpenGL 3 contexts, most wanted first; each list ends
// with 0.
using ContextAttributes = std::array<int, 9>;
// clang-format off
const ContextAttributes contextAttributeLists[] = {
    {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 2,
     WGL_CONTEXT_FLAGS_ARB, WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB,
     WGL_CONTEXT_PROFILE_MASK_ARB, WGL_CONTEXT_CORE_PROFILE_BIT_ARB, 0},
    {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 1,
     WGL_CONTEXT_FLAGS_ARB, WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB, 0},
    {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 0,
     WGL_CONTEXT_FLAGS_ARB, WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB, 0},
};
// clang-format on

// One attempt's list with its WGL_CONTEXT_FLAGS_ARB value set to flags.
ContextAttributes withContextFlags(ContextAttributes attributes, int flags)
{
    for (std::size_t i = 0; attributes[i] != 0; i += 2)
    {
        if (attributes[i] == WGL_CONTEXT_FLAGS_ARB)
            attributes[i + 1] = flags;
    }
    return attributes;
}

// Double-buffered; on Windows 6 and later also fit for desktop composition.
PIXELFORMATDESCRIPTOR mainWindowPixelFormat(DWORD windowsMajorVersion)
{
    DWORD flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    if (windowsMajorVersion >= 6)
        flags |= PFD_SUPPORT_COMPOSITION;
    return rgbaPixelFormatDescriptor(flags);
}

int choosePixelFormatIndex(HDC hDC, int samples, const PIXELFORMATDESCRIPTOR& descriptor)
{
    int index = 0;
    if (samples == -1)
        chooseBestMultisamplePixelFormat(index);
    else if (samples != 0)
        chooseMultisamplePixelFormat(samples, index);

    // No multisample format: the plain choice, without complaint.
    if (index == 0)
        index = ChoosePixelFormat(hDC, &descriptor);
    return index;
}
}  // namespace

// Throws std::runtime_error naming the failed step; whatever was obtained
// stays in hDC and hRC for teardownGL.
void GL3Application::createGL3Context()
{
    hDC = GetDC(hWnd);
    if (!hDC)
        throw std::runtime_error("GetDC() failed.");

    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    if (!GetVersionExA(&version))
        throw std::runtime_error("GetVersionEx() failed.");

    const PIXELFORMATDESCRIPTOR descriptor = mainWindowPixelFormat(version.dwMajorVersion);
    const int pixelFormat = choosePixelFormatIndex(hDC, samples, descriptor);
    if (!SetPixelFormat(hDC, pixelFormat, &descriptor))
        throw std::runtime_error("SetPixelFormat() failed.");

    if (!isExtensionSupported("WGL_ARB_create_context"))
        throw std::runtime_error("Required extension WGL_ARB_create_context is not supported.");

    const bool anisotropicFiltering = isExtensionSupported("GL_EXT_texture_filter_anisotropic");
    if (!anisotropicFiltering)
        maxAnisotropy = 1;

    // stopOnGLError cannot stop on errors it does not see: it turns the output on too.
    const bool debugOutputOn = debugContext || stopOnGLError;
    const int flags =
        WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB | (debugOutputOn ? WGL_CONTEXT_DEBUG_BIT_ARB : 0);
    for (const auto& list : contextAttributeLists)
    {
        hRC = createContextAttribs(hDC, withContextFlags(list, flags).data());
        if (hRC)
            break;
    }
    if (!hRC)
        throw std::runtime_error("wglCreateContextAttribsARB() failed for OpenGL 3 context.");

    if (!wglMakeCurrent(hDC, hRC))
        throw std::runtime_error("wglMakeCurrent() failed for OpenGL 3 context.");
    if (debugOutputOn)
        debugOutput = std::make_unique<DebugOutput>(*this, stopOnGLError);

    if (anisotropicFiltering)
        glGetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);

    // The swap interval asked for, if any; a driver that does not take it
    // gets a line, and the run goes on at the driver's own.
    if (swapInterval >= 0)
    {
        const std::string notSet = setSwapInterval(swapInterval);
        if (!notSet.empty())
            writeToRunLog(notSet);
    }
}

// Safe at every stage and when called again: releases only what exists.
void GL3Application::teardownGL()
{
    for (const std::shared_ptr<Texture2D>& texture : textures)
    {
        glDeleteTextures(1, &texture->id);
        texture->id = 0;
    }

    if (hDC)
    {
        if (hRC)
        {
            wglMakeCurrent(hDC, NULL);
            wglDeleteContext(hRC);
            hRC = NULL;
            debugOutput.reset();
        }
        ReleaseDC(hWnd, hDC);
        hDC = NULL;
    }

    // Fails while the window still exists (the error path); that is harmless.
    UnregisterClassA(windowClass.lpszClassName, hInstance);
}

void GL3Application::checkGLErrors(const char* step) const
{
    if (debugOutput)
        debugOutput->checkStep(step);
}

void GL3Application::enterGLStep(const char* step) const
{
    if (debugOutput)
        debugOutput->enterStep(step);
}
