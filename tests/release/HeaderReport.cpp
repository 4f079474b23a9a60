// Reads what the Windows loader reads from an executable's PE headers:
//
//   header_report EXE
//
// prints, one item a line,
//
//   Machine 014c                      (hexadecimal; 8664 for x86-64)
//   Characteristics LARGE_ADDRESS_AWARE ...   (the flags named below that are set)
//   DllCharacteristics DYNAMIC_BASE NX_COMPAT ...
//   SymbolTable 374784 0              (its file offset and number of symbols;
//                                      long section names follow the offset)
//   Import KERNEL32.dll               (each DLL loaded before the program starts,
//   ImportFunction KERNEL32.dll Sleep  followed by each function taken from it,
//   ImportFunction KERNEL32.dll #12    by name or ordinal)
//   DelayImport opengl32.dll          (the same for each DLL the delay-import
//   DelayImportFunction opengl32.dll glClear   directory lists)
//
// Exits 1 when the file is not a PE executable it can read, saying why on stderr.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{

struct Flag
{
    unsigned value;
    const char* name;
};

const Flag characteristics[] = {{IMAGE_FILE_LARGE_ADDRESS_AWARE, "LARGE_ADDRESS_AWARE"},
                                {IMAGE_FILE_RELOCS_STRIPPED, "RELOCS_STRIPPED"}};
const Flag dllCharacteristics[] = {{IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA, "HIGH_ENTROPY_VA"},
                                   {IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE, "DYNAMIC_BASE"},
                                   {IMAGE_DLLCHARACTERISTICS_NX_COMPAT, "NX_COMPAT"},
                                   {IMAGE_DLLCHARACTERISTICS_GUARD_CF, "GUARD_CF"},
                                   {IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE, "TERMINAL_SERVER_AWARE"}};

class Image
{
public:
    explicit Image(std::vector<unsigned char> bytes) : bytes(std::move(bytes)) {}

    // Copies a structure from the file offset; false past the end.
    template <typename T>
    bool read(std::size_t offset, T& value) const
    {
        if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
            return false;
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
        return true;
    }

    // The NUL-terminated text at the file offset; empty when it runs past the end.
    std::string text(std::size_t offset) const
    {
        for (std::size_t end = offset; end < bytes.size(); ++end)
            if (bytes[end] == 0)
                return std::string(reinterpret_cast<const char*>(bytes.data()) + offset, end - offset);
        return std::string();
    }

    std::vector<IMAGE_SECTION_HEADER> sections;

private:
    std::vector<unsigned char> bytes;
};

bool fail(const char* what)
{
    std::fprintf(stderr, "header_report: %s\n", what);
    return false;
}

void printFlags(const char* label, unsigned set, const Flag* flags, std::size_t count)
{
    std::printf("%s", label);
    for (std::size_t i = 0; i < count; ++i)
        if (set & flags[i].value)
            std::printf(" %s", flags[i].name);
    std::printf("\n");
}

// The file offset of a relative virtual address; 0 when no section holds it.
std::size_t fileOffset(const Image& image, DWORD rva)
{
    for (const IMAGE_SECTION_HEADER& section : image.sections)
    {
        const DWORD size = std::max(section.Misc.VirtualSize, section.SizeOfRawData);
        if (rva >= section.VirtualAddress && rva - section.VirtualAddress < size)
            return section.PointerToRawData + (rva - section.VirtualAddress);
    }
    return 0;
}

// Prints a line "label DLL NAME" (or "#ORDINAL") for each entry of the
// function-name table at the relative virtual address, whose entries are of
// type Thunk (32-bit in PE32, 64-bit in PE32+) and end with a zero.
template <typename Thunk>
bool printFunctions(const Image& image, DWORD table, const char* label, const std::string& dll)
{
    const Thunk byOrdinal = Thunk(1) << (sizeof(Thunk) * 8 - 1);
    std::size_t offset = fileOffset(image, table);
    if (offset == 0)
        return fail("a function-name table lies outside every section");
    Thunk entry = 0;
    for (; image.read(offset, entry) && entry != 0; offset += sizeof(entry))
    {
        if (entry & byOrdinal)
        {
            std::printf("%s %s #%u\n", label, dll.c_str(), static_cast<unsigned>(entry & 0xFFFF));
            continue;
        }
        // The name follows a two-byte hint.
        const std::size_t name = fileOffset(image, static_cast<DWORD>(entry));
        if (name == 0)
            return fail("a function name lies outside every section");
        std::printf("%s %s %s\n", label, dll.c_str(), image.text(name + 2).c_str());
    }
    return true;
}

// The fields of an import table's entry, Descriptor being its type.
template <typename Descriptor>
struct ImportTable
{
    const char* label;
    const char* functionLabel;
    DWORD (*dllName)(const Descriptor&);
    DWORD (*functionNames)(const Descriptor&);
};

// Prints the DLL name of each descriptor of the table at the directory, each
// followed by the functions taken from it.
template <typename Thunk, typename Descriptor>
bool printImports(const Image& image, const IMAGE_DATA_DIRECTORY& directory,
                  const ImportTable<Descriptor>& table)
{
    if (directory.VirtualAddress == 0)
        return true;
    std::size_t offset = fileOffset(image, directory.VirtualAddress);
    if (offset == 0)
        return fail("an import table lies outside every section");
    Descriptor descriptor;
    for (; image.read(offset, descriptor) && table.dllName(descriptor) != 0; offset += sizeof(descriptor))
    {
        const std::size_t name = fileOffset(image, table.dllName(descriptor));
        if (name == 0)
            return fail("a DLL name lies outside every section");
        const std::string dll = image.text(name);
        std::printf("%s %s\n", table.label, dll.c_str());
        if (!printFunctions<Thunk>(image, table.functionNames(descriptor), table.functionLabel, dll))
            return false;
    }
    return true;
}

DWORD importName(const IMAGE_IMPORT_DESCRIPTOR& descriptor)
{
    return descriptor.Name;
}

// Some linkers leave the import's own name table out; the address table
// holds the same entries in the file.
DWORD importFunctionNames(const IMAGE_IMPORT_DESCRIPTOR& descriptor)
{
    return descriptor.OriginalFirstThunk != 0 ? descriptor.OriginalFirstThunk : descriptor.FirstThunk;
}

DWORD delayImportName(const IMAGE_DELAYLOAD_DESCRIPTOR& descriptor)
{
    return descriptor.DllNameRVA;
}

DWORD delayImportFunctionNames(const IMAGE_DELAYLOAD_DESCRIPTOR& descriptor)
{
    return descriptor.ImportNameTableRVA;
}

const ImportTable<IMAGE_IMPORT_DESCRIPTOR> imports = {"Import", "ImportFunction", importName,
                                                      importFunctionNames};
const ImportTable<IMAGE_DELAYLOAD_DESCRIPTOR> delayImports = {"DelayImport", "DelayImportFunction",
                                                              delayImportName, delayImportFunctionNames};

// The optional header's fields this report needs, alike in PE32 and PE32+;
// Thunk is the width of an import table's entries.
template <typename OptionalHeader, typename Thunk>
bool report(Image& image, std::size_t optionalHeaderOffset, const IMAGE_FILE_HEADER& file)
{
    OptionalHeader optional;
    if (!image.read(optionalHeaderOffset, optional))
        return fail("the optional header is cut short");
    printFlags("DllCharacteristics", optional.DllCharacteristics, dllCharacteristics,
               sizeof(dllCharacteristics) / sizeof(dllCharacteristics[0]));

    std::size_t offset = optionalHeaderOffset + file.SizeOfOptionalHeader;
    for (WORD i = 0; i < file.NumberOfSections; ++i, offset += sizeof(IMAGE_SECTION_HEADER))
    {
        IMAGE_SECTION_HEADER section;
        if (!image.read(offset, section))
            return fail("the section table is cut short");
        image.sections.push_back(section);
    }
    if (optional.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT)
        return fail("the optional header lists too few directories");
    const IMAGE_DATA_DIRECTORY* directories = optional.DataDirectory;
    return printImports<Thunk>(image, directories[IMAGE_DIRECTORY_ENTRY_IMPORT], imports) &&
           printImports<Thunk>(image, directories[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT], delayImports);
}

bool reportHeaders(Image& image)
{
    IMAGE_DOS_HEADER dos;
    DWORD signature = 0;
    IMAGE_FILE_HEADER file;
    WORD magic = 0;
    if (!image.read(0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE)
        return fail("no MZ header");
    const std::size_t fileHeaderOffset = std::size_t(dos.e_lfanew) + sizeof(signature);
    if (!image.read(dos.e_lfanew, signature) || signature != IMAGE_NT_SIGNATURE ||
        !image.read(fileHeaderOffset, file))
        return fail("no PE header");
    std::printf("Machine %04x\n", file.Machine);
    printFlags("Characteristics", file.Characteristics, characteristics,
               sizeof(characteristics) / sizeof(characteristics[0]));
    std::printf("SymbolTable %lu %lu\n", static_cast<unsigned long>(file.PointerToSymbolTable),
                static_cast<unsigned long>(file.NumberOfSymbols));

    const std::size_t optionalHeaderOffset = fileHeaderOffset + sizeof(file);
    if (!image.read(optionalHeaderOffset, magic))
        return fail("no optional header");
    if (magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC)
        return report<IMAGE_OPTIONAL_HEADER32, DWORD>(image, optionalHeaderOffset, file);
    if (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC)
        return report<IMAGE_OPTIONAL_HEADER64, ULONGLONG>(image, optionalHeaderOffset, file);
    return fail("an optional header of neither PE32 nor PE32+");
}

bool readFile(const char* path, std::vector<unsigned char>& bytes)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return fail("cannot open the file");
    unsigned char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    const bool complete = std::ferror(file) == 0;
    std::fclose(file);
    return complete || fail("cannot read the file");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: header_report EXE\n");
        return 2;
    }
    std::vector<unsigned char> bytes;
    if (!readFile(argv[1], bytes))
        return 1;
    Image image(std::move(bytes));
    return reportHeaders(image) ? 0 : 1;
}
