#include <gtest/gtest.h>

#include "framework/GdiPlus.h"

// Texture loading needs GDI+, which run() starts in the program.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, NULL) != Gdiplus::Ok)
        return 1;
    const int result = RUN_ALL_TESTS();
    Gdiplus::GdiplusShutdown(token);
    return result;
}
