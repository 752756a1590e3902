#!/usr/bin/env python3
"""Draws Zelk's application icon and writes it as a Windows .ico file.

The icon is a rounded square with a blue vertical gradient and a white "Z",
in 32x32 and 16x16, each a 32-bit image with alpha and its 1-bit mask.
Edges are anti-aliased by sampling every pixel 4x4 times.

    tools/make-zelk-icon.py [app/res/Zelk.ico]
"""
import math
import struct
import sys

TOP = (0x4A, 0x8E, 0xE8)      # gradient colour at the top (R, G, B)
BOTTOM = (0x1B, 0x4A, 0x9C)   # and at the bottom
BORDER = (0x12, 0x33, 0x6E)
LETTER = (0xFF, 0xFF, 0xFF)
SAMPLES = 4


def rounded_square_coverage(x, y, size, radius):
    """1 inside the rounded square (0, 0)-(size, size), else 0."""
    cx = min(max(x, radius), size - radius)
    cy = min(max(y, radius), size - radius)
    return 1.0 if (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2 else 0.0


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = min(max(t, 0.0), 1.0)
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def letter_coverage(x, y, size):
    """1 on the strokes of the "Z", else 0."""
    left, right = 0.27 * size, 0.73 * size
    top, bottom = 0.27 * size, 0.73 * size
    half = max(0.075 * size, 1.0)
    segments = [
        (left, top, right, top),
        (right, top, left, bottom),
        (left, bottom, right, bottom),
    ]
    for ax, ay, bx, by in segments:
        if segment_distance(x, y, ax, ay, bx, by) <= half:
            return 1.0
    return 0.0


def render(size):
    """Rows of (B, G, R, A) pixels, top row first."""
    radius = size * 0.22
    border = max(size / 32.0, 0.75)
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            shape = letter = inner = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    shape += rounded_square_coverage(x, y, size, radius)
                    inner += rounded_square_coverage(x - border, y - border, size - 2 * border,
                                                     max(radius - border, 0.5))
                    letter += letter_coverage(x, y, size)
            n = SAMPLES * SAMPLES
            shape, inner, letter = shape / n, inner / n, letter / n
            f = py / max(size - 1, 1)
            face = [TOP[i] + (BOTTOM[i] - TOP[i]) * f for i in range(3)]
            colour = [BORDER[i] + (face[i] - BORDER[i]) * inner for i in range(3)]
            colour = [colour[i] + (LETTER[i] - colour[i]) * letter for i in range(3)]
            alpha = round(255 * shape)
            r, g, b = (int(round(c)) for c in colour)
            row.append((b, g, r, alpha))
        rows.append(row)
    return rows


def icon_image(size):
    """BITMAPINFOHEADER, the colour bits (bottom-up) and the AND mask."""
    rows = render(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b''.join(bytes(channel for pixel in row for channel in pixel) for row in reversed(rows))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, pixel in enumerate(row):
            if pixel[3] == 0:  # transparent where nothing is drawn
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + xor + bytes(mask)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else 'app/res/Zelk.ico'
    sizes = [32, 16]
    images = [icon_image(s) for s in sizes]
    data = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        data += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    data += b''.join(images)
    with open(out, 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main()
