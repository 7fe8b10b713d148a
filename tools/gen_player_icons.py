#!/usr/bin/env python3
"""Draws the three icons of the solutions player and writes them as Windows icon files.

    python3 tools/gen_player_icons.py [output folder, default resources/images]

Writes media-seek-backward-32.ico and media-seek-forward-32.ico (one 32 x 32 picture each) and
media-play-32.ico (pictures of 16 x 16, 24 x 24 and 32 x 32), all 32 bits per pixel. The
pictures are filled triangles in a dark grey, edges smoothed by 8 x 8 samples per pixel, on a
transparent ground. Plain Python: each picture is stored as an uncompressed device-independent
bitmap (BGRA rows bottom-up, then the 1-bit transparency mask), which every ICO reader accepts.
Run it again after changing a shape; the output is byte-for-byte reproducible.
"""
import os
import struct
import sys

COLOR = (0x33, 0x3d, 0x47)  # red, green, blue of the symbols
SAMPLES = 8


def inside(p, tri):
    """True when point p lies in the triangle (either orientation)."""
    (x, y) = p
    d = []
    for i in range(3):
        (ax, ay), (bx, by) = tri[i], tri[(i + 1) % 3]
        d.append((bx - ax) * (y - ay) - (by - ay) * (x - ax))
    return all(v >= 0 for v in d) or all(v <= 0 for v in d)


def render(size, triangles):
    """Coverage in 0..255 of each pixel, rows top-down. Triangles are in units of the size."""
    scaled = [[(x * size, y * size) for (x, y) in tri] for tri in triangles]
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            hits = 0
            for sj in range(SAMPLES):
                for si in range(SAMPLES):
                    p = (i + (si + 0.5) / SAMPLES, j + (sj + 0.5) / SAMPLES)
                    if any(inside(p, t) for t in scaled):
                        hits += 1
            row.append((hits * 255 + SAMPLES * SAMPLES // 2) // (SAMPLES * SAMPLES))
        rows.append(row)
    return rows


def dib(size, coverage):
    """One icon picture: BITMAPINFOHEADER (double height: colour then mask), BGRA, AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(coverage):
        for a in row:
            pixels += bytes((COLOR[2], COLOR[1], COLOR[0], a)) if a else bytes(4)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(coverage):
        bits = bytearray(mask_stride)
        for i, a in enumerate(row):
            if a == 0:
                bits[i // 8] |= 0x80 >> (i % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def ico(pictures):
    """The ICO container: header, one directory entry per picture, then the pictures."""
    out = struct.pack("<HHH", 0, 1, len(pictures))
    offset = 6 + 16 * len(pictures)
    data = b""
    for size, blob in pictures:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
        data += blob
    return out + data


# Shapes on the unit square, y downwards.
PLAY = [[(0.25, 0.15), (0.25, 0.85), (0.85, 0.5)]]
FORWARD = [[(0.08, 0.2), (0.08, 0.8), (0.5, 0.5)], [(0.5, 0.2), (0.5, 0.8), (0.92, 0.5)]]
BACKWARD = [[(1 - x, y) for (x, y) in tri] for tri in FORWARD]

ICONS = [
    ("media-seek-backward-32.ico", BACKWARD, [32]),
    ("media-seek-forward-32.ico", FORWARD, [32]),
    ("media-play-32.ico", PLAY, [16, 24, 32]),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "images")
    os.makedirs(folder, exist_ok=True)
    for name, shape, sizes in ICONS:
        pictures = [(s, dib(s, render(s, shape))) for s in sizes]
        with open(os.path.join(folder, name), "wb") as f:
            f.write(ico(pictures))


if __name__ == "__main__":
    main()
