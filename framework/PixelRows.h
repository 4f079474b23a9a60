#pragma once

#include <cstddef>

// The pixel bookkeeping of texture loading, apart from GDI+ and OpenGL.

// Row pitch and total size in bytes of a width x height image of 32-bit
// pixels. False when the image is empty or its pixels cannot be held in one
// buffer of this process (the sizes are computed without overflow).
bool pixelBufferSize(unsigned width, unsigned height, int& pitch, std::size_t& bytes);

// Copies height rows of pitch bytes into destination, whose rows lie pitch
// bytes apart, from source, whose rows start stride bytes apart (negative for
// an image stored bottom-up). Equal strides are copied in one block.
void copyPixelRows(unsigned char* destination, int pitch, const unsigned char* source, int stride,
                   int height);
