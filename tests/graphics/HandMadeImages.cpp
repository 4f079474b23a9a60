#include "HandMadeImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace
{
std::string littleEndian(std::uint32_t value, int bytes)
{
    std::string number;
    for (int i = 0; i < bytes; ++i)
        number += static_cast<char>((value >> (8 * i)) & 0xFF);
    return number;
}

std::string bigEndian(std::uint32_t value, int bytes)
{
    std::string number = littleEndian(value, bytes);
    std::reverse(number.begin(), number.end());
    return number;
}

// Bits into bytes, the first bit into a byte's lowest bit, as GIF's LZW
// codes and deflate's streams are packed.
class BitWriter
{
public:
    void put(std::uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            if (used == 0)
                bytes += '\0';
            bytes.back() = static_cast<char>(bytes.back() | (((value >> i) & 1) << used));
            used = (used + 1) % 8;
        }
    }

    // A Huffman code goes in from its highest bit.
    void putCode(std::uint32_t code, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            put(code >> i, 1);
    }

    std::string bytes;

private:
    int used = 0;
};

std::uint32_t crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
    {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A zlib stream of count (at least 1) zero bytes: one block of deflate's fixed codes, a
// literal 0 and then copies of 258 bytes from 1 back.
std::string zlibZeros(std::uint64_t count)
{
    const std::uint32_t literalZero = 0x30;  // 8 bits
    const std::uint32_t length258 = 0xC5;    // 8 bits
    const std::uint32_t distance1 = 0;       // 5 bits
    const std::uint32_t endOfBlock = 0;      // 7 bits
    BitWriter stream;
    stream.put(0x78, 8);
    stream.put(0x01, 8);
    stream.put(1, 1);  // the last block
    stream.put(1, 2);  // fixed codes
    stream.putCode(literalZero, 8);
    std::uint64_t left = count - 1;
    for (; left >= 258; left -= 258)
    {
        stream.putCode(length258, 8);
        stream.putCode(distance1, 5);
    }
    for (; left > 0; --left)
        stream.putCode(literalZero, 8);
    stream.putCode(endOfBlock, 7);
    // Adler-32 of zeros: its sum of bytes stays 1, its sum of sums counts them.
    const std::uint32_t modulus = 65521;
    return stream.bytes + bigEndian((static_cast<std::uint32_t>(count % modulus) << 16) | 1, 4);
}

// GIF's LZW codes of count (at least 1) pixels of colour 0 with a minimum code size of 2,
// as giflib's encoder makes them, worked out run by run: its table holds
// only runs of 0, each new code a run one longer than the last, until it is
// full and cleared.
std::string gifBlackCodes(std::uint64_t count)
{
    const std::uint32_t clear = 4;
    const std::uint32_t end = 5;
    const std::uint32_t fullTable = 4095;
    BitWriter codes;
    std::uint32_t bits = 0;
    std::uint32_t nextCode = 0;
    std::uint64_t longestRun = 0;
    const auto reset = [&] {
        bits = 3;
        nextCode = end + 1;
        longestRun = 1;
    };
    const auto emit = [&](std::uint32_t code) {
        codes.put(code, static_cast<int>(bits));
        if (nextCode >= (1u << bits) && code <= fullTable)
            ++bits;
    };
    const auto runCode = [&](std::uint64_t run) {
        return run == 1 ? 0 : end + 1 + static_cast<std::uint32_t>(run - 2);
    };
    reset();
    emit(clear);
    std::uint64_t left = count - 1;
    for (;;)
    {
        const std::uint64_t run = 1 + std::min(longestRun - 1, left);
        left -= run - 1;
        emit(runCode(run));
        if (left == 0)
            break;
        --left;  // the pixel that did not lengthen the run starts the next one
        if (nextCode >= fullTable)
        {
            emit(clear);
            reset();
        }
        else
        {
            ++nextCode;
            ++longestRun;
        }
        if (left == 0)
        {
            emit(runCode(1));
            break;
        }
    }
    emit(end);
    return codes.bytes;
}

std::string gifSubBlocks(const std::string& data)
{
    std::string blocks;
    for (std::size_t at = 0; at < data.size(); at += 255)
    {
        const std::string block = data.substr(at, 255);
        blocks += static_cast<char>(block.size()) + block;
    }
    return blocks + '\0';
}

const std::string gifTwoColours("\0\0\0\xFF\xFF\xFF", 6);
}  // namespace

const std::string jpegStart("\xFF\xD8", 2);
const std::string jpegScan = jpegSegment(0xDA, std::string("\x01\x01\0\0\x3F\0", 6));

std::string jpegSegment(unsigned char marker, const std::string& body)
{
    return std::string{'\xFF', static_cast<char>(marker)} + bigEndian(std::uint32_t(body.size() + 2), 2) +
           body;
}

std::string jpegFrame(unsigned width, unsigned height)
{
    return '\x08' + bigEndian(height, 2) + bigEndian(width, 2) + std::string("\x01\x01\x11\0", 4);
}

std::string jpegHugeFrames(std::size_t length)
{
    const std::string frame = jpegSegment(0xC0, jpegFrame(20000, 20000));
    std::string frames;
    while (frames.size() < length)
        frames += frame;
    return frames;
}

std::string jpegWithFrame(const std::string& jpeg, unsigned width, unsigned height, const std::string& before)
{
    std::size_t at = jpegStart.size();
    while (at + 9 <= jpeg.size() && static_cast<unsigned char>(jpeg[at + 1]) != 0xC0 &&
           static_cast<unsigned char>(jpeg[at + 1]) != 0xC2)
        at +=
            2 + ((static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]));
    if (at + 9 > jpeg.size())
    {
        ADD_FAILURE() << "no frame header among the JPEG's segments";
        return jpeg;
    }
    // Marker, length and sample precision come before the height and the width.
    return jpeg.substr(0, at) + before + jpeg.substr(at, 5) + bigEndian(height, 2) + bigEndian(width, 2) +
           jpeg.substr(at + 9);
}

std::string jpegAfterStart(const std::string& jpeg, const std::string& inserted)
{
    return jpeg.substr(0, jpegStart.size()) + inserted + jpeg.substr(jpegStart.size());
}

const std::string pngSignature("\x89PNG\r\n\x1A\n", 8);

std::string pngChunk(const std::string& type, const std::string& data)
{
    return bigEndian(std::uint32_t(data.size()), 4) + type + data + bigEndian(crc32(type + data), 4);
}

std::string pngHeader(unsigned width, unsigned height)
{
    return bigEndian(width, 4) + bigEndian(height, 4) + std::string("\x08\0\0\0\0", 5);
}

std::string blackPng(unsigned width, unsigned height, const std::string& chunkBeforeHeader)
{
    // Each row: filter type 0, then its samples.
    const std::uint64_t rowBytes = std::uint64_t(width) + 1;
    return pngSignature + chunkBeforeHeader + pngChunk("IHDR", pngHeader(width, height)) +
           pngChunk("IDAT", zlibZeros(rowBytes * height)) + pngChunk("IEND", "");
}

std::string bmpFile(unsigned headerSize, int width, int height, unsigned bitCount, unsigned compression,
                    const std::string& pixels)
{
    const unsigned coreHeader = 12;
    std::string info;
    std::string palette;
    if (headerSize == coreHeader)
    {
        info = littleEndian(headerSize, 4) + littleEndian(std::uint32_t(width), 2) +
               littleEndian(std::uint32_t(height), 2) + littleEndian(1, 2) + littleEndian(bitCount, 2);
        palette.assign(bitCount <= 8 ? 3u << bitCount : 0, '\0');
    }
    else
    {
        info = littleEndian(headerSize, 4) + littleEndian(std::uint32_t(width), 4) +
               littleEndian(std::uint32_t(height), 4) + littleEndian(1, 2) + littleEndian(bitCount, 2) +
               littleEndian(compression, 4) + littleEndian(std::uint32_t(pixels.size()), 4) +
               littleEndian(2835, 4) + littleEndian(2835, 4) + littleEndian(0, 4) + littleEndian(0, 4);
        info.resize(headerSize, '\0');
        palette.assign(bitCount <= 8 ? 4u << bitCount : 0, '\0');
    }
    const std::uint32_t offset = std::uint32_t(14 + info.size() + palette.size());
    return "BM" + littleEndian(offset + std::uint32_t(pixels.size()), 4) + littleEndian(0, 4) +
           littleEndian(offset, 4) + info + palette + pixels;
}

std::string bmpBlackRows(int width, int height, unsigned bitCount)
{
    const std::size_t rowBytes = (std::size_t(std::abs(width)) * bitCount + 31) / 32 * 4;
    return std::string(rowBytes * std::size_t(std::abs(height)), '\0');
}

const std::string gifGraphicControl("!\xF9\x04\0\0\0\0\0", 8);
const std::string gifComment("!\xFE\x05hello\0", 9);

std::string gifFile(unsigned screenWidth, unsigned screenHeight, const std::vector<GifImage>& images,
                    bool globalTable)
{
    const char hasTable = '\x80';  // of two colours
    std::string file = "GIF89a" + littleEndian(screenWidth, 2) + littleEndian(screenHeight, 2) +
                       (globalTable ? hasTable : '\0') + std::string(2, '\0') +
                       (globalTable ? gifTwoColours : std::string());
    for (const GifImage& image : images)
    {
        file += image.before + ',' + littleEndian(0, 4) + littleEndian(image.width, 2) +
                littleEndian(image.height, 2) +
                (image.colourTable ? hasTable + gifTwoColours : std::string(1, '\0'));
        file += '\x02' + gifSubBlocks(gifBlackCodes(std::uint64_t(image.width) * image.height));
    }
    return file + ';';
}
