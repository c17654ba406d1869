#!/usr/bin/env python3
"""Renders the team car interior and its road film into assets/team_car:

  desktop/, phone/    the cabin as seen from the passenger seat of a following
                      team car, one folder per layout (960 x 540 and 540 x 960):
                      light passes (ambient, down, led, screen, brake, ptt), the
                      window plates by time of day, the mask (red: team-colour
                      trim, green: window glass, blue: the seat piping), the glare
                      laid over the cockpit screen, and plates.json with the
                      screen quads and the windscreen opening
  road/               road.json, one looping road film per time of day (36 frames,
                      animated WebP with the sky left transparent) and a sky per
                      terrain and time of day

Every pass is light on black, so the app adds them: the cabin in its base
light, light falling from the roof, the LED strips (tinted with the team's
colour at run time), the glow of the screens, the red glow of the brake lights
ahead and the push-to-talk lamps. The road film is rendered from a camera
1.2 m above the road driving at 12 m/s; a loop is 3 s long, and every marking
repeats within it so that the last frame runs on into the first.

Drawn from a fixed seed (the same bytes every run). Needs python3-numpy and
webp (cwebp, img2webp) from Debian; the build does not run it, the output is
committed. Writes a composite of each layout to /tmp/team_car_preview_*.png
to look at.
"""
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "team_car")
SS = 2  # supersampling of the shapes

FILM_W, FILM_H = 384, 160
FPS = 12
FRAMES = 36
SPEED = 12.0
EYE = 1.2
TAN_X = 0.70
TAN_Y = TAN_X * FILM_H / FILM_W
PITCH_DEG = 0.0

RNG = np.random.default_rng(20261229)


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


def rgb_to_rgba(rgb, alpha=None):
    h, w, _ = rgb.shape
    a = np.ones((h, w, 1)) if alpha is None else alpha[..., None]
    return np.concatenate([rgb, a], axis=2)


def write_webp(path, rgb, quality=70, lossless=False, alpha=None):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.png")
        with open(src, "wb") as f:
            f.write(png_bytes(rgb_to_rgba(rgb, alpha)))
        args = ["cwebp", "-quiet", "-m", "6"]
        args += ["-lossless"] if lossless else ["-q", str(quality)]
        subprocess.run(args + [src, "-o", path], check=True)


def write_png(path, rgb):
    with open(path, "wb") as f:
        f.write(png_bytes(rgb_to_rgba(rgb)))


# ---------------------------------------------------------------- shapes

class Canvas:
    """Coverage masks of polygons given in plate fractions, antialiased."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        ys, xs = np.mgrid[0:h * SS, 0:w * SS]
        self.u = (xs + 0.5) / (w * SS)
        self.v = (ys + 0.5) / (h * SS)

    def down(self, m):
        return m.reshape(self.h, SS, self.w, SS).mean(axis=(1, 3))

    def poly(self, pts):
        u, v = self.u, self.v
        inside = np.zeros(u.shape, dtype=bool)
        n = len(pts)
        for i in range(n):
            x1, y1 = pts[i]
            x2, y2 = pts[(i + 1) % n]
            if y1 == y2:
                continue
            cond = (v >= min(y1, y2)) & (v < max(y1, y2))
            xc = x1 + (v - y1) * (x2 - x1) / (y2 - y1)
            inside ^= cond & (u < xc)
        return self.down(inside.astype(np.float32))

    def rect(self, l, t, r, b, radius=0.0):
        u, v = self.u, self.v
        aspect = self.w / self.h
        cx, cy = np.clip(u, l + radius / aspect, r - radius / aspect), np.clip(v, t + radius, b - radius)
        d = np.hypot((u - cx) * aspect, v - cy)
        return self.down(((u >= l) & (u <= r) & (v >= t) & (v <= b) & (d <= radius + 1e-9)).astype(np.float32))

    def ellipse(self, cx, cy, rx, ry):
        return self.down((((self.u - cx) / rx) ** 2 + ((self.v - cy) / ry) ** 2 <= 1).astype(np.float32))

    def ring(self, cx, cy, rx, ry, width):
        d = np.sqrt(((self.u - cx) / rx) ** 2 + ((self.v - cy) / ry) ** 2)
        return self.down((np.abs(d - 1) <= width).astype(np.float32))

    def line(self, p, q, width):
        """A band `width` (fraction of the height) wide along p..q."""
        aspect = self.w / self.h
        px, py = p[0] * aspect, p[1]
        qx, qy = q[0] * aspect, q[1]
        ux = self.u * aspect
        dx, dy = qx - px, qy - py
        t = np.clip(((ux - px) * dx + (self.v - py) * dy) / (dx * dx + dy * dy), 0, 1)
        d = np.hypot(ux - (px + t * dx), self.v - (py + t * dy))
        return self.down((d <= width / 2).astype(np.float32))

    def grid(self):
        return self.down(self.u), self.down(self.v)


def blur(img, radius):
    """Three box blurs, close to a gaussian; radius in pixels."""
    r = max(1, int(radius))
    out = img.astype(np.float64)
    for _ in range(3):
        for axis in (0, 1):
            pad = [(0, 0)] * out.ndim
            pad[axis] = (r + 1, r)
            c = np.cumsum(np.pad(out, pad, mode="edge"), axis=axis)
            hi = np.take(c, np.arange(2 * r + 1, c.shape[axis]), axis=axis)
            lo = np.take(c, np.arange(0, c.shape[axis] - 2 * r - 1), axis=axis)
            out = (hi - lo) / (2 * r + 1)
    return out


def noise(h, w, scale, octaves=4):
    """Smooth value noise in 0..1, from the fixed seed."""
    total = np.zeros((h, w))
    amp, norm = 1.0, 0.0
    for o in range(octaves):
        gh, gw = max(2, int(h / scale * 2 ** o) + 2), max(2, int(w / scale * 2 ** o) + 2)
        g = RNG.random((gh, gw))
        ys = np.linspace(0, gh - 1.001, h)
        xs = np.linspace(0, gw - 1.001, w)
        y0, x0 = ys.astype(int), xs.astype(int)
        fy, fx = (ys - y0)[:, None], (xs - x0)[None, :]
        fy, fx = fy * fy * (3 - 2 * fy), fx * fx * (3 - 2 * fx)
        a = g[y0][:, x0]
        b = g[y0][:, x0 + 1]
        c = g[y0 + 1][:, x0]
        d = g[y0 + 1][:, x0 + 1]
        total += amp * ((a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy)
        norm += amp
        amp *= 0.5
    return total / norm


def col(*c):
    return np.array(c, dtype=np.float64) / 255.0


def paint(base, cover, colour):
    """Lays `colour` (an rgb triple or an h x w x 3 array) over base by coverage."""
    c = cover[..., None]
    return base * (1 - c) + c * colour


# ---------------------------------------------------------------- the cabin

def desktop_geometry():
    return {
        "size": (960, 540),
        # Glass: the windscreen between the A pillars and the two front side windows.
        "windscreen": [(0.14, 0.035), (0.86, 0.035), (0.985, 0.50), (0.015, 0.50)],
        "side_l": [(0.0, 0.08), (0.075, 0.05), (0.0, 0.47)],
        "side_r": [(1.0, 0.08), (0.925, 0.05), (1.0, 0.47)],
        "pillar_l": [(0.075, 0.0), (0.15, 0.0), (0.03, 0.54), (-0.05, 0.54)],
        "pillar_r": [(0.925, 0.0), (0.85, 0.0), (0.97, 0.54), (1.05, 0.54)],
        "headliner": [(0.0, 0.0), (1.0, 0.0), (1.0, 0.05), (0.0, 0.05)],
        "dash": [(0.0, 0.47), (0.12, 0.43), (0.88, 0.43), (1.0, 0.47), (1.0, 1.0), (0.0, 1.0)],
        "dash_top_edge": ((0.02, 0.465), (0.98, 0.465)),
        "trim": [(0.0, 0.64), (1.0, 0.64), (1.0, 0.665), (0.0, 0.665)],
        "console": [(0.34, 0.86), (0.66, 0.86), (0.70, 1.0), (0.30, 1.0)],
        "wheel": (0.03, 0.80, 0.16, 0.30),
        "vents": [(0.17, 0.55, 0.22, 0.61), (0.78, 0.55, 0.83, 0.61)],
        "quads": {
            "main": [[0.245, 0.325], [0.755, 0.325], [0.76, 0.845], [0.24, 0.845]],
            "cluster": [[0.035, 0.545], [0.17, 0.545], [0.17, 0.625], [0.035, 0.625]],
            "radio": [[0.40, 0.875], [0.60, 0.875], [0.605, 0.975], [0.395, 0.975]],
            "phone": [[0.855, 0.53], [0.945, 0.525], [0.95, 0.775], [0.86, 0.78]],
            "sticker": [[0.19, 0.055], [0.33, 0.055], [0.33, 0.095], [0.19, 0.095]],
        },
        "mount": [(0.47, 0.845), (0.53, 0.845), (0.545, 0.88), (0.455, 0.88)],
        "road": [[0.0, 0.0], [1.0, 0.0], [1.0, 0.58], [0.0, 0.58]],
        "ptt": [(0.385, 0.925), (0.615, 0.925)],
    }


def phone_geometry():
    return {
        "size": (540, 960),
        "windscreen": [(0.06, 0.03), (0.94, 0.03), (1.0, 0.30), (0.0, 0.30)],
        "side_l": [(0.0, 0.0), (0.0, 0.0), (0.0, 0.0)],
        "side_r": [(1.0, 0.0), (1.0, 0.0), (1.0, 0.0)],
        "pillar_l": [(0.0, 0.0), (0.07, 0.0), (-0.02, 0.33), (-0.09, 0.33)],
        "pillar_r": [(1.0, 0.0), (0.93, 0.0), (1.02, 0.33), (1.09, 0.33)],
        "headliner": [(0.0, 0.0), (1.0, 0.0), (1.0, 0.035), (0.0, 0.035)],
        "dash": [(0.0, 0.30), (0.1, 0.275), (0.9, 0.275), (1.0, 0.30), (1.0, 1.0), (0.0, 1.0)],
        "dash_top_edge": ((0.01, 0.293), (0.99, 0.293)),
        "trim": [(0.0, 0.865), (1.0, 0.865), (1.0, 0.875), (0.0, 0.875)],
        "console": [(0.30, 0.955), (0.70, 0.955), (0.74, 1.0), (0.26, 1.0)],
        "wheel": (-0.10, 1.02, 0.30, 0.12),
        "vents": [(0.05, 0.83, 0.14, 0.855), (0.86, 0.83, 0.95, 0.855)],
        "quads": {
            "main": [[0.05, 0.245], [0.95, 0.245], [0.95, 0.815], [0.05, 0.815]],
            "cluster": [[0.06, 0.89], [0.36, 0.89], [0.36, 0.94], [0.06, 0.94]],
            "radio": [[0.60, 0.89], [0.94, 0.89], [0.94, 0.94], [0.60, 0.94]],
            "phone": [[0.72, 0.05], [0.86, 0.05], [0.86, 0.16], [0.72, 0.16]],
            "sticker": [[0.12, 0.045], [0.36, 0.045], [0.36, 0.07], [0.12, 0.07]],
        },
        "mount": [(0.45, 0.815), (0.55, 0.815), (0.56, 0.835), (0.44, 0.835)],
        "road": [[0.0, 0.0], [1.0, 0.0], [1.0, 0.42], [0.0, 0.42]],
        "ptt": [(0.63, 0.915), (0.91, 0.915)],
    }


def bounds(quad):
    xs = [p[0] for p in quad]
    ys = [p[1] for p in quad]
    return min(xs), min(ys), max(xs), max(ys)


def render_cabin(geo):
    w, h = geo["size"]
    cv = Canvas(w, h)
    u, v = cv.grid()
    grain = noise(h, w, 3, 3)[..., None]
    leather = noise(h, w, 40, 4)[..., None]

    glass = np.clip(cv.poly(geo["windscreen"]) + cv.poly(geo["side_l"]) + cv.poly(geo["side_r"]), 0, 1)
    pillars = np.clip(cv.poly(geo["pillar_l"]) + cv.poly(geo["pillar_r"]) + cv.poly(geo["headliner"]), 0, 1)
    dash = cv.poly(geo["dash"])
    q = geo["quads"]
    screen_cover = cv.poly(q["main"])
    ml, mt, mr, mb = bounds(q["main"])
    bezel = cv.rect(ml - 0.012, mt - 0.018, mr + 0.012, mb + 0.016, 0.012)
    cluster = cv.poly(q["cluster"])
    cl, ct, cr, cb = bounds(q["cluster"])
    hood = cv.rect(cl - 0.012, ct - 0.035, cr + 0.012, cb + 0.01, 0.02)
    radio = cv.poly(q["radio"])
    rl, rt, rr, rb = bounds(q["radio"])
    radio_box = cv.rect(rl - 0.012, rt - 0.012, rr + 0.012, rb + 0.01, 0.006)
    phone = cv.poly(q["phone"])
    pl, pt, pr, pb = bounds(q["phone"])
    cradle = cv.rect(pl - 0.01, pt - 0.012, pr + 0.01, pb + 0.012, 0.01)
    arm = cv.line(((pl + pr) / 2, pb), ((pl + pr) / 2 + 0.01, min(0.98, pb + 0.09)), 0.012)
    mount = cv.poly(geo["mount"])
    trim = cv.poly(geo["trim"])
    console = cv.poly(geo["console"])
    wx, wy, wrx, wry = geo["wheel"]
    wheel = np.clip(cv.ring(wx, wy, wrx, wry, 0.085) + cv.line((wx, wy), (wx + wrx, wy - 0.02), 0.05), 0, 1)
    vents = sum(cv.rect(*r, 0.006) for r in geo["vents"])
    slats = vents * (np.sin(v * h * 1.1) > 0)
    sl, st, sr, sb = bounds(q["sticker"])
    sticker = cv.rect(sl, st, sr, sb, 0.004)
    piping = cv.line((0.0, 0.99), (1.0, 0.99), 0.012)

    # The base colours: a dark grey dashboard with a soft leather grain,
    # black bezels, a charcoal headliner.
    albedo = np.zeros((h, w, 3))
    albedo = paint(albedo, pillars, col(46, 47, 52) * (0.85 + 0.3 * grain))
    albedo = paint(albedo, dash, col(40, 42, 46) * (0.75 + 0.5 * leather))
    albedo = paint(albedo, trim, col(150, 150, 156))
    albedo = paint(albedo, console, col(28, 29, 32))
    albedo = paint(albedo, vents, col(20, 20, 22))
    albedo = paint(albedo, slats, col(60, 62, 66))
    albedo = paint(albedo, hood, col(24, 25, 28))
    albedo = paint(albedo, cluster, col(6, 8, 10))
    albedo = paint(albedo, radio_box, col(18, 19, 22))
    albedo = paint(albedo, radio, col(4, 6, 8))
    albedo = paint(albedo, bezel, col(14, 15, 17))
    albedo = paint(albedo, screen_cover, col(3, 4, 5))
    albedo = paint(albedo, mount, col(30, 31, 34))
    albedo = paint(albedo, arm, col(36, 37, 40))
    albedo = paint(albedo, cradle, col(22, 23, 26))
    albedo = paint(albedo, phone, col(3, 4, 6))
    albedo = paint(albedo, wheel, col(22, 22, 24) * (0.8 + 0.4 * grain))
    albedo = paint(albedo, sticker, col(235, 235, 228))
    albedo = paint(albedo, piping, col(90, 90, 96))
    held = np.clip(pillars + cradle + phone + arm, 0, 1)
    opaque = np.clip(1 - glass + held, 0, 1)[..., None]

    # Base light: brighter towards the windscreen, a shade under the dash top.
    shade = 0.55 + 0.45 * np.clip(1.15 - v, 0, 1)
    dash_top = cv.line(*geo["dash_top_edge"], 0.02)
    ambient = albedo * shade[..., None] * opaque
    ambient += dash_top[..., None] * col(70, 72, 78)
    ambient += bezel[..., None] * (1 - screen_cover[..., None]) * col(10, 10, 12)

    # Light from the roof: strongest on the dash top and the wheel rim.
    down_light = np.clip(1.0 - np.abs(v - 0.5) * 1.6, 0, 1) ** 2 * 0.9 + 0.15
    down = albedo * down_light[..., None] * 1.6 * opaque
    down += blur(dash_top, 6)[..., None] * col(120, 120, 126)

    # The LED strips: under the windscreen along the dash edge and along the
    # trim, with their spill on the dash.
    strips = np.clip(cv.line((0.16, 0.452), (0.84, 0.452), 0.006) + trim * (v < 0.66) * 0.6, 0, 1)
    spill = blur(strips, 14)
    led = (strips[..., None] * 1.0 + spill[..., None] * 0.9 * opaque) * col(235, 238, 245)

    # The screens' glow on the bezels and the dash around them.
    glow_src = screen_cover * 0.6 + cluster + radio * 0.8 + phone * 0.7
    glow = blur(glow_src, 22) * 1.3
    screen = (glow[..., None] * albedo * 5 + glow[..., None] * 0.15 * col(120, 150, 200)) * opaque
    screen += (cluster[..., None] * (0.2 + 0.3 * (np.sin(u * w * 0.6) > 0.9)[..., None]) * col(110, 190, 230))
    screen += radio[..., None] * 0.25 * col(255, 170, 80)

    # The brake lights of the car ahead: a red smear low in the windscreen
    # and its reflection on the dash top.
    lamps = cv.ellipse(0.40, 0.40, 0.03, 0.02) + cv.ellipse(0.60, 0.40, 0.03, 0.02)
    brake = (blur(lamps, 8)[..., None] * glass[..., None] * 1.4 + blur(dash_top * 0.8, 18)[..., None] * 0.35
             + blur(lamps, 40)[..., None] * 0.6) * col(255, 40, 30)

    # Push-to-talk lamps beside the radio: white, coloured at run time.
    ptt_src = sum(cv.ellipse(x, y, 0.008 * h / w * 1.0, 0.008) for x, y in geo["ptt"])
    ptt = (np.clip(ptt_src, 0, 1)[..., None] + blur(ptt_src, 10)[..., None] * 1.6) * col(255, 255, 255)

    # Window plates: the dash reflected in the glass, and the glass's own
    # tone for the time of day.
    refl_src = blur(np.flipud(dash_top) * 0 + strips, 6)
    windows = {}
    for name, tone, refl in (("day", col(150, 170, 190), 0.30), ("dusk", col(190, 120, 90), 0.35),
                             ("night", col(25, 30, 48), 0.55)):
        grad = np.clip((v - 0.05) / 0.45, 0, 1)[..., None]
        plate = glass[..., None] * (tone * (0.25 + 0.35 * grad)) + refl_src[..., None] * refl * col(200, 205, 215)
        plate += glass[..., None] * blur(dash, 30)[..., None] * 0.1 * grad
        windows[name] = plate

    mask = np.zeros((h, w, 3))
    mask[..., 0] = np.clip(trim + sticker * 0, 0, 1)
    mask[..., 1] = np.clip(glass - held, 0, 1)
    mask[..., 2] = piping

    # Reflections over the cockpit screen: a soft diagonal band and the
    # windscreen's light from the top.
    su = (u - ml) / (mr - ml)
    sv = (v - mt) / (mb - mt)
    band = np.exp(-((su + sv * 0.6 - 0.55) / 0.18) ** 2) * 0.8 + np.clip(1 - sv, 0, 1) ** 3 * 0.5
    glare = (band * screen_cover)[..., None] * col(230, 235, 245)

    return {"ambient": ambient, "down": down, "led": led, "screen": screen, "brake": brake, "ptt": ptt,
            "windows": windows, "mask": mask, "glare": glare}


# ---------------------------------------------------------------- the road

TIMES = ("day", "dusk", "night")
TERRAINS = ("flat", "hilly", "mountain")

SKY = {
    "day": (col(78, 130, 200), col(196, 216, 232)),
    "dusk": (col(60, 56, 110), col(246, 150, 86)),
    "night": (col(6, 9, 22), col(22, 30, 52)),
}
HILLS = {"day": col(96, 120, 132), "dusk": col(88, 62, 80), "night": col(10, 12, 20)}


def horizon_row():
    return FILM_H / 2 - math.tan(math.radians(PITCH_DEG)) / TAN_Y * FILM_H / 2


def render_sky(terrain, time):
    ys, xs = np.mgrid[0:FILM_H, 0:FILM_W]
    hz = horizon_row()
    t = np.clip(ys / max(hz, 1), 0, 1)[..., None] ** 1.4
    top, low = SKY[time]
    img = top * (1 - t) + low * t
    if time == "day":
        sun = np.exp(-(((xs - FILM_W * 0.72) / 40) ** 2 + ((ys - hz * 0.35) / 40) ** 2))
        img += sun[..., None] * col(60, 50, 30)
    if time == "dusk":
        sun = np.exp(-(((xs - FILM_W * 0.3) / 60) ** 2 + ((ys - hz) / 18) ** 2))
        img += sun[..., None] * col(120, 60, 10)
    if time == "night":
        stars = (RNG.random((FILM_H, FILM_W)) > 0.996) * (ys < hz * 0.8)
        img += stars[..., None] * 0.6
    heights = {"flat": 0.02, "hilly": 0.12, "mountain": 0.42}[terrain]
    rough = {"flat": 2, "hilly": 3, "mountain": 6}[terrain]
    x = xs[0] / FILM_W
    ridge = np.zeros(FILM_W)
    for k in range(1, rough + 1):
        ridge += np.abs(np.sin(x * math.pi * (1.3 * k + 0.7) + k * 1.7)) / k
    ridge = ridge / ridge.max()
    if terrain == "mountain":
        ridge = ridge ** 0.7
    top_row = hz - heights * hz * (0.35 + 0.65 * ridge)
    far = (ys >= top_row[None, :] - 0.5).astype(np.float64)
    haze = np.clip((ys - top_row[None, :]) / (hz - top_row[None, :] + 1), 0, 1)[..., None]
    hill = HILLS[time] * (0.9 + 0.2 * haze) + low * 0.15
    if terrain == "mountain" and time != "night":
        snow = (ys < top_row[None, :] + (hz - top_row[None, :]) * 0.18) & (ridge[None, :] > 0.75)
        hill = np.where(snow[..., None], col(230, 232, 240) * (0.8 if time == "day" else 0.55), hill)
    img = img * (1 - far[..., None]) + hill * far[..., None]
    return np.clip(img, 0, 1)


ROAD = {"day": col(72, 74, 80), "dusk": col(58, 54, 60), "night": col(14, 15, 20)}
GRASS = {"day": col(86, 120, 58), "dusk": col(70, 72, 50), "night": col(10, 14, 12)}
LINE_C = {"day": col(228, 228, 220), "dusk": col(214, 196, 176), "night": col(120, 120, 110)}


def render_road_frame(time, k, texture):
    """Frame k of the film: the road below the horizon, transparent above."""
    s = SPEED * k / FPS  # metres driven
    ys, xs = np.mgrid[0:FILM_H, 0:FILM_W].astype(np.float64)
    hz = horizon_row()
    ny = (ys + 0.5 - FILM_H / 2) / (FILM_H / 2) * TAN_Y + math.tan(math.radians(PITCH_DEG))
    nx = (xs + 0.5 - FILM_W / 2) / (FILM_W / 2) * TAN_X
    below = ny > 1e-4
    z = np.where(below, EYE / np.maximum(ny, 1e-4), 1e6)
    lat = nx * z + 0.6  # the car keeps a little right of the centre line
    zs = z + s
    road = np.abs(lat) < 3.2
    edge = (np.abs(np.abs(lat) - 3.0) < 0.09)
    dash = (np.abs(lat) < 0.07) & (np.mod(zs, 12.0) < 4.5)
    # A ground texture tied to the road so that it streams past.
    tw = texture.shape[1]
    tx = (np.mod(zs * 4.0, tw)).astype(int)
    ty = (np.clip((lat + 40) * 3.0, 0, texture.shape[0] - 1)).astype(int)
    tex = texture[ty, tx][..., None]
    img = np.where(road[..., None], ROAD[time] * (0.85 + 0.3 * tex), GRASS[time] * (0.7 + 0.6 * tex))
    img = np.where((edge | dash)[..., None], LINE_C[time], img)
    # Posts on the verge every 18 m: two a loop.
    post_z = np.array([18.0 - np.mod(s, 18.0) + 18.0 * i for i in range(8)])
    for pz in post_z:
        if pz < 2.0:
            continue
        for side in (-4.2, 4.6):
            px = (side - 0.6) / pz / TAN_X * FILM_W / 2 + FILM_W / 2
            top = FILM_H / 2 + (EYE - 1.0) / pz / TAN_Y * FILM_H / 2
            bot = FILM_H / 2 + EYE / pz / TAN_Y * FILM_H / 2
            half = max(0.6, 0.08 / pz / TAN_X * FILM_W / 2)
            m = (np.abs(xs + 0.5 - px) <= half) & (ys >= top) & (ys <= bot)
            img = np.where(m[..., None], col(230, 230, 230) * (1 if time == "day" else 0.6 if time == "dusk" else 0.3),
                           img)
            refl = (np.abs(xs + 0.5 - px) <= half) & (ys >= top) & (ys <= top + max(1, (bot - top) * 0.15))
            img = np.where(refl[..., None], col(250, 150, 40) if time == "night" else col(240, 80, 40), img)
    # Fog towards the horizon, stronger at dusk.
    fog = np.clip(1 - (ys - hz) / (FILM_H - hz) * 3.0, 0, 1)[..., None] ** 2 * (0.5 if time == "dusk" else 0.35)
    img = img * (1 - fog) + SKY[time][1] * fog
    if time == "night":
        beam = np.exp(-((lat - 0.2) / 4.5) ** 2) * np.clip(30 / z, 0, 1)
        img = img + (img * 6 + col(20, 20, 16)) * beam[..., None]
    alpha = np.clip((ys + 0.5 - hz) * 1.0 + 0.5, 0, 1)
    return np.clip(img, 0, 1), alpha


def write_film(path, time):
    texture = noise(256, 192, 6, 3)
    with tempfile.TemporaryDirectory() as tmp:
        args = ["img2webp", "-loop", "0", "-kmax", "12"]
        for k in range(FRAMES):
            rgb, alpha = render_road_frame(time, k, texture)
            frame = os.path.join(tmp, "f%02d.png" % k)
            with open(frame, "wb") as f:
                f.write(png_bytes(rgb_to_rgba(rgb, alpha)))
            args += ["-lossy", "-q", "55", "-m", "6", "-d", str(round(1000 / FPS)), frame]
        subprocess.run(args + ["-o", path], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# ---------------------------------------------------------------- main

def preview(geo, plates, sky, road_rgb, road_a, path):
    """Roughly what the app's flat path composes: the road in the windows,
    the cabin screen-blended over it, a stand-in cockpit on the screen."""
    w, h = geo["size"]
    cv = Canvas(w, h)
    u, v = cv.grid()
    rq = geo["road"]
    fu = np.clip((u - rq[0][0]) / (rq[1][0] - rq[0][0]), 0, 0.999)
    fv = np.clip((v - rq[0][1]) / (rq[3][1] - rq[0][1]), 0, 0.999)
    iy, ix = (fv * FILM_H).astype(int), (fu * FILM_W).astype(int)
    outside = sky[iy, ix] * (1 - road_a[iy, ix][..., None]) + road_rgb[iy, ix] * road_a[iy, ix][..., None]
    outside *= plates["mask"][..., 1:2]
    primary = col(230, 70, 40)
    cabin = (plates["ambient"] * 0.9 + plates["windows"]["day"] * 0.9 + plates["down"] * 0.5
             + plates["led"] * primary + plates["screen"] * 0.8)
    cabin = cabin * (1 - plates["mask"][..., 0:1]) + cabin * plates["mask"][..., 0:1] * np.minimum(primary * 1.2, 1)
    cabin = np.clip(cabin, 0, 1)
    cabin = cabin * (1 - 0.78 * plates["mask"][..., 1:2])
    img = 1 - (1 - outside) * (1 - cabin)
    ml, mt, mr, mb = bounds(geo["quads"]["main"])
    scr = cv.rect(ml, mt, mr, mb, 0.004)
    img = paint(img, scr, col(16, 18, 24))
    for i in range(6):
        row = cv.rect(ml + 0.02, mt + 0.05 + i * 0.07, mr - 0.02, mt + 0.09 + i * 0.07, 0.004)
        img = paint(img, row, col(34, 38, 48))
    img = np.clip(img + plates["glare"] * 0.07, 0, 1)
    write_png(path, img)


def main():
    os.makedirs(os.path.join(OUT, "road"), exist_ok=True)
    skies = {}
    for terrain in TERRAINS:
        for time in TIMES:
            key = "%s_%s" % (terrain, time)
            skies[key] = render_sky(terrain, time)
            write_webp(os.path.join(OUT, "road", key + ".webp"), skies[key], quality=62)
    for time in TIMES:
        write_film(os.path.join(OUT, "road", "loop_%s.webp" % time), time)
    road = {
        "loop": {"size": [FILM_W, FILM_H], "tan_half": [TAN_X, round(TAN_Y, 4)], "pitch_deg": PITCH_DEG,
                 "eye_height_m": EYE},
        "frames": FRAMES,
        "fps": FPS,
        "speed_ms": SPEED,
        "loops": {t: {"file": "loop_%s.webp" % t} for t in TIMES},
        "skies": {k: {"file": k + ".webp"} for k in skies},
    }
    with open(os.path.join(OUT, "road", "road.json"), "w") as f:
        json.dump(road, f, indent=2)
        f.write("\n")

    texture = noise(256, 192, 6, 3)
    road_rgb, road_a = render_road_frame("day", 0, texture)
    for layout, geo in (("desktop", desktop_geometry()), ("phone", phone_geometry())):
        folder = os.path.join(OUT, layout)
        os.makedirs(folder, exist_ok=True)
        plates = render_cabin(geo)
        passes = {}
        scales = {"ambient": 1.0, "down": 0.35, "led": 1.0, "screen": 1.0, "brake": 1.0, "ptt": 1.0}
        for name in ("ambient", "down", "led", "screen", "brake", "ptt"):
            write_webp(os.path.join(folder, name + ".webp"), np.clip(plates[name], 0, 1), quality=70)
            passes[name] = {"file": name + ".webp", "scale": scales[name]}
        windows = {}
        for time, img in plates["windows"].items():
            write_webp(os.path.join(folder, "window_%s.webp" % time), np.clip(img, 0, 1), quality=60)
            windows[time] = {"file": "window_%s.webp" % time, "scale": 1.0}
        write_webp(os.path.join(folder, "mask.webp"), plates["mask"], lossless=True)
        write_webp(os.path.join(folder, "glare.webp"), np.clip(plates["glare"], 0, 1), quality=60)
        w, h = geo["size"]
        manifest = {
            "width": w,
            "height": h,
            "passes": passes,
            "windows": windows,
            "quads": geo["quads"],
            "masks": {"file": "mask.webp"},
            "road": {"quad": geo["road"]},
            "glare": {"file": "glare.webp", "scale": 1.0},
        }
        with open(os.path.join(folder, "plates.json"), "w") as f:
            json.dump(manifest, f, indent=2)
            f.write("\n")
        preview(geo, plates, skies["hilly_day"], road_rgb, road_a, "/tmp/team_car_preview_%s.png" % layout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
