/*
 * Answers whether an extension is offered by splitting the driver's GL and WGL lists into one set
 * of whole names. The set is filled through a hidden window's context and kept for later calls,
 * which then only search it. The WGL list can also be fetched on its own for whichever context is
 * current.
 */
#include "framework/gl/Extensions.h"

#include "framework/gl/EntryPointLookup.h"
#include "framework/gl/EntryPoints.h"
#include "framework/gl/HiddenGLWindow.h"
#include "framework/gl/WGLDeclarations.h"

#include <set>
#include <string>

namespace
{

std::set<std::string>& extensionNames()
{
    static std::set<std::string> names;
    return names;
}

// White space of the classic locale.
bool separatesNames(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Each word of the list, a run of bytes between white space, is one name.
void addNames(std::set<std::string>& names, const char* list)
{
    const char* next = list;
    while (*next != '\0')
    {
        while (*next != '\0' && separatesNames(*next))
            ++next;
        const char* const word = next;
        while (*next != '\0' && !separatesNames(*next))
            ++next;
        // The word is empty when the list ends in white space: "A B " adds A and B, then a last
        // pass adds nothing.
        if (next != word)
            names.emplace(word, next);
    }
}

// Reads both extension lists through a hidden window's legacy context.
void readExtensionNames(std::set<std::string>& names)
{
    static HiddenGLWindow window;
    if (window.open())
    {
        if (const GLubyte* glList = glGetString(GL_EXTENSIONS))
            addNames(names, reinterpret_cast<const char*>(glList));
        if (const char* wglList = currentWGLExtensions())
            addNames(names, wglList);
    }
    window.close();
}

}  // namespace

const char* currentWGLExtensions()
{
    // Looked up without the failed-check report, so a driver lacking this function just yields
    // null.
    const auto getExtensionsString = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
        reinterpret_cast<void (*)()>(lookupEntryPoint("wglGetExtensionsStringARB")));
    return getExtensionsString != nullptr ? getExtensionsString(wglGetCurrentDC()) : nullptr;
}

bool isExtensionSupported(const char* name)
{
    std::set<std::string>& names = extensionNames();
    // An empty set means nothing has been read, so a failed read is tried again at the next call.
    if (names.empty())
        readExtensionNames(names);
    return names.count(name) != 0;
}
