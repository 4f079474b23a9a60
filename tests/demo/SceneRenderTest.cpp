// Frames drawn by the real driver and read back: the cube's silhouette, the
// uniforms a frame sends, the constant uniforms of set-up, and frames of a
// window without client height.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "math/MathUtils.h"
#include "tests/demo/SceneTestSupport.h"

namespace
{

struct Span
{
    int first;
    int last;
};

// The pixels whose centres fall inside the cube's front face, a square of half
// a unit at distance 3.5 from the eye, given the projection's scale on an axis.
Span predictedSpan(float scale, int pixels)
{
    const double ndcHalfWidth = 0.5 * scale / (4.0 - 0.5);
    const double low = (1.0 - ndcHalfWidth) / 2.0 * pixels;
    const double high = (1.0 + ndcHalfWidth) / 2.0 * pixels;
    return {static_cast<int>(std::ceil(low - 0.5)), static_cast<int>(std::ceil(high - 0.5)) - 1};
}

// Width over height as the scene divides it: in double, rounded to float.
float aspectOf(int width, int height)
{
    return static_cast<float>(static_cast<double>(width) / height);
}

class SceneRenderTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        initScene();
        gl = GLQueries::resolve();
    }

    Matrix4 expectedProjection(float aspect) const
    {
        Matrix4 projection;
        projection.perspective(90.0f, aspect, 1.0f, 20.0f);
        return projection;
    }

    // First and last pixel of the line through the frame's centre, along x
    // (horizontal) or y, that differ from the background in the corner.
    Span drawnSpan(bool horizontal) const
    {
        const int width = demo.windowWidth;
        const int height = demo.windowHeight;
        const std::string frame = readFrame(width, height);
        const char* background = &frame[0];
        const int count = horizontal ? width : height;
        Span span = {-1, -1};
        for (int i = 0; i < count; ++i)
        {
            const int x = horizontal ? i : width / 2;
            const int y = horizontal ? height / 2 : i;
            if (std::memcmp(&frame[4 * (static_cast<size_t>(y) * width + x)], background, 3) == 0)
                continue;
            if (span.first < 0)
                span.first = i;
            span.last = i;
        }
        return span;
    }

    void expectFrontFaceAsProjected()
    {
        const Matrix4 projection = expectedProjection(aspectOf(demo.windowWidth, demo.windowHeight));
        const Span wide = predictedSpan(projection.at(0, 0), demo.windowWidth);
        const Span high = predictedSpan(projection.at(1, 1), demo.windowHeight);
        const Span drawnWide = drawnSpan(true);
        const Span drawnHigh = drawnSpan(false);
        EXPECT_EQ(drawnWide.first, wide.first);
        EXPECT_EQ(drawnWide.last, wide.last);
        EXPECT_EQ(drawnHigh.first, high.first);
        EXPECT_EQ(drawnHigh.last, high.last);

        // The inner faces of a cube culled on the wrong side have the same
        // outline; the depth in the centre tells the front face from them.
        const float eyeZ = -(4.0f - 0.5f);
        const double ndcZ = (projection.at(2, 2) * eyeZ + projection.at(3, 2)) / -eyeZ;
        float depth = -1.0f;
        glReadPixels(demo.windowWidth / 2, demo.windowHeight / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        EXPECT_NEAR(depth, (ndcZ + 1.0) / 2.0, 1e-4);
    }

    GLQueries gl;
};

// The test run repeats this suite with the driver limited to OpenGL 3.1 and
// 3.0: the scene's shaders must build on each context the framework makes.
TEST_F(SceneRenderTest, BuildsOnTheContextTheDriverOffers)
{
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* limit = std::getenv("MESA_GL_VERSION_OVERRIDE");
    if (limit)
        EXPECT_EQ(version.substr(0, std::strlen(limit)), limit) << version;
    else
        EXPECT_GE(version.substr(0, 3), "3.2") << version;
    EXPECT_NE(demo.program, 0u);
}

// Straight on, a quarter turn brings the next face to the front: the cube stays
// centred and shows exactly one face at the projected size. A transposed
// matrix, a swapped model-view order or culling the wrong side fails this.
TEST_F(SceneRenderTest, QuarterTurnsShowOneFaceAtTheProjectedSize)
{
    ASSERT_EQ(demo.windowWidth, 499);
    ASSERT_EQ(demo.windowHeight, 350);
    for (float angle : {0.0f, 90.0f, 180.0f, 270.0f})
    {
        SCOPED_TRACE(angle);
        demo.angle = angle;
        demo.render();
        expectFrontFaceAsProjected();
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Full screen gives the frame the whole screen and back in the window its
// client area again: each shows the face where the projection puts it, not a
// picture left at the window's size in a corner.
TEST_F(SceneRenderTest, FullScreenAndBackShowTheFaceWhereTheProjectionPutsIt)
{
    const struct
    {
        const char* name;
        int width;
        int height;
    } steps[] = {{"full screen", 999, 701}, {"back in the window", 499, 350}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        demo.toggleFullScreen();
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        ASSERT_EQ(demo.windowWidth, step.width);
        ASSERT_EQ(demo.windowHeight, step.height);
        // A frame as the loop draws it lets the driver take up the window's new size.
        demo.render();
        SwapBuffers(demo.hDC);
        demo.render();
        expectFrontFaceAsProjected();
    }
}

void expectUniformMatrix(GLuint program, const char* name, const float* expected, int count)
{
    SCOPED_TRACE(name);
    float values[16];
    readUniform(program, name, values);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(values[i], expected[i]) << "element " << i;
}

TEST_F(SceneRenderTest, PausedFrameStillSendsEveryMatrixAndTheLightPosition)
{
    demo.paused = true;
    demo.angle = 30.0f;
    demo.spotlightPosition.z = 2.5f;
    demo.render();

    // Overwrite what the first frame sent, then draw a paused frame.
    const float garbage[16] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    glUseProgram(demo.program);
    for (const char* name : {"ProjectionMatrix", "ViewMatrix", "ModelMatrix"})
        glUniformMatrix4fv(glGetUniformLocation(demo.program, name), 1, GL_FALSE, garbage);
    glUniformMatrix3fv(glGetUniformLocation(demo.program, "NormalMatrix"), 1, GL_FALSE, garbage);
    glUniform3f(glGetUniformLocation(demo.program, "Spotlight1.position"), 9, 9, 9);
    glUseProgram(0);
    pollKeys({});
    demo.update(0.1f);
    demo.render();

    const Matrix4 projection = expectedProjection(aspectOf(499, 350));
    Matrix4 view;
    view.lookAt(Vector3(0, 0, 4), Vector3(0, 0, 0), Vector3(0, 1, 0));
    Matrix4 model;
    model.rotate(Vector3(0, 1, 0), 30.0f);
    const Matrix3 normal = computeNormalMatrix(model, view);
    const float lightPosition[3] = {0.0f, 0.0f, 2.5f};

    expectUniformMatrix(demo.program, "ProjectionMatrix", projection.m, 16);
    expectUniformMatrix(demo.program, "ViewMatrix", view.m, 16);
    expectUniformMatrix(demo.program, "ModelMatrix", model.m, 16);
    expectUniformMatrix(demo.program, "NormalMatrix", normal.m, 9);
    expectUniformMatrix(demo.program, "Spotlight1.position", lightPosition, 3);
}

float coneCosine(float degrees)
{
    return static_cast<float>(std::cos(static_cast<double>(degreesToRadians(degrees))));
}

TEST_F(SceneRenderTest, SetUpLeavesTheConstantUniforms)
{
    struct UniformCase
    {
        const char* name;
        int count;
        float values[4];
    };
    const UniformCase cases[] = {
        {"Spotlight1.range", 1, {8.0f}},
        {"Spotlight1.cosInnerCone", 1, {coneCosine(4.0f)}},
        {"Spotlight1.cosOuterCone", 1, {coneCosine(9.0f)}},
        {"Spotlight1.position", 3, {0.0f, 0.0f, 4.0f}},
        {"Spotlight1.direction", 3, {0.0f, 0.0f, -1.0f}},
        {"Spotlight1.ambient", 4, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"Spotlight1.diffuse", 4, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"Spotlight1.specular", 4, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"Material1.ambient", 4, {0.19225f, 0.19225f, 0.19225f, 1.0f}},
        {"Material1.diffuse", 4, {0.50754f, 0.50754f, 0.50754f, 1.0f}},
        {"Material1.specular", 4, {0.508273f, 0.508273f, 0.508273f, 1.0f}},
        {"Material1.shininess", 1, {51.2f}},
    };
    for (const UniformCase& expected : cases)
    {
        SCOPED_TRACE(expected.name);
        ASSERT_GE(glGetUniformLocation(demo.program, expected.name), 0);
        float values[4] = {};
        readUniform(demo.program, expected.name, values);
        // Exact: the cone cosines must match bit for bit.
        for (int i = 0; i < expected.count; ++i)
            EXPECT_EQ(values[i], expected.values[i]) << "component " << i;
    }

    GLint sampler = -1;
    gl.getUniformiv(demo.program, glGetUniformLocation(demo.program, "ColorMapSampler"), &sampler);
    EXPECT_EQ(sampler, 0);
    // Inside the narrower inner cone the light is at full strength.
    EXPECT_GT(coneCosine(4.0f), coneCosine(9.0f));
}

struct ZeroHeightCase
{
    const char* name;
    bool drawnBefore;
    int width;
    float expectedAspect;
};

class ZeroHeightFrameTest : public SceneRenderTest, public ::testing::WithParamInterface<ZeroHeightCase>
{
};

// A minimised window has a client area of no height; the frame must keep a
// finite projection (the last one with a height, else a square one) and draw.
TEST_P(ZeroHeightFrameTest, KeepsAFiniteProjectionAndDraws)
{
    const ZeroHeightCase& zeroHeight = GetParam();
    if (zeroHeight.drawnBefore)
        demo.render();

    demo.windowWidth = zeroHeight.width;
    demo.windowHeight = 0;
    demo.render();
    glFinish();

    const Matrix4 expected = expectedProjection(zeroHeight.expectedAspect);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_TRUE(std::isfinite(demo.projectionMatrix.m[i])) << "element " << i;
        EXPECT_EQ(demo.projectionMatrix.m[i], expected.m[i]) << "element " << i;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Restored, the next frame draws the cube as before.
    demo.windowWidth = 499;
    demo.windowHeight = 350;
    demo.render();
    expectFrontFaceAsProjected();
}

const ZeroHeightCase zeroHeightCases[] = {
    {"AfterAFrameKeepsItsAspect", true, 499, aspectOf(499, 350)},
    {"NoWidthEitherKeepsItsAspect", true, 0, aspectOf(499, 350)},
    {"AsFirstFrameUsesASquareAspect", false, 499, 1.0f},
};

INSTANTIATE_TEST_SUITE_P(Minimised, ZeroHeightFrameTest, ::testing::ValuesIn(zeroHeightCases),
                         [](const ::testing::TestParamInfo<ZeroHeightCase>& info) {
                             return info.param.name;
                         });

}  // namespace
