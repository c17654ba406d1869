"""Pieces the asset scripts share: PNG bytes from straight RGBA, PNG and
WebP files (cwebp from Debian's webp package), and a smooth value noise.

Pure Python with zlib, so the scripts run on any machine with cwebp; the
scripts import this module from their parent folder.
"""

import math
import os
import struct
import subprocess
import tempfile
import zlib


def png_bytes(w, h, rgba):
    """rgba: bytes or bytearray of w * h * 4, rows top down."""
    stride = w * 4
    raw = b"".join(b"\x00" + bytes(rgba[y * stride:(y + 1) * stride]) for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_png(path, w, h, rgba):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png_bytes(w, h, rgba))


def write_webp(path, w, h, rgba, lossless=False, quality=82, alpha_quality=100, exact=True):
    """exact keeps the colour under transparent pixels (the shaders read it)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.png")
        with open(src, "wb") as f:
            f.write(png_bytes(w, h, rgba))
        args = ["cwebp", "-quiet", "-m", "6"] + (["-exact"] if exact else [])
        args += ["-lossless", "-z", "9"] if lossless else ["-q", str(quality), "-alpha_q", str(alpha_quality)]
        subprocess.run(args + [src, "-o", path], check=True)


def hash2(ix, iy, seed):
    n = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def value_noise(x, y, seed):
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a, b = hash2(ix, iy, seed), hash2(ix + 1, iy, seed)
    c, d = hash2(ix, iy + 1, seed), hash2(ix + 1, iy + 1, seed)
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy
