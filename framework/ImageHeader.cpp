#include "framework/ImageHeader.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{

enum class ByteOrder
{
    bigEndian,
    littleEndian,
};

// A number of count bytes (at most 4) in the given order; false when the
// image ends first.
bool readNumber(ImageBytes& image, int count, ByteOrder order, unsigned& value)
{
    value = 0;
    for (int i = 0; i < count; ++i)
    {
        const int byte = image.next();
        if (byte < 0)
            return false;
        if (order == ByteOrder::bigEndian)
            value = (value << 8) | static_cast<unsigned>(byte);
        else
            value |= static_cast<unsigned>(byte) << (8 * i);
    }
    return true;
}

// True when the image's next bytes are these.
bool readBytes(ImageBytes& image, const char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (image.next() != static_cast<unsigned char>(bytes[i]))
            return false;
    return true;
}

ImageHeaderRead sizedIf(bool read)
{
    return read ? ImageHeaderRead::sized : ImageHeaderRead::unreadable;
}

// After the signature, libpng takes the header chunk only as the first
// chunk: its length, 13, and type, then the width and the height.
ImageHeaderRead readPngSize(ImageBytes& image, unsigned& width, unsigned& height)
{
    const unsigned headerLength = 13;
    unsigned length = 0;
    return sizedIf(readNumber(image, 4, ByteOrder::bigEndian, length) && length == headerLength &&
                   readBytes(image, "IHDR", 4) && readNumber(image, 4, ByteOrder::bigEndian, width) &&
                   readNumber(image, 4, ByteOrder::bigEndian, height));
}

// How libjpeg takes a marker before the first scan.
enum class JpegMarker
{
    frameHeader,
    withLength,
    withoutLength,
    startOfScan,
    refused,
};

JpegMarker jpegMarkerKind(int code)
{
    // SOF0 to SOF15, the frame headers, share their range with DHT, JPG and
    // DAC. libjpeg decodes only some kinds of frame; the size of any is read.
    const int dht = 0xC4;
    const int jpg = 0xC8;
    const int dac = 0xCC;
    if (code >= 0xC0 && code <= 0xCF && code != dht && code != jpg && code != dac)
        return JpegMarker::frameHeader;
    // DQT, DNL and DRI; APP0 to APP15; LSE; COM.
    if (code == dht || code == dac || (code >= 0xDB && code <= 0xDD) || (code >= 0xE0 && code <= 0xEF) ||
        code == 0xF8 || code == 0xFE)
        return JpegMarker::withLength;
    // TEM, RST0 to RST7.
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7))
        return JpegMarker::withoutLength;
    if (code == 0xDA)
        return JpegMarker::startOfScan;
    // A second SOI, EOI (an image without a frame), JPG and the markers
    // libjpeg does not know all stop it with an error; so does the end.
    return JpegMarker::refused;
}

// The code of the next marker, passing over what libjpeg passes over before
// one: any bytes up to a 0xFF, fill bytes 0xFF, and 0xFF 0x00, which is no
// marker. -1 at the end.
int nextJpegMarker(ImageBytes& image)
{
    for (;;)
    {
        int byte = image.next();
        while (byte >= 0 && byte != 0xFF)
            byte = image.next();
        while (byte == 0xFF)
            byte = image.next();
        if (byte != 0x00)
            return byte;
    }
}

// After its start marker, a JPEG is a row of markers up to its first scan,
// most of them starting a segment whose two-byte length counts itself. A
// frame header's segment holds the sample precision, then the height and the
// width; libjpeg takes no height of 0, which only a later DNL segment would
// give.
ImageHeaderRead readJpegSize(ImageBytes& image, unsigned& width, unsigned& height)
{
    bool framed = false;
    width = 0;
    height = 0;
    for (;;)
    {
        const JpegMarker kind = jpegMarkerKind(nextJpegMarker(image));
        if (kind == JpegMarker::withoutLength)
            continue;
        if (kind != JpegMarker::frameHeader && kind != JpegMarker::withLength)
            return sizedIf(kind == JpegMarker::startOfScan && framed);
        unsigned length = 0;
        if (!readNumber(image, 2, ByteOrder::bigEndian, length))
            return ImageHeaderRead::unreadable;
        unsigned read = 2;
        if (kind == JpegMarker::frameHeader)
        {
            unsigned precision = 0;
            unsigned frameHeight = 0;
            unsigned frameWidth = 0;
            if (length < 8 || !readNumber(image, 1, ByteOrder::bigEndian, precision) ||
                !readNumber(image, 2, ByteOrder::bigEndian, frameHeight) ||
                !readNumber(image, 2, ByteOrder::bigEndian, frameWidth) || frameHeight == 0)
                return ImageHeaderRead::unreadable;
            width = std::max(width, frameWidth);
            height = std::max(height, frameHeight);
            framed = true;
            read += 5;
        }
        // libjpeg takes a length below 2 as an empty segment.
        if (length > read && !image.skip(length - read))
            return ImageHeaderRead::unreadable;
    }
}

// After the signature, the rest of a BMP's 14-byte file header, then the
// info header, which starts with its own size. Wine's decoder takes the
// 12-byte core header, with a 16-bit width and height, and the 40-, 64-,
// 108- and 124-byte ones, with a 32-bit width and a signed 32-bit height,
// negative for rows stored top down. A width is unsigned to it: a negative
// one is huge.
ImageHeaderRead readBmpSize(ImageBytes& image, unsigned& width, unsigned& height)
{
    const unsigned fileHeaderRest = 12;
    const unsigned coreHeader = 12;
    const unsigned infoHeaders[] = {40, 64, 108, 124};
    unsigned size = 0;
    if (!image.skip(fileHeaderRest) || !readNumber(image, 4, ByteOrder::littleEndian, size))
        return ImageHeaderRead::unreadable;
    if (size == coreHeader)
        return sizedIf(readNumber(image, 2, ByteOrder::littleEndian, width) &&
                       readNumber(image, 2, ByteOrder::littleEndian, height));
    if (std::find(std::begin(infoHeaders), std::end(infoHeaders), size) == std::end(infoHeaders) ||
        !readNumber(image, 4, ByteOrder::littleEndian, width) ||
        !readNumber(image, 4, ByteOrder::littleEndian, height))
        return ImageHeaderRead::unreadable;
    const unsigned negative = 0x80000000u;
    if (height & negative)
        height = 0u - height;
    return ImageHeaderRead::sized;
}

// A GIF's screen descriptor and image descriptor end in flags whose top bit
// says a colour table follows, of 2^(n + 1) colours of 3 bytes, n the low
// three bits.
const unsigned gifColourTable = 0x80;

void skipGifColourTable(ImageBytes& image, unsigned flags)
{
    if (flags & gifColourTable)
        image.skip(3u << ((flags & 7) + 1));
}

// Passes over a row of GIF sub-blocks, each a length byte and that many
// bytes, up to the empty one that ends them; false when the image ends first.
bool skipGifSubBlocks(ImageBytes& image)
{
    for (;;)
    {
        const int length = image.next();
        if (length <= 0)
            return length == 0;
        image.skip(static_cast<unsigned>(length));
    }
}

// After the signature, a GIF's logical screen (its width and height, flags
// and two more bytes, and its colour table), then a row of records up to the
// trailer: extensions (a label and sub-blocks) and images (their place and
// size, flags, colour table, a code size and sub-blocks of data). Wine's
// decoder reads every image of the file as it opens it; it takes a file
// that ends where a record would start, or in an image's data, as ended
// there, and refuses one without an image. Wine's GDI+ fails on a first
// image that has no colours, neither the screen's nor its own.
ImageHeaderRead readGifSize(ImageBytes& image, unsigned& width, unsigned& height)
{
    const int imageRecord = ',';
    const int extensionRecord = '!';
    const int trailer = ';';
    unsigned screenFlags = 0;
    if (!readNumber(image, 2, ByteOrder::littleEndian, width) ||
        !readNumber(image, 2, ByteOrder::littleEndian, height) ||
        !readNumber(image, 1, ByteOrder::littleEndian, screenFlags) || !image.skip(2))
        return ImageHeaderRead::unreadable;
    skipGifColourTable(image, screenFlags);
    unsigned images = 0;
    for (;;)
    {
        const int record = image.next();
        if (record < 0 || record == trailer)
            return sizedIf(images > 0);
        if (record == extensionRecord)
        {
            if (image.next() < 0 || !skipGifSubBlocks(image))
                return ImageHeaderRead::unreadable;
            continue;
        }
        unsigned imageWidth = 0;
        unsigned imageHeight = 0;
        unsigned imageFlags = 0;
        if (record != imageRecord || !image.skip(4) ||
            !readNumber(image, 2, ByteOrder::littleEndian, imageWidth) ||
            !readNumber(image, 2, ByteOrder::littleEndian, imageHeight) ||
            !readNumber(image, 1, ByteOrder::littleEndian, imageFlags) ||
            (images == 0 && !((screenFlags | imageFlags) & gifColourTable)))
            return ImageHeaderRead::unreadable;
        ++images;
        width = std::max(width, imageWidth);
        height = std::max(height, imageHeight);
        skipGifColourTable(image, imageFlags);
        if (image.next() < 0)
            return ImageHeaderRead::unreadable;
        if (!skipGifSubBlocks(image))
            return ImageHeaderRead::sized;
    }
}

// The formats read here, by the signature at a file's start that GDI+ picks
// the decoder by. No signature starts another.
struct ImageFormat
{
    const char* signature;
    std::size_t length;
    ImageHeaderRead (*readSize)(ImageBytes& image, unsigned& width, unsigned& height);
};

const ImageFormat imageFormats[] = {
    {"\x89PNG\r\n\x1A\n", 8, readPngSize},
    {"\xFF\xD8", 2, readJpegSize},
    {"BM", 2, readBmpSize},
    {"GIF87a", 6, readGifSize},
    {"GIF89a", 6, readGifSize},
};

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

ImageHeaderRead readImageHeaderSize(ImageBytes& image, unsigned& width, unsigned& height)
{
    char start[8] = {};
    for (std::size_t read = 0; read < sizeof(start);)
    {
        const int byte = image.next();
        if (byte < 0)
            return ImageHeaderRead::otherFormat;
        start[read++] = static_cast<char>(byte);
        bool started = false;
        for (const ImageFormat& format : imageFormats)
        {
            if (read > format.length || std::memcmp(start, format.signature, read) != 0)
                continue;
            if (read == format.length)
                return format.readSize(image, width, height);
            started = true;
        }
        if (!started)
            return ImageHeaderRead::otherFormat;
    }
    return ImageHeaderRead::otherFormat;
}

ImageHeaderRead readImageFileHeaderSize(const wchar_t* path, unsigned& width, unsigned& height)
{
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return ImageHeaderRead::unreadable;
    ImageFileBytes bytes(file);
    const ImageHeaderRead read = readImageHeaderSize(bytes, width, height);
    // Nothing was written; a failed close loses nothing.
    CloseHandle(file);
    return read;
}
