#include "GraphicsTestSupport.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "framework/GdiPlus.h"

void openGLContext(GL3Application& app)
{
    ASSERT_TRUE(app.createMainWindow());
    // The framework's debug lines report any GL error the test makes.
    app.debugContext = true;
    app.createGL3Context();
    ASSERT_NE(nullptr, wglGetCurrentContext());
}

void closeGLContext(GL3Application& app)
{
    app.teardownGL();
    // The window still exists here, so teardownGL could not unregister the
    // class; the next test registers it again.
    DestroyWindow(app.hWnd);
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    UnregisterClassA(app.windowClass.lpszClassName, app.hInstance);
}

void GLContextTest::SetUp()
{
    openGLContext(app);
}

void GLContextTest::TearDown()
{
    closeGLContext(app);
}

std::string objectLabel(GLenum identifier, GLuint name)
{
    const auto getObjectLabel = reinterpret_cast<PFNGLGETOBJECTLABELPROC>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("glGetObjectLabel")));
    if (getObjectLabel == nullptr)
        return "";
    std::vector<char> label(1024);
    GLsizei length = 0;
    getObjectLabel(identifier, name, static_cast<GLsizei>(label.size()), &length, label.data());
    return std::string(label.data(), static_cast<std::size_t>(length));
}

TempFolder::TempFolder()
{
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    folder = std::string(base) + "orvanta-graphics-" + std::to_string(GetCurrentProcessId()) + "-" +
             std::to_string(GetTickCount()) + "\\";
    CreateDirectoryA(folder.c_str(), NULL);
}

TempFolder::~TempFolder()
{
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE)
    {
        // The search also finds "." and "..", on which DeleteFileA fails without effect. Only
        // plain files are deleted, so a subfolder would make RemoveDirectoryA fail.
        do
            DeleteFileA((folder + found.cFileName).c_str());
        while (FindNextFileA(search, &found));
        // The open search holds the folder, so it is closed before the folder is removed.
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

std::string TempFolder::path(const std::string& name) const
{
    return folder + name;
}

std::string TempFolder::write(const std::string& name, const std::string& bytes) const
{
    const std::string filePath = path(name);
    std::ofstream file(filePath, std::ios::binary);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    EXPECT_TRUE(file.good()) << filePath;
    return filePath;
}

std::string readFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

namespace
{
CLSID encoderFor(const wchar_t* mimeType)
{
    UINT count = 0;
    UINT bytes = 0;
    Gdiplus::GetImageEncodersSize(&count, &bytes);
    // Sized in bytes, not in count structures: the strings that the structures point to lie behind
    // them in the same buffer.
    std::vector<unsigned char> buffer(bytes);
    Gdiplus::ImageCodecInfo* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, bytes, codecs);
    for (UINT i = 0; i < count; ++i)
        if (std::wstring(codecs[i].MimeType) == mimeType)
            return codecs[i].Clsid;
    ADD_FAILURE() << "no GDI+ encoder for the image type";
    return CLSID();
}
}  // namespace

void saveImage(const std::string& path, int width, int height, const std::vector<unsigned>& pixels,
               const wchar_t* mimeType)
{
    ASSERT_EQ(std::size_t(width) * std::size_t(height), pixels.size());
    // 0xAARRGGBB in memory is B, G, R, A: the layout of PixelFormat32bppARGB.
    std::vector<unsigned> rows = pixels;
    // The bitmap uses these pixels in place, so rows is declared first and outlives it.
    Gdiplus::Bitmap bitmap(width, height, width * 4, PixelFormat32bppARGB,
                           reinterpret_cast<BYTE*>(rows.data()));
    const CLSID encoder = encoderFor(mimeType);
    const std::wstring widePath(path.begin(), path.end());
    ASSERT_EQ(Gdiplus::Ok, bitmap.Save(widePath.c_str(), &encoder, NULL)) << path;
}
