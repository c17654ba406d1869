#!/usr/bin/env python3
"""Draws the app's logo assets into assets/images:

  qor_logo.svg        the static vector logo
  logo_route.webp     the route logo drawing itself (72 frames at 30 fps)
  logo_intro.webp     the shorter sign-in intro (45 frames at 30 fps)

The logo is a ring in the yellow jersey's gold with a winding road inside it
that climbs to a summit dot in the mountains jersey's red. The colours read
on the dark and the light palette alike (the ring was a pale grey once, and
vanished on the light background). The animated logos draw the ring and the
road in, then drop the dot. Every place that shows the logo reads these
three files (app/core/widgets/motion/qor_brand.h).
Frames are drawn three times the logo's layout box (the players draw them
overflowing it) with transparent margins. Needs img2webp (Debian: webp).
"""
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "images")

SUMMIT_RED = (0xEF, 0x44, 0x44)
ROAD = (0x3D, 0x8B, 0xFF)
RING = (0xEA, 0xB3, 0x08)

# The road in the logo's own 100 x 100 box (the ring spans 20..80).
ROAD_POINTS = [(32, 68), (40, 64), (50, 66), (58, 60), (52, 52), (44, 48), (50, 40), (60, 38), (64, 33)]
SUMMIT = (64, 33)
RING_CENTRE, RING_RADIUS, RING_WIDTH = (50, 50), 28, 5
ROAD_WIDTH = 5


def smooth(points, steps=12):
    """Catmull-Rom through the points."""
    out = []
    pts = [points[0]] + points + [points[-1]]
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                                    (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(2)))
    out.append(points[-1])
    return out


ROAD_PATH = smooth(ROAD_POINTS)


def hexcolour(c):
    return "#%02X%02X%02X" % c


def svg():
    d = "M" + " L".join("%.2f %.2f" % p for p in ROAD_PATH)
    return f"""<svg xmlns="http://www.w3.org/2000/svg" viewBox="18 18 64 64" width="240" height="240">
  <circle id="ring" cx="{RING_CENTRE[0]}" cy="{RING_CENTRE[1]}" r="{RING_RADIUS}" fill="none" stroke="{hexcolour(RING)}" stroke-width="{RING_WIDTH}"/>
  <path id="road" d="{d}" fill="none" stroke="{hexcolour(ROAD)}" stroke-width="{ROAD_WIDTH}" stroke-linecap="round" stroke-linejoin="round"/>
  <circle id="summit" cx="{SUMMIT[0]}" cy="{SUMMIT[1]}" r="5" fill="{hexcolour(SUMMIT_RED)}"/>
</svg>
"""


def seg_dist(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    t = 0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy), t


def precompute(size):
    """Per pixel: distance to the road and where along it (0..1), ring distance and angle."""
    lengths = [math.dist(ROAD_PATH[i], ROAD_PATH[i + 1]) for i in range(len(ROAD_PATH) - 1)]
    total = sum(lengths)
    starts = [sum(lengths[:i]) / total for i in range(len(lengths))]
    # Frames are 3x the layout box: the 60-unit logo box sits in the middle third.
    scale = 60 / (size / 3)
    cells = []
    for y in range(size):
        for x in range(size):
            ux, uy = 20 + (x + 0.5 - size / 3) * scale, 20 + (y + 0.5 - size / 3) * scale
            best, along = 1e9, 0
            for i in range(len(lengths)):
                d, t = seg_dist(ux, uy, ROAD_PATH[i], ROAD_PATH[i + 1])
                if d < best:
                    best, along = d, starts[i] + t * lengths[i] / total
            rd = abs(math.hypot(ux - RING_CENTRE[0], uy - RING_CENTRE[1]) - RING_RADIUS)
            ang = (math.atan2(uy - RING_CENTRE[1], ux - RING_CENTRE[0]) + math.pi / 2) % (2 * math.pi) / (2 * math.pi)
            sd = math.hypot(ux - SUMMIT[0], uy - SUMMIT[1])
            cells.append((best, along, rd, ang, sd))
    return cells, scale


def cover(dist, half, scale):
    """Anti-aliased coverage of a stroke of half width `half` at distance `dist` (logo units)."""
    return max(0.0, min(1.0, (half - dist) / scale + 0.5))


def ease(t):
    t = max(0.0, min(1.0, t))
    return 1 - (1 - t) ** 3


def frame(cells, scale, t):
    ring_p = ease(t / 0.45)
    road_p = ease((t - 0.25) / 0.5)
    dot_p = max(0.0, min(1.0, (t - 0.7) / 0.3))  # linear, so that no two frames are alike
    dot_r = 5 * (1 + 0.25 * math.sin(math.pi * dot_p)) * dot_p
    px = bytearray()
    for (rdist, along, ringd, ang, sd) in cells:
        r = g = b = a = 0.0

        def over(col, cov):
            nonlocal r, g, b, a
            if cov <= 0:
                return
            r = col[0] * cov + r * (1 - cov)
            g = col[1] * cov + g * (1 - cov)
            b = col[2] * cov + b * (1 - cov)
            a = cov + a * (1 - cov)

        if ang <= ring_p:
            over(RING, cover(ringd, RING_WIDTH / 2, scale))
        if along <= road_p:
            over(ROAD, cover(rdist, ROAD_WIDTH / 2, scale))
        if dot_r > 0:
            over(SUMMIT_RED, cover(sd, dot_r, scale))
        px += bytes((int(r / a) if a else 0, int(g / a) if a else 0, int(b / a) if a else 0, int(a * 255)))
    return px


def write_pam(path, size, pixels):
    with open(path, "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (size, size))
        f.write(pixels)


def animated(name, frames, size):
    cells, scale = precompute(size)
    with tempfile.TemporaryDirectory() as tmp:
        args = ["img2webp", "-loop", "1", "-lossy", "-q", "70", "-d", "33"]
        for i in range(frames):
            path = os.path.join(tmp, "f%03d.pam" % i)
            write_pam(path, size, frame(cells, scale, i / (frames - 1)))
            args.append(path)
        args += ["-o", os.path.join(OUT, name)]
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "qor_logo.svg"), "w") as f:
        f.write(svg())
    animated("logo_route.webp", 72, 240)
    animated("logo_intro.webp", 45, 192)
    return 0


if __name__ == "__main__":
    sys.exit(main())
