#!/usr/bin/env python3
"""Writes the six shadow pictures of the layered menu shadow into
kit/resources/res/Shadow1.bmp .. Shadow6.bmp: complete BMP files of 32 by 32
pixels at 32 bits per pixel (4150 bytes, rows bottom-up, no compression).

For size n a band n pixels wide runs along the right edge and another along
the bottom edge: black pixels with per-pixel alpha falling from the window
side outwards, constant along the straight part of each band. Towards the
top of the right band (and the left of the bottom band) the alpha rises
smoothly from a few units to those values; the corner where the bands meet is
a quarter disc of radius n. Every other pixel is white with alpha 0.

Run from the repository root:  python3 tools/gen_shadow_bitmaps.py
"""
import math
import os
import struct

SIZE = 32

# n: (right band inner to outer, bottom band inner to outer,
#     right band constant from row, bottom band constant from column)
TABLE = {
    1: ([58], [58], 2, 2),
    2: ([58, 19], [77, 58], 3, 2),
    3: ([69, 51, 26], [77, 69, 51], 5, 4),
    4: ([68, 59, 46, 31], [74, 68, 59, 46], 8, 7),
    5: ([68, 59, 46, 31, 18], [74, 68, 59, 46, 31], 8, 7),
    6: ([64, 56, 45, 32, 21, 13], [75, 71, 64, 56, 45, 32], 10, 8),
}


def rise(value, pos, start):
    """Alpha before the straight part: a smooth rise from near 0 at 0."""
    if pos >= start:
        return value
    t = (pos + 1) / (start + 1)
    return max(1, int(round(value * t * t)))


def alpha_grid(n):
    right, bottom, row0, col0 = TABLE[n]
    grid = [[None] * SIZE for _ in range(SIZE)]  # None: white, alpha 0
    edge = SIZE - n
    for y in range(edge):  # right band above the corner
        for k in range(n):
            grid[y][edge + k] = rise(right[k], y, row0)
    for x in range(edge):  # bottom band left of the corner
        for k in range(n):
            grid[edge + k][x] = rise(bottom[k], x, col0)
    for k in range(n):  # rounded corner: alpha by the distance from its inner corner
        for i in range(n):
            d = math.sqrt(i * i + k * k)
            if d < n:
                j = int(d)
                grid[edge + k][edge + i] = (right[j] + bottom[j]) // 2
    return grid


def bmp_bytes(grid):
    pixels = bytearray()
    for row in reversed(grid):  # bottom row first
        for a in row:
            pixels += bytes((0xFF, 0xFF, 0xFF, 0)) if a is None else bytes((0, 0, 0, a))
    info = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE, 1, 32, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    return header + info + bytes(pixels)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, 'kit', 'resources', 'res')
    os.makedirs(folder, exist_ok=True)
    for n in TABLE:
        data = bmp_bytes(alpha_grid(n))
        assert len(data) == 4150
        with open(os.path.join(folder, 'Shadow%d.bmp' % n), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
