#!/usr/bin/env python3
"""Picture analyses of the end-to-end tests, on screenshots.

FILE is a PNG of the whole screen, or "PATH.ppm@X,Y": a binary PPM of a part
of the screen whose upper-left pixel lies at screen (X, Y). Coordinates are
screen coordinates either way.

  pixels.py pixel FILE X Y
      the colour of one pixel, "r g b"

  pixels.py runs FILE L T R B
      the lengths of the horizontal runs of dark pixels inside the rectangle
      (right and bottom excluded), one line: "count single-pixel-runs longest"
  pixels.py dark-columns FILE L T R B
      the leftmost and rightmost column holding a dark pixel ("-1 -1": none)
  pixels.py mean FILE L T R B
      the mean colour of the rectangle, "r g b"

Dark means every channel below 100. The picture is read through ImageMagick
as binary PPM, so nothing beyond the standard library is needed.
"""
import subprocess
import sys


def parse_ppm(raw):
    # Header: P6 width height maxval, one whitespace, then the bytes.
    parts = raw.split(maxsplit=4)
    if parts[0] != b"P6" or int(parts[3]) != 255:
        raise SystemExit("not an 8-bit binary PPM")
    return int(parts[1]), int(parts[2]), parts[4]


def load(source, left, top, right, bottom):
    """The pixels of the screen rectangle as rows of (r, g, b)."""
    if "@" in source:
        path, origin = source.rsplit("@", 1)
        ox, oy = (int(v) for v in origin.split(","))
        with open(path, "rb") as f:
            width, height, data = parse_ppm(f.read())
        left, right, top, bottom = left - ox, right - ox, top - oy, bottom - oy
        if left < 0 or top < 0 or right > width or bottom > height:
            raise SystemExit(f"rectangle outside the grabbed part of the screen")
    else:
        w, h = right - left, bottom - top
        raw = subprocess.run(
            ["convert", source, "-crop", f"{w}x{h}+{left}+{top}", "+repage", "-depth", "8", "ppm:-"],
            check=True, capture_output=True).stdout
        width, height, data = parse_ppm(raw)
        left, top, right, bottom = 0, 0, width, height
    rows = []
    for y in range(top, bottom):
        row = []
        for x in range(left, right):
            i = 3 * (y * width + x)
            row.append((data[i], data[i + 1], data[i + 2]))
        rows.append(row)
    return rows


def dark(p):
    return p[0] < 100 and p[1] < 100 and p[2] < 100


def runs(rows):
    lengths = []
    for row in rows:
        n = 0
        for p in row + [(255, 255, 255)]:
            if dark(p):
                n += 1
            elif n:
                lengths.append(n)
                n = 0
    return lengths


def main(argv):
    cmd, path = argv[1], argv[2]
    if cmd == "pixel":
        x, y = int(argv[3]), int(argv[4])
        print(" ".join(str(c) for c in load(path, x, y, x + 1, y + 1)[0][0]))
        return
    rect = [int(v) for v in argv[3:7]]
    rows = load(path, *rect)
    if cmd == "runs":
        lengths = runs(rows)
        print(len(lengths), sum(1 for n in lengths if n == 1), max(lengths, default=0))
    elif cmd == "dark-columns":
        cols = [x for row in rows for x, p in enumerate(row) if dark(p)]
        print(min(cols, default=-1), max(cols, default=-1))
    elif cmd == "mean":
        pix = [p for row in rows for p in row]
        print(" ".join(str(round(sum(p[c] for p in pix) / max(len(pix), 1))) for c in range(3)))
    else:
        raise SystemExit(f"unknown analysis {cmd}")


if __name__ == "__main__":
    main(sys.argv)
