#include "framework/gl/EntryPoints.h"
#include "framework/gl/EntryPointLookup.h"

#include <assert.h>
#include <cstdint>
#include <cstring>
#include <string>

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

EntryPointLookup entryPointLookup = wglGetProcAddress;
FailedCheckReport failedCheckReport = reportWithRuntime;

PROC lookupEntryPoint(const char* name)
{
    const PROC address = entryPointLookup(name);
    // Some Windows drivers answer 1, 2, 3 or -1 for a name they do not offer.
    const std::intptr_t value = reinterpret_cast<std::intptr_t>(address);
    if (value >= -1 && value <= 3)
        return nullptr;
    return address;
}
