// The spotlight's specular highlight in frames drawn by the real driver: the
// frame minus the same frame without the material's specular colour is the
// highlight alone, and it must lie where the light and the eye put it.
#include <algorithm>
#include <cmath>

#include "math/MathUtils.h"
#include "tests/demo/SceneTestSupport.h"

namespace
{
struct Vec
{
    double x, y, z;
};

Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(double s, Vec a)
{
    return {s * a.x, s * a.y, s * a.z};
}
double dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec normalized(Vec a)
{
    return (1.0 / std::sqrt(dot(a, a))) * a;
}

// The model matrix (column-major, as sent to the shader) applied to a direction.
Vec turned(const Matrix4& model, Vec v)
{
    const float* m = model.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

double smoothstep(double edge0, double edge1, double x)
{
    const double t = std::min(std::max((x - edge0) / (edge1 - edge0), 0.0), 1.0);
    return t * t * (3.0 - 2.0 * t);
}

const Vec eye = {0.0, 0.0, 4.0};

// The specular light (0-255) predicted for the pixel centre (x, y) of the
// frame: Phong's reflection of the spotlight on the cube's front face, seen
// from the eye; -1 where that pixel does not show the front face.
double predictedSpecular(const Demo& demo, int x, int y)
{
    const Vec normal = turned(demo.modelMatrix, {0.0, 0.0, 1.0});
    const Vec across = turned(demo.modelMatrix, {1.0, 0.0, 0.0});
    const double ndcX = 2.0 * (x + 0.5) / demo.windowWidth - 1.0;
    const double ndcY = 2.0 * (y + 0.5) / demo.windowHeight - 1.0;
    const Vec ray = {ndcX / demo.projectionMatrix.m[0], ndcY / demo.projectionMatrix.m[5], -1.0};
    const Vec point = eye + ((0.5 - dot(normal, eye)) / dot(normal, ray)) * ray;
    const Vec onFace = point - 0.5 * normal;
    if (std::fabs(dot(onFace, across)) > 0.5 || std::fabs(point.y) > 0.5)
        return -1.0;

    const Vec light = {demo.spotlightPosition.x, demo.spotlightPosition.y, demo.spotlightPosition.z};
    const Vec toLight = light - point;
    const double distance = std::sqrt(dot(toLight, toLight));
    const Vec l = (1.0 / distance) * toLight;
    const Vec v = normalized(eye - point);
    const double cosInner = std::cos(static_cast<double>(degreesToRadians(4.0f)));
    const double cosOuter = std::cos(static_cast<double>(degreesToRadians(9.0f)));
    const double spot = smoothstep(cosOuter, cosInner, l.z);  // dot(-l, (0, 0, -1))
    const double range = demo.spotlightRange;
    const double fade = std::min(std::max(1.0 - distance * distance / (range * range), 0.0), 1.0);
    if (dot(normal, l) <= 0.0)
        return 0.0;
    const Vec reflected = 2.0 * dot(l, normal) * normal - l;  // reflect(-l, n)
    const double factor = std::pow(std::max(dot(reflected, v), 0.0), 51.2);
    return 255.0 * 0.508273 * factor * spot * fade;
}

struct HighlightCase
{
    const char* name;
    float angle;
    float lightZ;
};

class SpecularHighlightTest : public SceneTest, public ::testing::WithParamInterface<HighlightCase>
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        initScene();
    }

    void setMaterialSpecular(float grey)
    {
        glUseProgram(demo.program);
        glUniform4f(glGetUniformLocation(demo.program, "Material1.specular"), grey, grey, grey, 1.0f);
        glUseProgram(0);
    }

    // The green channel of the frame's middle row, left to right.
    std::vector<int> middleRow()
    {
        demo.render();
        const std::string frame = readFrame(demo.windowWidth, demo.windowHeight);
        std::vector<int> row;
        const size_t start = static_cast<size_t>(demo.windowHeight / 2) * demo.windowWidth * 4;
        for (int x = 0; x < demo.windowWidth; ++x)
            row.push_back(static_cast<unsigned char>(frame[start + 4 * x + 1]));
        return row;
    }
};

TEST_P(SpecularHighlightTest, LiesWhereTheLightAndTheEyePutIt)
{
    demo.angle = GetParam().angle;
    demo.spotlightPosition.z = GetParam().lightZ;
    const std::vector<int> lit = middleRow();
    setMaterialSpecular(0.0f);
    const std::vector<int> unlit = middleRow();
    setMaterialSpecular(0.508273f);

    const int y = demo.windowHeight / 2;
    int brightestPredicted = -1;
    int brightestDrawn = -1;
    for (int x = 0; x < demo.windowWidth; ++x)
    {
        const double predicted = predictedSpecular(demo, x, y);
        if (predicted < 0.0 || lit[x] == 255)  // not the front face, or clamped
            continue;
        const int drawn = lit[x] - unlit[x];
        EXPECT_NEAR(drawn, predicted, 4.0) << "pixel " << x;
        if (brightestPredicted < 0 || predicted > predictedSpecular(demo, brightestPredicted, y))
            brightestPredicted = x;
        if (brightestDrawn < 0 || drawn > lit[brightestDrawn] - unlit[brightestDrawn])
            brightestDrawn = x;
    }
    ASSERT_GE(brightestPredicted, 0);
    EXPECT_GT(predictedSpecular(demo, brightestPredicted, y), 40.0) << "a highlight worth looking for";
    EXPECT_NEAR(brightestDrawn, brightestPredicted, 3);
}

const HighlightCase highlightCases[] = {
    {"StraightOnWithTheLightAtTheEye", 0.0f, 4.0f},
    {"TurnedAwayFromTheAxis", 7.0f, 4.0f},
    {"TurnedTheOtherWayWithTheLightNearer", -5.0f, 2.5f},
};

INSTANTIATE_TEST_SUITE_P(Spotlight, SpecularHighlightTest, ::testing::ValuesIn(highlightCases),
                         [](const ::testing::TestParamInfo<HighlightCase>& info) { return info.param.name; });
}  // namespace
