#!/usr/bin/env python3
"""Picture analyses of the end-to-end tests, on screenshots saved as PNG.

  pixels.py runs FILE L T R B
      the lengths of the horizontal runs of dark pixels inside the rectangle
      (right and bottom excluded), one line: "count single-pixel-runs longest"
  pixels.py dark-columns FILE L T R B
      the leftmost and rightmost column holding a dark pixel ("-1 -1": none)
  pixels.py mean FILE L T R B
      the mean colour of the rectangle, "r g b"

Dark means every channel below 100. The picture is read through ImageMagick
as plain PPM, so nothing beyond the standard library is needed.
"""
import subprocess
import sys


def load(path, left, top, right, bottom):
    w, h = right - left, bottom - top
    raw = subprocess.run(
        ["convert", path, "-crop", f"{w}x{h}+{left}+{top}", "+repage", "-depth", "8", "ppm:-"],
        check=True, capture_output=True).stdout
    # Header: P6 width height maxval, then the bytes.
    parts = raw.split(maxsplit=4)
    width, height = int(parts[1]), int(parts[2])
    data = parts[4]
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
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
