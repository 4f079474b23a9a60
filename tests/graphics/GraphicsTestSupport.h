#pragma once

// What the texture and shader tests share: an application with a current
// OpenGL 3 context, a temporary folder for fixture files, image files made by
// GDI+'s own encoders, and a loader pointer swapped for one test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/GL3Application.h"
#include "tests/GLTestDeclarations.h"

// Makes the application's hidden main window and its OpenGL 3 context,
// current, the way run() makes them, with debug output on.
void openGLContext(GL3Application& app);
// Releases what openGLContext made.
void closeGLContext(GL3Application& app);

// A GL3Application whose hidden main window has its OpenGL 3 context current
// for the test; everything is released again afterwards.
class GLContextTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GL3Application app;
};

// A folder of its own under the system's temporary folder, removed with the
// files in it at the end of the scope.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The path of name inside the folder (the file need not exist).
    std::string path(const std::string& name) const;
    // Writes bytes to name inside the folder and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string folder;
};

std::string readFileBytes(const std::string& path);

// Saves an image given as 0xAARRGGBB pixels, top row first as viewed, with
// the GDI+ encoder for mimeType ("image/png", "image/jpeg").
void saveImage(const std::string& path, int width, int height, const std::vector<unsigned>& pixels,
               const wchar_t* mimeType);

// Names each parameterised test after the name field of its table row.
struct CaseName
{
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

// The label glObjectLabel gave an object, as glGetObjectLabel reads it back;
// "" when it has none.
std::string objectLabel(GLenum identifier, GLuint name);

// Sets a pointer to a replacement for the scope and restores it afterwards.
template <typename Pointer>
class PointerSwap
{
public:
    PointerSwap(Pointer& pointer, Pointer replacement) : pointer(pointer), saved(pointer)
    {
        pointer = replacement;
    }
    ~PointerSwap() { pointer = saved; }
    PointerSwap(const PointerSwap&) = delete;
    PointerSwap& operator=(const PointerSwap&) = delete;

private:
    Pointer& pointer;
    Pointer saved;
};

// The driver's own address for an entry point of the current context.
template <typename Pointer>
Pointer driverEntryPoint(const char* name)
{
    return reinterpret_cast<Pointer>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
}
