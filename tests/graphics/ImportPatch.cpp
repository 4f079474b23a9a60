#include "ImportPatch.h"

#include <cstdint>

namespace
{
template <typename T>
T* at(HMODULE base, std::uintptr_t offset)
{
    return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(base) + offset);
}

// The import-address-table slot through which this program calls function.
void** findImportSlot(const char* module, const char* function)
{
    const HMODULE base = GetModuleHandleA(NULL);
    const IMAGE_NT_HEADERS* headers = at<IMAGE_NT_HEADERS>(base, at<IMAGE_DOS_HEADER>(base, 0)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return nullptr;

    for (const IMAGE_IMPORT_DESCRIPTOR* library = at<IMAGE_IMPORT_DESCRIPTOR>(base, imports.VirtualAddress);
         library->Name != 0; ++library)
    {
        if (lstrcmpiA(at<char>(base, library->Name), module) != 0 || library->OriginalFirstThunk == 0)
            continue;
        const IMAGE_THUNK_DATA* names = at<IMAGE_THUNK_DATA>(base, library->OriginalFirstThunk);
        IMAGE_THUNK_DATA* addresses = at<IMAGE_THUNK_DATA>(base, library->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses)
        {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const IMAGE_IMPORT_BY_NAME* name = at<IMAGE_IMPORT_BY_NAME>(base, names->u1.AddressOfData);
            if (lstrcmpA(reinterpret_cast<const char*>(name->Name), function) == 0)
                return reinterpret_cast<void**>(&addresses->u1.Function);
        }
    }
    return nullptr;
}

bool writeSlot(void** slot, void* value)
{
    DWORD protection = 0;
    if (!VirtualProtect(slot, sizeof(*slot), PAGE_READWRITE, &protection))
        return false;
    *slot = value;
    VirtualProtect(slot, sizeof(*slot), protection, &protection);
    return true;
}
}  // namespace

ImportPatch::ImportPatch(const char* module, const char* function, const void* replacement)
{
    void** found = findImportSlot(module, function);
    if (!found)
        return;
    void* const real = *found;
    if (writeSlot(found, const_cast<void*>(replacement)))
    {
        slot = found;
        saved = real;
    }
}

ImportPatch::~ImportPatch()
{
    if (slot)
        writeSlot(slot, saved);
}
