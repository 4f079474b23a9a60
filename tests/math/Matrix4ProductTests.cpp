/*
 * Pins down the 4x4 product: which index is summed, which factor acts first on a row vector, the
 * precision of the sum, and multiplying in place. Expected values are small integers or powers of
 * two, which float holds exactly, so the comparisons need no tolerance.
 */
#include "math/Matrix4.h"
#include "MathTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Neither matrix is symmetric and they do not commute, so a swapped order or
// a transposed index shows in the integers.
const Matrix4 counting{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
const Matrix4 countingOn{{17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}};

TEST(Matrix4Product, SumsRowOfTheFirstTimesColumnOfTheSecond)
{
    // The first element is 1*17 + 2*21 + 3*25 + 4*29 = 250.
    const Matrix4 expected{
        {250, 260, 270, 280, 618, 644, 670, 696, 986, 1028, 1070, 1112, 1354, 1412, 1470, 1528}};
    EXPECT_EQ(elements(counting * countingOn), elements(expected));
}

TEST(Matrix4Product, FirstFactorActsFirstOnRowVectors)
{
    const Matrix4 translateX{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1}};
    const Matrix4 scaleTwo{{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}};
    const std::array<float, 4> point{1, 0, 0, 1};
    // Moving first takes x from 1 to 2 and then 4; scaling first takes it to 2 and then 3.
    EXPECT_EQ(transform(point, translateX * scaleTwo), (std::array<float, 4>{4, 0, 0, 1}));
    EXPECT_EQ(transform(point, scaleTwo * translateX), (std::array<float, 4>{3, 0, 0, 1}));
}

TEST(Matrix4Product, AccumulatesInDouble)
{
    // Row 0 times column 0 is (1 + 2^-11 + 2^-24) − (1 + 2^-11): float products lose it.
    Matrix4 a = Matrix4::identity();
    a.at(0, 0) = 1.0f + 0x1p-12f;
    a.at(0, 1) = 1.0f + 0x1p-11f;
    Matrix4 b = Matrix4::identity();
    b.at(0, 0) = 1.0f + 0x1p-12f;
    b.at(1, 0) = -1.0f;
    // Rounding the first product to float drops its 2^-24, and the sum would then be 0.
    EXPECT_EQ((a * b).at(0, 0), 0x1p-24f);
}

TEST(Matrix4Product, InPlaceFormMatchesTheProductOfCopies)
{
    struct Case
    {
        const char* name;
        Matrix4 left, right;
        // The copy in right never shares storage with the target, so aliasing has to be asked for
        // by this flag.
        bool rightIsLeft;
    };
    const Case cases[] = {
        {"squaring itself", counting, counting, true},
        {"by another matrix", counting, countingOn, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4 target = c.left;
        // With itself as the right factor, a product written straight into the target would read
        // elements already replaced: once [0][0] is 90, [0][1] would come out as 278 instead of
        // 100.
        Matrix4& result = c.rightIsLeft ? (target *= target) : (target *= c.right);
        EXPECT_EQ(&result, &target);
        EXPECT_EQ(elements(target), elements(c.left * c.right));
    }
}
}  // namespace
