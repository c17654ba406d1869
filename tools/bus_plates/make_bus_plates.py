#!/usr/bin/env python3
"""Renders the team bus interior into assets/briefing_bus/{desktop,phone}:

  plates.json          the manifest the bus scene reads (passes, windows,
                       masks, glare, quads, anchors, logo layer, depth, board
                       mask, outside views, step-in clip)
  pass_<group>.webp    one light pass per light group, light on black, so the
                       plate shader adds them by their levels: ambient (the
                       cabin's base light), down (the ceiling spots), led (the
                       two ceiling strips, neutral white: the app tints them),
                       screen (TV and tablets glowing), board (the whiteboard's
                       lamp), galley (the warm light under the galley cabinet)
  window_<time>.webp   the window light by time of day (day, dusk, night):
                       the glow of the glass and what it throws into the cabin
  mask.webp            R team-colour trim, G window glass, B screens
  glare.webp           reflections laid over the screens and the whiteboard
  kit/                 the photoreal hanger plates (copied from
                       assets/photoreal/jersey_v3) where the team's jersey
                       hangs left of the whiteboard; desktop only, the phone's
                       view does not reach that wall
  depth.webp           R the depth of each pixel, 0 near to 1 far
  board_mask.webp      alpha: where the whiteboard is seen
  logo_uv.webp, logo_slot.webp, logo_shade.webp
                       the logo layer: R, G the position inside a slot's art
                       (0..255 for 0..1), A the print's coverage; the slot's
                       index in R (index x 16 + 8); the print's light (R)
  outside/<terrain>_<time>.webp, outside/sky_<time>.webp
                       views through the windows (village, city, mountains,
                       coast) and the sky of the step-in
  stepin.webp, stepin_data.webp
                       the step-in clip: the camera walks in through the door;
                       the data clip holds per frame R window glass, G LED
                       strips, B team trim

The cabin is a small scene of planes (floor, ceiling, walls, seat backs,
front wall with whiteboard and TV, galley) seen through a pinhole camera and
lit by point lights per light group, without shadows. Drawn from fixed
numbers only (no random source): the same bytes every run. Needs
python3-numpy and webp (cwebp, img2webp) from Debian; run it with the
system's python3. The build does not run it; the output is committed and
listed in app/features/briefing_room/scene/briefing_bus_assets.qrc, which
this script rewrites. Writes a composite of each set to
/tmp/bus_plates_preview_<set>.png to look at.
"""
import json
import math
import os
import struct
import subprocess
import tempfile
import zlib

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "assets", "briefing_bus")
QRC = os.path.join(ROOT, "app", "features", "briefing_room", "scene", "briefing_bus_assets.qrc")
SS = 2  # supersampling of the shapes

SETS = {
    # plate size (logical), render size, camera focal length (in image heights),
    # vanishing point height, camera x
    "desktop": {"plate": (1440, 900), "render": (720, 450), "focal": 0.62, "cy": 0.42, "cam_x": 0.0,
                "film": (240, 150)},
    "phone": {"plate": (360, 640), "render": (270, 480), "focal": 0.8, "cy": 0.45, "cam_x": -0.15,
              "film": (90, 160)},
}

TIMES = ("day", "dusk", "night")
TERRAINS = ("village", "city", "mountains", "coast")

# The cabin, in metres: x right, y up from the floor, z forward from the camera.
HALF_W = 1.25
CEIL = 2.1
FRONT = 2.5
EYE = 1.3

SKY = {  # top, horizon
    "day": ((0.36, 0.58, 0.86), (0.80, 0.88, 0.95)),
    "dusk": ((0.28, 0.24, 0.45), (0.98, 0.58, 0.32)),
    "night": ((0.02, 0.03, 0.08), (0.07, 0.09, 0.17)),
}
WINDOW_LIGHT = {"day": (0.85, 0.92, 1.0), "dusk": (1.0, 0.62, 0.38), "night": (0.16, 0.2, 0.34)}
WINDOW_POWER = {"day": 1.0, "dusk": 0.7, "night": 0.25}


# ---------------------------------------------------------------- output

def png_bytes(rgba):
    """rgba: float array h x w x 4 in 0..1."""
    h, w, _ = rgba.shape
    px = (np.clip(rgba, 0, 1) * 255 + 0.5).astype(np.uint8)
    raw = b"".join(b"\x00" + px[y].tobytes() for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rgba_of(rgb, alpha=None):
    h, w, _ = rgb.shape
    a = np.ones((h, w, 1)) if alpha is None else alpha[..., None]
    return np.concatenate([rgb, a], axis=2)


def write_webp(path, rgb, quality=72, lossless=False, alpha=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.png")
        with open(src, "wb") as f:
            f.write(png_bytes(rgba_of(rgb, alpha)))
        args = ["cwebp", "-quiet", "-m", "6", "-exact"]
        args += ["-lossless", "-z", "9"] if lossless else ["-q", str(quality), "-alpha_q", "100"]
        subprocess.run(args + [src, "-o", path], check=True)


def write_clip(path, frames, quality=60, lossless=False):
    with tempfile.TemporaryDirectory() as tmp:
        args = ["img2webp", "-loop", "1", "-kmax", "1"]
        for k, rgb in enumerate(frames):
            frame = os.path.join(tmp, "f%02d.png" % k)
            with open(frame, "wb") as f:
                f.write(png_bytes(rgba_of(rgb)))
            args += (["-lossless"] if lossless else ["-lossy", "-q", str(quality)]) + ["-m", "6", "-d", "83", frame]
        subprocess.run(args + ["-o", path], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def write_png(path, rgb):
    with open(path, "wb") as f:
        f.write(png_bytes(rgba_of(rgb)))


def col(*c):
    return np.array(c, dtype=np.float64)


# ---------------------------------------------------------------- the scene

class Surface:
    """A planar polygon of the cabin (3D corners), its colour and what it gives off."""

    def __init__(self, name, corners, albedo, emit=None, trim=0.0, glass=0.0, screen=0.0, logo=None, kit=0.0,
                 pattern=None, axes=None):
        self.name = name
        # The pattern's frame: an origin, the s edge and the t edge.
        c = [np.array(x, dtype=np.float64) for x in corners]
        self.axes = axes and tuple(np.array(x, dtype=np.float64) for x in axes) or (c[0], c[1] - c[0], c[3] - c[0])
        self.pattern = pattern  # (s, t) across the first edge and down the fourth -> albedo factor
        self.corners = [np.array(c, dtype=np.float64) for c in corners]
        self.albedo = col(*albedo)
        self.emit = emit or {}  # group -> rgb
        self.trim, self.glass, self.screen, self.kit = trim, glass, screen, kit
        self.logo = logo  # (slot index, u0, v0 corner order) or None
        a, b, c = self.corners[0], self.corners[1], self.corners[2]
        n = np.cross(b - a, c - a)
        self.normal = n / (np.linalg.norm(n) + 1e-12)


# Surface patterns: s, t across the surface (0..1), its edge lengths in metres.

def fabric(s, t, w, h):
    ribs = 0.5 + 0.5 * np.cos(s * w / 0.07 * 2 * math.pi)
    top = np.clip(t * 6, 0, 1)  # the rounded top catches less of the room's light
    return (0.86 + 0.14 * ribs) * (0.75 + 0.25 * top)


def planks(s, t, w, h):
    seam = (np.abs(((s * w) / 0.2) % 1 - 0.5) > 0.47).astype(np.float64)
    grain = 0.5 + 0.5 * np.sin(t * h * 9.0 + np.sin(s * w * 31.0) * 2)
    return (0.9 + 0.1 * grain) * (1 - 0.35 * seam)


def carpet(s, t, w, h):
    return 0.92 + 0.08 * np.sin(s * w * 170.0) * np.sin(t * h * 190.0)


def panels(s, t, w, h):
    seam = (np.abs(((t * h) / 0.6) % 1 - 0.5) > 0.485) | (np.abs(((s * w) / 0.62) % 1 - 0.5) > 0.485)
    return 1 - 0.22 * seam.astype(np.float64)


def wall_panels(s, t, w, h):
    seam = np.abs(((s * w) / 0.9) % 1 - 0.5) > 0.49
    low = np.clip((t * h - 1.3) * 4, 0, 1)  # darker below the windows
    return (1 - 0.25 * seam.astype(np.float64)) * (1 - 0.25 * low)


def box_front(name, x0, x1, y0, y1, z, albedo, **kw):
    """A rectangle facing the camera at depth z: corners TL, TR, BR, BL."""
    return Surface(name, [(x0, y1, z), (x1, y1, z), (x1, y0, z), (x0, y0, z)], albedo, **kw)


def seat(name, xc, z, w=0.74):
    """A seat seen from behind: its back, headrest and side; then its cushion edge."""
    x0, x1 = xc - w / 2, xc + w / 2
    out = [
        Surface(name + "_back", [(x0 + 0.06, 1.16, z), (x1 - 0.06, 1.16, z), (x1, 1.08, z), (x1, 0.42, z),
                                 (x0, 0.42, z), (x0, 1.08, z)], (0.2, 0.21, 0.25), pattern=fabric,
                axes=((x0, 1.16, z), (w, 0, 0), (0, -0.74, 0))),
        box_front(name + "_trim", x0 + 0.04, x1 - 0.04, 1.0, 1.05, z - 0.005, (0.5, 0.5, 0.52), trim=1.0),
        Surface(name + "_head", [(xc - 0.15, 1.36, z + 0.03), (xc + 0.15, 1.36, z + 0.03), (xc + 0.18, 1.3, z + 0.03),
                                 (xc + 0.18, 1.17, z + 0.03), (xc - 0.18, 1.17, z + 0.03), (xc - 0.18, 1.3, z + 0.03)],
                (0.22, 0.23, 0.27), pattern=fabric, axes=((xc - 0.18, 1.36, z), (0.36, 0, 0), (0, -0.19, 0))),
    ]
    inner = x1 if xc < 0 else x0
    out.append(Surface(name + "_side", [(inner, 1.12, z), (inner, 1.12, z + 0.55), (inner, 0.42, z + 0.55),
                                        (inner, 0.42, z)], (0.12, 0.12, 0.14)))
    return out


def cabin():
    s = []
    W, C, F = HALF_W, CEIL, FRONT
    near = -2.0  # behind the camera: the surfaces reach past the image border
    s.append(Surface("floor", [(-W, 0, F), (W, 0, F), (W, 0, near), (-W, 0, near)], (0.2, 0.19, 0.18),
                     pattern=planks))
    s.append(Surface("aisle", [(-0.34, 0.001, F), (0.34, 0.001, F), (0.34, 0.001, near), (-0.34, 0.001, near)],
                     (0.3, 0.27, 0.24), pattern=carpet))
    s.append(Surface("ceiling", [(-W, C, near), (W, C, near), (W, C, F), (-W, C, F)], (0.62, 0.62, 0.64),
                     pattern=panels))
    s.append(Surface("wall_l", [(-W, C, near), (-W, C, F), (-W, 0, F), (-W, 0, near)], (0.24, 0.25, 0.28),
                     pattern=wall_panels))
    s.append(Surface("wall_r", [(W, C, F), (W, C, near), (W, 0, near), (W, 0, F)], (0.24, 0.25, 0.28),
                     pattern=wall_panels))
    # Luggage racks along both walls under the ceiling.
    s.append(Surface("rack_l", [(-W, 1.86, near), (-W, 1.86, F), (-0.8, 1.86, F), (-0.8, 1.86, near)],
                     (0.3, 0.31, 0.34)))
    s.append(Surface("rack_r", [(0.8, 1.86, near), (0.8, 1.86, F), (W, 1.86, F), (W, 1.86, near)],
                     (0.3, 0.31, 0.34)))
    # Windows: three per side.
    for i, (z0, z1) in enumerate(((-0.9, 0.55), (0.8, 2.2))):
        s.append(Surface("win_l%d" % i, [(-W + 0.001, 1.68, z0), (-W + 0.001, 1.68, z1), (-W + 0.001, 1.0, z1),
                                         (-W + 0.001, 1.0, z0)], (0.05, 0.06, 0.08), glass=1.0,
                         emit={"window": (1, 1, 1)}))
        s.append(Surface("win_r%d" % i, [(W - 0.001, 1.68, z1), (W - 0.001, 1.68, z0), (W - 0.001, 1.0, z0),
                                         (W - 0.001, 1.0, z1)], (0.05, 0.06, 0.08), glass=1.0,
                         emit={"window": (1, 1, 1)}))
    # Team trim: a stripe along both walls under the windows.
    s.append(Surface("trim_l", [(-W + 0.002, 0.86, near), (-W + 0.002, 0.86, F), (-W + 0.002, 0.8, F),
                                (-W + 0.002, 0.8, near)], (0.55, 0.55, 0.55), trim=1.0))
    s.append(Surface("trim_r", [(W - 0.002, 0.86, F), (W - 0.002, 0.86, near), (W - 0.002, 0.8, near),
                                (W - 0.002, 0.8, F)], (0.55, 0.55, 0.55), trim=1.0))
    # LED strips: emissive bands along the ceiling.
    for x in (-0.78, 0.78):
        s.append(Surface("led%+.1f" % x, [(x - 0.025, C - 0.002, near), (x + 0.025, C - 0.002, near),
                                          (x + 0.025, C - 0.002, F), (x - 0.025, C - 0.002, F)],
                         (0.9, 0.9, 0.9), emit={"led": (2.2, 2.2, 2.2)}))
    # Ceiling spots.
    for z in DOWNLIGHTS:
        s.append(Surface("spot%.1f" % z, [(-0.09, C - 0.003, z - 0.09), (0.09, C - 0.003, z - 0.09),
                                          (0.09, C - 0.003, z + 0.09), (-0.09, C - 0.003, z + 0.09)],
                         (0.9, 0.9, 0.9), emit={"down": (2.0, 1.9, 1.7)}))
    # The front wall: whiteboard, crest band, TV, jersey hooks, galley.
    s.append(box_front("front", -W, W, 0, C, F, (0.3, 0.3, 0.33)))
    s.append(box_front("board_frame", -0.9, 0.6, 0.7, 1.8, F - 0.01, (0.55, 0.56, 0.58)))
    s.append(box_front("whiteboard", -0.86, 0.56, 0.74, 1.76, F - 0.02, (0.86, 0.87, 0.88)))
    s.append(box_front("crest", -0.7, 0.4, 1.84, 1.98, F - 0.01, (0.12, 0.12, 0.14), trim=0.6))
    s.append(box_front("tv_frame", 0.68, 1.23, 1.38, 1.72, F - 0.05, (0.04, 0.04, 0.05)))
    s.append(box_front("tv", 0.7, 1.21, 1.4, 1.7, F - 0.06, (0.05, 0.06, 0.08), screen=1.0,
                       emit={"screen": (0.35, 0.45, 0.7)}))
    for i, x in enumerate((-1.23, -1.07)):
        s.append(box_front("jersey_%d" % i, x, x + 0.15, 1.05, 1.3, F - 0.01, (0.4, 0.4, 0.42), kit=1.0))
    s.append(Surface("galley_top", [(0.7, 0.66, F - 0.6), (W, 0.66, F - 0.6), (W, 0.66, F), (0.7, 0.66, F)],
                     (0.7, 0.68, 0.64)))
    s.append(box_front("galley", 0.7, W, 0.0, 0.66, F - 0.6, (0.42, 0.4, 0.38), logo=3))
    s.append(Surface("galley_side", [(0.7, 0.66, F), (0.7, 0.66, F - 0.6), (0.7, 0.0, F - 0.6), (0.7, 0.0, F)],
                     (0.34, 0.32, 0.3)))
    s.append(box_front("galley_cab", 0.7, W, 1.2, 1.3, F - 0.3, (0.55, 0.52, 0.48),
                       emit={"galley": (1.6, 1.1, 0.6)}))
    # Seats, far to near, with their headrest logos.
    for z, tag in ((1.55, "mid"), (0.8, "near")):
        for side, xc in (("l", -0.8), ("r", 0.8)):
            s += seat("seat_%s_%s" % (tag, side), xc, z)
    # Tablets on the near seat backs, towards the aisle.
    s.append(box_front("tablet_left", -0.9, -0.5, 0.58, 0.86, 0.785, (0.04, 0.05, 0.07), screen=1.0,
                       emit={"screen": (0.3, 0.4, 0.62)}))
    s.append(box_front("tablet_right", 0.5, 0.9, 0.58, 0.86, 0.785, (0.04, 0.05, 0.07), screen=1.0,
                       emit={"screen": (0.3, 0.4, 0.62)}))
    # Name plates on the seat backs, under the trim.
    for i, (xc, z) in enumerate(((-0.8, 1.54), (0.8, 1.54), (0.8, 0.79))):
        s.append(box_front("plate_%d" % i, xc - 0.16, xc + 0.16, 0.9, 0.96, z, (0.7, 0.66, 0.5)))
    # Logo prints on the near and mid headrests.
    for i, (xc, z) in enumerate(((-0.8, 0.82), (0.8, 0.82), (-0.8, 1.57))):
        s.append(box_front("logo_%d" % i, xc - 0.14, xc + 0.14, 1.18, 1.34, z - 0.005, (0.22, 0.23, 0.26),
                           logo=i))
    return s


DOWNLIGHTS = (0.3, 1.2, 2.1)
LIGHTS = {
    # group -> [(position, rgb power)]
    "down": [((0.0, CEIL - 0.05, z), (1.1, 1.0, 0.9)) for z in DOWNLIGHTS],
    "led": [((x, CEIL - 0.05, z), (0.35, 0.35, 0.35)) for x in (-0.78, 0.78) for z in (0.2, 0.9, 1.6, 2.3)],
    "screen": [((0.9, 1.55, FRONT - 0.3), (0.12, 0.16, 0.28)), ((-0.8, 0.78, 0.8), (0.03, 0.04, 0.07)),
               ((0.8, 0.78, 0.8), (0.03, 0.04, 0.07))],
    "board": [((-0.12, 2.02, FRONT - 0.5), (0.45, 0.45, 0.42))],
    "galley": [((0.92, 1.1, FRONT - 0.35), (0.35, 0.22, 0.12))],
    "window": [((sx * (HALF_W - 0.05), 1.35, z), (0.22, 0.22, 0.22)) for sx in (-1, 1) for z in (0.0, 1.5)],
}
GROUPS = ("ambient", "down", "led", "screen", "board", "galley")


class Render:
    """The cabin through a pinhole camera at (cam_x, EYE, cam_z): per pixel the
    nearest surface's colour, normal, position and flags (painter's order)."""

    def __init__(self, w, h, focal, cy, cam_z=0.0, cam_x=0.0, extra=()):
        self.w, self.h = w, h
        W, H = w * SS, h * SS
        ys, xs = np.mgrid[0:H, 0:W]
        u = (xs + 0.5) / H  # in image heights
        v = (ys + 0.5) / H
        aspect = w / h
        self.ray = np.stack([(u - aspect / 2) / focal, -(v - cy) / focal, np.ones_like(u)], axis=-1)
        self.cam = np.array([cam_x, EYE, cam_z])
        self.focal, self.cy, self.aspect = focal, cy, aspect
        shape = (H, W)
        self.albedo = np.zeros(shape + (3,))
        self.normal = np.zeros(shape + (3,))
        self.pos = np.zeros(shape + (3,))
        self.pos[..., 2] = 50.0
        self.flags = {k: np.zeros(shape) for k in ("trim", "glass", "screen", "kit", "board")}
        self.emit = {g: np.zeros(shape + (3,)) for g in GROUPS + ("window",)}
        self.logo_uv = np.zeros(shape + (2,))
        self.logo_slot = np.full(shape, -1.0)
        surfaces = cabin() + list(extra)
        surfaces.sort(key=lambda s: -max(c[2] for c in s.corners) - 0.001 * min(c[2] for c in s.corners))
        for s in surfaces:
            self.draw(s)

    def project(self, p):
        d = p - self.cam
        z = max(d[2], 0.05)
        return (self.aspect / 2 + self.focal * d[0] / z, self.cy - self.focal * d[1] / z)

    def draw(self, s):
        # Clip the polygon against the near plane first (z > cam + 0.05).
        pts = clip_near(s.corners, self.cam[2] + 0.06)
        if len(pts) < 3:
            return
        poly = [self.project(p) for p in pts]
        H = self.h * SS
        cover = poly_mask(poly, self.albedo.shape[1], H)
        if not cover.any():
            return
        # Where the view ray meets the surface's plane.
        n = s.normal
        denom = self.ray @ n
        t = ((s.corners[0] - self.cam) @ n) / np.where(np.abs(denom) < 1e-9, 1e-9, denom)
        hit = self.cam + self.ray * t[..., None]
        m = cover > 0
        if s.pattern is None:
            self.albedo[m] = s.albedo
        else:
            a, ex, ey = s.axes
            rel = hit[m] - a
            st_s, st_t = (rel @ ex) / (ex @ ex), (rel @ ey) / (ey @ ey)
            self.albedo[m] = s.albedo * s.pattern(st_s, st_t, np.linalg.norm(ex), np.linalg.norm(ey))[..., None]
        self.normal[m] = n if n @ (self.cam - s.corners[0]) > 0 else -n
        self.pos[m] = hit[m]
        for k in ("trim", "glass", "screen", "kit"):
            self.flags[k][m] = getattr(s, k)
        self.flags["board"][m] = 1.0 if s.name == "whiteboard" else 0.0
        for g in self.emit:
            self.emit[g][m] = s.emit.get(g, (0, 0, 0))
        self.logo_slot[m] = -1.0 if s.logo is None else s.logo
        if s.logo is not None:
            a, b, c = s.corners[0], s.corners[1], s.corners[3]
            ex, ey = b - a, c - a
            rel = hit[m] - a
            self.logo_uv[m] = np.stack([(rel @ ex) / (ex @ ex), (rel @ ey) / (ey @ ey)], axis=-1)

    def down(self, a):
        H, W = a.shape[:2]
        return a.reshape(H // SS, SS, W // SS, SS, *a.shape[2:]).mean(axis=(1, 3))

    def light(self, group, lights):
        """Irradiance from point lights (no shadows), times the albedo."""
        out = np.zeros_like(self.albedo)
        for p, power in lights:
            d = np.array(p) - self.pos
            dist2 = np.maximum((d * d).sum(-1), 0.04)
            lam = np.clip((d * self.normal).sum(-1) / np.sqrt(dist2), 0, 1)
            out += (lam / dist2)[..., None] * np.array(power)
        return out * self.albedo

    def ambient(self):
        up = np.clip(self.normal[..., 1] * 0.5 + 0.5, 0, 1)
        # Corners darken: near the walls, floor and ceiling.
        x, y = self.pos[..., 0], self.pos[..., 1]
        ao = np.clip(np.minimum.reduce([HALF_W - np.abs(x), y, CEIL - y]) * 3.0 + 0.45, 0.45, 1.0)
        return self.albedo * (0.22 + 0.12 * up)[..., None] * ao[..., None]


def clip_near(corners, zmin):
    out = []
    n = len(corners)
    for i in range(n):
        a, b = corners[i], corners[(i + 1) % n]
        ina, inb = a[2] >= zmin, b[2] >= zmin
        if ina:
            out.append(a)
        if ina != inb:
            t = (zmin - a[2]) / (b[2] - a[2])
            out.append(a + (b - a) * t)
    return out


def poly_mask(poly, W, H):
    """Coverage (0/1) of a polygon given in image-height units on a W x H grid."""
    ys, xs = np.mgrid[0:H, 0:W]
    u = (xs + 0.5) / H
    v = (ys + 0.5) / H
    inside = np.zeros((H, W), dtype=bool)
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        if y1 == y2:
            continue
        cond = (v >= min(y1, y2)) & (v < max(y1, y2))
        xc = x1 + (v - y1) * (x2 - x1) / (y2 - y1)
        inside ^= cond & (u < xc)
    return inside.astype(np.float64)


# ---------------------------------------------------------------- passes

def passes_of(r):
    """Every light pass, full resolution (supersampled), light on black."""
    out = {"ambient": r.ambient()}
    for g in ("down", "led", "screen", "board", "galley"):
        out[g] = r.light(g, LIGHTS[g]) + r.emit[g]
    # The board lamp lights only the board and what is right around it.
    out["board"] = out["board"] * (0.25 + 0.75 * r.flags["board"])[..., None]
    for t in TIMES:
        sky_top, sky_low = SKY[t]
        glow = r.emit["window"] * np.array(sky_low) * 0.35
        spill = r.light("window", [(p, tuple(np.array(WINDOW_LIGHT[t]) * WINDOW_POWER[t] * np.array(c)))
                                   for p, c in LIGHTS["window"]])
        out["window_" + t] = glow + spill
    return out


def glare_of(r):
    """Soft diagonal reflections where the screens and the board are."""
    H, W = r.albedo.shape[:2]
    ys, xs = np.mgrid[0:H, 0:W]
    band = 0.5 + 0.5 * np.cos((xs / W * 3.0 + ys / H * 1.4) * math.pi * 2)
    where = np.maximum(r.flags["screen"], r.flags["board"] * 0.6)
    g = (band ** 3 * 0.55 + 0.12) * where
    return np.repeat(g[..., None], 3, axis=-1)


def composite(p, time="day", led=(0.9, 0.95, 1.0)):
    img = (p["ambient"] + p["down"] * 0.9 + p["led"] * np.array(led) + p["screen"] + p["board"] * 0.8
           + p["galley"] + p["window_" + time])
    return 1 - np.exp(-img * 1.6)


# ---------------------------------------------------------------- outside

def outside_view(terrain, time, w, h):
    ys, xs = np.mgrid[0:h, 0:w]
    u, v = (xs + 0.5) / w, (ys + 0.5) / h
    top, low = (np.array(c) for c in SKY[time])
    hz = 0.62
    t = np.clip(v / hz, 0, 1)[..., None]
    img = top * (1 - t) + low * t
    ground = {"day": (0.32, 0.42, 0.26), "dusk": (0.3, 0.22, 0.2), "night": (0.04, 0.05, 0.06)}[time]
    shade = {"day": 0.55, "dusk": 0.35, "night": 0.12}[time]
    if terrain == "mountains":
        ridge = hz - 0.28 * np.abs(np.sin(u * 5.1 + 0.4)) * (0.6 + 0.4 * np.sin(u * 13.0))
        far = v > ridge
        img = np.where(far[..., None], low * 0.55 + np.array(ground) * 0.2, img)
        snow = far & (v < ridge + 0.04) & (time != "night")
        img = np.where(snow[..., None], np.array((0.92, 0.94, 0.97)) * (0.9 if time == "day" else 0.7), img)
    if terrain == "coast":
        sea = v > hz
        sea_col = {"day": (0.16, 0.38, 0.58), "dusk": (0.5, 0.32, 0.36), "night": (0.02, 0.04, 0.09)}[time]
        sparkle = 0.08 * (0.5 + 0.5 * np.sin(u * 90 + v * 40)) * (v > hz)
        img = np.where(sea[..., None], np.array(sea_col) + sparkle[..., None], img)
    else:
        img = np.where((v > hz + 0.06)[..., None], np.array(ground), img)
    if terrain in ("village", "city"):
        n = 7 if terrain == "village" else 11
        for i in range(n):
            x0 = (i + 0.1) / n
            x1 = x0 + 0.7 / n
            height = (0.1 + 0.05 * ((i * 7) % 3)) if terrain == "village" else (0.22 + 0.07 * ((i * 5) % 4))
            top_y = hz + 0.06 - height
            body = (u >= x0) & (u <= x1) & (v >= top_y) & (v <= hz + 0.08)
            img = np.where(body[..., None], np.array(ground) * 0.5 + np.array(low) * shade * 0.5, img)
            if terrain == "village":
                roof = (v < top_y) & (v > top_y - (x1 - x0) * 0.5) & (np.abs(u - (x0 + x1) / 2) < (v - top_y + (x1 - x0) * 0.5))
                img = np.where(roof[..., None], np.array((0.45, 0.2, 0.16)) * (shade + 0.3), img)
            if time != "day":
                lit = body & (((xs // 3 + ys // 3 + i) % 4) == 0)
                img = np.where(lit[..., None], np.array((1.0, 0.82, 0.5)), img)
    return np.clip(img, 0, 1)


# ---------------------------------------------------------------- logo layer

LOGO_SLOTS = [
    {"id": "headrest_near_l", "source": "crest", "tone": "dark", "aspect": 1.75},
    {"id": "headrest_near_r", "source": "crest", "tone": "dark", "aspect": 1.75},
    {"id": "headrest_mid_l", "source": "sponsor:1", "tone": "dark", "aspect": 1.75},
    {"id": "galley_front", "source": "sponsors", "tone": "light", "aspect": 0.8},
]


def logo_images(r):
    slot = r.logo_slot
    on = slot >= 0
    uv = np.zeros(slot.shape + (3,))
    uv[..., 0] = np.clip(r.logo_uv[..., 0], 0, 1)
    uv[..., 1] = np.clip(r.logo_uv[..., 1], 0, 1)
    slot_img = np.zeros(slot.shape + (3,))
    slot_img[..., 0] = np.where(on, (np.maximum(slot, 0) * 16 + 8) / 255.0, 0)
    shade = (r.ambient() * 2.2 + r.light("down", LIGHTS["down"]))
    shade = np.clip(shade.mean(-1) / np.maximum(r.albedo.mean(-1), 1e-3) * 0.5, 0, 1)
    shade_img = np.repeat(shade[..., None], 3, axis=-1)
    return uv, slot_img, shade_img, on.astype(np.float64)


# ---------------------------------------------------------------- geometry out

def quad_of(r, name):
    s = next(x for x in cabin() if x.name == name)
    pts = [r.project(c) for c in s.corners]
    return [[round(x / r.aspect, 4), round(y, 4)] for x, y in pts]


def anchor_of(r, xc, z):
    x, y = r.project(np.array([xc, 1.2, z]))
    return [round(x / r.aspect, 4), round(y, 4)]


# ---------------------------------------------------------------- kit layer

KIT_FILES = ("plate.json", "uv.webp", "shade.webp", "props.webp")
# Where the team's jersey hangs: on the front wall, left of the whiteboard
# (x from, x to, y from, y to; the hanger plate is 4 wide to 5 high).
KIT_HANG = (-1.24, -0.92, 0.98, 1.38)


def kit_layer(r, out, name):
    """The photoreal hanger plates of tools/photoreal_plates, copied into the
    set's "kit" folder, and the layer's rectangle; none where the hanger lies
    outside the plate (the phone's narrower view)."""
    x0, x1, y0, y1 = KIT_HANG
    (u0, v0), (u1, v1) = r.project(np.array([x0, y1, FRONT - 0.03])), r.project(np.array([x1, y0, FRONT - 0.03]))
    rect = [u0 / r.aspect, v0, (u1 - u0) / r.aspect, v1 - v0]
    if rect[0] < 0 or rect[0] + rect[2] > 1:
        return None
    src = os.path.join(ROOT, "assets", "photoreal", "jersey_v3", name, "hanger_front")
    os.makedirs(os.path.join(out, "kit"), exist_ok=True)
    for f in KIT_FILES:
        with open(os.path.join(src, f), "rb") as fin, open(os.path.join(out, "kit", f), "wb") as fout:
            fout.write(fin.read())
    return {"dir": "kit", "rect": [round(x, 4) for x in rect]}


# ---------------------------------------------------------------- step-in

def stepin_frames(cfg, frames=10):
    w, h = cfg["film"]
    video, data = [], []
    W = HALF_W
    door = [
        # The door frame the camera passes through, dark against the lit cabin.
        Surface("door_l", [(-W, CEIL, -0.6), (-0.45, CEIL, -0.6), (-0.45, 0, -0.6), (-W, 0, -0.6)], (0.05, 0.05, 0.06)),
        Surface("door_r", [(0.45, CEIL, -0.6), (W, CEIL, -0.6), (W, 0, -0.6), (0.45, 0, -0.6)], (0.05, 0.05, 0.06)),
        Surface("door_t", [(-0.45, CEIL, -0.6), (0.45, CEIL, -0.6), (0.45, 1.95, -0.6), (-0.45, 1.95, -0.6)],
                (0.05, 0.05, 0.06)),
    ]
    for k in range(frames):
        t = k / (frames - 1)
        ease = t * t * (3 - 2 * t)
        r = Render(w, h, cfg["focal"], cfg["cy"], cam_z=-1.8 + 1.8 * ease,
                   cam_x=cfg["cam_x"] + 0.25 * (1 - ease), extra=door)
        p = passes_of(r)
        video.append(r.down(composite(p)))
        d = np.stack([r.flags["glass"], (r.emit["led"].mean(-1) > 0).astype(np.float64), r.flags["trim"]], axis=-1)
        data.append(r.down(d))
    return video, data


# ---------------------------------------------------------------- main

def make_set(name, cfg):
    out = os.path.join(OUT, name)
    os.makedirs(os.path.join(out, "outside"), exist_ok=True)
    w, h = cfg["render"]
    r = Render(w, h, cfg["focal"], cfg["cy"], cam_x=cfg["cam_x"])
    p = passes_of(r)
    files = []

    def save(fname, rgb, **kw):
        write_webp(os.path.join(out, fname), r.down(rgb) if rgb.shape[0] == h * SS else rgb, **kw)
        files.append(fname)

    for g in GROUPS:
        save("pass_%s.webp" % g, np.clip(p[g], 0, 1))
    for t in TIMES:
        save("window_%s.webp" % t, np.clip(p["window_" + t], 0, 1))
    mask = np.stack([r.flags["trim"], r.flags["glass"], r.flags["screen"]], axis=-1)
    save("mask.webp", mask, lossless=True)
    save("glare.webp", glare_of(r), quality=60)
    depth = np.clip((r.pos[..., 2] - r.cam[2]) / 6.0, 0, 1)
    save("depth.webp", np.repeat(depth[..., None], 3, axis=-1), quality=80)
    board = r.down(r.flags["board"] + 0.0)
    write_webp(os.path.join(out, "board_mask.webp"), np.ones((h, w, 3)), lossless=True, alpha=board)
    files.append("board_mask.webp")
    uv, slot_img, shade_img, on = logo_images(r)
    cover = r.down(on)
    write_webp(os.path.join(out, "logo_uv.webp"), r.down(uv), lossless=True, alpha=cover)
    write_webp(os.path.join(out, "logo_slot.webp"), r.down(slot_img), lossless=True, alpha=cover)
    write_webp(os.path.join(out, "logo_shade.webp"), r.down(shade_img), quality=70)
    files += ["logo_uv.webp", "logo_slot.webp", "logo_shade.webp"]

    ow, oh = (w // 3, h // 3)
    for terrain in TERRAINS:
        for t in TIMES:
            fname = "outside/%s_%s.webp" % (terrain, t)
            write_webp(os.path.join(out, fname), outside_view(terrain, t, ow, oh), quality=60)
            files.append(fname)
    for t in TIMES:
        fname = "outside/sky_%s.webp" % t
        write_webp(os.path.join(out, fname), outside_view("coast", t, max(16, ow // 2), max(16, oh // 2)), quality=60)
        files.append(fname)

    video, data = stepin_frames(cfg)
    write_clip(os.path.join(out, "stepin.webp"), video, quality=55)
    write_clip(os.path.join(out, "stepin_data.webp"), data, lossless=True)
    files += ["stepin.webp", "stepin_data.webp"]

    quads = {n: quad_of(r, n) for n in ("whiteboard", "tv", "tablet_left", "tablet_right", "crest",
                                        "plate_0", "plate_1", "plate_2", "jersey_0", "jersey_1")}
    anchors = {"seat_near_l": anchor_of(r, -0.8, 0.9), "seat_near_r": anchor_of(r, 0.8, 0.9),
               "seat_mid_l": anchor_of(r, -0.8, 1.65), "seat_mid_r": anchor_of(r, 0.8, 1.65)}
    kit = kit_layer(r, out, name)
    if kit:
        files += ["kit/" + f for f in KIT_FILES]
    pw, ph = cfg["plate"]
    manifest = {
        "width": pw,
        "height": ph,
        "passes": {g: {"file": "pass_%s.webp" % g, "scale": 1.0} for g in GROUPS},
        "windows": {t: {"file": "window_%s.webp" % t, "scale": 1.0} for t in TIMES},
        "masks": {"file": "mask.webp"},
        "glare": {"file": "glare.webp", "scale": 1.0},
        "quads": quads,
        "anchors": anchors,
        "logo_layer": {"rect": [0, 0, 1, 1], "size": [w, h], "uv": "logo_uv.webp", "slot": "logo_slot.webp",
                       "shade": "logo_shade.webp", "slots": LOGO_SLOTS, "diffuse_scale": 1.0, "gloss_scale": 1.0},
        **({"kit_layer": kit} if kit else {}),
        "depth": {"file": "depth.webp"},
        "board_mask": {"file": "board_mask.webp"},
        "outside": {terrain: {t: {"file": "outside/%s_%s.webp" % (terrain, t), "scale": 1.0} for t in TIMES}
                    for terrain in TERRAINS},
        "outside_tint": 0.42,
        "stepin": {
            "file": "stepin.webp",
            "data": "stepin_data.webp",
            "fps": 12,
            "frames": len(video),
            "scales": {"house": 1.0, "led": 1.0, "win_day": 1.0, "win_dusk": 0.8},
            "window_tint": {"day": [1.0, 1.0, 1.0], "dusk": [1.0, 0.72, 0.52], "night": [0.42, 0.5, 0.72]},
            "outside": dict({terrain: {t: {"file": "outside/%s_%s.webp" % (terrain, t), "scale": 1.0} for t in TIMES}
                             for terrain in TERRAINS},
                            _sky={t: {"file": "outside/sky_%s.webp" % t, "scale": 1.0} for t in TIMES}),
            "glass_tint": 0.42,
            "night_from_dusk": 0.1,
        },
    }
    with open(os.path.join(out, "plates.json"), "w") as f:
        json.dump(manifest, f, indent=1)
        f.write("\n")
    files.append("plates.json")
    write_png("/tmp/bus_plates_preview_%s.png" % name, r.down(composite(p, "dusk")))
    return sorted(set("%s/%s" % (name, x) for x in files))


def write_qrc(files):
    lines = ["<RCC>", '  <qresource prefix="/">']
    for f in files:
        lines.append('    <file alias="assets/briefing_bus/%s">../../../../assets/briefing_bus/%s</file>' % (f, f))
    lines += ["  </qresource>", "</RCC>", ""]
    with open(QRC, "w") as fh:
        fh.write("\n".join(lines))


def main():
    files = []
    for name, cfg in SETS.items():
        files += make_set(name, cfg)
    write_qrc(files)
    total = sum(os.path.getsize(os.path.join(OUT, f)) for f in files)
    print("bus plates: %d files, %d bytes" % (len(files), total))


if __name__ == "__main__":
    main()
