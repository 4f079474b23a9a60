#include "ImportPatch.h"

#include <cstdint>

namespace
{
template <typename T>
T* at(HMODULE base, std::uintptr_t offset)
{
    return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(base) + offset);
}

void** findSlotHolding(void** slot, void** end, const void* address)
{
    for (; slot < end; ++slot)
        if (*slot == address)
            return slot;
    return nullptr;
}

// The import-address-table slot through which this program calls function:
// the slot that holds the function's address. Load-time imports hold it from
// the start, delay-loaded ones from their first call. GNU ld lays the slots
// of delay-loaded DLLs among the load-time ones and lists no delay-import
// directory; LLD and Visual Studio list them there.
void** findImportSlot(const char* module, const char* function)
{
    const HMODULE library = GetModuleHandleA(module);
    const FARPROC address = library ? GetProcAddress(library, function) : nullptr;
    if (address == nullptr)
        return nullptr;
    const void* const target = reinterpret_cast<const void*>(address);

    const HMODULE base = GetModuleHandleA(NULL);
    const IMAGE_NT_HEADERS* headers = at<IMAGE_NT_HEADERS>(base, at<IMAGE_DOS_HEADER>(base, 0)->e_lfanew);
    const IMAGE_DATA_DIRECTORY* directories = headers->OptionalHeader.DataDirectory;
    const IMAGE_DATA_DIRECTORY& table = directories[IMAGE_DIRECTORY_ENTRY_IAT];
    void** const first = at<void*>(base, table.VirtualAddress);
    if (void** slot = findSlotHolding(first, first + table.Size / sizeof(void*), target))
        return slot;

    const IMAGE_DATA_DIRECTORY& delayed = directories[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT];
    if (delayed.VirtualAddress == 0)
        return nullptr;
    for (const IMAGE_DELAYLOAD_DESCRIPTOR* dll = at<IMAGE_DELAYLOAD_DESCRIPTOR>(base, delayed.VirtualAddress);
         dll->DllNameRVA != 0; ++dll)
    {
        for (void** slot = at<void*>(base, dll->ImportAddressTableRVA); *slot != nullptr; ++slot)
            if (*slot == target)
                return slot;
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
