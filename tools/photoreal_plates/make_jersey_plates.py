#!/usr/bin/env python3
"""Renders the photoreal jersey plates into assets/photoreal/jersey_v3:

  {desktop,phone}/hanger_front, hanger_back   a jersey on a hanger, front and back
  {desktop,phone}/torso_front, torso_back     a jersey worn by a torso form
  {desktop,phone}/flat_front                  a jersey lying flat
  {desktop,phone}/hanger_front_anim           the hanger swaying, 8 frames in a 4 x 2 grid
  {desktop,phone}/torso_front_anim            the form turning a little, 8 frames in a 4 x 2 grid

Every folder holds plate.json and three images, which the jersey shader
(app/core/photoreal/photoreal_jersey_shader.cpp) reads:

  uv.webp     lossless RGBA. Where a plate pixel looks into the kit texture: R
              the across position and G the down position in one side's UV box
              (0..255 for 0..1 of the v3 box, 240 x 250 units), B the side (0
              front, 255 back), A how much of the pixel is cloth.
  shade.webp  R the diffuse light times "diffuse_scale", G the sheen times
              "sheen_scale" (both 0..255 for 0..1), B unused.
  props.webp  RGBA, straight colour laid over the dressed jersey: the hanger's
              hook, the form's neck and stand, and soft shadows, each only
              where no cloth covers it.

An animated set holds its frames in a grid: frame k in column k % cols and
row k // cols, each cell one plate ("size" in plate.json).

The cloth is the flat cut of generated kits (the design frame: 240 units wide,
y down, centre line x = 120; app/core/kit/v3/kit_v3_cut.cpp) draped by a small
warp with folds; its shading comes from a height field of the folds over the
form's own curvature, lit from the upper left. Pure Python with zlib; needs
cwebp (Debian: webp). The output is committed; the build does not run it.
Writes a grey preview of every plate to /tmp/jersey_plates_preview/ and the
resource list app/core/photoreal/photoreal_assets.qrc. Arguments (folder
names like "desktop/hanger_front") make only those.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from asset_images import value_noise, write_png, write_webp  # noqa: E402
OUT = os.path.join(HERE, "..", "..", "assets", "photoreal", "jersey_v3")
PREVIEW = "/tmp/jersey_plates_preview"

UV_W, UV_H = 240.0, 250.0
DIFFUSE_SCALE = 0.8   # diffuse light up to 1.25
SHEEN_SCALE = 2.0     # sheen up to 0.5
SS = 3                # samples per plate pixel and axis for the cloth's coverage


# ---------------------------------------------------------------- output

# ---------------------------------------------------------------- the cut

def quad(p0, c, p1, n=12):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * c[0] + t * t * p1[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * c[1] + t * t * p1[1]) for t in (i / n for i in range(1, n + 1))]


def cubic(p0, c1, c2, p1, n=16):
    out = []
    for i in range(1, n + 1):
        t = i / n
        a, b, c, d = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
        out.append((a * p0[0] + b * c1[0] + c * c2[0] + d * p1[0], a * p0[1] + b * c1[1] + c * c2[1] + d * p1[1]))
    return out


def silhouette(back):
    h = 240.0 if back else 234.0
    pts = [(95, 32)]
    pts += quad(pts[-1], (70, 34), (48, 46))
    pts += quad(pts[-1], (28, 72), (8, 114))
    pts += quad(pts[-1], (24, 126), (40, 134))
    pts += quad(pts[-1], (50, 118), (56, 102))
    pts += cubic(pts[-1], (60, 140), (64, 168), (61, 196))
    pts += cubic(pts[-1], (59, 214), (58, h - 10), (58, h))
    pts += quad(pts[-1], (120, h + 6), (182, h))
    pts += cubic(pts[-1], (182, h - 10), (181, 214), (179, 196))
    pts += cubic(pts[-1], (176, 168), (180, 140), (184, 102))
    pts += quad(pts[-1], (190, 118), (200, 134))
    pts += quad(pts[-1], (216, 126), (232, 114))
    pts += quad(pts[-1], (212, 72), (192, 46))
    pts += quad(pts[-1], (170, 34), (145, 32))
    pts += quad(pts[-1], (120, 35 if back else 40), (95, 32))
    return pts


def collar(back):
    if back:
        pts = [(94, 33), (98, 19)]
        pts += quad(pts[-1], (120, 16), (142, 19))
        pts += [(146, 33)]
        pts += quad(pts[-1], (120, 35), (94, 33))
    else:
        pts = [(94, 32), (98, 13)]
        pts += quad(pts[-1], (120, 17), (142, 13))
        pts += [(146, 32)]
        pts += quad(pts[-1], (120, 41), (94, 32))
    return pts


def collar_inside():
    pts = [(98, 13.5)]
    pts += quad(pts[-1], (120, 4), (142, 13.5))
    pts += quad(pts[-1], (120, 17), (98, 13.5))
    return pts


def raglan_left():
    pts = [(94, 30)]
    pts += quad(pts[-1], (70, 34), (48, 46))
    pts += quad(pts[-1], (28, 72), (8, 114))
    pts += quad(pts[-1], (24, 126), (40, 134))
    pts += quad(pts[-1], (50, 118), (56, 102))
    pts += quad(pts[-1], (76, 54), (98, 34))
    return pts


class Mask:
    """Inside test of a polygon in the design frame, on a raster of RES samples a unit."""
    RES = 4
    X0, Y0, W, H = -10, -10, 260, 270

    def __init__(self, pts):
        r = self.RES
        self.cols, self.rows = self.W * r, self.H * r
        self.bits = bytearray(self.cols * self.rows)
        n = len(pts)
        for j in range(self.rows):
            y = self.Y0 + (j + 0.5) / r
            xs = []
            for i in range(n):
                x1, y1 = pts[i]
                x2, y2 = pts[(i + 1) % n]
                if (y1 <= y < y2) or (y2 <= y < y1):
                    xs.append(x1 + (y - y1) * (x2 - x1) / (y2 - y1))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                k0 = max(0, int(math.ceil((a - self.X0) * r - 0.5)))
                k1 = min(self.cols, int(math.floor((b - self.X0) * r - 0.5)) + 1)
                for k in range(k0, k1):
                    self.bits[j * self.cols + k] = 1

    def inside(self, x, y):
        k = int((x - self.X0) * self.RES)
        j = int((y - self.Y0) * self.RES)
        if k < 0 or j < 0 or k >= self.cols or j >= self.rows:
            return False
        return self.bits[j * self.cols + k] == 1


MASKS = {}


def masks():
    if not MASKS:
        MASKS["front"] = Mask(silhouette(False))
        MASKS["back"] = Mask(silhouette(True))
        MASKS["collar_front"] = Mask(collar(False))
        MASKS["collar_back"] = Mask(collar(True))
        MASKS["inside"] = Mask(collar_inside())
        MASKS["raglan"] = Mask(raglan_left())
    return MASKS


def in_sleeve(x, y):
    m = masks()["raglan"]
    return m.inside(x, y) or m.inside(240 - x, y)


# ---------------------------------------------------------------- noise

# ---------------------------------------------------------------- drapes

class Drape:
    """How one view lays the cut out: the plate in design units and the cloth's shape.

    `flat_of(x, y, t)` maps a point of the plate (design units, after the
    view's placement) back to the flat cut; `height(x, y, t)` is the folds'
    height over the flat cut (units); `base_normal(x, y)` the form's own
    curvature at a flat point."""

    def __init__(self, kind, back, scale, origin, plate_w, plate_h):
        self.kind, self.back = kind, back
        self.scale, self.origin = scale, origin
        self.plate_w, self.plate_h = plate_w, plate_h

    # Plate pixel -> design-frame point before the drape's own warp.
    def placed(self, px, py):
        return (px - self.origin[0]) / self.scale, (py - self.origin[1]) / self.scale

    def sway(self, t):
        """The hanger's swing angle (radians) and the form's turn at time t in 0..1."""
        if self.kind == "hanger":
            return 0.035 * math.sin(2 * math.pi * t), 0.0
        if self.kind == "torso":
            return 0.0, 0.10 * math.sin(2 * math.pi * t)
        return 0.0, 0.0

    def flat_of(self, x, y, t):
        swing, turn = self.sway(t)
        if swing:
            # The whole jersey swings about the hook's top.
            cx, cy = self.placed(0.548 * self.plate_w, 0.042 * self.plate_h)
            c, s = math.cos(-swing), math.sin(-swing)
            dx, dy = x - cx, y - cy
            x, y = cx + c * dx - s * dy, cy + s * dx + c * dy
        if self.kind == "torso":
            # A rounded body: the middle is read through a cylinder of radius
            # R about the centre line, and beyond it (the sides and the
            # sleeves) the cut goes on turning away at the cylinder's slope
            # there, so nothing overlaps and nothing tears.
            r, z0 = 78.0, 50.0
            z = x - 120.0
            if abs(z) <= z0:
                g = r * math.asin(z / r)
            else:
                g0 = r * math.asin(z0 / r)
                slope = 1.0 / math.sqrt(1 - (z0 / r) ** 2)
                g = math.copysign(g0 + (abs(z) - z0) * slope, z)
            x = 120.0 + g - r * turn
            # Breathing: the chest rises a little with the turn's phase.
            y -= 0.8 * math.sin(2 * math.pi * t) * max(0.0, 1 - abs(y - 110) / 120)
        # The folds shift the cloth sideways where they bend it.
        fx = self.fold_shift(x, y, t)
        return x + fx, y

    def fold_shift(self, x, y, t):
        if self.kind == "flat":
            return 0.6 * math.sin(y * 0.11 + x * 0.03)
        drop = max(0.0, min(1.0, (y - 90) / 140))
        phase = 2 * math.pi * t
        return drop * (1.4 * math.sin(x * 0.16 + 0.6 + 0.5 * math.sin(phase)) + 0.8 * math.sin(x * 0.07 + 2.0))

    def height(self, x, y, t):
        phase = 2 * math.pi * t
        if self.kind == "flat":
            # A few soft creases of a jersey laid on a table.
            h = 0.5 * math.sin(y * 0.11 + x * 0.03) + 2.0 * value_noise(x * 0.035, y * 0.045, 7)
            h += 1.4 * math.exp(-((x - 50 + 0.4 * (y - 60)) / 7.0) ** 2) * (1 if in_sleeve(x, y) else 0)
            return h
        drop = max(0.0, min(1.0, (y - 70) / 150))
        # Vertical folds that grow towards the hem, gently moving with the swing.
        h = drop * (3.3 * math.sin(x * 0.16 + 0.6 + 0.5 * math.sin(phase)) + 2.1 * math.sin(x * 0.07 + 2.0))
        # Drag lines from the shoulders toward the middle (the hanger's ends hold the cloth).
        for sx in (70.0, 170.0):
            d = abs(x - sx - (y - 50) * (0.25 if sx < 120 else -0.25))
            h += 1.6 * math.exp(-(d / 9.0) ** 2) * max(0.0, 1 - abs(y - 80) / 50)
        # Creases across the sleeves near the cuff.
        if in_sleeve(x, y):
            h += 1.2 * math.sin((x * 0.6 + y) * 0.22) * max(0.0, (y - 70) / 60)
        h += 1.2 * value_noise(x * 0.05, y * 0.04, 13)
        return h

    def base_normal(self, x, y, sleeve):
        """The form's own surface direction (nx, ny, nz) at a flat point."""
        if self.kind == "flat":
            # Slightly puffed edges.
            return (0.0, 0.0, 1.0)
        if sleeve:
            # A sleeve is a tube along its axis from the shoulder to the cuff.
            left = x < 120
            ax, ay = (52.0, 62.0) if left else (188.0, 62.0)
            bx, by = (24.0, 124.0) if left else (216.0, 124.0)
            vx, vy = bx - ax, by - ay
            ln = math.hypot(vx, vy)
            ux, uy = vx / ln, vy / ln
            # Signed distance across the axis, over the sleeve's half width.
            d = ((x - ax) * uy - (y - ay) * ux) / 20.0
            d = max(-0.95, min(0.95, d))
            nz = math.sqrt(1 - d * d)
            strength = 0.8 if self.kind == "torso" else 0.45
            nx, ny = uy * d * strength, -ux * d * strength
            return (nx, ny, math.sqrt(max(0.05, 1 - nx * nx - ny * ny)))
        if self.kind == "torso":
            r = 78.0
            d = max(-0.97, min(0.97, (x - 120.0) / r))
            # Shoulders face up a little.
            ny = -0.35 * max(0.0, 1 - (y - 36) / 40) if y < 76 else 0.0
            nx = d
            nz = math.sqrt(max(0.02, 1 - nx * nx - ny * ny))
            return (nx, ny, nz)
        # On a hanger the torso is a shallow pillow.
        d = (x - 120.0) / 64.0
        nx = 0.35 * d * abs(d)
        ny = -0.25 * max(0.0, 1 - (y - 36) / 30) if y < 66 else 0.0
        return (nx, ny, math.sqrt(max(0.02, 1 - nx * nx - ny * ny)))


LIGHT = (-0.42, -0.62, 0.66)
_ln = math.sqrt(sum(c * c for c in LIGHT))
LIGHT = tuple(c / _ln for c in LIGHT)
HALF = (LIGHT[0], LIGHT[1], LIGHT[2] + 1.0)
_hn = math.sqrt(sum(c * c for c in HALF))
HALF = tuple(c / _hn for c in HALF)


def shade_at(drape, x, y, t, part):
    """Diffuse and sheen of the cloth at flat point (x, y)."""
    e = 0.8
    h = drape.height(x, y, t)
    hx = (drape.height(x + e, y, t) - h) / e
    hy = (drape.height(x, y + e, t) - h) / e
    sleeve = part == "sleeve"
    bx, by, bz = drape.base_normal(x, y, sleeve)
    nx, ny, nz = bx - hx * 1.7, by - hy * 1.7, bz
    ln = math.sqrt(nx * nx + ny * ny + nz * nz)
    nx, ny, nz = nx / ln, ny / ln, nz / ln
    lam = max(0.0, nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2])
    ao = 1.0
    if part == "inside":
        ao = 0.42
    elif part == "collar":
        ao = 0.82
    else:
        # Folds' valleys and the armpits hold less light.
        ao -= 0.10 * max(0.0, -h) / 2.0
        if not sleeve and y < 120:
            for ax in (58.0, 182.0):
                ao -= 0.22 * math.exp(-(((x - ax) / 10.0) ** 2 + ((y - 104) / 14.0) ** 2))
        if sleeve:
            ao -= 0.12 * math.exp(-((y - 104) / 16.0) ** 2) * (1 if abs(x - 120) > 60 else 0)
    diffuse = (0.26 + 0.95 * lam) * ao
    if drape.kind != "flat":
        # Light falls off towards the hem a little.
        diffuse *= 1.0 - 0.12 * max(0.0, (y - 60) / 180)
    spec = max(0.0, nx * HALF[0] + ny * HALF[1] + nz * HALF[2]) ** 18
    rim = (1 - nz) ** 3
    sheen = (0.42 * spec + 0.16 * rim) * ao
    return min(1.25, diffuse), min(0.5, sheen)


def cloth_at(drape, fx, fy):
    """What the flat point is: (part, side, tx, ty) or None. tx, ty in the side's UV box."""
    m = masks()
    side = "back" if drape.back else "front"
    if m[side].inside(fx, fy):
        if m["collar_" + side].inside(fx, fy):
            return "collar", side, fx, fy
        return ("sleeve" if in_sleeve(fx, fy) else "torso"), side, fx, fy
    if m["collar_" + side].inside(fx, fy):
        return "collar", side, fx, fy
    if not drape.back and drape.kind != "flat" and m["inside"].inside(fx, fy):
        # The inside of the back of the neck, seen through the front opening:
        # the back's collar band, a little lower than the opening.
        return "inside", "back", fx, fy + 12.0
    return None


# ---------------------------------------------------------------- props

def blend(dst, i, rgb, a):
    """Lays straight colour rgb (0..255) with alpha a (0..1) over dst's pixel i (straight RGBA)."""
    if a <= 0:
        return
    da = dst[i + 3] / 255.0
    oa = a + da * (1 - a)
    if oa <= 0:
        return
    for c in range(3):
        dst[i + c] = int(round((rgb[c] * a + dst[i + c] * da * (1 - a)) / oa))
    dst[i + 3] = int(round(oa * 255))


def seg_dist(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - ax - t * vx, py - ay - t * vy), t


def draw_props(drape, w, h, t, cloth_alpha, props):
    """Hook, form and shadows in plate pixels, only where the cloth leaves room."""
    s = drape.scale
    ox, oy = drape.origin
    for j in range(h):
        for i in range(w):
            k = (j * w + i) * 4
            ca = cloth_alpha[j * w + i]
            if ca >= 1.0:
                continue
            px, py = i + 0.5, j + 0.5
            room = 1.0 - ca
            if drape.kind == "hanger":
                # A chrome hook: a stem out of the collar and a curl whose top
                # sits at (0.548, 0.042) of the plate.
                r = 0.038 * w
                cx, cy = 0.548 * w, 0.042 * h + r
                stem_x = cx - r
                thick = 0.0085 * w + 0.4
                d_stem, _ = seg_dist(px, py, stem_x, cy, stem_x, oy + s * 15.0)
                ang = math.atan2(py - cy, px - cx)
                d_arc = abs(math.hypot(px - cx, py - cy) - r) if ang <= math.radians(40) else 1e9
                d = min(d_stem, d_arc)
                if d < thick + 1:
                    cov = max(0.0, min(1.0, thick + 0.5 - d))
                    # Shaded as a round rod: bright along its middle, darker at its rims.
                    q = max(0.0, min(1.0, d / thick))
                    g = int(215 - 125 * q * q)
                    blend(props, k, (g, g, min(255, g + 10)), cov * room)
            elif drape.kind == "torso":
                # The form's neck above the collar and its stand below the hem.
                x, y = (px - ox) / s, (py - oy) / s
                if 100 <= x <= 140 and y < 30:
                    d = abs(x - 120) / 20.0
                    cov = max(0.0, min(1.0, (20 - abs(x - 120)) * s + 0.5))
                    if y < -8:
                        # The neck's top, rounded off.
                        cov *= max(0.0, min(1.0, (1 - ((y + 8) / 10.0) ** 2 - d * d) * 6))
                    g = int(70 + 55 * (1 - d * d) - 25 * (x > 120))
                    blend(props, k, (g, g, g + 4), cov * room)
                if abs(x - 120) < 4 and y > 236:
                    cov = max(0.0, min(1.0, (4 - abs(x - 120)) * s + 0.5))
                    g = int(60 + 40 * (1 - abs(x - 120) / 4))
                    blend(props, k, (g, g, g + 4), cov * room)
            if drape.kind == "flat":
                # A soft contact shadow below and right of the cloth.
                sx, sy = (px - ox) / s - 3.0, (py - oy) / s - 4.0
                near = 0
                for ddx, ddy in ((0, 0), (-3, -3), (3, 3), (-3, 3), (3, -3)):
                    if cloth_at(drape, sx + ddx, sy + ddy) is not None:
                        near += 1
                if near:
                    blend(props, k, (20, 22, 28), 0.14 * near / 5.0 * room)


# ---------------------------------------------------------------- a plate

def sample(drape, px, py, t):
    x, y = drape.placed(px, py)
    fx, fy = drape.flat_of(x, y, t)
    c = cloth_at(drape, fx, fy)
    return None if c is None else (c, fx, fy)


def render_cell(drape, w, h, t):
    """The uv, shade and props pixels of one plate at time t."""
    uv = bytearray(w * h * 4)
    shade = bytearray(w * h * 4)
    props = bytearray(w * h * 4)
    alpha = [0.0] * (w * h)
    for j in range(h):
        for i in range(w):
            # Coverage from SS x SS samples where the corners and the centre
            # disagree; the cloth's values from the sample nearest the centre.
            centre = sample(drape, i + 0.5, j + 0.5, t)
            probe = [sample(drape, i + dx, j + dy, t) is not None for dx, dy in ((0.02, 0.02), (0.98, 0.02), (0.02, 0.98), (0.98, 0.98))]
            if centre is not None and all(probe):
                hits = SS * SS
            elif centre is None and not any(probe):
                continue
            else:
                hits = 0
                best = 1e9
                for sj in range(SS):
                    for si in range(SS):
                        px = i + (si + 0.5) / SS
                        py = j + (sj + 0.5) / SS
                        c = sample(drape, px, py, t)
                        if c is None:
                            continue
                        hits += 1
                        d = (px - i - 0.5) ** 2 + (py - j - 0.5) ** 2
                        if centre is None and d < best:
                            best = d
                            nearest = c
                if centre is None and hits:
                    centre = nearest
            if not hits:
                continue
            a = hits / (SS * SS)
            alpha[j * w + i] = a
            (part, side, tx, ty), fx, fy = centre
            k = (j * w + i) * 4
            uv[k] = max(0, min(255, int(round(tx / UV_W * 255))))
            uv[k + 1] = max(0, min(255, int(round(ty / UV_H * 255))))
            uv[k + 2] = 255 if side == "back" else 0
            uv[k + 3] = int(round(a * 255))
            dif, sheen = shade_at(drape, fx, fy, t, part)
            shade[k] = max(0, min(255, int(round(dif * DIFFUSE_SCALE * 255))))
            shade[k + 1] = max(0, min(255, int(round(sheen * SHEEN_SCALE * 255))))
            shade[k + 3] = 255
    draw_props(drape, w, h, t, alpha, props)
    return uv, shade, props


def paste(dst, dst_w, src, w, h, col, row):
    for j in range(h):
        o = ((row * h + j) * dst_w + col * w) * 4
        dst[o:o + w * 4] = src[j * w * 4:(j + 1) * w * 4]


def drape_for(kind, back, w, h):
    if kind == "flat":
        s = w / 250.0
        return Drape(kind, back, s, (w / 2 - 120 * s, h / 2 - 122 * s), w, h)
    if kind == "hanger":
        s = w / 244.0
        return Drape(kind, back, s, (w / 2 - 120 * s, 0.135 * h), w, h)
    s = w / 236.0
    return Drape(kind, back, s, (w / 2 - 120 * s, 0.095 * h), w, h)


def make_set(folder, kind, back, w, h, frames=1, cols=1, fps=0):
    rows = (frames + cols - 1) // cols
    gw, gh = w * cols, h * rows
    uv = bytearray(gw * gh * 4)
    shade = bytearray(gw * gh * 4)
    props = bytearray(gw * gh * 4)
    drape = drape_for(kind, back, w, h)
    for f in range(frames):
        cu, cs, cp = render_cell(drape, w, h, f / frames)
        paste(uv, gw, cu, w, h, f % cols, f // cols)
        paste(shade, gw, cs, w, h, f % cols, f // cols)
        paste(props, gw, cp, w, h, f % cols, f // cols)
    path = os.path.join(OUT, folder)
    os.makedirs(path, exist_ok=True)
    write_webp(os.path.join(path, "uv.webp"), gw, gh, uv, lossless=True)
    write_webp(os.path.join(path, "shade.webp"), gw, gh, shade, quality=80)
    write_webp(os.path.join(path, "props.webp"), gw, gh, props, quality=85)
    plate = {"size": [w, h], "diffuse_scale": DIFFUSE_SCALE, "sheen_scale": SHEEN_SCALE, "exposure": 1.0,
             "layout": "v3"}
    if frames > 1:
        plate.update({"cols": cols, "rows": rows, "frames": frames, "fps": fps})
    with open(os.path.join(path, "plate.json"), "w") as f:
        json.dump(plate, f, indent=2)
        f.write("\n")
    # A grey preview: the cloth in its light with the props over it.
    prev = bytearray(gw * gh * 4)
    for p in range(gw * gh):
        k = p * 4
        a = uv[k + 3] / 255.0
        d = shade[k] / 255.0 / DIFFUSE_SCALE
        sh = shade[k + 1] / 255.0 / SHEEN_SCALE
        base = 0.55 if uv[k + 2] == 0 else 0.45
        v = max(0.0, min(1.0, base * d + sh * 0.35))
        g = int(255 * v ** (1 / 2.2))
        bg = 236
        for c in range(3):
            prev[k + c] = int(g * a + bg * (1 - a))
        prev[k + 3] = 255
        blend(prev, k, (props[k], props[k + 1], props[k + 2]), props[k + 3] / 255.0)
    write_png(os.path.join(PREVIEW, folder.replace("/", "_") + ".png"), gw, gh, prev)


SETS = [
    # folder, kind, back, frames, cols, fps
    ("hanger_front", "hanger", False, 1, 1, 0),
    ("hanger_back", "hanger", True, 1, 1, 0),
    ("torso_front", "torso", False, 1, 1, 0),
    ("torso_back", "torso", True, 1, 1, 0),
    ("flat_front", "flat", False, 1, 1, 0),
    ("hanger_front_anim", "hanger", False, 8, 4, 6),
    ("torso_front_anim", "torso", False, 8, 4, 5),
]

SIZES = {
    # device: (still w, h), (animated cell w, h), flat side
    "desktop": ((256, 320), (176, 220), 256),
    "phone": ((192, 240), (128, 160), 192),
}


QRC = os.path.join(HERE, "..", "..", "app", "core", "photoreal", "photoreal_assets.qrc")


def write_qrc():
    """The Qt resource list of every plate file, under its asset path."""
    lines = ["<RCC>", "  <qresource prefix=\"/\">"]
    for device in SIZES:
        for folder, *_ in SETS:
            for name in ("plate.json", "uv.webp", "shade.webp", "props.webp"):
                path = "assets/photoreal/jersey_v3/%s/%s/%s" % (device, folder, name)
                lines.append("    <file alias=\"%s\">../../../%s</file>" % (path, path))
    lines += ["  </qresource>", "</RCC>", ""]
    with open(QRC, "w") as f:
        f.write("\n".join(lines))


def main(argv):
    only = set(argv[1:])
    for device, (still, anim, flat) in SIZES.items():
        for folder, kind, back, frames, cols, fps in SETS:
            name = device + "/" + folder
            if only and name not in only and folder not in only:
                continue
            if kind == "flat":
                w, h = flat, flat
            elif frames > 1:
                w, h = anim
            else:
                w, h = still
            make_set(name, kind, back, w, h, frames, cols, fps)
            print("made", name)
    write_qrc()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
