/*
 * Checks the extension list, looks the function up and calls it, stopping at the first step that
 * fails.
 */
#include "framework/WGL_EXT_swap_control/WGL_EXT_swap_control.h"

#include "framework/gl/EntryPointLookup.h"
#include "framework/gl/Extensions.h"
#include "framework/gl/WGLDeclarations.h"

std::string setSwapInterval(int interval)
{
    const std::string notSet = "Swap interval " + std::to_string(interval) + " not set: ";
    // The list is asked first, since a non-null address alone does not prove that the driver
    // supports the function.
    const auto swapInterval =
        isExtensionSupported("WGL_EXT_swap_control")
            ? reinterpret_cast<PFNWGLSWAPINTERVALEXTPROC>(lookupEntryPoint("wglSwapIntervalEXT"))
            : nullptr;
    if (swapInterval == nullptr)
        return notSet + "the driver offers no WGL_EXT_swap_control.";
    if (!swapInterval(interval))
        return notSet + "wglSwapIntervalEXT refused it.";
    return "";
}
