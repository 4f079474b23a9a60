#include "math/Matrix4.h"
#include "MathTestSupport.h"

#include <gtest/gtest.h>

namespace
{
Matrix4 sceneView()
{
    Matrix4 view;
    view.lookAt(Vector3(0, 0, 4), Vector3(0, 0, 0), Vector3(0, 1, 0));
    return view;
}

TEST(NormalMatrix, OfTheSceneIsTheModelRotation)
{
    const float angles[] = {0, 30, 90, 200, -45};
    for (float angle : angles)
    {
        SCOPED_TRACE(angle);
        Matrix4 model;
        model.rotate(Vector3(0, 1, 0), angle);
        EXPECT_THAT(elements(computeNormalMatrix(model, sceneView())),
                    elementsNear(elements(upperLeft(model))));
    }
}

TEST(NormalMatrix, IsTheInverseTransposeOfModelTimesView)
{
    struct Case
    {
        const char* name;
        Matrix4 model, view;
        Matrix3 expected;
    };
    const Case cases[] = {
        {"scaling model",
         {{2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1}},
         Matrix4::identity(),
         {{0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f}}},
        // A shear tells the inverse transpose from the inverse and from the transpose.
        {"shearing model",
         {{1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
         Matrix4::identity(),
         {{1, -1, 0, 0, 1, 0, 0, 0, 1}}},
        // A quarter turn about y, then a stretch along z and a translation:
        // view·model would give a different matrix, translation none.
        {"model then view",
         {{0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
         {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1}},
         {{0, 0, -0.5f, 0, 1, 0, 1, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(elements(computeNormalMatrix(c.model, c.view)), elements(c.expected));
    }
}
}  // namespace
