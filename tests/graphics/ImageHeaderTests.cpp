// The size an image's header claims, read from hand-made headers the way
// each format's decoder reads them: a JPEG's frame headers among whatever
// libjpeg passes over, a PNG's header chunk, a BMP's info header and a GIF's
// screen and images. A header cut short, or one its decoder would not take,
// leaves the size unknown; a file of another format is left to its decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/ImageHeader.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/graphics/HandMadeImages.h"

namespace
{
// A file's bytes with the answer expected for them. The test compares width and height only when
// read is sized, so the 0, 0 that the other cases carry is a filler that nothing checks.
struct HeaderCase
{
    std::string name;
    // May hold NUL bytes, so a case that spells them in a literal passes std::string an explicit
    // count; without it the string would end at the first NUL.
    std::string bytes;
    ImageHeaderRead read;
    // Unsigned like the reader's results: the BMP cases expect 4294967280 and 2147483648, which an
    // int cannot hold.
    unsigned width;
    unsigned height;
};

// The bytes of a string, as the reader takes a file's.
class StringBytes : public ImageBytes
{
public:
    // Keeps a reference and copies nothing, so the string must outlive this object; a temporary
    // would leave it dangling.
    explicit StringBytes(const std::string& bytes) : bytes(bytes) {}

    // Gives the next byte as 0 to 255, or -1 at the end, and keeps giving -1 from then on. The
    // cast to unsigned char matters where char is signed: there a 0xFF byte, which starts every
    // JPEG marker, would come out as -1 and pass for the end.
    int next() override
    {
        return position < bytes.size() ? static_cast<unsigned char>(bytes[position++]) : -1;
    }

    // Moves at most to the end and reports success even when fewer bytes are left: a skip of 14
    // with 4 left moves 4 and returns true. The reader then learns of the cut from the -1 of the
    // following next(). The subtraction cannot wrap, as position never passes bytes.size().
    bool skip(unsigned count) override
    {
        position += std::min<std::size_t>(count, bytes.size() - position);
        return true;
    }

private:
    const std::string& bytes;
    std::size_t position = 0;
};

// Carries no state of its own; it ties the one test below to the case lists of all the formats,
// which are instantiated under separate prefixes.
class ImageHeader : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(ImageHeader, ClaimsTheSizeItsDecoderWouldRead)
{
    // gtest keeps the parameter alive for the whole test, which is what lets StringBytes refer to
    // c.bytes without a copy.
    const HeaderCase& c = GetParam();
    StringBytes image(c.bytes);
    // No case expects 12345, so a reader that reports sized without writing a size fails the
    // comparisons below.
    unsigned width = 12345;
    unsigned height = 12345;

    // Stops the test on a wrong result, since the sizes would then mean nothing. The casts make
    // gtest print plain numbers, which the message decodes.
    ASSERT_EQ(int(c.read), int(readImageHeaderSize(image, width, height)))
        << "0 sized, 1 another format, 2 unreadable";

    if (c.read == ImageHeaderRead::sized)
    {
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(c.height, height);
    }
}

const ImageHeaderRead sized = ImageHeaderRead::sized;
const ImageHeaderRead otherFormat = ImageHeaderRead::otherFormat;
const ImageHeaderRead unreadable = ImageHeaderRead::unreadable;

// The count of 14 keeps the NULs inside the literal: five bytes of identifier, two of version, one
// of density unit, four of densities and two of thumbnail size.
const std::string app0 = jpegSegment(0xE0, std::string("JFIF\0\x01\x02\0\0\x01\0\x01\0\0", 14));
// Neither this payload nor the Huffman one below holds a 0xFF, so no byte in them can look like a
// marker; segmentsHidingAHugeFrame() covers the opposite case.
const std::string quantisation = jpegSegment(0xDB, std::string(65, '\x10'));
const std::string huffman = jpegSegment(0xC4, std::string(29, '\x01'));
// A whole segment with its marker and length, not just the fields, so it can stand in a file as a
// real frame header or be hidden as the payload of another segment.
const std::string hugeFrame = jpegSegment(0xC0, jpegFrame(20000, 20000));
// The answer in cases where a huge frame must not count. As the largest claim wins, a single
// hidden hugeFrame taken for real would turn 16 x 16 into 20000 x 20000.
const std::string smallFrame = jpegSegment(0xC0, jpegFrame(16, 16));

// Segments of every marker libjpeg passes over by their length, each
// holding what a reader that did not pass over it would take for a frame
// header claiming 20000 x 20000 pixels: DHT, DAC, DQT, DNL, DRI, APP0 to
// APP15, LSE, COM.
std::string segmentsHidingAHugeFrame()
{
    std::string segments;
    for (const unsigned char marker : {0xC4, 0xCC, 0xDB, 0xDC, 0xDD, 0xF8, 0xFE})
        segments += jpegSegment(marker, hugeFrame);
    // The bound has to stay at 0xEF: the next marker, 0xF0, is one that the ExtensionMarker case
    // expects to make the file unreadable.
    for (unsigned char marker = 0xE0; marker <= 0xEF; ++marker)
        segments += jpegSegment(marker, hugeFrame);
    return segments;
}

// A frame header of each of the thirteen kinds, SOF0 to SOF15 less DHT, JPG
// and DAC, the widest in the middle and the tallest last.
std::string frameOfEveryKind()
{
    // The largest width and the largest height come from different frames, so the expected 30000 x
    // 20000 appears only if the two are tracked separately. Keeping the first frame would give 100
    // x 16, the last 16 x 20000, and the one of largest area 30000 x 16.
    std::string frames;
    // Counts up through both loops, 100 to 106 and then 107 to 110, so these frames differ from
    // one another yet stay far below the 30000 that decides the width.
    unsigned width = 100;
    for (const unsigned char marker : {0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7})
        frames += jpegSegment(marker, jpegFrame(width++, 16));
    frames += jpegSegment(0xC9, jpegFrame(30000, 16));
    for (const unsigned char marker : {0xCA, 0xCB, 0xCD, 0xCE})
        frames += jpegSegment(marker, jpegFrame(width++, 16));
    return frames + jpegSegment(0xCF, jpegFrame(16, 20000));
}

// The scan starts after the junk a reader that gave up at the junk would
// leave to the decoder.
INSTANTIATE_TEST_SUITE_P(
    Jpeg, ImageHeader,
    ::testing::Values(
        HeaderCase{"BaselineAfterItsTables", jpegStart + app0 + quantisation + hugeFrame + jpegScan, sized,
                   20000, 20000},
        HeaderCase{"ProgressiveAfterHuffmanTables",
                   jpegStart + huffman + jpegSegment(0xC2, jpegFrame(640, 16385)) + jpegScan, sized, 640,
                   16385},
        HeaderCase{"FillBytesBeforeMarkers",
                   jpegStart + "\xFF\xFF" + app0 + "\xFF\xFF\xFF" + hugeFrame + jpegScan, sized, 20000,
                   20000},
        HeaderCase{"JunkByteBeforeTheFrameHeader",
                   jpegStart + app0 + std::string(1, '\0') + hugeFrame + jpegScan, sized, 20000, 20000},
        HeaderCase{"StuffedZeroBeforeTheFrameHeader",
                   jpegStart + app0 + std::string("\xFF\0", 2) + hugeFrame + jpegScan, sized, 20000, 20000},
        HeaderCase{"JunkOfEveryKindRightAfterTheStart",
                   jpegStart + std::string("\x12\xFF\0\xFF\xFF\0\x34\xD9\xDA", 9) + hugeFrame + jpegScan,
                   sized, 20000, 20000},
        HeaderCase{"EverySegmentWithALengthIsPassedOver",
                   jpegStart + segmentsHidingAHugeFrame() + smallFrame + jpegScan, sized, 16, 16},
        // libjpeg takes these lengths as an empty segment and looks for the
        // next marker right after them.
        HeaderCase{"SegmentsWithLengthsBelowTwo",
                   jpegStart + std::string("\xFF\xE1\0\0\xFF\xFE\0\x01", 8) + hugeFrame + jpegScan, sized,
                   20000, 20000},
        HeaderCase{"MarkersWithoutALength",
                   jpegStart + "\xFF\x01" + "\xFF\xD0" + "\xFF\xD7" + hugeFrame + jpegScan, sized, 20000,
                   20000},
        HeaderCase{"FrameHeadersOfEveryKindClaimTheLargest", jpegStart + frameOfEveryKind() + jpegScan, sized,
                   30000, 20000},
        HeaderCase{"SmallFrameThenHugeFrame", jpegStart + smallFrame + hugeFrame + jpegScan, sized, 20000,
                   20000},
        HeaderCase{"JpgMarkerIsNoFrameHeader",
                   jpegStart + jpegSegment(0xC8, jpegFrame(16, 16)) + smallFrame + jpegScan, unreadable, 0,
                   0},
        HeaderCase{"EndOfImageBeforeAnyFrameHeader",
                   jpegStart + std::string("\xFF\xD9\0\x02", 4) + smallFrame + jpegScan, unreadable, 0, 0},
        HeaderCase{"EndOfImageBeforeTheScan", jpegStart + smallFrame + "\xFF\xD9" + jpegScan, unreadable, 0,
                   0},
        HeaderCase{"SecondStartMarker", jpegStart + jpegStart + smallFrame + jpegScan, unreadable, 0, 0},
        HeaderCase{"ReservedMarker", jpegStart + jpegSegment(0x02, "ab") + smallFrame + jpegScan, unreadable,
                   0, 0},
        HeaderCase{"HierarchicalMarker", jpegStart + jpegSegment(0xDE, "ab") + smallFrame + jpegScan,
                   unreadable, 0, 0},
        HeaderCase{"ExtensionMarker", jpegStart + jpegSegment(0xF0, "ab") + smallFrame + jpegScan, unreadable,
                   0, 0},
        HeaderCase{"HeightGivenOnlyAfterTheScan", jpegStart + jpegSegment(0xC0, jpegFrame(512, 0)) + jpegScan,
                   unreadable, 0, 0},
        HeaderCase{"FrameHeaderShorterThanItsFields",
                   jpegStart + std::string("\xFF\xC0\0\x07\x08\x4E\x20\x4E\x20", 9) + jpegScan, unreadable, 0,
                   0},
        HeaderCase{"ScanBeforeAnyFrameHeader", jpegStart + quantisation + jpegScan + smallFrame, unreadable,
                   0, 0},
        HeaderCase{"NoScanAfterTheFrameHeader", jpegStart + hugeFrame, unreadable, 0, 0},
        HeaderCase{"CutShortInASegment", jpegStart + app0.substr(0, 8), unreadable, 0, 0},
        HeaderCase{"CutShortInTheFrameHeader", jpegStart + hugeFrame.substr(0, 7), unreadable, 0, 0},
        HeaderCase{"CutShortInJunk", jpegStart + app0 + std::string(40, '\0'), unreadable, 0, 0}),
    CaseName());

// The line between the two failures is the signature. Once its eight bytes match, anything wrong
// is unreadable: another chunk first, a header one byte too long, or a cut after 12 bytes of the
// chunk, which leaves the width but not the height. With the eighth byte replaced by a NUL the
// file is otherFormat, although a sound header follows.
INSTANTIATE_TEST_SUITE_P(
    Png, ImageHeader,
    ::testing::Values(
        HeaderCase{"Of20000Square", pngSignature + pngChunk("IHDR", pngHeader(20000, 20000)), sized, 20000,
                   20000},
        HeaderCase{"WideWithChunksAfterItsHeader",
                   pngSignature + pngChunk("IHDR", pngHeader(16385, 16)) + pngChunk("gAMA", "abcd"), sized,
                   16385, 16},
        HeaderCase{"AnotherChunkFirst",
                   pngSignature + pngChunk("teSt", "abc") + pngChunk("IHDR", pngHeader(20000, 20000)),
                   unreadable, 0, 0},
        HeaderCase{"HeaderOfAnotherLength", pngSignature + pngChunk("IHDR", pngHeader(20000, 20000) + "x"),
                   unreadable, 0, 0},
        HeaderCase{"CutShortInItsHeader",
                   pngSignature + pngChunk("IHDR", pngHeader(20000, 20000)).substr(0, 12), unreadable, 0, 0},
        HeaderCase{"SignatureNotWhole", pngSignature.substr(0, 7) + '\0' + pngChunk("IHDR", pngHeader(1, 1)),
                   otherFormat, 0, 0}),
    CaseName());

// The size comes from the header alone, so a case can claim 20000 x 30000 pixels without supplying
// them.
const std::string noPixels;

// A negative height means rows stored top down, so its magnitude counts: -20000 gives 20000, and
// the lowest int gives 2147483648, which must be formed as unsigned because negating it as an int
// overflows. It is written -2147483647 - 1 because 2147483648 is no int literal. A negative width
// is taken as unsigned instead: -16 becomes 4294967280. The cut at 24 bytes leaves the 14-byte
// file header, the header size, the width and half of the height.
INSTANTIATE_TEST_SUITE_P(
    Bmp, ImageHeader,
    ::testing::Values(
        HeaderCase{"InfoHeaderBottomUp", bmpFile(40, 20000, 30000, 24, 0, noPixels), sized, 20000, 30000},
        HeaderCase{"InfoHeaderTopDown", bmpFile(40, 16, -20000, 8, bmpRle8, noPixels), sized, 16, 20000},
        HeaderCase{"InfoHeaderOfTheLargestNegativeHeight", bmpFile(40, 16, -2147483647 - 1, 24, 0, noPixels),
                   sized, 16, 2147483648u},
        HeaderCase{"NegativeWidthIsHuge", bmpFile(40, -16, 16, 24, 0, noPixels), sized, 4294967280u, 16},
        HeaderCase{"CoreHeaderOf16BitSizes", bmpFile(12, 65535, 20000, 24, 0, noPixels), sized, 65535, 20000},
        HeaderCase{"Os2Header", bmpFile(64, 20000, -16, 24, 0, noPixels), sized, 20000, 16},
        HeaderCase{"Version4Header", bmpFile(108, 16, 20000, 24, 0, noPixels), sized, 16, 20000},
        HeaderCase{"Version5Header", bmpFile(124, 20000, 16, 4, bmpRle4, noPixels), sized, 20000, 16},
        HeaderCase{"HeaderOf16Bytes", bmpFile(16, 16, 16, 24, 0, noPixels), unreadable, 0, 0},
        HeaderCase{"HeaderOf52Bytes", bmpFile(52, 16, 16, 24, 0, noPixels), unreadable, 0, 0},
        HeaderCase{"HeaderOf56Bytes", bmpFile(56, 16, 16, 24, 0, noPixels), unreadable, 0, 0},
        HeaderCase{"CutShortInTheInfoHeader", bmpFile(40, 16, 16, 24, 0, noPixels).substr(0, 24), unreadable,
                   0, 0},
        HeaderCase{"FileHeaderOnly", bmpFile(40, 16, 16, 24, 0, noPixels).substr(0, 14), unreadable, 0, 0}),
    CaseName());

// No larger than the 16 x 16 screen most cases give it, so it adds nothing to the claimed size
// there; the larger number has to come from the screen or from another image.
const GifImage smallImage{16, 16, false, ""};
// Wider than the 16 x 16 screens it is put on, so an answer of 20000 x 16 proves that the reader
// got as far as this image's descriptor.
const GifImage wideImage{20000, 16, false, ""};

// Cuts a file from its end, where the offset depends on what was built. Taking 1 byte removes the
// trailer, and 10 reach into the last image's data; both stay sized because that image's
// descriptor was already read. count must not exceed the size: the subtraction would wrap and
// substr would return the whole string.
std::string withoutLast(const std::string& bytes, std::size_t count)
{
    return bytes.substr(0, bytes.size() - count);
}

// Their images are not decoded: a header of any size costs nothing here.
INSTANTIATE_TEST_SUITE_P(
    Gif, ImageHeader,
    ::testing::Values(
        HeaderCase{"ScreenLargerThanItsImage", gifFile(20000, 30000, {smallImage}), sized, 20000, 30000},
        HeaderCase{"ImageLargerThanItsScreen", gifFile(16, 16, {{300, 20000, false, ""}}), sized, 300, 20000},
        HeaderCase{"LaterImageLargest",
                   gifFile(16, 16, {smallImage, {20000, 8, true, gifGraphicControl}, {8, 300, false, ""}}),
                   sized, 20000, 300},
        HeaderCase{"ExtensionsBeforeTheImage",
                   gifFile(16, 20000, {{20000, 16, false, gifComment + gifGraphicControl}}), sized, 20000,
                   20000},
        HeaderCase{"Version87a", "GIF87a" + gifFile(16, 20000, {smallImage}).substr(6), sized, 16, 20000},
        HeaderCase{"ImageWithItsOwnColoursOnly", gifFile(16, 16, {{20000, 16, true, ""}}, false), sized,
                   20000, 16},
        HeaderCase{"EndsWhereARecordWouldStart", withoutLast(gifFile(16, 16, {wideImage}), 1), sized, 20000,
                   16},
        HeaderCase{"EndsInAnImagesData", withoutLast(gifFile(16, 16, {smallImage, wideImage}), 10), sized,
                   20000, 16},
        HeaderCase{"EndsInAnExtension", gifFile(16, 16, {{16, 16, false, gifComment}}).substr(0, 25),
                   unreadable, 0, 0},
        HeaderCase{"EndsInTheScreen", gifFile(16, 16, {smallImage}).substr(0, 9), unreadable, 0, 0},
        HeaderCase{"EndsInAnImageDescriptor", gifFile(16, 16, {smallImage}).substr(0, 25), unreadable, 0, 0},
        HeaderCase{"NoImage", gifFile(16, 16, {}), unreadable, 0, 0},
        HeaderCase{"FirstImageWithoutColours", gifFile(16, 16, {smallImage}, false), unreadable, 0, 0},
        HeaderCase{"UnknownRecord", withoutLast(gifFile(16, 16, {smallImage}), 1) + std::string("\0;", 2),
                   unreadable, 0, 0},
        HeaderCase{"Version88a", "GIF88a" + gifFile(16, 16, {smallImage}).substr(6), otherFormat, 0, 0}),
    CaseName());

// Bytes that match no known signature are otherFormat rather than unreadable, and that includes a
// file with no bytes at all.
INSTANTIATE_TEST_SUITE_P(
    Others, ImageHeader,
    ::testing::Values(HeaderCase{"Text", "These bytes are text, not an image.", otherFormat, 0, 0},
                      HeaderCase{"Empty", "", otherFormat, 0, 0},
                      HeaderCase{"Tiff", std::string("II*\0\x08\0\0\0", 8), otherFormat, 0, 0}),
    CaseName());

// Goes through readImageFileHeaderSize, which opens a path itself, where the cases above feed the
// reader from memory. gtest builds a new fixture for each test, so the tests do not share a folder
// object.
class ImageFileHeader : public ::testing::Test
{
protected:
    TempFolder folder;
};

// The file is read through a buffer of 4096 bytes: a segment that reaches
// past the buffer moves the file's position by what the buffer does not hold.
// A reader that moved it elsewhere would land among the huge frame headers
// the segments hold.
TEST_F(ImageFileHeader, SegmentsReachingPastTheBufferArePassedOver)
{
    // The real frame header comes last, behind both long segments. Since the largest claim wins,
    // one stray huge frame header is enough to spoil the expected 1234 x 567.
    const std::string path =
        folder.write("long-segments.jpg", jpegStart + jpegSegment(0xFE, jpegHugeFrames(5000)) +
                                              jpegSegment(0xE1, jpegHugeFrames(9000)) +
                                              jpegSegment(0xC0, jpegFrame(1234, 567)) + jpegScan);
    // Widens char by char, which is right for ASCII paths only; other characters would need a
    // conversion from the code page.
    const std::wstring widePath(path.begin(), path.end());
    unsigned width = 0;
    unsigned height = 0;

    ASSERT_EQ(int(ImageHeaderRead::sized), int(readImageFileHeaderSize(widePath.c_str(), width, height)));
    EXPECT_EQ(1234u, width);
    EXPECT_EQ(567u, height);
}

// A file that cannot be opened is unreadable, unlike the empty input above, which counts as
// another format.
TEST_F(ImageFileHeader, MissingFileIsUnreadable)
{
    // Only names a file in the folder; nothing is written there, so opening it has to fail.
    const std::string path = folder.path("missing.png");
    const std::wstring widePath(path.begin(), path.end());
    unsigned width = 0;
    unsigned height = 0;

    EXPECT_EQ(int(ImageHeaderRead::unreadable),
              int(readImageFileHeaderSize(widePath.c_str(), width, height)));
}
}  // namespace
