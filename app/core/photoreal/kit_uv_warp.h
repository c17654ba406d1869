#pragma once

#include "app/core/kit/kit_enums.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <array>
#include <functional>
#include <optional>

// The geometry that carries a flat kit (the nominal 96 x 120 box per side)
// into the v3 UV space (240 x 250 per side, the design frame of generated
// kits), and the textured triangle mesh that does the carrying. Kept apart
// from the texture maker so that its maps can be checked point by point.
namespace qor::kituv {

using Quad = std::array<QPointF, 4>;

// The left sleeve in the UV space (shoulder top, cuff top, cuff bottom,
// underarm) and the same four corners on the flat sleeve of the nominal box.
// The right sleeves are their mirrors (x -> 240 - x, x -> 96 - x).
const Quad& uvSleeveQuad();
const Quad& flatSleeveQuad();

// lerp(lerp(q0, q1, u), lerp(q3, q2, u), v): u runs from the shoulder edge
// to the cuff, v across the sleeve from its upper to its lower edge.
QPointF bilinear(const Quad& q, double u, double v);
// (u, v) with bilinear(q, u, v) close to p: Newton's method from (0.5, 0.5),
// at most 12 rounds, each estimate kept within [-2, 3]; a near-singular
// Jacobian (|det| < 1e-9) ends the search with the estimate so far.
QPointF inverseBilinear(const Quad& q, QPointF p);

// The flat neck line: 19.2 beyond 9.6 units from the centre line, a dip of
// radius 9.6 (front) or 16.86 (back) inside.
double neckY(KitSide side, double x);
// Where the v3 torso starts under the neck: 31.4 on the front, 23.4 on the back.
double torsoTop(KitSide side);
double necklineY(KitSide side);
double hemY(KitSide side);

// UV point -> nominal point of the region's flat source; the torso is
// clamped to the flat torso, the sleeve kept a little inside the flat
// sleeve, the collar reads the flat neck line whatever the height.
QPointF torso(QPointF p, KitSide side);
QPointF torsoInverse(QPointF n, KitSide side);
QPointF sleeve(QPointF p);
QPointF collar(QPointF p, KitSide side);

// The UV outlines that keep each region's mesh where it belongs.
QPainterPath sleeveClip(bool left);
QPainterPath collarClip(KitSide side);

// Draws a textured triangle mesh into `target` (premultiplied ARGB): the
// rectangle `rect` (target units) is cut into cells of about `step`, two
// triangles each; a vertex at p takes the texture colour at map(p), a source
// pixel position, sampled bilinearly and clamped at the source's edges.
// `toDevice` turns target units into target pixels. Only pixels inside
// `clip` (target pixels) are touched, weighted by `mask` (an Alpha8 image of
// the target's size) when given. Every pixel centre inside the mesh is
// covered by exactly one triangle, so neighbouring cells leave no seams and
// blend no pixel twice; the colours go source-over onto the target.
void drawMesh(QImage& target, const QTransform& toDevice, const QRect& clip, const QImage* mask, const QImage& source,
              const QRectF& rect, double step, const std::function<QPointF(QPointF)>& map);

// An Alpha8 image of the target's size with the path (target units, through
// `toDevice`) filled antialiased inside `clip`.
QImage clipMask(QSize size, const QTransform& toDevice, const QRect& clip, const QPainterPath& path);

}  // namespace qor::kituv
