#include "framework/FileBytes.h"

#include <algorithm>
#include <new>

#include <windows.h>

namespace
{

// Reads up to the text's size in bytes into it from the start of file, a
// piece at a time; a shorter file leaves the rest as it was.
void readInto(HANDLE file, std::string& text, std::size_t piece)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        const DWORD wanted = static_cast<DWORD>(std::min(piece, text.size() - done));
        DWORD got = 0;
        if (!ReadFile(file, &text[done], wanted, &got, NULL) || got == 0)
            return;
        done += got;
    }
}

}  // namespace

std::string fileBytes(const char* path, std::size_t piece)
{
    std::string bytes;
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    LARGE_INTEGER length = {};
    if (GetFileSizeEx(file, &length) && length.QuadPart > 0 &&
        static_cast<unsigned long long>(length.QuadPart) <= bytes.max_size())
    {
        try
        {
            bytes.resize(static_cast<std::size_t>(length.QuadPart));
            readInto(file, bytes, piece);
        }
        catch (const std::bad_alloc&)
        {
            bytes = std::string();
        }
    }
    // Nothing was written; a failed close loses nothing.
    CloseHandle(file);
    return bytes;
}
