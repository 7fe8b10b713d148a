#!/usr/bin/env python3
# Draws the small images of the main window into resources/images/:
#   triangle.png   16 x 16 grey triangle pointing down (section expanded)
#   triangle2.png  16 x 16 grey triangle pointing right (section collapsed)
#   smallzubel4.ico 32 x 32 program icon (a curved blue triangle on white), 32-bit BMP form
# Run: python3 tools/gen_images.py   (from the repository root)
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")


def png(path, w, h, pixel):
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


GREY = (128, 128, 128, 255)
CLEAR = (0, 0, 0, 0)


def down(x, y):
    # Rows 4..11: the row at depth d spans 7 - (7 - d) .. 8 + (7 - d).
    d = y - 4
    return GREY if 0 <= d <= 7 and abs(x - 7.5) <= 7.5 - d else CLEAR


def right(x, y):
    return down(y, x)


def icon(x, y):
    # A triangle with one bulging side over white: inside when below the curve.
    fx, fy = (x + 0.5) / 32, (y + 0.5) / 32
    inside = fy > 0.15 and fy < 0.85 - 0.12 * (1 - (2 * fx - 1) ** 2) + 0.12 and \
        abs(fx - 0.5) < (fy - 0.15) * 0.6
    return (40, 90, 200, 255) if inside else (255, 255, 255, 255)


def ico(path, size, pixel):
    rows = b""
    for y in reversed(range(size)):  # BMP rows run bottom-up
        for x in range(size):
            r, g, b, a = pixel(x, y)
            rows += bytes((b, g, r, a))
    mask = b"\0" * (((size + 31) // 32) * 4 * size)
    dib = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(rows) + len(mask),
                      0, 0, 0, 0) + rows + mask
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(dib), 6 + 16)
    with open(path, "wb") as f:
        f.write(head + entry + dib)


os.makedirs(OUT, exist_ok=True)
png(os.path.join(OUT, "triangle.png"), 16, 16, down)
png(os.path.join(OUT, "triangle2.png"), 16, 16, right)
ico(os.path.join(OUT, "smallzubel4.ico"), 32, icon)
