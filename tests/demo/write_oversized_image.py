#!/usr/bin/env python3
"""Writes a small image file whose header claims a size that no driver takes.

    write_oversized_image.py png WIDTH HEIGHT OUT
        a whole PNG of that size, one bit a pixel, all black: about 50 KB
        for 20000 x 20000, and 50 MB as a one-bit bitmap once decoded
    write_oversized_image.py jpeg WIDTH HEIGHT IN OUT [JUNK]
        the JPEG IN with the size in its frame header replaced; its scan
        holds IN's pixels only, which a decoder fills up to the new size.
        JUNK, in hexadecimal, goes right before the frame header: bytes
        such as 00 or FF00 that libjpeg passes over
"""
import struct
import sys
import zlib


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def write_png(width, height, out):
    # Each row: filter type 0, then the row's bits.
    row = bytes(1 + (width + 7) // 8)
    packer = zlib.compressobj(9)
    pixels = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    header = struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0)  # one-bit grey
    with open(out, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n")
        file.write(png_chunk(b"IHDR", header) + png_chunk(b"IDAT", pixels) + png_chunk(b"IEND", b""))


# The frame headers SOF0 to SOF15, less DHT, JPG and DAC, which share their range.
FRAME_HEADERS = set(range(0xC0, 0xD0)) - {0xC4, 0xC8, 0xCC}


def write_jpeg(width, height, source, out, junk=b""):
    data = bytearray(open(source, "rb").read())
    at = 2  # after the start-of-image marker
    while data[at] == 0xFF and data[at + 1] not in FRAME_HEADERS:
        at += 2 + struct.unpack(">H", data[at + 2 : at + 4])[0]
    if data[at] != 0xFF:
        sys.exit(f"{source}: no frame header before byte {at}")
    # Marker, length and sample precision come before the height and the width.
    data[at + 5 : at + 9] = struct.pack(">HH", height, width)
    data[at:at] = junk
    with open(out, "wb") as file:
        file.write(data)


def main(arguments):
    if len(arguments) == 4 and arguments[0] == "png":
        write_png(int(arguments[1]), int(arguments[2]), arguments[3])
    elif len(arguments) in (5, 6) and arguments[0] == "jpeg":
        junk = bytes.fromhex(arguments[5]) if len(arguments) == 6 else b""
        write_jpeg(int(arguments[1]), int(arguments[2]), arguments[3], arguments[4], junk)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
