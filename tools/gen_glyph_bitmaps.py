#!/usr/bin/env python3
"""Writes the kit's glyph bitmaps into kit/resources/res/, 24 bits, glyphs on
magenta (the colour the kit treats as transparent):
- Glyph30590.bmp and Glyph30591.bmp, the paint manager's glyphs, 14 by 9: a
  black double chevron pointing down (expand) and the same pointing up;
- Glyph30547.bmp, the tab strip's close glyph, 64 by 16: four 16 by 16 cells
  with a cross, pale grey, grey, black, and black one pixel lower right
  (pressed).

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

# Colours as (blue, green, red); '#' is black, digits pick the greys below.
COLOURS = {'#': (0x00, 0x00, 0x00), '1': (0xA8, 0xA8, 0xA8), '2': (0x78, 0x78, 0x78)}
BACKGROUND = (0xFF, 0x00, 0xFF)  # magenta


def close_cells():
    rows = [['.'] * 64 for _ in range(16)]
    for cell, (ink, shift) in enumerate([('1', 0), ('2', 0), ('#', 0), ('#', 1)]):
        for i in range(8):
            for dx in (0, 1):  # two pixels wide
                x1, x2 = 4 + i + dx, 11 - i + dx
                y = 4 + i + shift
                for x in (x1, x2):
                    if x - cell * 16 < 16:
                        rows[y][cell * 16 + x + shift] = ink
    return [''.join(r) for r in rows]


def bmp_bytes(rows):
    width, height = len(rows[0]), len(rows)
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # bottom row first
        line = bytearray()
        for ch in row:
            line += bytes(COLOURS.get(ch, BACKGROUND))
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
    glyphs = {30590: CHEVRONS_DOWN, 30591: list(reversed(CHEVRONS_DOWN)), 30547: close_cells()}
    for ident, rows in glyphs.items():
        with open(os.path.join(folder, 'Glyph%d.bmp' % ident), 'wb') as f:
            f.write(bmp_bytes(rows))


if __name__ == '__main__':
    main()
