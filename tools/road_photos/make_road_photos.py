#!/usr/bin/env python3
"""Paints the road photos of the sign-in pages into assets/road/spring:

  desktop/hero.webp   1440 x 900, for every window but a compact one
  mobile/hero.webp    720 x 1280, for a compact window

A spring morning: a pale sky warming towards the horizon, two hazy ridges,
green fields with blossom, and a road that runs from the bottom of the
picture to the horizon with a dashed centre line. The pages lay a dark or
light veil over it and set text on it, so it only has to read as a photo of
a road, in soft contrast. It is
drawn from a fixed seed (the same bytes every run). Needs cwebp (Debian:
webp).
"""
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from asset_images import hash2, value_noise  # noqa: E402
OUT = os.path.join(HERE, "..", "..", "assets", "road", "spring")


def fbm(x, y, seed, octaves=4):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += amp * value_noise(x, y, seed + o * 17)
        norm += amp
        amp *= 0.5
        x, y = x * 2.03, y * 2.03
    return total / norm


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


SKY_TOP = (96, 140, 196)
SKY_LOW = (236, 208, 170)
SUN = (255, 236, 200)
RIDGE_FAR = (128, 150, 176)
RIDGE_NEAR = (86, 116, 104)
FIELD_FAR = (132, 160, 112)
FIELD_NEAR = (70, 112, 48)
ASPHALT = (62, 64, 70)
LINE = (214, 214, 206)
BLOSSOM = (244, 206, 222)


def paint(w, h, horizon):
    """Rows of RGB bytes; `horizon` as a fraction of the height."""
    aspect = w / h
    rows = bytearray()
    # The ridges' outlines across the picture, computed once per column.
    far = [horizon - 0.05 - 0.05 * fbm(x / w * 3.0 * aspect, 0.5, 11) for x in range(w)]
    near = [horizon - 0.015 - 0.035 * fbm(x / w * 5.0 * aspect, 2.5, 23) for x in range(w)]
    for y in range(h):
        v = (y + 0.5) / h
        for x in range(w):
            u = (x + 0.5) / w
            if v < horizon:
                t = v / horizon
                c = mix(SKY_TOP, SKY_LOW, t ** 1.6)
                # The low sun's glow, right of the road.
                d = math.hypot((u - 0.64) * aspect, (v - horizon + 0.04) * 1.4)
                c = mix(c, SUN, max(0.0, 1 - d / 0.35) ** 2 * 0.8)
                # Soft clouds.
                cl = fbm(u * 4 * aspect, v * 9, 5)
                c = mix(c, (250, 246, 240), max(0.0, cl - 0.55) * 1.4 * (1 - t))
                if v > far[x]:
                    c = mix(RIDGE_FAR, c, 0.35)
                if v > near[x]:
                    c = mix(RIDGE_NEAR, SKY_LOW, 0.25 + 0.2 * fbm(u * 40, v * 40, 31))
            else:
                depth = (v - horizon) / (1 - horizon)  # 0 at the horizon, 1 at the bottom
                z = 1.0 / max(depth, 1e-3)
                # Fields: furrows that run towards the horizon, blossom near by.
                n = fbm(u * 6 * aspect * z * 0.3, z * 0.8, 41)
                c = mix(FIELD_FAR, FIELD_NEAR, depth ** 0.7)
                c = mix(c, (c[0] * 0.8, c[1] * 0.9, c[2] * 0.7), n)
                if hash2(int(u * w * 0.5), int(v * h * 0.5), 77) > 0.985 - 0.02 * depth:
                    c = mix(c, BLOSSOM, 0.8 * depth)
                # The road, curving right as it climbs to the horizon.
                centre = 0.5 + 0.09 * (1 - depth) ** 3 - 0.03 * (1 - depth)
                half = 0.004 + 0.40 * depth / aspect * 1.6
                off = abs(u - centre)
                if off < half:
                    grain = hash2(x, y, 91) * 0.12 - 0.06
                    c = tuple(ch * (1 + grain) for ch in mix(ASPHALT, (150, 150, 156), (1 - depth) ** 3))
                    # Edge lines and the dashed centre line.
                    edge = half * 0.06
                    if off > half - edge * 1.5 and off < half - edge * 0.5:
                        c = mix(c, LINE, 0.75)
                    if off < half * 0.025 and (z * 1.2) % 1.0 < 0.5:
                        c = mix(c, LINE, 0.85)
                # Haze towards the horizon.
                c = mix(c, SKY_LOW, (1 - depth) ** 6 * 0.7)
            # A light vignette, and the contrast kept soft: text stands on it under the veil.
            vig = 1 - 0.25 * (((u - 0.5) * 1.6) ** 2 + ((v - 0.5) * 1.2) ** 2)
            rows += bytes(max(0, min(255, int((118 + (ch - 118) * 0.8) * vig))) for ch in c)
    return rows


def write_webp(path, w, h, pixels):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "photo.ppm")
        with open(ppm, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (w, h))
            f.write(pixels)
        subprocess.run(["cwebp", "-quiet", "-q", "72", "-m", "6", ppm, "-o", path], check=True)


def main():
    write_webp(os.path.join(OUT, "desktop", "hero.webp"), 1440, 900, paint(1440, 900, 0.48))
    write_webp(os.path.join(OUT, "mobile", "hero.webp"), 720, 1280, paint(720, 1280, 0.42))
    return 0


if __name__ == "__main__":
    sys.exit(main())
