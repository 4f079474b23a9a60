#pragma once

// Points one entry of this program's import table at a replacement for the
// scope, so that the program's own calls to a system function (GdipAlloc,
// glTexParameteri, ...) reach the replacement, and restores it afterwards.
// The system libraries themselves keep calling the real function.

#include <windows.h>

class ImportPatch
{
public:
    // module is the imported library's file name ("gdiplus.dll"), function
    // the name it is imported by.
    ImportPatch(const char* module, const char* function, const void* replacement);
    ~ImportPatch();
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;

    // False when the program imports no such function, or has not yet
    // called a delay-loaded one (its slot is filled at the first call).
    bool applied() const { return slot != nullptr; }

    // The real function, for a replacement that passes calls on.
    template <typename Function>
    Function original() const
    {
        return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(saved));
    }

private:
    void** slot = nullptr;
    void* saved = nullptr;
};
