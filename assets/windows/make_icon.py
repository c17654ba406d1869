#!/usr/bin/env python3
"""Draws the application icon and writes it as a Windows .ico file.

Usage: make_icon.py OUTPUT.ico

Nine images, 16 to 256 pixels, 32-bit colour with alpha: a rounded square in
the brand's blue-to-violet with a white "Q" ring. The smaller images are
stored as bitmaps and the 256-pixel one as PNG, as Windows expects. The
output is the same byte for byte on every run.
"""

import math
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 128, 256)
TOP_LEFT = (0x1F, 0x6F, 0xEB)
BOTTOM_RIGHT = (0x6E, 0x40, 0xC9)


def rounded_square_distance(x, y, half, radius):
    """Signed distance (negative inside) from a rounded square centred at 0."""
    qx = abs(x) - (half - radius)
    qy = abs(y) - (half - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    inside = min(max(qx, qy), 0.0)
    return outside + inside - radius


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def coverage(distance_px):
    """Antialiased coverage of a pixel whose centre is distance_px from an edge."""
    return max(0.0, min(1.0, 0.5 - distance_px))


def draw(size):
    """RGBA rows, top row first."""
    rows = []
    scale = size / 2.0
    for j in range(size):
        row = bytearray()
        for i in range(size):
            # Pixel centre in [-1, 1] coordinates.
            x = (i + 0.5) / scale - 1.0
            y = (j + 0.5) / scale - 1.0
            square = coverage(rounded_square_distance(x, y, 0.94, 0.24) * scale)
            ring = abs(math.hypot(x, y + 0.04) - 0.42) - 0.11
            tail = segment_distance(x, y, 0.16, 0.2, 0.5, 0.56) - 0.11
            mark = coverage(min(ring, tail) * scale)
            t = (x + y + 2.0) / 4.0
            base = [TOP_LEFT[k] + (BOTTOM_RIGHT[k] - TOP_LEFT[k]) * t for k in range(3)]
            colour = [base[k] + (255 - base[k]) * mark for k in range(3)]
            row += bytes(int(round(c)) for c in colour) + bytes([int(round(255 * square))])
        rows.append(bytes(row))
    return rows


def as_bitmap(size, rows):
    """A 32-bit DIB as icons store it: bottom-up BGRA, then a 1-bit AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for i in range(size):
            r, g, b, a = row[4 * i : 4 * i + 4]
            pixels += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytes(mask_stride * size)  # alpha decides; the mask lets everything through
    return header + bytes(pixels) + mask


def as_png(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    images = []
    for size in SIZES:
        rows = draw(size)
        images.append((size, as_png(size, rows) if size >= 256 else as_bitmap(size, rows)))

    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        dim = 0 if size >= 256 else size  # 0 stands for 256
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
