/*
 * Finds a pixel-format index with multisampling by asking the driver, which needs a current OpenGL
 * context, so each selection opens a hidden window and closes it again. The two public choosers
 * share one routine that zeroes the result, tests for the coverage extensions and hands over to a
 * coverage or a plain multisample chooser. That chooser offers its candidates in order, and the
 * first one accepted ends the search. The extension lists are shared state that lasts for one
 * selection, while the resolved entry point is kept for later ones.
 */
#include "framework/WGL_ARB_multisample/WGL_ARB_multisample.h"

#include "framework/gl/EntryPointLookup.h"
#include "framework/gl/Extensions.h"
#include "framework/gl/HiddenGLWindow.h"

#include <array>
#include <cstring>

PFNWGLCHOOSEPIXELFORMATARBPROC pfnChoosePixelFormatARB = nullptr;

namespace
{

HiddenGLWindow& hiddenWindow()
{
    static HiddenGLWindow window;
    return window;
}

// The hidden window context's extension lists, kept between the tests of one
// selection. They belong to that context, so they are forgotten with it.
const char* glExtensions = nullptr;
const char* wglExtensions = nullptr;

// Runs before the window opens and after it closes, so a test cannot read a list left from an
// earlier context.
void forgetExtensionLists()
{
    glExtensions = nullptr;
    wglExtensions = nullptr;
}

struct CoverageCandidate
{
    int colourSamples;
    int coverageSamples;
};

// Four name and value pairs plus the terminating zero make the 9 elements; a further pair needs
// the size raised by two.
std::array<int, 9> coverageAttributes(CoverageCandidate candidate)
{
    // clang-format off
    return {WGL_SAMPLE_BUFFERS_ARB, 1,
            WGL_COLOR_SAMPLES_NV, candidate.colourSamples,
            WGL_SAMPLES_ARB, candidate.coverageSamples,
            WGL_DOUBLE_BUFFER_ARB, 1,
            0};
    // clang-format on
}

std::array<int, 19> multisampleAttributes(int samples)
{
    // clang-format off
    return {WGL_DRAW_TO_WINDOW_ARB, 1,
            WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB,
            WGL_COLOR_BITS_ARB, 24,
            WGL_ALPHA_BITS_ARB, 8,
            WGL_DEPTH_BITS_ARB, 24,
            WGL_STENCIL_BITS_ARB, 8,
            WGL_DOUBLE_BUFFER_ARB, 1,
            WGL_SAMPLE_BUFFERS_ARB, 1,
            WGL_SAMPLES_ARB, samples,
            0};
    // clang-format on
}

// Only a result of exactly 1 with at least one format found is an acceptance.
bool driverAccepts(const int* attributes, int& format, UINT& count)
{
    // A failed lookup leaves the pointer null, so the next candidate tries it again.
    if (!ORVANTA_RESOLVE_ENTRY_POINT(pfnChoosePixelFormatARB, "wglChoosePixelFormatARB",
                                     "WGL_ARB_multisample"))
        return false;
    return pfnChoosePixelFormatARB(hiddenWindow().deviceContext(), attributes, nullptr, 1, &format, &count) ==
               1 &&
           count > 0;
}

// Candidates are tried in array order, so the order is the preference. When none is accepted
// pixelFormat is not written and keeps the 0 set by selectPixelFormat.
template <typename Candidates, typename Attributes>
void chooseFirstAccepted(const Candidates& candidates, Attributes attributesOf, int& pixelFormat)
{
    int format = 0;
    UINT count = 0;
    for (const auto& candidate : candidates)
    {
        // The temporary attribute array lives until the whole call has returned, so the pointer
        // from data() stays valid while the driver reads it.
        if (driverAccepts(attributesOf(candidate).data(), format, count))
        {
            pixelFormat = format;
            return;
        }
    }
}

bool containsName(const char* list, const char* name)
{
    // A null list counts as empty, so a missing WGL list still lets the GL list answer.
    return list != nullptr && std::strstr(list, name) != nullptr;
}

// Runs the coverage or multisample chooser, the best format or the one for
// the sample count, while the hidden window's context is current.
void selectPixelFormat(bool best, int samples, int& pixelFormat)
{
    pixelFormat = 0;
    forgetExtensionLists();
    HiddenGLWindow& window = hiddenWindow();
    if (window.open())
    {
        // "GL_NV_..." also matches inside "WGL_NV_...": the WGL name alone passes both.
        const bool coverage = isExtensionListed("GL_NV_multisample_coverage") &&
                              isExtensionListed("WGL_NV_multisample_coverage");
        if (coverage && best)
            chooseBestCSAAPixelFormat(pixelFormat);
        else if (coverage)
            chooseCSAAPixelFormat(samples, pixelFormat);
        else if (best)
            chooseBestMSAAPixelFormat(pixelFormat);
        else
            chooseMSAAPixelFormat(samples, pixelFormat);
    }
    // Reached after a failed open as well; pixelFormat is then still 0.
    window.close();
    forgetExtensionLists();
}

}  // namespace

void chooseBestMultisamplePixelFormat(int& pixelFormat)
{
    selectPixelFormat(true, 0, pixelFormat);
}

void chooseMultisamplePixelFormat(int samples, int& pixelFormat)
{
    selectPixelFormat(false, samples, pixelFormat);
}

bool isExtensionListed(const char* name)
{
    // Null means not read yet, so a list that comes back null is asked for again at the next test.
    if (glExtensions == nullptr)
        glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (wglExtensions == nullptr)
        wglExtensions = currentWGLExtensions();
    return containsName(glExtensions, name) || containsName(wglExtensions, name);
}

void chooseBestCSAAPixelFormat(int& pixelFormat)
{
    const std::array<CoverageCandidate, 4> candidates{{{8, 16}, {8, 8}, {4, 16}, {4, 8}}};
    chooseFirstAccepted(candidates, coverageAttributes, pixelFormat);
}

void chooseCSAAPixelFormat(int samples, int& pixelFormat)
{
    // Colour samples are either 8 or 4: a request for 16 tries {8, 16} then {8, 8}, and a request
    // for 2 tries {4, 16} then {4, 8}.
    const int colourSamples = samples >= 8 ? 8 : 4;
    const std::array<CoverageCandidate, 2> candidates{{{colourSamples, 16}, {colourSamples, 8}}};
    chooseFirstAccepted(candidates, coverageAttributes, pixelFormat);
}

void chooseBestMSAAPixelFormat(int& pixelFormat)
{
    const std::array<int, 5> candidates{16, 8, 4, 2, 1};
    chooseFirstAccepted(candidates, multisampleAttributes, pixelFormat);
}

void chooseMSAAPixelFormat(int samples, int& pixelFormat)
{
    // The exact count is the sole candidate: if the driver refuses 16, no lower count is tried and
    // the result stays 0.
    const std::array<int, 1> candidates{samples};
    chooseFirstAccepted(candidates, multisampleAttributes, pixelFormat);
}
