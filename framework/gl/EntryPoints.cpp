#include "framework/gl/EntryPoints.h"
#include "framework/gl/EntryPointLookup.h"
#include "framework/gl/GLEntryPointTypes.h"

#include <assert.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#if defined(_MSC_VER)
// Microsoft's assert.h declares the report function only without NDEBUG.
extern "C" _ACRTIMP void __cdecl _wassert(const wchar_t* message, const wchar_t* file, unsigned line);
#endif

namespace
{

// The runtime's assertion report, which stays in every build: MinGW's msvcrt
// takes narrow texts, Microsoft's runtime wide ones.
void reportWithRuntime(const char* expression, const char* source, unsigned line)
{
#if defined(_MSC_VER)
    const std::wstring wideExpression(expression, expression + std::strlen(expression));
    const std::wstring wideSource(source, source + std::strlen(source));
    _wassert(wideExpression.c_str(), wideSource.c_str(), line);
#else
    _assert(expression, source, line);
#endif
}

}  // namespace

// The one-function sources define each forwarding function from the list
// without seeing its declaration: here each definition's type is checked
// against the declaration scenes see, calling convention included.
#define ORVANTA_GL_ENTRY_POINT(Result, Name, Parameters, Arguments)                                          \
    static_assert(std::is_same<decltype(gl##Name), Result ORVANTA_GL_APIENTRY Parameters>::value,            \
                  "gl" #Name " is declared otherwise than the loader defines it");
#include "framework/gl/GLCoreEntryPoints.inc"
#undef ORVANTA_GL_ENTRY_POINT

EntryPointLookup entryPointLookup = wglGetProcAddress;
FailedCheckReport failedCheckReport = reportWithRuntime;

EntryPointAddress lookupEntryPoint(const char* name)
{
    const PROC address = entryPointLookup(name);
    // Some Windows drivers answer 1, 2, 3 or -1 for a name they do not offer.
    const std::intptr_t value = reinterpret_cast<std::intptr_t>(address);
    if (value >= -1 && value <= 3)
        return nullptr;
    return reinterpret_cast<EntryPointAddress>(address);
}
