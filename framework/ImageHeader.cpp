#include "framework/ImageHeader.h"

#include <cstring>
#include <string>

namespace
{

// A big-endian number of count bytes; false when the stream ends first.
bool readBigEndian(std::istream& image, int count, unsigned& value)
{
    value = 0;
    for (int i = 0; i < count; ++i)
    {
        const int byte = image.get();
        if (byte == std::char_traits<char>::eof())
            return false;
        value = (value << 8) | static_cast<unsigned>(byte);
    }
    return true;
}

// After the signature, a PNG's first chunk is its header: the chunk's
// length and type, then the width and the height.
bool readPngSize(std::istream& image, unsigned& width, unsigned& height)
{
    unsigned length = 0;
    char type[4] = {};
    return readBigEndian(image, 4, length) && image.read(type, sizeof(type)) &&
           std::memcmp(type, "IHDR", sizeof(type)) == 0 && readBigEndian(image, 4, width) &&
           readBigEndian(image, 4, height);
}

// SOF0 to SOF15, the frame headers, share their range with three other
// markers: DHT, JPG and DAC.
bool isFrameHeader(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// After its start marker, a JPEG is a row of segments up to its first scan
// (SOS), each a marker (0xFF, any number of 0xFF fill bytes, a code) and,
// but for TEM and RST0 to RST7, a two-byte length that counts itself. The
// frame header holds the sample precision, then the height and the width.
bool readJpegSize(std::istream& image, unsigned& width, unsigned& height)
{
    const int startOfScan = 0xDA;
    const int endOfImage = 0xD9;
    for (;;)
    {
        if (image.get() != 0xFF)
            return false;
        int marker = image.get();
        while (marker == 0xFF)
            marker = image.get();
        if (marker == std::char_traits<char>::eof() || marker == startOfScan || marker == endOfImage)
            return false;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        unsigned length = 0;
        if (!readBigEndian(image, 2, length) || length < 2)
            return false;
        if (isFrameHeader(marker))
        {
            unsigned precision = 0;
            return readBigEndian(image, 1, precision) && readBigEndian(image, 2, height) &&
                   readBigEndian(image, 2, width);
        }
        if (!image.seekg(length - 2, std::ios::cur))
            return false;
    }
}

}  // namespace

bool readImageHeaderSize(std::istream& image, unsigned& width, unsigned& height)
{
    const char jpegStart[] = {'\xFF', '\xD8'};
    const char pngSignature[] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};
    char start[sizeof(pngSignature)] = {};
    if (!image.read(start, sizeof(jpegStart)))
        return false;
    if (std::memcmp(start, jpegStart, sizeof(jpegStart)) == 0)
        return readJpegSize(image, width, height);
    return image.read(start + sizeof(jpegStart), sizeof(pngSignature) - sizeof(jpegStart)) &&
           std::memcmp(start, pngSignature, sizeof(pngSignature)) == 0 && readPngSize(image, width, height);
}
