#include "framework/ImageHeader.h"

#include <windows.h>

#include <cstring>

namespace
{

// A big-endian number of count bytes; false when the image ends first.
bool readBigEndian(ImageBytes& image, int count, unsigned& value)
{
    value = 0;
    for (int i = 0; i < count; ++i)
    {
        const int byte = image.next();
        if (byte < 0)
            return false;
        value = (value << 8) | static_cast<unsigned>(byte);
    }
    return true;
}

// True when the image's next bytes are these.
bool readBytes(ImageBytes& image, const unsigned char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (image.next() != bytes[i])
            return false;
    return true;
}

// After the signature, a PNG's first chunk is its header: the chunk's
// length and type, then the width and the height.
bool readPngSize(ImageBytes& image, unsigned& width, unsigned& height)
{
    static const unsigned char headerType[] = {'I', 'H', 'D', 'R'};
    unsigned length = 0;
    return readBigEndian(image, 4, length) && readBytes(image, headerType, sizeof(headerType)) &&
           readBigEndian(image, 4, width) && readBigEndian(image, 4, height);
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
bool readJpegSize(ImageBytes& image, unsigned& width, unsigned& height)
{
    const int startOfScan = 0xDA;
    const int endOfImage = 0xD9;
    for (;;)
    {
        if (image.next() != 0xFF)
            return false;
        int marker = image.next();
        while (marker == 0xFF)
            marker = image.next();
        if (marker < 0 || marker == startOfScan || marker == endOfImage)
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
        if (!image.skip(length - 2))
            return false;
    }
}

// A file's bytes through a buffer of its own; a skip beyond the buffer moves
// the file's position.
class ImageFileBytes : public ImageBytes
{
public:
    explicit ImageFileBytes(HANDLE file) : file(file) {}

    int next() override
    {
        if (position == filled)
        {
            position = 0;
            if (!ReadFile(file, buffer, sizeof(buffer), &filled, NULL))
                filled = 0;
            if (filled == 0)
                return -1;
        }
        return buffer[position++];
    }

    bool skip(unsigned count) override
    {
        const DWORD buffered = filled - position;
        if (count <= buffered)
        {
            position += count;
            return true;
        }
        LARGE_INTEGER distance = {};
        distance.QuadPart = static_cast<LONGLONG>(count - buffered);
        position = 0;
        filled = 0;
        return SetFilePointerEx(file, distance, NULL, FILE_CURRENT) != FALSE;
    }

private:
    HANDLE file;
    unsigned char buffer[4096] = {};
    DWORD filled = 0;
    DWORD position = 0;
};

}  // namespace

bool readImageHeaderSize(ImageBytes& image, unsigned& width, unsigned& height)
{
    static const unsigned char jpegStart[] = {0xFF, 0xD8};
    static const unsigned char pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const int first = image.next();
    if (first == jpegStart[0])
        return readBytes(image, jpegStart + 1, sizeof(jpegStart) - 1) && readJpegSize(image, width, height);
    return first == pngSignature[0] && readBytes(image, pngSignature + 1, sizeof(pngSignature) - 1) &&
           readPngSize(image, width, height);
}

bool readImageFileHeaderSize(const wchar_t* path, unsigned& width, unsigned& height)
{
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ImageFileBytes bytes(file);
    const bool read = readImageHeaderSize(bytes, width, height);
    // Nothing was written; a failed close loses nothing.
    CloseHandle(file);
    return read;
}
