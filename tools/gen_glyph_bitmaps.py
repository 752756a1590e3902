#!/usr/bin/env python3
"""Writes the paint manager's two glyph bitmaps, kit/resources/res/Glyph30590.bmp
and Glyph30591.bmp: 14 by 9 pixels, 24 bits, black glyphs on magenta (the
colour the kit treats as transparent). 30590 is a double chevron pointing
down (expand), 30591 the same pointing up (collapse).

Run from the repository root:  python3 tools/gen_glyph_bitmaps.py
"""
import os
import struct

# Rows from the top; '#' is a glyph pixel, '.' background.
CHEVRONS_DOWN = [
    "..............",
    "...##....##...",
    "....##..##....",
    ".....####.....",
    "......##......",
    "...##....##...",
    "....##..##....",
    ".....####.....",
    "......##......",
]

GLYPH = (0x00, 0x00, 0x00)       # blue, green, red
BACKGROUND = (0xFF, 0x00, 0xFF)  # magenta


def bmp_bytes(rows):
    width, height = len(rows[0]), len(rows)
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # bottom row first
        line = bytearray()
        for ch in row:
            line += bytes(GLYPH if ch == '#' else BACKGROUND)
        line += bytes(stride - len(line))
        pixels += line
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    return header + info + bytes(pixels)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, 'kit', 'resources', 'res')
    os.makedirs(folder, exist_ok=True)
    glyphs = {30590: CHEVRONS_DOWN, 30591: list(reversed(CHEVRONS_DOWN))}
    for ident, rows in glyphs.items():
        assert len(rows) == 9 and all(len(r) == 14 for r in rows)
        with open(os.path.join(folder, 'Glyph%d.bmp' % ident), 'wb') as f:
            f.write(bmp_bytes(rows))


if __name__ == '__main__':
    main()
