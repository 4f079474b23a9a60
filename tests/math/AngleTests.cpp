/*
 * Pins PI and the two angle conversions to exact float results. Bit patterns are compared, so a
 * result one unit off in the last place fails, which is the size of error that an intermediate
 * rounded to float would bring in.
 */
#include "math/MathUtils.h"
#include "MathTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct Conversion
{
    const char* name;
    float input;
    float expected;
};

TEST(Pi, IsOneUnitInTheLastPlaceBelowTheFloatNearestPi)
{
    EXPECT_EQ(bitsOf(PI), 0x40490FDAu);
}

TEST(AngleConversion, DegreesToRadiansMultipliesByPiInDoubleBeforeRounding)
{
    const Conversion cases[] = {
        {"half turn is PI bit for bit", 180.0f, PI},
        {"quarter turn", 90.0f, 0x1.921fb4p+0f},
        // In float, 3·PI rounds before the division and ends one unit higher.
        {"3 degrees, where a float intermediate differs", 3.0f, 0x1.acee9ep-5f},
        {"-3 degrees", -3.0f, -0x1.acee9ep-5f},
        {"20 degrees, where a float intermediate differs", 20.0f, 0x1.657184p-2f},
    };
    for (const Conversion& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bitsOf(degreesToRadians(c.input)), bitsOf(c.expected));
    }
}

TEST(AngleConversion, RadiansToDegreesMultipliesBy180InDoubleBeforeRounding)
{
    // A round trip need not be exact: 15 degrees converted to radians is rounded slightly down,
    // and converting back gives 0x1.dffffep+3, one unit below 15, which is the correct expectation
    // here.
    const Conversion cases[] = {
        {"PI is 180", PI, 180.0f},
        // One degree converted; in float the round trip lands on 1.0000001.
        {"one degree comes back as 1", 0x1.1df46ap-6f, 1.0f},
        {"15 degrees converted, where a float intermediate differs", 0x1.0c1522p-2f, 0x1.dffffep+3f},
    };
    for (const Conversion& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bitsOf(radiansToDegrees(c.input)), bitsOf(c.expected));
    }
}
}  // namespace
