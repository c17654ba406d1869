#!/usr/bin/env python3
"""Paints the plates of the 3D trophy cabinet into assets/cabinet:

  cabinet.json      the bay description the scene reads (app/core/honours/cabinet/cabinet_meta.h)
  bay_back.webp     640 x 1024, the back wall of one bay (opaque)
  bay_shelves.webp  640 x 1024, the shelves of one bay, drawn over the back wall (alpha)
  cap_left.webp     80 x 1024, the cabinet's left side cap (mirrored for the right)

One bay is one metre wide (640 pixels a metre) and 1.6 metres high: a
walnut frame with a lit header, three walnut shelves and a plinth, before a
dark velvet wall with a pool of light in every compartment. The slots are
three to a shelf, where the trophies' bases stand on the shelf tops. The
scene decodes the plates at half or three quarters of these widths.

Drawn from a fixed seed (the same bytes every run). Pure Python with zlib;
needs cwebp (Debian: webp). The output is committed; the build does not run
it. Also writes the resource list app/core/honours/cabinet/views/cabinet_assets.qrc.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from asset_images import value_noise, write_webp as write_webp_exact  # noqa: E402


def write_webp(path, w, h, rgba, quality):
    write_webp_exact(path, w, h, rgba, quality=quality, alpha_quality=90, exact=False)

ROOT = os.path.join(HERE, "..", "..")
OUT = os.path.join(ROOT, "assets", "cabinet")
QRC = os.path.join(ROOT, "app", "core", "honours", "cabinet", "views", "cabinet_assets.qrc")

PX_PER_M = 640
BAY_W, BAY_H = 640, 1024          # 1.0 m x 1.6 m
CAP_W = 80                        # 0.125 m
POST = 14                         # half a frame post at each side of a bay
HEADER = 52                       # the top rail with its light strip
SHELF_TOPS = [352, 627, 896]      # the shelves' top faces
SHELF_FACE = 16                   # the front edge's height under a top face
PLINTH_TOP = 930
SLOT_X = [0.2, 0.5, 0.8]


def clamp8(v):
    return 0 if v < 0 else 255 if v > 255 else int(v + 0.5)


# Walnut: a warm brown with a grain that runs along the piece.
def walnut(u, v, seed, shade=1.0):
    grain = value_noise(u * 0.02, v * 0.6, seed) * 0.6 + value_noise(u * 0.08, v * 2.2, seed + 5) * 0.4
    streak = 0.5 + 0.5 * math.sin(u * 0.05 + grain * 7.0)
    k = (0.78 + 0.22 * streak) * shade
    return (96 * k, 66 * k, 44 * k)


def paint_back():
    w, h = BAY_W, BAY_H
    px = bytearray(w * h * 4)
    tops = [HEADER] + [t + SHELF_FACE for t in SHELF_TOPS[:-1]]
    bottoms = SHELF_TOPS
    for y in range(h):
        for x in range(w):
            fabric = value_noise(x * 0.9, y * 0.9, 11) * 0.5 + value_noise(x * 0.12, y * 0.05, 12) * 0.5
            r, g, b = 28 + 8 * fabric, 31 + 8 * fabric, 40 + 10 * fabric
            light = 0.0
            for top, bottom in zip(tops, bottoms):
                if top <= y < bottom + 40:
                    # A down light under the rail above: brightest just below it, fading down the wall.
                    dy = (y - top) / (bottom - top)
                    dx = (x - w / 2) / (w * 0.42)
                    light = max(light, math.exp(-dx * dx * 1.6) * math.exp(-dy * 2.1) * (1.0 if dy >= 0 else 0))
            r += 120 * light
            g += 104 * light
            b += 78 * light
            # The wall darkens towards the frame posts, which shade it.
            edge = min(x, w - 1 - x) / (w * 0.5)
            k = 0.62 + 0.38 * min(1.0, edge * 3.0)
            i = (y * w + x) * 4
            px[i:i + 4] = bytes((clamp8(r * k), clamp8(g * k), clamp8(b * k), 255))
    return px


def paint_shelves():
    w, h = BAY_W, BAY_H
    px = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            c = None
            a = 255
            if x < POST or x >= w - POST:
                # Half a post: the bay beside holds the other half.
                u = x if x < POST else w - 1 - x
                c = walnut(y, u * 8, 21, 0.72 + 0.28 * (u / POST))
                if u == POST - 1:
                    c = tuple(v * 0.6 for v in c)
            elif y < HEADER:
                c = walnut(x, y, 22, 0.66 + 0.2 * (y / HEADER))
                if y >= HEADER - 6:
                    # The light strip under the header.
                    t = (y - (HEADER - 6)) / 6
                    c = (255, 236 - 20 * t, 196 - 30 * t)
            elif y >= PLINTH_TOP:
                t = (y - PLINTH_TOP) / (h - PLINTH_TOP)
                c = walnut(x, y, 23, 0.9 - 0.35 * t)
                if y < PLINTH_TOP + 3:
                    c = tuple(min(255, v * 1.5) for v in c)
            else:
                for top in SHELF_TOPS:
                    if top - 7 <= y < top:
                        # The shelf's top face, seen a little from above: lighter towards the front.
                        t = (y - (top - 7)) / 7
                        c = walnut(x, y, 24, 0.95 + 0.25 * t)
                    elif top <= y < top + 2:
                        c = (214, 170, 122)  # the front edge's lit arris
                    elif top + 2 <= y < top + SHELF_FACE:
                        t = (y - top) / SHELF_FACE
                        c = walnut(x, y, 25, 0.86 - 0.3 * t)
                    elif top + SHELF_FACE <= y < top + SHELF_FACE + 22:
                        # The shelf's soft shadow on the wall below it.
                        t = (y - top - SHELF_FACE) / 22
                        c = (0, 0, 0)
                        a = int(130 * (1 - t) ** 2)
                    if c is not None:
                        break
            i = (y * w + x) * 4
            if c is None:
                px[i:i + 4] = b"\x00\x00\x00\x00"
            else:
                px[i:i + 4] = bytes((clamp8(c[0]), clamp8(c[1]), clamp8(c[2]), a))
    return px


def paint_cap():
    w, h = CAP_W, BAY_H
    px = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            # The side seen at an angle: dark at its outer edge, lit towards the opening.
            t = x / (w - 1)
            c = walnut(y, x * 4, 31, 0.42 + 0.5 * t)
            if y < HEADER or y >= PLINTH_TOP:
                c = tuple(v * 1.08 for v in c)
            if 6 <= x <= w - 10 and HEADER + 10 <= y < PLINTH_TOP - 10:
                # A recessed panel.
                c = tuple(v * 0.82 for v in c)
                if x == 6 or y == HEADER + 10:
                    c = tuple(v * 0.6 for v in c)
                if x == w - 10 or y == PLINTH_TOP - 11:
                    c = tuple(min(255, v * 1.6) for v in c)
            if x >= w - 3:
                c = tuple(min(255, v * 1.35) for v in c)
            i = (y * w + x) * 4
            px[i:i + 4] = bytes((clamp8(c[0]), clamp8(c[1]), clamp8(c[2]), 255))
    return px


def manifest():
    rows = [[[x, (top - 2) / BAY_H] for x in SLOT_X] for top in SHELF_TOPS]
    return {
        "env": {
            "bay": {"size": [BAY_W, BAY_H], "px_per_m": PX_PER_M},
            "cap": {"width_m": CAP_W / PX_PER_M},
            "slots": rows,
        }
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "cabinet.json"), "w", encoding="utf-8") as f:
        json.dump(manifest(), f, indent=2)
        f.write("\n")
    write_webp(os.path.join(OUT, "bay_back.webp"), BAY_W, BAY_H, paint_back(), 70)
    write_webp(os.path.join(OUT, "bay_shelves.webp"), BAY_W, BAY_H, paint_shelves(), 78)
    write_webp(os.path.join(OUT, "cap_left.webp"), CAP_W, BAY_H, paint_cap(), 78)
    names = ["cabinet.json", "bay_back.webp", "bay_shelves.webp", "cap_left.webp"]
    with open(QRC, "w", encoding="utf-8") as f:
        f.write("<RCC>\n  <qresource prefix=\"/\">\n")
        for name in names:
            f.write('    <file alias="assets/cabinet/%s">../../../../../assets/cabinet/%s</file>\n' % (name, name))
        f.write("  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
