#pragma once

// Image files' bytes made by hand, for the header reader and the texture
// loader: JPEG segments, PNG chunks, and whole BMP and GIF files, of any size
// a header may claim.

#include <string>
#include <vector>

// JPEG

extern const std::string jpegStart;  // SOI
extern const std::string jpegScan;   // a scan header of one component

// A segment: the marker, a length that counts itself, then body.
std::string jpegSegment(unsigned char marker, const std::string& body);
// A frame header's body: 8-bit samples, the height and the width, one component.
std::string jpegFrame(unsigned width, unsigned height);
// The JPEG with its first frame header claiming width x height and the
// bytes before put ahead of it.
std::string jpegWithFrame(const std::string& jpeg, unsigned width, unsigned height,
                          const std::string& before = std::string());
// At least length bytes of frame headers claiming 20000 x 20000 pixels, one
// after another: the body of a segment that a reader which lands inside it,
// instead of passing over it whole, takes for a huge image.
std::string jpegHugeFrames(std::size_t length);
// The JPEG with the bytes put right after its start marker.
std::string jpegAfterStart(const std::string& jpeg, const std::string& inserted);

// PNG

extern const std::string pngSignature;

// A chunk with its length and checksum.
std::string pngChunk(const std::string& type, const std::string& data);
// A header chunk's data: the size, 8-bit grey samples, no interlacing.
std::string pngHeader(unsigned width, unsigned height);
// A whole 8-bit grey PNG of width x height, every pixel black, with chunk
// put ahead of its header; its compressed rows take about 1/160 of the
// decoded image.
std::string blackPng(unsigned width, unsigned height, const std::string& chunkBeforeHeader);

// BMP

// A BMP with an info header of headerSize bytes (12 is the core header, with
// 16-bit width and height), a palette of black for depths to 8 bits, and
// pixels as given (rows of bitCount bits, or RLE codes).
std::string bmpFile(unsigned headerSize, int width, int height, unsigned bitCount, unsigned compression,
                    const std::string& pixels);
// The rows of an image of width x height at bitCount bits, every bit 0.
std::string bmpBlackRows(int width, int height, unsigned bitCount);
const unsigned bmpRle8 = 1;
const unsigned bmpRle4 = 2;
// RLE codes that end the bitmap at once; the decoder fills the rest.
const std::string bmpEndOfBitmap("\0\1", 2);

// GIF

struct GifImage
{
    unsigned width;
    unsigned height;
    bool colourTable;    // an own table of two colours
    std::string before;  // extensions ahead of it
};

// A GIF89a of the given screen, with a global table of two colours unless
// told otherwise, and images of colour 0, each image's data compressed as
// an encoder would (about 1/1500 of its pixels), then the trailer.
std::string gifFile(unsigned screenWidth, unsigned screenHeight, const std::vector<GifImage>& images,
                    bool globalTable = true);
// Extensions as encoders write them: a graphic control, a comment.
extern const std::string gifGraphicControl;
extern const std::string gifComment;
