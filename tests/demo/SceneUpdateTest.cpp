// The per-frame logic driven through the real keyboard: each case is a run of
// frames, each frame a set of held keys and an elapsed time.
#include <cmath>
#include <vector>

#include "math/MathUtils.h"
#include "tests/demo/SceneTestSupport.h"

namespace
{

struct Frame
{
    std::vector<unsigned char> keys;
    float elapsedTime;
};

struct UpdateCase
{
    const char* name;
    float startAngle;
    float startZ;
    std::vector<Frame> frames;
    float expectedAngle;
    bool expectedPaused;
    float expectedZ;
    bool expectedToggled;  // full screen switched on or off
};

// The elapsed time that turns the cube by the given number of degrees.
float secondsForDegrees(float degrees)
{
    return 2.0f * degreesToRadians(degrees);
}

const float tenthSecondDegrees = 0.5f * radiansToDegrees(0.1f);

std::vector<Frame> presses(unsigned char key, int count)
{
    std::vector<Frame> frames;
    for (int i = 0; i < count; ++i)
    {
        frames.push_back({{key}, 0.0f});
        frames.push_back({{}, 0.0f});
    }
    return frames;
}

// clang-format off
const UpdateCase updateCases[] = {
    {"TurnsHalfARadianPerSecond", 0.0f, 4.0f, {{{}, 0.1f}}, tenthSecondDegrees, false, 4.0f, false},
    {"SpaceTwiceResumesFromTheSameAngle", 0.0f, 4.0f,
     {{{}, 0.1f}, {{VK_SPACE}, 0.1f}, {{}, 0.1f}, {{}, 0.1f}, {{VK_SPACE}, 0.1f}},
     2.0f * tenthSecondDegrees, false, 4.0f, false},
    {"HoldingSpacePausesOnce", 0.0f, 4.0f, {{{VK_SPACE}, 0.1f}, {{VK_SPACE}, 0.1f}, {{VK_SPACE}, 0.1f}},
     0.0f, true, 4.0f, false},
    {"WrapsPastFullTurn", 359.9f, 4.0f, {{{}, secondsForDegrees(0.2f)}}, 0.1f, false, 4.0f, false},
    {"FiveUpsStepByHalves", 0.0f, 4.0f, presses(VK_UP, 5), 0.0f, false, 1.5f, false},
    {"SixUpsReachOneAndStop", 0.0f, 4.0f, presses(VK_UP, 8), 0.0f, false, 1.0f, false},
    {"HoldingUpMovesOnce", 0.0f, 4.0f, {{{VK_UP}, 0.0f}, {{VK_UP}, 0.0f}, {{VK_UP}, 0.0f}},
     0.0f, false, 3.5f, false},
    {"EightDownsReachRangeAndStop", 0.0f, 4.0f, presses(VK_DOWN, 10), 0.0f, false, 8.0f, false},
    {"UpAndDownTogetherLeaveZ", 0.0f, 4.0f, {{{VK_UP, VK_DOWN}, 0.0f}}, 0.0f, false, 4.0f, false},
    {"UpAndDownTogetherAtNearestStepOut", 0.0f, 1.0f, {{{VK_UP, VK_DOWN}, 0.0f}}, 0.0f, false, 1.5f, false},
    {"LeftAltEnterTogglesFullScreen", 0.0f, 4.0f, {{{VK_LMENU}, 0.0f}, {{VK_LMENU, VK_RETURN}, 0.0f}},
     0.0f, false, 4.0f, true},
    {"RightAltEnterTogglesFullScreen", 0.0f, 4.0f, {{{VK_RMENU}, 0.0f}, {{VK_RMENU, VK_RETURN}, 0.0f}},
     0.0f, false, 4.0f, true},
    {"AltAndEnterTogetherToggle", 0.0f, 4.0f, {{{VK_LMENU, VK_RETURN}, 0.0f}}, 0.0f, false, 4.0f, true},
    {"AltDownWhileEnterHeldDoesNothing", 0.0f, 4.0f, {{{VK_RETURN}, 0.0f}, {{VK_RETURN, VK_LMENU}, 0.0f}},
     0.0f, false, 4.0f, false},
    {"EnterAloneDoesNothing", 0.0f, 4.0f, {{{VK_RETURN}, 0.0f}}, 0.0f, false, 4.0f, false},
    {"AltEnterTwiceReturnsToWindow", 0.0f, 4.0f,
     {{{VK_LMENU, VK_RETURN}, 0.0f}, {{VK_LMENU}, 0.0f}, {{VK_LMENU, VK_RETURN}, 0.0f}},
     0.0f, false, 4.0f, false},
};
// clang-format on

// update needs no GL, only the window that full screen and Escape act on. One
// window serves the whole suite: a window that was shown takes Wine about two
// seconds to destroy. Each test starts from the scene's constructor values.
class SceneUpdateTest : public ::testing::Test, public ::testing::WithParamInterface<UpdateCase>
{
protected:
    static void SetUpTestSuite()
    {
        scene = new Demo;
        windowCreated = scene->createMainWindow();
    }

    static void TearDownTestSuite()
    {
        destroyMainWindow(*scene);
        delete scene;
        scene = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(windowCreated);
        const Demo fresh;
        scene->paused = fresh.paused;
        scene->angle = fresh.angle;
        scene->spotlightPosition = fresh.spotlightPosition;
        scene->exitCode = 7;
        fullScreenBefore = scene->fullScreen;
        // Two empty snapshots, so nothing counts as pressed in the first frame.
        pollKeys({});
        pollKeys({});
    }

    void TearDown() override { pollKeys({}); }

    bool closeWasPosted()
    {
        MSG msg;
        return PeekMessageA(&msg, scene->hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
    }

    static Demo* scene;
    static bool windowCreated;
    bool fullScreenBefore = false;
};

Demo* SceneUpdateTest::scene = nullptr;
bool SceneUpdateTest::windowCreated = false;

TEST_P(SceneUpdateTest, AppliesKeysAndTurns)
{
    const UpdateCase& updateCase = GetParam();
    Demo& demo = *scene;
    demo.angle = updateCase.startAngle;
    demo.spotlightPosition.z = updateCase.startZ;

    for (const Frame& frame : updateCase.frames)
    {
        pollKeys(frame.keys);
        demo.update(frame.elapsedTime);
    }

    EXPECT_NEAR(demo.angle, updateCase.expectedAngle, 1e-3f);
    EXPECT_EQ(demo.paused, updateCase.expectedPaused);
    EXPECT_EQ(demo.spotlightPosition.z, updateCase.expectedZ);
    EXPECT_EQ(demo.spotlightPosition.x, 0.0f);
    EXPECT_EQ(demo.spotlightPosition.y, 0.0f);
    EXPECT_EQ(demo.fullScreen != fullScreenBefore, updateCase.expectedToggled);
    EXPECT_EQ(demo.exitCode, 7);
    EXPECT_FALSE(closeWasPosted());
}

INSTANTIATE_TEST_SUITE_P(Keys, SceneUpdateTest, ::testing::ValuesIn(updateCases),
                         [](const ::testing::TestParamInfo<UpdateCase>& info) { return info.param.name; });

TEST_F(SceneUpdateTest, EscapeSetsExitCodeZeroAndAsksTheWindowToClose)
{
    pollKeys({VK_ESCAPE});
    scene->update(0.1f);

    EXPECT_EQ(scene->exitCode, 0);
    EXPECT_TRUE(closeWasPosted());
    // The frame goes on: the cube still turned.
    EXPECT_NEAR(scene->angle, tenthSecondDegrees, 1e-4f);
}

}  // namespace
