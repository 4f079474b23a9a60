// Reads back what Windows reads from an executable before and while it runs:
//
//   resource_report EXE MANIFEST_OUT
//
// prints the version information, one item a line,
//
//   FileVersion 1.0.0.0             (the fixed part)
//   ProductVersion 1.0.0.0
//   String ProductName=Orvanta      (the string table the translation names)
//   ...
//   ManifestIds 1                   (the names of every manifest resource)
//
// and writes the manifest with id 1 to MANIFEST_OUT. Exits 1 when something
// cannot be read, saying what on stderr.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

// Makes two separate passes over one executable. The version pass copies the version resource into
// memory and queries that copy; the manifest pass maps the executable as data, lists its manifest
// names, then copies one manifest out byte for byte. Failures go through one helper that prints
// the reason and yields false, and main turns the two results into the exit code.
const char* const standardStrings[] = {"FileDescription",  "FileVersion",    "InternalName",
                                       "OriginalFilename", "ProductName",    "ProductVersion",
                                       "CompanyName",      "LegalCopyright", "Comments"};

// Returns false whatever happens, so a caller can report and give up in one return statement.
bool fail(const char* what, const char* path)
{
    std::fprintf(stderr, "resource_report: %s in %s (error %lu)\n", what, path, GetLastError());
    return false;
}

// Each DWORD packs two 16-bit parts, the higher one first: 0x00010002 and 0x00030004 print as
// 1.2.3.4.
void printVersion(const char* label, DWORD mostSignificant, DWORD leastSignificant)
{
    std::printf("%s %u.%u.%u.%u\n", label, HIWORD(mostSignificant), LOWORD(mostSignificant),
                HIWORD(leastSignificant), LOWORD(leastSignificant));
}

bool printVersionInformation(const char* path)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0)
        return fail("no version information", path);
    // VerQueryValueA hands out pointers into this block, so it has to outlive every use of value
    // below.
    std::vector<char> data(size);
    if (!GetFileVersionInfoA(path, 0, size, data.data()))
        return fail("unreadable version information", path);

    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(data.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
        return fail("no fixed version information", path);
    const VS_FIXEDFILEINFO* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    printVersion("FileVersion", fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    printVersion("ProductVersion", fixed->dwProductVersionMS, fixed->dwProductVersionLS);

    // The strings Windows shows are those of the first translation listed.
    if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", &value, &length) ||
        length < 2 * sizeof(WORD))
        return fail("no translation list", path);
    const WORD* translation = static_cast<const WORD*>(value);
    char block[64];
    // A language of 0x0409 with code page 0x04b0 gives \StringFileInfo\040904b0\, zero-padded
    // because the block's name is eight hex digits. That takes 26 characters with the NUL, well
    // within block.
    std::snprintf(block, sizeof(block), "\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
    for (const char* name : standardStrings)
    {
        const std::string query = block + std::string(name);
        // A string that is absent or empty is left out of the output and does not count as a
        // failure.
        if (VerQueryValueA(data.data(), query.c_str(), &value, &length) && length > 0)
            std::printf("String %s=%s\n", name, static_cast<const char*>(value));
    }
    return true;
}

BOOL CALLBACK printManifestId(HMODULE, LPCSTR, LPSTR name, LONG_PTR)
{
    // A numeric id arrives in the pointer itself, so it must be told apart before name is read as
    // text.
    if (IS_INTRESOURCE(name))
        std::printf(" %u", static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
    else
        std::printf(" %s", name);
    // TRUE keeps the enumeration going; FALSE would end the list after the first name.
    return TRUE;
}

bool writeManifest(HMODULE module, const char* path, const char* outPath)
{
    const HRSRC resource = FindResourceA(module, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    if (resource == nullptr)
        return fail("no manifest with id 1", path);
    // The bytes belong to the mapped module and need no release of their own, but they are valid
    // only until the caller's FreeLibrary.
    const HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = SizeofResource(module, resource);
    if (bytes == nullptr || size == 0)
        return fail("unreadable manifest", path);
    // Binary mode, as text mode would write each LF of the manifest as CR LF.
    FILE* out = std::fopen(outPath, "wb");
    if (out == nullptr)
        return fail("cannot create", outPath);
    const bool written = std::fwrite(bytes, 1, size, out) == size;
    // fclose comes first so that the file is closed even after a short write, and because buffered
    // bytes may fail to reach the disk only then.
    return (std::fclose(out) == 0 && written) || fail("cannot write", outPath);
}

bool reportManifest(const char* path, const char* outPath)
{
    // Mapped as data, the executable runs no code and has no imports resolved.
    const HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr)
        return fail("cannot load as data", path);

    // No manifest at all leaves the list empty.
    std::printf("ManifestIds");
    EnumResourceNamesA(module, RT_MANIFEST, printManifestId, 0);
    std::printf("\n");

    // The result is kept so that the module is freed on success and failure alike.
    const bool written = writeManifest(module, path, outPath);
    FreeLibrary(module);
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: resource_report EXE MANIFEST_OUT\n");
        return 2;
    }
    // Both results are taken before they are combined, so a failed version pass does not skip the
    // manifest.
    const bool versionRead = printVersionInformation(argv[1]);
    const bool manifestRead = reportManifest(argv[1], argv[2]);
    return versionRead && manifestRead ? 0 : 1;
}
