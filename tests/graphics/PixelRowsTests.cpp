#include <vector>

#include "GraphicsTestSupport.h"
#include "framework/PixelRows.h"

namespace
{
struct BufferSizeCase
{
    const char* name;
    unsigned width;
    unsigned height;
    bool heldBy32Bit;
    bool heldBy64Bit;
    int pitch;
    unsigned long long bytes;
};

// A 32-bit process holds at most 2^31 - 1 bytes in one buffer, a 64-bit one
// 2^63 - 1; on both the pitch must fit an int. Several sizes refused by a
// 32-bit process wrap to small, harmless-looking numbers in 32-bit arithmetic.
// clang-format off
const BufferSizeCase bufferSizeCases[] = {
    {"OnePixel",                        1,           1,           true,  true,  4,          4},
    {"ThreeByTwo",                      3,           2,           true,  true,  12,         24},
    {"NoWidth",                         0,           1,           false, false, 0,          0},
    {"NoHeight",                        1,           0,           false, false, 0,          0},
    {"LargestSquareHeld",               23170,       23170,       true,  true,  92680,      2147395600ull},
    {"SmallestSquareTooLarge",          23171,       23171,       false, true,  92684,      2147580964ull},
    {"FourGigabytesWrapToZero",         32768,       32768,       false, true,  131072,     4294967296ull},
    {"JustOverFourGigabytesWrapsSmall", 32768,       32769,       false, true,  131072,     4295098368ull},
    {"WidestRowHeld",                   0x1FFFFFFFu, 1,           true,  true,  0x7FFFFFFC, 0x7FFFFFFCull},
    {"WidestRowLargestHeight",          0x1FFFFFFFu, 0xFFFFFFFFu, false, true,  0x7FFFFFFC, 0x7FFFFFFB80000004ull},
    {"PitchWrapsToZero",                0x40000000u, 1,           false, false, 0,          0},
    {"PitchBeyondIntRange",             0x20000000u, 1,           false, false, 0,          0},
    {"LargestSizesGdiPlusCanReport",    0xFFFFFFFFu, 0xFFFFFFFFu, false, false, 0,          0},
};
// clang-format on

class PixelBufferSizeTest : public ::testing::TestWithParam<BufferSizeCase>
{
};

TEST_P(PixelBufferSizeTest, HoldsOnlyWhatOneBufferCanHold)
{
    const BufferSizeCase& c = GetParam();
    const bool held = sizeof(void*) == 8 ? c.heldBy64Bit : c.heldBy32Bit;
    int pitch = -1;
    std::size_t bytes = 1;
    ASSERT_EQ(held, pixelBufferSize(c.width, c.height, pitch, bytes));
    if (held)
    {
        EXPECT_EQ(c.pitch, pitch);
        EXPECT_EQ(c.bytes, bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PixelBufferSizeTest, ::testing::ValuesIn(bufferSizeCases), CaseName());

// Three rows of two pixels; every byte tells its row and place.
const int pitch = 8;
const int height = 3;

std::vector<unsigned char> imageRows()
{
    std::vector<unsigned char> rows;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < pitch; ++column)
            rows.push_back(static_cast<unsigned char>(0x10 * (row + 1) + column));
    return rows;
}

struct StrideCase
{
    const char* name;
    int stride;
};

const StrideCase strideCases[] = {
    {"EqualToPitch", 8},
    {"WiderThanPitch", 12},
    {"BottomUp", -8},
    {"BottomUpAndWider", -16},
};

class CopyPixelRowsTest : public ::testing::TestWithParam<StrideCase>
{
};

// Lays the rows out as a locked bitmap would, padding filled with 0xEE, and
// checks that the copy gives the rows back and writes nothing beyond them.
TEST_P(CopyPixelRowsTest, GivesTheRowsWhateverTheStride)
{
    const int stride = GetParam().stride;
    const int step = stride < 0 ? -stride : stride;
    const std::vector<unsigned char> rows = imageRows();
    std::vector<unsigned char> source(std::size_t(step) * height, 0xEE);
    // A bottom-up bitmap's first row lies last in memory.
    unsigned char* scan0 = stride < 0 ? source.data() + std::size_t(step) * (height - 1) : source.data();
    for (int row = 0; row < height; ++row)
        std::copy(rows.begin() + row * pitch, rows.begin() + (row + 1) * pitch,
                  scan0 + std::ptrdiff_t(row) * stride);

    const unsigned char guard = 0x5A;
    std::vector<unsigned char> destination(rows.size() + 4, guard);
    copyPixelRows(destination.data(), pitch, scan0, stride, height);

    EXPECT_EQ(rows, std::vector<unsigned char>(destination.begin(), destination.begin() + rows.size()));
    EXPECT_EQ(std::vector<unsigned char>(4, guard),
              std::vector<unsigned char>(destination.begin() + rows.size(), destination.end()));
}

INSTANTIATE_TEST_SUITE_P(Strides, CopyPixelRowsTest, ::testing::ValuesIn(strideCases), CaseName());
}  // namespace
