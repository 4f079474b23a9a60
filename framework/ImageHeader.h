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

// The size in pixels that the header of a PNG or JPEG image claims, read
// from its start without decoding anything: true with width and height set
// when the image is in one of those formats and its header is whole; false
// for any other format, or a header cut short or malformed. A JPEG whose
// height is given only after its first scan claims a height of 0.
bool readImageHeaderSize(ImageBytes& image, unsigned& width, unsigned& height);

// The same for the image file at path; false also when it cannot be opened.
bool readImageFileHeaderSize(const wchar_t* path, unsigned& width, unsigned& height);
