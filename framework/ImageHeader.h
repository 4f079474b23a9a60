#pragma once

// The bytes of an image from its start, in order, as the header reader takes
// them.
class ImageBytes
{
public:
    virtual ~ImageBytes() = default;

    // The next byte (0 to 255), or -1 at the end or where it cannot be read.
    virtual int next() = 0;
    // Passes over count bytes; false where that cannot be done. Passing the
    // end is no failure: the next byte is then -1.
    virtual bool skip(unsigned count) = 0;
};

// What an image's header tells of its size.
enum class ImageHeaderRead
{
    // A PNG, JPEG, BMP or GIF: width and height are the size it claims.
    sized,
    // None of those (by the signature GDI+ picks a decoder by): only its
    // decoder knows its size.
    otherFormat,
    // One of those whose header is cut short, or is not as its decoder reads
    // it: its size is not known before it is decoded.
    unreadable,
};

// The size an image claims, read from its start the way its decoder reads
// it, without decoding anything:
// - PNG: the header chunk, which libpng takes only as the first chunk.
// - JPEG: every frame header before the first scan, found among the
//   segments as libjpeg finds them (it passes over any bytes before a
//   marker); a marker libjpeg refuses there, a frame of no height (given
//   only after the scan), or no frame at all, leaves the size unknown.
// - BMP: the width and height of the info header, of the sizes Wine's
//   decoder takes; a negative height is as large as its magnitude.
// - GIF: the logical screen and every image in the file, each of which Wine's
//   decoder reads as it opens the file.
// Where a JPEG or GIF claims several sizes, width and height are the largest.
ImageHeaderRead readImageHeaderSize(ImageBytes& image, unsigned& width, unsigned& height);

// The same for the image file at path; unreadable also when it cannot be
// opened.
ImageHeaderRead readImageFileHeaderSize(const wchar_t* path, unsigned& width, unsigned& height);
