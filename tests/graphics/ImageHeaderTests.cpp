// The size an image's header claims, read from hand-made headers: the
// reader finds a JPEG's frame header among the segments before it, whatever
// they are, and a PNG's header chunk; anything else, or a header cut short,
// claims no size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/ImageHeader.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace
{
const std::string pngSignature("\x89PNG\r\n\x1A\n", 8);
const std::string jpegStart("\xFF\xD8", 2);

// A JPEG segment: the marker, then a length that counts itself, then body.
std::string segment(unsigned char marker, const std::string& body)
{
    const std::size_t length = body.size() + 2;
    return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                       static_cast<char>(length & 0xFF)} +
           body;
}

// A frame header's body: 8-bit samples, the height and the width, one component.
std::string frame(unsigned width, unsigned height)
{
    return std::string{8,
                       static_cast<char>(height >> 8),
                       static_cast<char>(height & 0xFF),
                       static_cast<char>(width >> 8),
                       static_cast<char>(width & 0xFF),
                       1,
                       1,
                       0x11,
                       0};
}

std::string pngHeader(unsigned width, unsigned height)
{
    std::string chunk("\0\0\0\x0DIHDR", 8);
    for (const unsigned value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk += static_cast<char>((value >> shift) & 0xFF);
    return chunk + std::string("\x01\0\0\0\0", 5);
}

struct HeaderCase
{
    std::string name;
    std::string bytes;
    bool claimsSize;
    unsigned width;
    unsigned height;
};

// The bytes of a string, as the reader takes a file's.
class StringBytes : public ImageBytes
{
public:
    explicit StringBytes(const std::string& bytes) : bytes(bytes) {}

    int next() override
    {
        return position < bytes.size() ? static_cast<unsigned char>(bytes[position++]) : -1;
    }

    bool skip(unsigned count) override
    {
        position = std::min(bytes.size(), position + count);
        return true;
    }

private:
    const std::string& bytes;
    std::size_t position = 0;
};

class ImageHeader : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(ImageHeader, ClaimsTheSizeItsHeaderNames)
{
    const HeaderCase& c = GetParam();
    StringBytes image(c.bytes);
    unsigned width = 12345;
    unsigned height = 12345;

    ASSERT_EQ(c.claimsSize, readImageHeaderSize(image, width, height));

    if (c.claimsSize)
    {
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(c.height, height);
    }
}

const std::string app0 = segment(0xE0, std::string("JFIF\0\x01\x02\0\0\x01\0\x01\0\0", 14));
const std::string quantisation = segment(0xDB, std::string(65, '\x10'));
const std::string huffman = segment(0xC4, std::string(29, '\x01'));
const std::string scan = segment(0xDA, std::string("\x01\x01\0\0\x3F\0", 6));

INSTANTIATE_TEST_SUITE_P(
    Formats, ImageHeader,
    ::testing::Values(
        HeaderCase{"PngOf20000Square", pngSignature + pngHeader(20000, 20000), true, 20000, 20000},
        HeaderCase{"PngWide", pngSignature + pngHeader(16385, 16), true, 16385, 16},
        HeaderCase{"JpegBaselineAfterItsTables",
                   jpegStart + app0 + quantisation + segment(0xC0, frame(20000, 20000)), true, 20000, 20000},
        // DHT shares the frame headers' range of markers.
        HeaderCase{"JpegProgressiveAfterHuffmanTables",
                   jpegStart + huffman + segment(0xC2, frame(640, 16385)), true, 640, 16385},
        HeaderCase{"JpegWithFillBytesBeforeAMarker",
                   jpegStart + "\xFF\xFF" + app0 + segment(0xC1, frame(3, 4)), true, 3, 4},
        HeaderCase{"JpegWithItsHeightAfterTheScan", jpegStart + segment(0xC0, frame(512, 0)), true, 512, 0},
        HeaderCase{"JpegScanBeforeAnyFrameHeader",
                   jpegStart + quantisation + scan + segment(0xC0, frame(1, 1)), false, 0, 0},
        HeaderCase{"JpegCutShortInASegment", jpegStart + app0.substr(0, 8), false, 0, 0},
        HeaderCase{"JpegCutShortInTheFrameHeader",
                   jpegStart + segment(0xC0, frame(20000, 20000)).substr(0, 7), false, 0, 0},
        HeaderCase{"PngCutShortInItsHeader", pngSignature + pngHeader(20000, 20000).substr(0, 12), false, 0,
                   0},
        HeaderCase{"PngWithAnotherChunkFirst", pngSignature + std::string("\0\0\0\x01sRGB\0", 9), false, 0,
                   0},
        HeaderCase{"Bitmap", std::string("BM\x36\0\0\0\0\0\0\0\x36\0\0\0", 14), false, 0, 0},
        HeaderCase{"Text", "These bytes are text, not an image.", false, 0, 0}),
    CaseName());
}  // namespace
