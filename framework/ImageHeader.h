#pragma once

#include <istream>

// The size in pixels that the header of a PNG or JPEG image claims, read
// from the start of the stream without decoding anything: true with width
// and height set when the stream holds one of those formats and its header
// is whole; false for any other format, or a header cut short or malformed.
// A JPEG whose height is given only after its first scan claims a height
// of 0.
bool readImageHeaderSize(std::istream& image, unsigned& width, unsigned& height);
