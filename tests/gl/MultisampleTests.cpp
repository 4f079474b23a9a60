/*
 * Checks which pixel formats the multisample choosers ask for, in what order, and what they hand
 * back. Some tests run against the real driver and first measure what it offers, so their
 * expectations adapt to it. Others put a function into the loader pointer pfnChoosePixelFormatARB,
 * either a recorder in front of the driver or a made-up driver, and compare the recorded requests.
 * The request list is shared by both functions and is cleared by the fixture before each test. The
 * last test covers the substring search over the extension lists.
 */
#include "GLTestSupport.h"

#include "framework/WGL_ARB_multisample/WGL_ARB_multisample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Every wglChoosePixelFormatARB request made through the loader pointer, as
// (colour samples, samples) with 0 colour samples when not asked for, plus
// each whole attribute list.
struct Request
{
    HDC hDC;
    // A copy of the list with its ending zero, since the caller's array may be gone by the time a
    // test looks at it.
    std::vector<int> attributes;
    // Tells whether a float list was passed at all; its contents are not kept.
    bool floatAttributes;
    UINT maxFormats;
};
std::vector<Request> requests;

int attributeValue(const std::vector<int>& attributes, int name)
{
    // Names stand at even positions and values after them, so stepping by two keeps a value from
    // being taken for a name. The bound leaves out the ending zero: in {WGL_SAMPLES_ARB, 4, 0}
    // only position 0 is looked at, and the answer is 4.
    for (std::size_t i = 0; i + 1 < attributes.size(); i += 2)
        if (attributes[i] == name)
            return attributes[i + 1];
    return 0;
}

std::vector<std::pair<int, int>> requestedSamples()
{
    std::vector<std::pair<int, int>> samples;
    for (const Request& request : requests)
        samples.emplace_back(attributeValue(request.attributes, WGL_COLOR_SAMPLES_NV),
                             attributeValue(request.attributes, WGL_SAMPLES_ARB));
    return samples;
}

void recordRequest(HDC hDC, const int* attributes, const FLOAT* floatAttributes, UINT maxFormats)
{
    std::vector<int> list;
    // Stops at the first zero, whether it stands as a name or a value, so attribute values have to
    // be nonzero to be recorded in full.
    while (*attributes != 0)
        list.push_back(*attributes++);
    list.push_back(0);
    requests.push_back({hDC, list, floatAttributes != nullptr, maxFormats});
}

// The real driver's function, behind a recorder.
PFNWGLCHOOSEPIXELFORMATARBPROC realChoosePixelFormat = nullptr;

BOOL WINAPI recordingChoosePixelFormat(HDC hDC, const int* attributes, const FLOAT* floatAttributes,
                                       UINT maxFormats, int* formats, UINT* count)
{
    // Recorded before the driver answers, so refused candidates appear in the list too.
    recordRequest(hDC, attributes, floatAttributes, maxFormats);
    return realChoosePixelFormat(hDC, attributes, floatAttributes, maxFormats, formats, count);
}

// A stand-in driver with coverage sampling: accepts a candidate whose sample
// count is at most acceptedSamples and names it colour * 100 + samples. A
// refusal leaves a format behind that must not be taken.
int acceptedSamples = 0;
// What a refusal returns. With TRUE the call reports success while the count is 0, so a chooser
// has to look at the count and not just at the result.
BOOL refusalResult = FALSE;

BOOL WINAPI standInChoosePixelFormat(HDC hDC, const int* attributes, const FLOAT* floatAttributes,
                                     UINT maxFormats, int* formats, UINT* count)
{
    recordRequest(hDC, attributes, floatAttributes, maxFormats);
    const std::vector<int>& list = requests.back().attributes;
    const int samples = attributeValue(list, WGL_SAMPLES_ARB);
    // With acceptedSamples at 8, a request for 8 colour samples and 16 samples is refused and
    // leaves 999 behind; the next one, 8 and 8, is accepted as 8 * 100 + 8 = 808. Without colour
    // samples a request for 6 is named 6.
    if (samples > acceptedSamples)
    {
        *formats = 999;
        *count = 0;
        return refusalResult;
    }
    *formats = attributeValue(list, WGL_COLOR_SAMPLES_NV) * 100 + samples;
    *count = 1;
    return TRUE;
}

class PixelFormatChoice : public ::testing::Test
{
protected:
    PixelFormatChoice() { requests.clear(); }
    ~PixelFormatChoice() override { pfnChoosePixelFormatARB = nullptr; }
};

// The multisample chooser's candidates, best first.
const int multisampleCandidates[] = {16, 8, 4, 2, 1};

bool isOffered(const std::vector<int>& offered, int samples)
{
    return std::find(offered.begin(), offered.end(), samples) != offered.end();
}

// The candidates the multisample chooser asks for on this driver: each in
// turn up to the first one the driver offers.
std::vector<std::pair<int, int>> multisampleRequestsOn(const std::vector<int>& offered)
{
    // For a driver offering 1, 2, 3 and 4 this gives (0, 16), (0, 8), (0, 4). If nothing is
    // offered, all five candidates are listed. The result is never empty, which the caller's use
    // of back() relies on.
    std::vector<std::pair<int, int>> requested;
    for (int samples : multisampleCandidates)
    {
        requested.emplace_back(0, samples);
        if (isOffered(offered, samples))
            break;
    }
    return requested;
}

std::string listed(const std::vector<int>& counts)
{
    std::string text;
    for (int count : counts)
        text += (text.empty() ? "" : " ") + std::to_string(count);
    return text.empty() ? "none" : text;
}

// The driver decides what is best: llvmpipe offers up to 4 samples, softpipe
// no multisample format at all, and then no format is chosen.
TEST_F(PixelFormatChoice, BestFormatIsTheBestTheDriverOffersAndNothingIsLeftBehind)
{
    const std::vector<int> offered = offeredSampleCounts();
    std::cout << "sample counts the driver offers: " << listed(offered) << "\n";
    // Candidates run from high to low, so the first one offered is the largest; the end iterator
    // means that the driver offers none of them.
    const auto best = std::find_if(std::begin(multisampleCandidates), std::end(multisampleCandidates),
                                   [&](int samples) { return isOffered(offered, samples); });
    ASSERT_EQ(wglGetCurrentContext(), nullptr);
    WindowCreationCount hiddenWindows("DummyGLWindowClass");

    // A value no format number can have, so it shows whether the chooser wrote its argument. This
    // chooser is expected to write 0 when nothing is found, while the CSAA and MSAA choosers
    // tested further down leave the -7 alone.
    int pixelFormat = -7;
    const auto started = std::chrono::steady_clock::now();
    chooseBestMultisamplePixelFormat(pixelFormat);
    const std::chrono::duration<double, std::milli> selection = std::chrono::steady_clock::now() - started;
    std::cout << "best multisample selection: " << selection.count() << " ms\n";

    if (best == std::end(multisampleCandidates))
    {
        EXPECT_EQ(pixelFormat, 0);
    }
    else
    {
        ASSERT_GT(pixelFormat, 0);
        // At least the best candidate, not exactly it, because the driver treats a requested
        // sample count as a minimum.
        EXPECT_GE(samplesOfPixelFormat(pixelFormat), *best);
        // Setting the format on a real window shows that the number is usable outside the hidden
        // window it was chosen on. The temporary window is destroyed at the end of the statement.
        EXPECT_TRUE(TestWindow(pixelFormat).pixelFormatSet());
    }
    // One hidden window serves the whole selection, however many candidates were refused on the
    // way.
    EXPECT_EQ(hiddenWindows.count(), 1);
    EXPECT_FALSE(hiddenWindowExists());
    EXPECT_FALSE(hiddenWindowClassRegistered());
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_F(PixelFormatChoice, RequestedSampleCountIsFoundOnlyWhenTheDriverOffersIt)
{
    const std::vector<int> offered = offeredSampleCounts();
    for (int samples : multisampleCandidates)
    {
        SCOPED_TRACE(samples);
        int pixelFormat = -7;
        // Asks for one count alone, without falling back to a lower one: on a driver offering up
        // to 4, a request for 8 must give 0 and not a format with 4 samples.
        chooseMultisamplePixelFormat(samples, pixelFormat);
        if (isOffered(offered, samples))
        {
            ASSERT_GT(pixelFormat, 0);
            // The sample count is a minimum: the driver may give more.
            EXPECT_GE(samplesOfPixelFormat(pixelFormat), samples);
        }
        else
        {
            EXPECT_EQ(pixelFormat, 0);
        }
        EXPECT_FALSE(hiddenWindowExists());
        EXPECT_FALSE(hiddenWindowClassRegistered());
        EXPECT_EQ(wglGetCurrentContext(), nullptr);
    }
}

// Registered with the driver's own lists and with extra names the driver is
// told to list in its GL string. Mesa has no coverage sampling itself, so
// every coverage candidate is refused.
TEST_F(PixelFormatChoice, KindOfCandidatesFollowsTheListedCoverageExtensions)
{
    const std::vector<int> offered = offeredSampleCounts();
    {
        // wglGetProcAddress needs a current context. The block ends before the chooser is called,
        // so the chooser starts with no context of the test's current.
        TestWindow window;
        CurrentLegacyContext context(window.deviceContext());
        realChoosePixelFormat = reinterpret_cast<PFNWGLCHOOSEPIXELFORMATARBPROC>(
            reinterpret_cast<void (*)()>(wglGetProcAddress("wglChoosePixelFormatARB")));
    }
    ASSERT_NE(realChoosePixelFormat, nullptr);
    // The loader uses a pointer that is already filled, so the chooser's requests pass through the
    // recorder to the real driver.
    pfnChoosePixelFormatARB = recordingChoosePixelFormat;

    using Samples = std::vector<std::pair<int, int>>;
    const Samples multisample = multisampleRequestsOn(offered);
    // The last candidate asked for is either the one the driver offers or, when it offers none,
    // the final 1, which is then not in the list. Testing it therefore tells whether a format is
    // found.
    const bool multisampleFound = isOffered(offered, multisample.back().second);
    const struct
    {
        const char* extraNames;
        Samples requested;
        bool found;
    } cases[] = {
        {"", multisample, multisampleFound},
        {"+GL_NV_multisample_coverage", multisample, multisampleFound},
        // The GL name is found inside the WGL name, so both tests pass.
        {"+WGL_NV_multisample_coverage", {{8, 16}, {8, 8}, {4, 16}, {4, 8}}, false},
    };
    // One run covers one row, picked by the environment the process was started with. An unset
    // variable counts as the empty row, and a value without a row fails the test, since there
    // would be nothing to compare with.
    const char* override = std::getenv("MESA_EXTENSION_OVERRIDE");
    const std::string extraNames = override != nullptr ? override : "";
    const auto c = std::find_if(std::begin(cases), std::end(cases),
                                [&](const auto& c) { return extraNames == c.extraNames; });
    ASSERT_NE(c, std::end(cases)) << extraNames;

    int pixelFormat = 0;
    chooseBestMultisamplePixelFormat(pixelFormat);

    EXPECT_EQ(requestedSamples(), c->requested);
    // The variable started at 0, so a nonzero value here means that a format was chosen.
    EXPECT_EQ(pixelFormat != 0, c->found);
    for (const Request& request : requests)
    {
        EXPECT_NE(request.hDC, nullptr);
        EXPECT_FALSE(request.floatAttributes);
        EXPECT_EQ(request.maxFormats, 1u);
    }
}

TEST_F(PixelFormatChoice, CandidatesAreAskedForInOrderUntilOneIsAccepted)
{
    using Samples = std::vector<std::pair<int, int>>;
    const struct
    {
        const char* chooser;
        std::function<void(int&)> choose;
        int acceptedSamples;
        BOOL refusalResult;
        Samples requested;
        int pixelFormat;
    } cases[] = {
        {"best CSAA, all accepted", chooseBestCSAAPixelFormat, 16, FALSE, {{8, 16}}, 816},
        {"best CSAA, up to 8", chooseBestCSAAPixelFormat, 8, FALSE, {{8, 16}, {8, 8}}, 808},
        {"best CSAA, none", chooseBestCSAAPixelFormat, 0, FALSE, {{8, 16}, {8, 8}, {4, 16}, {4, 8}}, -7},
        {"CSAA 2", [](int& f) { chooseCSAAPixelFormat(2, f); }, 0, FALSE, {{4, 16}, {4, 8}}, -7},
        {"CSAA 7, up to 8", [](int& f) { chooseCSAAPixelFormat(7, f); }, 8, FALSE, {{4, 16}, {4, 8}}, 408},
        {"CSAA 8", [](int& f) { chooseCSAAPixelFormat(8, f); }, 0, FALSE, {{8, 16}, {8, 8}}, -7},
        {"MSAA 6, refused", [](int& f) { chooseMSAAPixelFormat(6, f); }, 0, FALSE, {{0, 6}}, -7},
        {"MSAA 6, accepted", [](int& f) { chooseMSAAPixelFormat(6, f); }, 16, FALSE, {{0, 6}}, 6},
        {"best MSAA, up to 4", chooseBestMSAAPixelFormat, 4, FALSE, {{0, 16}, {0, 8}, {0, 4}}, 4},
        {"best MSAA, up to 4, refusals answer TRUE with no format",
         chooseBestMSAAPixelFormat,
         4,
         TRUE,
         {{0, 16}, {0, 8}, {0, 4}},
         4},
        {"best MSAA, none, refusals answer TRUE with no format",
         chooseBestMSAAPixelFormat,
         0,
         TRUE,
         {{0, 16}, {0, 8}, {0, 4}, {0, 2}, {0, 1}},
         -7},
    };
    pfnChoosePixelFormatARB = standInChoosePixelFormat;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chooser);
        // The fixture clears the requests once per test, so each row has to start with an empty
        // list of its own.
        requests.clear();
        acceptedSamples = c.acceptedSamples;
        refusalResult = c.refusalResult;
        // If no candidate is accepted, the -7 must survive. A 999 would mean that the format left
        // behind by a refusal was taken.
        int pixelFormat = -7;
        c.choose(pixelFormat);
        EXPECT_EQ(requestedSamples(), c.requested);
        EXPECT_EQ(pixelFormat, c.pixelFormat);
    }
}

TEST_F(PixelFormatChoice, AttributeListsOfEachKindAreComplete)
{
    pfnChoosePixelFormatARB = standInChoosePixelFormat;
    // High enough for the first candidate of either chooser, so each makes a single request and
    // the two lists can be found at positions 0 and 1.
    acceptedSamples = 16;
    int pixelFormat = 0;
    chooseBestCSAAPixelFormat(pixelFormat);
    chooseMSAAPixelFormat(2, pixelFormat);

    ASSERT_EQ(requests.size(), 2u);
    // The vectors are compared element by element, so the order of the pairs and the ending zero
    // count as well. The coverage list asks for neither a window format nor full acceleration nor
    // any bit depths, unlike the multisample list below.
    EXPECT_EQ(requests[0].attributes, (std::vector<int>{WGL_SAMPLE_BUFFERS_ARB, 1, WGL_COLOR_SAMPLES_NV, 8,
                                                        WGL_SAMPLES_ARB, 16, WGL_DOUBLE_BUFFER_ARB, 1, 0}));
    EXPECT_EQ(requests[1].attributes,
              (std::vector<int>{WGL_DRAW_TO_WINDOW_ARB, 1, WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB,
                                WGL_COLOR_BITS_ARB, 24, WGL_ALPHA_BITS_ARB, 8, WGL_DEPTH_BITS_ARB, 24,
                                WGL_STENCIL_BITS_ARB, 8, WGL_DOUBLE_BUFFER_ARB, 1, WGL_SAMPLE_BUFFERS_ARB, 1,
                                WGL_SAMPLES_ARB, 2, 0}));
}

// The test is a plain substring search over the GL and WGL lists.
TEST_F(PixelFormatChoice, ExtensionListedMatchesAnyRunOfBytesInEitherList)
{
    TestWindow window;
    CurrentLegacyContext context(window.deviceContext());
    // GL_EXT_texture_filter is listed here because it is the start of a longer name, whereas
    // isExtensionSupported answers false for it. Letter case still matters, as the last row shows.
    const struct
    {
        const char* name;
        bool listed;
    } cases[] = {
        {"GL_EXT_texture_filter_anisotropic", true},
        {"GL_EXT_texture_filter", true},
        {"texture_filter_aniso", true},
        {"WGL_ARB_multisample", true},    // WGL string only
        {"GL_ARB_create_context", true},  // inside WGL_ARB_create_context
        {"GL_NV_multisample_coverage", false},
        {"WGL_NV_multisample_coverage", false},
        {"wgl_arb_multisample", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isExtensionListed(c.name), c.listed) << c.name;
}

}  // namespace
