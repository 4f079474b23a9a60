#!/usr/bin/env python3
# Writes the cube's colour map, a classic floor of cream and charcoal tiles
# laid as a checkerboard with grey grout, as a binary PPM on standard output.
# Regenerate the committed JPEG from the repository root with:
#
#   python3 tools/make_floor_tile.py | convert ppm:- -quality 90 Content/Textures/classic_floor_tile_diffuse.jpg
#
# The output depends on nothing but this file: all variation comes from a
# fixed-seed integer hash, so every run writes the same bytes.
import sys

SIZE = 512
TILES = 4                      # tiles along each edge
TILE = SIZE // TILES
GROUT = 5                      # grout line width in pixels
SEED = 1729

CREAM = (226, 214, 186)
CHARCOAL = (58, 56, 54)
GROUT_COLOR = (150, 146, 138)


def hash01(x, y, salt):
    """A repeatable pseudo-random value in [0, 1) for integer coordinates."""
    h = (x * 374761393 + y * 668265263 + salt * 2246822519 + SEED) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0x1000000)


def smooth_noise(x, y, cell, salt):
    """Value noise: hashed lattice values, blended smoothly inside each cell."""
    gx, gy = x // cell, y // cell
    fx, fy = (x % cell) / cell, (y % cell) / cell
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    top = hash01(gx, gy, salt) * (1 - fx) + hash01(gx + 1, gy, salt) * fx
    bottom = hash01(gx, gy + 1, salt) * (1 - fx) + hash01(gx + 1, gy + 1, salt) * fx
    return top * (1 - fy) + bottom * fy


def pixel(x, y):
    tx, ty = x // TILE, y // TILE
    lx, ly = x % TILE, y % TILE
    # Half the grout on each side of a tile, so the pattern repeats seamlessly.
    edge = min(lx, ly, TILE - 1 - lx, TILE - 1 - ly)
    grain = hash01(x, y, 3) - 0.5
    if edge < GROUT // 2 + 1:
        shade = 1.0 + 0.12 * grain
        return tuple(min(255, max(0, int(c * shade))) for c in GROUT_COLOR)
    base = CREAM if (tx + ty) % 2 == 0 else CHARCOAL
    # Each tile has its own tone, a soft mottling, fine grain and a slight
    # darkening towards its bevelled rim.
    tone = 0.92 + 0.12 * hash01(tx, ty, 1)
    mottle = 0.85 + 0.3 * (0.6 * smooth_noise(x, y, 32, 2) + 0.4 * smooth_noise(x, y, 9, 4))
    rim = 0.88 + 0.12 * min(1.0, (edge - GROUT // 2) / 6.0)
    shade = tone * mottle * rim + 0.06 * grain
    return tuple(min(255, max(0, int(c * shade))) for c in base)


def main():
    out = sys.stdout.buffer
    out.write(b"P6\n%d %d\n255\n" % (SIZE, SIZE))
    for y in range(SIZE):
        out.write(bytes(channel for x in range(SIZE) for channel in pixel(x, y)))


if __name__ == "__main__":
    main()
