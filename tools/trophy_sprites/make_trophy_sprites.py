#!/usr/bin/env python3
"""Renders the photoreal trophy sprites into assets/photoreal/trophies:

  <name>_front_<s>.webp        a trophy seen from the front, s = 256 or 512 wide
  <name>_front_mask_<s>.webp   where the team colour goes (red: 0 none, 255 all)
  pin_<metal>_front_<s>.webp, pin_<metal>_front_mask_<s>.webp,
  pin_<metal>_front_gloss_<s>.webp   an honour pin, its mask and its gloss
                                     (added light, black where there is none)
  sweep_<name>_f<n>_256.webp, sweep_<name>_f<n>_mask_256.webp
                               the trophy turned by 10 n - 30 degrees, n = 1..5
  sprites.json                 the description: the files present, the sprite
                               size, the plate, pin face, medal face and frame
                               slot points, and the turn frames' points

Every sprite is drawn on one canvas shape (SIZE, width to height 0.8) and
every trophy stands on the same plinth, so one plate quad serves them all.
The trophy shader (app/core/photoreal/photoreal_trophy_shader.cpp) tints the
plinth band, a medal's ribbon and a frame's mat with the team colour through
the mask; the app strikes the engraving, the medal face and the framed
jersey on top. Only a share of the names is rendered (those in NAMES); any
other name falls back to the drawn trophy, as the description's "files"
list tells the app.

Pure Python with zlib; needs cwebp (Debian: webp). The output is committed;
the build does not run it. Also writes the resource list
app/core/honours/photoreal/trophy_sprite_assets.qrc.
"""
import json
import math
import multiprocessing
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from asset_images import write_webp as write_webp_exact  # noqa: E402


def write_webp(path, w, h, rgba, lossless=False, quality=80):
    write_webp_exact(path, w, h, rgba, lossless=lossless, quality=quality, alpha_quality=90)

ROOT = os.path.join(HERE, "..", "..")
OUT = os.path.join(ROOT, "assets", "photoreal", "trophies")
QRC = os.path.join(ROOT, "app", "core", "honours", "photoreal", "trophy_sprite_assets.qrc")

SIZE = (256, 320)  # the canvas of every sprite at 256; 512 doubles it

# The metals' tones, light, main, dark, darkest (the drawn trophies' own).
TONES = {
    "gold": (0xFFF6C8, 0xF7D54A, 0xD4A21A, 0x7A5300),
    "silver": (0xFFFFFF, 0xE3E8EE, 0xA9B3BE, 0x59626D),
    "bronze": (0xFFDDBA, 0xE29A5C, 0xB0672E, 0x5E3112),
    "pewter": (0xC9D2DB, 0x8E9AA7, 0x5E6A77, 0x2A323B),
    "keepsake": (0xA88A6B, 0x8C6E52, 0x6E543D, 0x4A3626),
}
METALS = ["gold", "silver", "bronze", "pewter", "keepsake"]

# The engraving plate on the plinth's front, fractions of the canvas.
PLATE = [[0.31, 0.842], [0.69, 0.842], [0.69, 0.942], [0.31, 0.942]]
PLINTH_TOP, PLINTH_BOTTOM = 0.80, 0.985
PLINTH_HALF_W, PLINTH_HALF_D = 0.33, 0.10
# Medals: the disc and its face (inside the raised rim).
MEDAL_C, MEDAL_R = (0.5, 0.45), 0.27
FACE_R = MEDAL_R * 0.84
# A framed jersey's slot (square in pixels) and frame.
SLOT = (0.245, 0.13, 0.755, 0.13 + 0.51 * 0.8)
FRAME_PAD = 0.075
# The pin's disc and the badge face inside its rim.
PIN_C, PIN_R, PIN_FACE_R = (0.5, 0.40), 0.42, 0.32


def rgb(c):
    return ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def cover(d, px):
    """Coverage of a pixel whose centre is d inside an edge (negative outside)."""
    return clamp(0.5 + d / px)


def metal_at(metal, t, spec=0.0):
    """A metal's colour at brightness t (0 darkest, 1 light) with a white highlight."""
    light, main, dark, darkest = (rgb(c) for c in TONES[metal])
    t = clamp(t)
    if t < 0.33:
        c = mix(darkest, dark, t / 0.33)
    elif t < 0.7:
        c = mix(dark, main, (t - 0.33) / 0.37)
    else:
        c = mix(main, light, (t - 0.7) / 0.3)
    return mix(c, (1.0, 1.0, 1.0), clamp(spec) * (0.55 if metal != "keepsake" else 0.25))


def over(dst, src):
    """dst, src: (r, g, b, a, mask) straight colour; src over dst."""
    sa = src[3]
    if sa <= 0:
        return dst
    da = dst[3] * (1 - sa)
    a = sa + da
    r = tuple((s * sa + d * da) / a for s, d in zip(src[:3], dst[:3]))
    m = (src[4] * sa + dst[4] * da) / a
    return (r[0], r[1], r[2], a, m)


EMPTY = (0.0, 0.0, 0.0, 0.0, 0.0)

# ---------------------------------------------------------------- plinth


def plinth(u, v, px, metal, yaw=0.0):
    """The plinth box turned by yaw (radians): a team-coloured band under a
    darker top, the metal plate on its front."""
    c, s = math.cos(yaw), math.sin(yaw)
    a, b = PLINTH_HALF_W, PLINTH_HALF_D
    # Front face spans x = 0.5 + (-a..a) c + b s (the front at z = -b turned).
    fx0, fx1 = 0.5 - a * c + b * s, 0.5 + a * c + b * s
    # The side face seen: the right one when turned one way, the left the other.
    if s > 0:
        sx0, sx1 = 0.5 + a * c - b * s, fx0
        side = (sx0, sx1) if sx0 < sx1 else None
    else:
        sx0, sx1 = fx1, 0.5 + a * c - b * s
        side = (fx1, sx1) if sx1 > fx1 else None
    top = PLINTH_TOP - 0.022
    out = EMPTY
    if top <= v <= PLINTH_BOTTOM and v < PLINTH_TOP:
        # The top face: light, a little narrower at the back.
        lo, hi = min(fx0, side[0] if side else fx0), max(fx1, side[1] if side else fx1)
        inset = (PLINTH_TOP - v) / 0.022 * 0.02
        d = min(u - (lo + inset), (hi - inset) - u, v - top)
        if d > -px:
            out = (0.78, 0.78, 0.78, cover(d, px), 1.0)
    elif PLINTH_TOP <= v <= PLINTH_BOTTOM + 0.01:
        dv = min(v - PLINTH_TOP + px, PLINTH_BOTTOM - v)
        d = min(u - fx0, fx1 - u, dv)
        if d > -px:
            t = (v - PLINTH_TOP) / (PLINTH_BOTTOM - PLINTH_TOP)
            g = 0.62 - 0.22 * t + 0.08 * math.exp(-((v - PLINTH_TOP) / 0.012) ** 2)
            out = (g, g, g, cover(d, px), 1.0)
            # The plate on the front face.
            pu = (u - fx0) / max(fx1 - fx0, 1e-6)
            pl0, pl1 = (PLATE[0][0] - 0.5 + a) / (2 * a), (PLATE[1][0] - 0.5 + a) / (2 * a)
            pv0, pv1 = PLATE[0][1] - 0.008, PLATE[2][1] + 0.008
            dp = min((pu - pl0) * (fx1 - fx0), (pl1 - pu) * (fx1 - fx0), v - pv0, pv1 - v)
            if dp > -px:
                edge = clamp(dp / 0.012)
                shade = 0.45 + 0.4 * edge + 0.2 * (1 - (v - pv0) / (pv1 - pv0))
                col = metal_at(metal if metal != "keepsake" else "gold", shade * 0.95, 0.25 * (1 - edge))
                out = over(out, (col[0], col[1], col[2], cover(dp, px), 0.0))
        elif side and side[0] - px <= u <= side[1] + px:
            d = min(u - side[0], side[1] - u, dv)
            if d > -px:
                g = 0.40 - 0.15 * (v - PLINTH_TOP) / (PLINTH_BOTTOM - PLINTH_TOP)
                out = (g, g, g, cover(d, px), 1.0)
    return out


def shadow(u, v):
    """The soft contact shadow under the plinth."""
    d = ((u - 0.5) / 0.40) ** 2 + ((v - 0.988) / 0.012) ** 2
    a = 0.35 * clamp(1 - d)
    return (0.0, 0.0, 0.0, a, 0.0)

# ---------------------------------------------------------------- pieces


def disc(u, v, px, c, r, metal, aspect, squeeze=1.0):
    """A medal disc: a raised rim round a flat face, lit from the upper left."""
    dx, dy = (u - c[0]) / squeeze, (v - c[1]) * aspect
    dist = math.hypot(dx, dy)
    if dist > r + px:
        return EMPTY
    a = cover(r - dist, px)
    nx, ny = dx / max(r, 1e-6), dy / max(r, 1e-6)
    light = -0.6 * nx - 0.8 * ny
    if dist > r * 0.84:
        # The rim: a torus cross-section.
        t = (dist - r * 0.84) / (r * 0.16)
        bump = math.cos((t - 0.5) * math.pi)
        shade = 0.55 + 0.35 * light * (2 * t - 1) + 0.15 * bump
        spec = clamp((light - 0.5) * 2.5) * bump
    else:
        shade = 0.62 + 0.18 * light - 0.08 * (dist / r)
        spec = 0.25 * clamp(1 - abs(nx + ny + 0.5) * 3)
        if dist > r * 0.80:
            shade -= 0.25  # the groove inside the rim
    col = metal_at(metal, shade, spec)
    return (col[0], col[1], col[2], a, 0.0)


def ribbon(u, v, px, top, bottom, cx, spread):
    """A V of two team-coloured straps from the top edge down to the medal."""
    if not (top - px <= v <= bottom + px):
        return EMPTY
    t = (v - top) / (bottom - top)
    half = 0.055
    out = EMPTY
    for side in (-1, 1):
        centre = cx + side * spread * (1 - t)
        d = min(half - abs(u - centre), v - top, bottom - v)
        if d > -px:
            stripe = 0.5 + 0.35 * math.cos((u - centre) / half * math.pi) * 0.5
            g = stripe * (0.85 if side < 0 else 0.7)
            out = over(out, (g, g, g, cover(d, px), 1.0))
    return out


def stand_post(u, v, px, metal, top, bottom, half=0.025):
    d = min(half - abs(u - 0.5), v - top, bottom - v + px)
    if d <= -px:
        return EMPTY
    n = (u - 0.5) / half
    col = metal_at(metal, 0.5 - 0.35 * n, clamp(0.6 - abs(n + 0.4) * 2))
    return (col[0], col[1], col[2], cover(d, px), 0.0)


def cup(u, v, px, metal, aspect):
    """A two-handled cup: bowl, stem and foot as a surface of revolution."""
    y = v
    r = None
    if 0.12 <= y <= 0.47:
        t = (y - 0.12) / 0.35
        r = 0.25 * math.sqrt(max(0.0, 1 - t ** 2.2)) + 0.02
    elif 0.47 < y <= 0.60:
        t = (y - 0.47) / 0.13
        r = 0.045 - 0.015 * math.sin(t * math.pi)
    elif 0.60 < y <= 0.76:
        t = (y - 0.60) / 0.16
        r = 0.035 + 0.13 * t ** 1.6
    out = EMPTY
    # Handles: loops out to the sides, behind the bowl's edge.
    for side in (-1, 1):
        hx, hy = 0.5 + side * 0.245, 0.25
        dx, dy = (u - hx) / 0.085, (v - hy) / (0.12 / aspect * 0.8)
        ring = abs(math.hypot(dx, dy) - 1) * 0.085
        if side * (u - hx) > -0.03 and ring < 0.016 + px:
            n = clamp(1 - ring / 0.016)
            col = metal_at(metal, 0.35 + 0.45 * n - 0.15 * side, 0.6 * n * (side < 0))
            out = over(out, (col[0], col[1], col[2], cover(0.016 - ring, px), 0.0))
    if r is not None:
        d = r - abs(u - 0.5)
        if y < 0.12 + px:
            d = min(d, (y - 0.12) / aspect)
        if y > 0.76 - px:
            d = min(d, (0.76 - y) / aspect)
        if d > -px:
            n = (u - 0.5) / max(r, 1e-6)
            light = -0.65 * n + 0.2
            shade = 0.55 + 0.35 * light - 0.2 * n * n
            spec = clamp(1 - abs(n + 0.45) / 0.12) + 0.4 * clamp(1 - abs(n - 0.7) / 0.1)
            if 0.12 <= y <= 0.15:  # the lip
                shade += 0.15
            col = metal_at(metal, shade, spec)
            out = over(out, (col[0], col[1], col[2], cover(d, px), 0.0))
    # The bowl's open top, seen a little from above.
    dx, dy = (u - 0.5) / 0.27, (v - 0.12) / 0.018
    e = math.hypot(dx, dy)
    if e < 1 + px * 40:
        inner = metal_at(metal, 0.2 + 0.25 * (dx + 1) / 2)
        a = cover((1 - e) * 0.018, px)
        out = over(out, (inner[0], inner[1], inner[2], a, 0.0))
    return out


def shield(u, v, px, metal, aspect, squeeze=1.0):
    """A heater shield with a bevelled rim and a boss, on a short post."""
    x = 0.5 + (u - 0.5) / squeeze
    top, shoulder, tip = 0.10, 0.38, 0.70
    half = 0.27
    if v < top - px or v > tip + px:
        return EMPTY
    if v <= shoulder:
        w = half
    else:
        t = (v - shoulder) / (tip - shoulder)
        w = half * math.sqrt(max(0.0, 1 - t * t))
    d = min(w - abs(x - 0.5), (v - top) / aspect * 1.0, (tip - v) / aspect * 0.3 + 0.002)
    if d <= -px:
        return EMPTY
    n = (x - 0.5) / half
    rim = clamp(d / 0.03)
    light = -0.5 * n - 0.4 * (v - 0.3) / 0.4
    shade = 0.5 + 0.3 * light + (0.15 if rim < 1 else 0.0) * (1 - rim)
    boss = math.hypot((x - 0.5), (v - 0.36) * aspect)
    spec = 0.3 * clamp(1 - abs(n + 0.4) * 4)
    if boss < 0.07:
        shade += 0.25 * (1 - boss / 0.07) - 0.1
        spec += clamp(1 - math.hypot(x - 0.48, (v - 0.345) * aspect) / 0.02)
    elif rim < 1:
        spec += 0.5 * clamp(light) * (1 - rim)
    col = metal_at(metal, shade, spec)
    return (col[0], col[1], col[2], cover(d * squeeze, px), 0.0)


JERSEY_MAT = {"frame": None, "yellow": (0.97, 0.80, 0.08), "green": (0.08, 0.63, 0.31),
              "kom": (0.97, 0.97, 0.96), "zrl": (0.09, 0.14, 0.25)}


def frame(u, v, px, metal, mat, aspect, squeeze=1.0):
    """A picture frame around the jersey slot; the mat is the team's colour or the jersey's."""
    x = 0.5 + (u - 0.5) / squeeze
    x0, y0, x1, y1 = SLOT
    ox0, ox1 = x0 - FRAME_PAD, x1 + FRAME_PAD
    oy0, oy1 = y0 - FRAME_PAD * aspect, y1 + FRAME_PAD * aspect
    d = min(x - ox0, ox1 - x, (v - oy0) / aspect, (oy1 - v) / aspect)
    if d <= -px:
        return EMPTY
    a = cover(d * squeeze, px)
    di = min(x - x0, x1 - x, (v - y0) / aspect, (y1 - v) / aspect)
    if di > 0.012:
        # The mat the jersey lies on.
        if mat is None:
            g = 0.55
            return (g, g, g, a, 1.0)
        return (mat[0], mat[1], mat[2], a, 0.0)
    if di > 0:
        g = 0.25 + 10 * di  # the mat's bevel, in shadow
        return (g * 0.6, g * 0.6, g * 0.6, a, 0.0)
    # The moulding: bright on the upper-left faces.
    t = clamp(-di / (FRAME_PAD * 0.95))
    dxl, dxr = x - ox0, ox1 - x
    dyt, dyb = (v - oy0) / aspect, (oy1 - v) / aspect
    nearest = min(dxl, dxr, dyt, dyb)
    lit = 0.75 if nearest in (dxl, dyt) else 0.35
    bump = math.sin(t * math.pi)
    col = metal_at(metal, lit * (0.6 + 0.5 * bump), 0.6 * bump * (lit > 0.5))
    return (col[0], col[1], col[2], a, 0.0)


def frame_feet(u, v, px, metal):
    out = EMPTY
    for cx in (0.30, 0.70):
        d = min(0.03 - abs(u - cx), v - 0.74, PLINTH_TOP - 0.015 - v + px)
        if d > -px:
            col = metal_at(metal, 0.45)
            out = over(out, (col[0], col[1], col[2], cover(d, px), 0.0))
    return out

# ---------------------------------------------------------------- sprites


def trophy_pixel(kind, metal, extra, u, v, px, aspect, yaw=0.0):
    squeeze = math.cos(yaw)
    out = shadow(u, v)
    out = over(out, plinth(u, v, px, metal, yaw))
    if kind == "cup":
        out = over(out, stand_post(u, v, px, metal, 0.74, PLINTH_TOP - 0.02, 0.09))
        out = over(out, cup(u, v, px, metal, aspect))
    elif kind == "shield":
        out = over(out, stand_post(u, v, px, metal, 0.66, PLINTH_TOP - 0.02))
        out = over(out, shield(u, v, px, metal, aspect, squeeze))
    elif kind in ("medal", "stack"):
        out = over(out, stand_post(u, v, px, metal, MEDAL_C[1], PLINTH_TOP - 0.02))
        if kind == "stack":
            for dx in (-0.13, 0.13):
                back = disc(u, v, px, (0.5 + dx * squeeze, MEDAL_C[1] - 0.035), MEDAL_R * 0.9, metal, aspect, squeeze)
                if back[3] > 0:
                    out = over(out, (back[0] * 0.62, back[1] * 0.62, back[2] * 0.62, back[3], 0.0))
        out = over(out, ribbon(u, v, px, 0.0, MEDAL_C[1] - MEDAL_R / aspect * 0.8, 0.5, 0.09 * squeeze))
        out = over(out, disc(u, v, px, MEDAL_C, MEDAL_R, metal, aspect, squeeze))
    elif kind == "jersey":
        out = over(out, frame_feet(u, v, px, metal))
        out = over(out, frame(u, v, px, metal, JERSEY_MAT[extra], aspect, squeeze))
    return out


def pin_pixel(metal, u, v, px, aspect, part):
    """part: "colour" or "gloss"."""
    out = EMPTY
    cx, cy = PIN_C
    dx, dy = u - cx, (v - cy) * aspect
    dist = math.hypot(dx, dy)
    if part == "gloss":
        # A crescent of light on the upper left of the rim and a small star.
        if dist < PIN_R:
            ang = math.atan2(dy, dx)
            ring = clamp(1 - abs(dist - PIN_R * 0.9) / (PIN_R * 0.07))
            arc = clamp(math.cos(ang + 2.3) * 1.6 - 0.6)
            g = 0.55 * ring * arc + 0.5 * clamp(1 - math.hypot(dx + 0.17, dy + 0.17) / 0.035)
            return (g, g, g, 1.0, 0.0)
        return (0.0, 0.0, 0.0, 1.0, 0.0)
    # Ribbon tails under the disc, team-coloured.
    for x0, g in ((0.24, 0.58), (0.52, 0.46)):
        w = 0.24
        if 0.62 <= v <= 0.985:
            t = (v - 0.62) / (0.985 - 0.62)
            notch = 0.22 * (1 - abs((u - x0 - w / 2) / (w / 2)))
            d = min(u - x0, x0 + w - u, (0.985 - notch * 0.5 - v) / aspect)
            if d > -px:
                out = over(out, (g, g, g, cover(d, px) * clamp(t * 8 + 0.2), 1.0))
    if dist < PIN_R + px:
        a = cover(PIN_R - dist, px)
        nx, ny = dx / PIN_R, dy / PIN_R
        light = -0.6 * nx - 0.8 * ny
        if dist > PIN_FACE_R:
            t = (dist - PIN_FACE_R) / (PIN_R - PIN_FACE_R)
            bump = math.sin(t * math.pi)
            shade = 0.5 + 0.35 * light * (2 * t - 1) * -1 + 0.2 * bump
            col = metal_at(metal, shade, 0.5 * bump * clamp(light))
        else:
            col = metal_at(metal, 0.3)
        out = over(out, (col[0], col[1], col[2], a, 0.0))
        # Drop shadow of the disc on the ribbon is left to the colour above.
    return out


def render(job):
    """job: (path, width, height, kind, args); writes colour and mask (or gloss)."""
    path_colour, path_mask, w, h, fn, args = job
    aspect = h / w
    px = 1.0 / w
    colour = bytearray(w * h * 4)
    mask = bytearray(w * h * 4)
    for y in range(h):
        v = (y + 0.5) / h
        for x in range(w):
            u = (x + 0.5) / w
            r, g, b, a, m = fn(*args, u=u, v=v, px=px, aspect=aspect)
            i = (y * w + x) * 4
            colour[i] = int(clamp(r) * 255 + 0.5)
            colour[i + 1] = int(clamp(g) * 255 + 0.5)
            colour[i + 2] = int(clamp(b) * 255 + 0.5)
            colour[i + 3] = int(clamp(a) * 255 + 0.5)
            mv = int(clamp(m * (1.0 if a > 0.01 else 0.0)) * 255 + 0.5)
            mask[i] = mask[i + 1] = mask[i + 2] = mv
            mask[i + 3] = 255
    write_webp(path_colour, w, h, colour, quality=80)
    if path_mask:
        write_webp(path_mask, w, h, mask, lossless=True)
    return path_colour


def trophy_fn(kind, metal, extra, yaw, u, v, px, aspect):
    return trophy_pixel(kind, metal, extra, u, v, px, aspect, yaw)


def pin_fn(metal, part, u, v, px, aspect):
    return pin_pixel(metal, u, v, px, aspect, part)


def gloss_pixel(metal, u, v, px, aspect):
    return pin_pixel(metal, u, v, px, aspect, "gloss")

# ---------------------------------------------------------------- output


# ---------------------------------------------------------------- what is rendered


def trophy_names():
    """(sprite name, kind, metal, extra) of every still trophy rendered."""
    out = []
    for m in METALS:
        out.append(("cup_" + m, "cup", m, None))
        out.append(("shield_" + m, "shield", m, None))
    faces = ["stage", "zrl", "qor", "gc", "kom", "sprint"]
    for m in ["gold", "silver", "bronze", "pewter"]:
        for f in faces:
            out.append(("medal_%s_%s" % (m, f), "medal", m, None))
        for f in ("stage", "zrl"):
            out.append(("stack_%s_%s" % (m, f), "stack", m, None))
    out.append(("medal_keepsake_crest", "medal", "keepsake", None))
    out.append(("medal_gold_crest", "medal", "gold", None))
    for m in ("gold", "keepsake"):
        out.append(("jersey_%s_frame" % m, "jersey", m, "frame"))
    for m in ("silver", "bronze", "pewter"):
        for colour in ("yellow", "green", "kom", "zrl"):
            out.append(("jersey_%s_%s" % (m, colour), "jersey", m, colour))
    return out


SWEEPS = [("cup_gold", "cup", "gold", None), ("medal_gold_stage", "medal", "gold", None),
          ("jersey_gold_frame", "jersey", "gold", "frame")]
PIN_METALS = ["gold", "silver", "bronze", "pewter"]


def plate_points(yaw):
    c, s = math.cos(yaw), math.sin(yaw)
    a, b = PLINTH_HALF_W, PLINTH_HALF_D
    fx0 = 0.5 - a * c + b * s
    fw = 2 * a * c
    out = []
    for x, y in PLATE:
        f = (x - (0.5 - a)) / (2 * a)
        out.append([round(fx0 + f * fw, 4), y])
    return out


def medal_face_points(squeeze=1.0, aspect=1.25):
    cx, cy = MEDAL_C
    return [[cx, cy], [round(cx + FACE_R * squeeze, 4), cy], [cx, round(cy - FACE_R / aspect, 4)]]


def slot_points(squeeze=1.0):
    x0, y0, x1, y1 = SLOT
    sx = lambda x: round(0.5 + (x - 0.5) * squeeze, 4)
    return [[sx(x0), y0], [sx(x1), y0], [sx(x1), y1], [sx(x0), y1]]


def main(argv):
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        if f.endswith(".webp"):
            os.remove(os.path.join(OUT, f))
    aspect = SIZE[1] / SIZE[0]
    jobs = []
    files = []
    medal_face = {}
    frame_slot = {}

    def add(name, w, h, fn, args, mask=True, mask_name=None):
        colour = os.path.join(OUT, name + ".webp")
        m = os.path.join(OUT, mask_name + ".webp") if mask else None
        files.append(name + ".webp")
        if mask:
            files.append(mask_name + ".webp")
        jobs.append((colour, m, w, h, fn, args))

    for name, kind, metal, extra in trophy_names():
        for s in (256, 512):
            w, h = SIZE[0] * s // 256, SIZE[1] * s // 256
            add("%s_front_%d" % (name, s), w, h, trophy_fn, (kind, metal, extra, 0.0),
                mask_name="%s_front_mask_%d" % (name, s))
        if kind in ("medal", "stack"):
            medal_face[name + "_front"] = medal_face_points(1.0, aspect)
        if kind == "jersey":
            frame_slot[name + "_front"] = slot_points()
    for metal in PIN_METALS:
        base = "pin_%s_front" % metal
        for s in (256,):
            w, h = SIZE[0] * s // 256, SIZE[1] * s // 256
            add("%s_%d" % (base, s), w, h, pin_fn, (metal, "colour"), mask_name="%s_mask_%d" % (base, s))
            add("%s_gloss_%d" % (base, s), w, h, gloss_pixel, (metal,), mask=False)
    sweeps = {}
    for name, kind, metal, extra in SWEEPS:
        entry = {"quads": [None] * 6}
        if kind in ("medal", "stack"):
            entry["faces"] = [None] * 6
        if kind == "jersey":
            entry["slots"] = [None] * 6
        for n in range(1, 6):
            yaw = math.radians(10 * n - 30)
            add("sweep_%s_f%d_256" % (name, n), SIZE[0], SIZE[1], trophy_fn, (kind, metal, extra, yaw),
                mask_name="sweep_%s_f%d_mask_256" % (name, n))
            entry["quads"][n] = plate_points(yaw)
            if "faces" in entry:
                entry["faces"][n] = medal_face_points(math.cos(yaw), aspect)
            if "slots" in entry:
                entry["slots"][n] = slot_points(math.cos(yaw))
        # Frame 0 does not exist: its place repeats frame 1 so every index holds points.
        for key in ("quads", "faces", "slots"):
            if key in entry:
                entry[key][0] = entry[key][1]
        sweeps[name] = entry

    if not argv[1:] or argv[1] != "--json-only":
        with multiprocessing.Pool(3) as pool:
            for done in pool.imap_unordered(render, jobs):
                print(os.path.relpath(done, ROOT))

    pin_face = [[round(PIN_C[0] - PIN_FACE_R, 4), round(PIN_C[1] - PIN_FACE_R / aspect, 4)],
                [round(PIN_C[0] + PIN_FACE_R, 4), round(PIN_C[1] - PIN_FACE_R / aspect, 4)],
                [round(PIN_C[0] + PIN_FACE_R, 4), round(PIN_C[1] + PIN_FACE_R / aspect, 4)],
                [round(PIN_C[0] - PIN_FACE_R, 4), round(PIN_C[1] + PIN_FACE_R / aspect, 4)]]
    description = {
        "files": sorted(files),
        "size": list(SIZE),
        "plate_quad": {"front": PLATE},
        "pin_face_quad": {"front": pin_face},
        "medal_face": medal_face,
        "frame_slot": frame_slot,
        "sweeps": sweeps,
    }
    with open(os.path.join(OUT, "sprites.json"), "w") as f:
        json.dump(description, f, indent=1, sort_keys=True)
        f.write("\n")
    lines = ["<RCC>", "  <qresource prefix=\"/\">"]
    for name in ["sprites.json"] + sorted(files):
        path = "assets/photoreal/trophies/" + name
        lines.append("    <file alias=\"%s\">../../../../%s</file>" % (path, path))
    lines += ["  </qresource>", "</RCC>", ""]
    os.makedirs(os.path.dirname(QRC), exist_ok=True)
    with open(QRC, "w") as f:
        f.write("\n".join(lines))
    total = sum(os.path.getsize(os.path.join(OUT, n)) for n in os.listdir(OUT))
    print("%d files, %d bytes" % (len(files) + 1, total))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
