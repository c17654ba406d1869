/*
 * Draws the overlays stacked above the bus plate: jersey kits, screen glare, whiteboard surface,
 * dimming, vignette, followers and printed logos. Quads in plate pixels become closed paths used
 * as clips or fills, or transforms that carry nominal art onto them. Painters that hold a motion
 * read it while painting, so a repaint alone moves their content, while shouldRepaint weighs only
 * changed inputs. The logo layer instead hands images and floats to a per-pixel function, so the
 * uniform and sampler indices in configure must match those read there.
 */
#include "app/features/briefing_room/scene/photo_scene_painters.h"

#include "app/core/kit/kit_painter.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/briefing_room/scene/bus_immersion.h"
#include "app/features/briefing_room/scene/bus_plates.h"
#include "app/features/briefing_room/scene/logo_atlas.h"
#include "app/features/briefing_room/scene/vector_bus_interior.h"
#include "lib/ui/quad_transform.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qor {

QPolygonF quadPolygon(const PlateQuad& quad) {
  return QPolygonF({quad[0], quad[1], quad[2], quad[3]});
}

namespace {

QPainterPath closedPath(const QPolygonF& polygon) {
  QPainterPath path;
  path.addPolygon(polygon);
  path.closeSubpath();
  return path;
}

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

}  // namespace

// ---------------------------------------------------------------- flat kits

void KitsPainter::paint(QPainter& p, QSizeF) const {
  if (!quads || quads->isEmpty()) return;
  KitPainter kit;
  // The kit is set up once, outside the loop, because every jersey wears the same one; only the
  // transform differs per quad.
  kit.rendition = customKitRendition(identity);
  kit.logos = {{KitLogoSlot::chest, KitLogoKind::crest},
               {KitLogoSlot::sleeve, KitLogoKind::none},
               {KitLogoSlot::back, KitLogoKind::none}};
  kit.monogram = identity.tag().value_or(QString());
  kit.quality = KitQuality::shaded;
  kit.fontFamily = fontFamily;
  kit.side = KitSide::front;
  kit.crest = kitCrestOf(identity);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  for (const PlateQuad& quad : *quads) {
    // Maps the kit's nominal 96 x 120 box onto the four corners. A quad that yields no transform
    // is skipped and the rest are still drawn.
    const std::optional<QTransform> t = quadPainterTransform(QSizeF(96, 120), quad);
    if (!t) continue;
    p.save();
    // Passing true combines with the painter's current transform. Replacing it would drop any
    // scaling the caller set for the canvas.
    p.setWorldTransform(*t, true);
    kit.paintNominal(p, KitV3Lod::full);
    p.restore();
  }
  p.restore();
}

// The identity is compared by value, so a rebuild with an equal team and the same shared list
// keeps the painted kits.
bool KitsPainter::shouldRepaint(const KitsPainter& old) const {
  return quads != old.quads || !(identity == old.identity);
}

// ---------------------------------------------------------------- glare

QPointF BusGlarePainter::shiftOf(int i) const {
  // Without a motion, or for an index beyond the depths, the quad stays still, so the depth list
  // may be empty or shorter than the quads.
  if (!motion || i < 0 || i >= int(depths.size())) return {};
  return parallaxShift(motion, plateSize, depths[size_t(i)]);
}

void BusGlarePainter::paint(QPainter& p, QSizeF size) const {
  if (!quads || quads->isEmpty()) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Screen blending can only brighten, so black parts of the glare image and the transparent ends
  // of the sweep leave the picture as it is.
  p.setCompositionMode(QPainter::CompositionMode_Screen);
  if (!image.isNull() && intensity > 0) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < quads->size(); ++i) {
      p.save();
      // The translation comes before the clip, so quad and image move together and the quad keeps
      // showing the same part of the image as the camera shifts.
      p.translate(shiftOf(i));
      p.setClipPath(closedPath(quadPolygon(quads->at(i))), Qt::IntersectClip);
      p.setOpacity(intensity * 0.5);
      p.drawImage(QRectF(QPointF(0, 0), size), image);
      p.restore();
    }
  }
  for (int i = 0; i < quads->size(); ++i) {
    // Here the polygon is shifted instead of the painter, so the bounds and the gradient below are
    // already in moved coordinates.
    const QPolygonF polygon = quadPolygon(quads->at(i)).translated(shiftOf(i));
    const QRectF b = polygon.boundingRect();
    if (b.isEmpty()) continue;
    p.save();
    p.setClipPath(closedPath(polygon), Qt::IntersectClip);
    // B moved left by its own width: only the band's tail reaches B's corner.
    const QRectF g(b.left() - b.width(), b.top(), b.width(), b.height());
    // For a square of 100 x 100 at the origin the gradient runs from (-100, 0) to (0, 100): the
    // peak at 0.5 crosses the square's top-left corner, and the 0.65 stop lies on x + y = 30,
    // beyond which nothing is added.
    QLinearGradient sweep(g.topLeft(), g.bottomRight());
    sweep.setColorAt(0.35, QColor(0, 0, 0, 0));
    sweep.setColorAt(0.5, qorWithOpacity(kWhite, 0.05));
    sweep.setColorAt(0.65, QColor(0, 0, 0, 0));
    sweep.setSpread(QGradient::PadSpread);
    p.fillRect(b, sweep);
    p.restore();
  }
  p.restore();
}

bool BusGlarePainter::shouldRepaint(const BusGlarePainter& old) const {
  return image.cacheKey() != old.image.cacheKey() || intensity != old.intensity;
}

// ---------------------------------------------------------------- whiteboard

void PolygonFill::paint(QPainter& p, QSizeF) const {
  if (!polygon || polygon->size() < 3) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(closedPath(*polygon), colour);
  p.restore();
}

void BoardEdgeGlare::paint(QPainter& p, QSizeF) const {
  if (!quad) return;
  const PlateQuad& q = *quad;
  const auto lerp = [](QPointF a, QPointF b, double t) { return a + (b - a) * t; };
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setCompositionMode(QPainter::CompositionMode_Screen);
  // The lower corners sit 4% down each side edge, so the band follows the board's perspective: a
  // side 300 long gives 12 pixels there, one 200 long gives 8.
  const QPolygonF band({q[0], q[1], lerp(q[1], q[2], 0.04), lerp(q[0], q[3], 0.04)});
  const QRectF b = band.boundingRect();
  QLinearGradient fade(QPointF(b.left(), b.top()), QPointF(b.left(), b.bottom()));
  fade.setColorAt(0, qorWithOpacity(kWhite, 0.22));
  fade.setColorAt(1, qorWithOpacity(kWhite, 0));
  p.fillPath(closedPath(band), fade);
  p.setPen(QPen(qorWithOpacity(kWhite, 0.1), 1.2));
  p.drawLine(q[0], q[3]);
  p.drawLine(q[1], q[2]);
  p.restore();
}

namespace {

// A fixed stream of draws for the ghost strokes.
class GhostRandom {
 public:
  explicit GhostRandom(std::uint64_t seed) : state_(seed) {}
  // Uniform in [0, 1).
  double real() { return double(step() >> 11) * (1.0 / 9007199254740992.0); }
  // The bound must be above zero, as it is the divisor. The result lies in 0 to bound - 1.
  int below(int bound) { return int(step() % std::uint64_t(bound)); }

 private:
  // splitmix64: the same numbers on every platform.
  std::uint64_t step() {
    // Unsigned overflow wraps by definition, so the running sum needs no guard.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint64_t state_;
};

// The picture depends on the seed and on the order of the draws: adding, removing or moving one
// changes every stroke and smudge after it. No expression holds two draws, so the compiler's
// evaluation order cannot alter the result.
QPicture recordGhost() {
  QPicture picture;
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  GhostRandom r(41);
  for (int stroke = 0; stroke < 9; ++stroke) {
    double x = 0.08 + 0.8 * r.real();
    double y = 0.1 + 0.8 * r.real();
    const int n = 3 + r.below(5);
    QPainterPath path(QPointF(x, y));
    for (int k = 0; k < n; ++k) {
      // The step across runs from -0.042 to 0.098, so a stroke tends to drift right, while the
      // step down is centred on zero.
      const double nx = x + (r.real() - 0.3) * 0.14;
      const double ny = y + (r.real() - 0.5) * 0.06;
      const QPointF control((x + nx) / 2 + (r.real() - 0.5) * 0.04, (y + ny) / 2 - 0.03);
      path.quadTo(control, QPointF(nx, ny));
      x = nx;
      y = ny;
    }
    // Widths are in unit-square units and scale with the board's transform: 0.01 spans about 5
    // pixels along an edge of 500.
    const double width = 0.004 + 0.006 * r.real();
    QPen pen(qorWithOpacity(QColor(0x46, 0x4C, 0x5A), 0.018 + 0.015 * r.real()), width);
    pen.setCapStyle(Qt::RoundCap);
    p.strokePath(path, pen);
  }
  for (int smudge = 0; smudge < 4; ++smudge) {
    const double top = 0.15 + 0.7 * r.real();
    const double left = 0.05 + 0.3 * r.real();
    const double width = 0.3 + 0.4 * r.real();
    p.fillRect(QRectF(left, top, width, 0.05), qorWithOpacity(QColor(0x78, 0x7D, 0x87), 0.02));
  }
  // The recording must be ended before the picture is returned, while the painter still refers to
  // it.
  p.end();
  return picture;
}

}  // namespace

const QPicture& BoardSurfacePainter::ghost() {
  // Recorded at the first paint that needs it and kept for the process.
  static const QPicture* const picture = new QPicture(recordGhost());
  return *picture;
}

// With bounds starting at 100, 200 wide, and no shift, the band's box starts at 100 - 60 = 40 and
// is 240 wide. A shift of 1 in x moves it 12 further left, to 28.
QRectF BoardSurfacePainter::sheenRect(const QRectF& b, QPointF s) {
  const double left = b.left() + (-0.06 * s.x() + 0.02 * s.y() - 0.3) * b.width();
  return QRectF(left, b.top(), 1.2 * b.width(), b.height());
}

void BoardSurfacePainter::paint(QPainter& p, QSizeF) const {
  if (!quad) return;
  const PlateQuad& q = *quad;
  const QPolygonF polygon = quadPolygon(q);
  const QRectF b = polygon.boundingRect();
  if (b.isEmpty()) return;
  const QPointF s = motion ? motion->cameraShift() : QPointF();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setClipPath(closedPath(polygon), Qt::IntersectClip);
  {
    p.save();
    // The two edges leaving the top-left corner span an affine map of the unit square. The fourth
    // corner lands on q[2] only for a parallelogram; what spills over the board is cut by the
    // clip.
    const QPointF u = q[1] - q[0], v = q[3] - q[0];
    p.setWorldTransform(QTransform(u.x(), u.y(), v.x(), v.y(), q[0].x(), q[0].y()), true);
    p.drawPicture(QPointF(0, 0), ghost());
    p.restore();
  }
  // The gradient ends 6% down the board and its last colour is transparent, so filling the whole
  // bounds darkens only that strip.
  QLinearGradient shade(QPointF(b.left(), b.top()), QPointF(b.left(), b.top() + 0.06 * b.height()));
  shade.setColorAt(0, qorWithOpacity(kBlack, 0.1));
  shade.setColorAt(1, qorWithOpacity(kBlack, 0));
  p.fillRect(b, shade);
  const QRectF r = sheenRect(b, s);
  QLinearGradient sheen(r.topLeft(), r.bottomRight());
  sheen.setColorAt(0.3, qorWithOpacity(kWhite, 0));
  sheen.setColorAt(0.42, qorWithOpacity(kWhite, 0.06));
  sheen.setColorAt(0.56, qorWithOpacity(kWhite, 0));
  // Switched on only after the dark shade, because black has no effect under Screen blending.
  p.setCompositionMode(QPainter::CompositionMode_Screen);
  p.fillRect(b, sheen);
  p.restore();
}

// ---------------------------------------------------------------- house dim, vignette

double HouseDimPainter::alpha() const {
  return 0.62 * std::clamp(level, 0.0, 1.0);
}

void HouseDimPainter::paint(QPainter& p, QSizeF size) const {
  if (alpha() <= 0) return;
  QPainterPath path;
  // Odd-even filling turns each quad inside the outer rectangle into a hole. Where two holes
  // overlap, the shared area would be filled again.
  path.setFillRule(Qt::OddEvenFill);
  // The rectangle reaches 80 past the canvas on each side, so the blur that softens the holes does
  // not lighten the canvas border.
  const QRectF all = QRectF(QPointF(0, 0), size).adjusted(-80, -80, 80, 80);
  path.addRect(all);
  for (const PlateQuad& hole : holes) path.addPolygon(quadPolygon(hole)), path.closeSubpath();
  const QColor dim = qorWithOpacity(kBlack, alpha());
  busdraw::paintBlurred(p, 28, all, [&](QPainter& q) {
    q.setRenderHint(QPainter::Antialiasing);
    q.fillPath(path, dim);
  });
}

void VignettePainter::paint(QPainter& p, QSizeF size) const {
  const double w = 1.25 * size.width(), h = 1.375 * size.height();
  const QRectF box(size.width() / 2 - w / 2, size.height() / 2 - h / 2, w, h);
  // Alignment (0, -0.1): the centre, a tenth of the half height up.
  const QPointF centre(box.center().x(), box.center().y() - 0.1 * h / 2);
  // For a canvas of 1600 x 1000 the box is 2000 x 1375, so the radius is 1306.25 and the picture
  // is untouched out to about 718 from the centre.
  const double radius = 0.95 * std::min(w, h);
  QRadialGradient g(centre, radius);
  g.setColorAt(0, kWhite);
  g.setColorAt(0.55, kWhite);
  g.setColorAt(1, QColor(0xB8, 0xB8, 0xB8));
  g.setSpread(QGradient::PadSpread);
  p.save();
  // Multiplying by white changes nothing; the outer grey, 184 of 255, leaves about 72% of the
  // brightness.
  p.setCompositionMode(QPainter::CompositionMode_Multiply);
  p.fillRect(QRectF(QPointF(0, 0), size), g);
  p.restore();
}

// ---------------------------------------------------------------- followers

int FollowersPainter::count() const {
  // Pairs followers with seats in order: six followers on four points give four, and the other two
  // are not drawn. A null point list gives zero.
  return points ? int(std::min(points->size(), followers.size())) : 0;
}

// The index must be below count(), since the point is read unchecked. Size is judged after the
// lift of 16 and the camera shift: on a canvas 1000 high, an unshifted point counts as near once
// its y exceeds 466.
FollowersPainter::Seat FollowersPainter::seat(int i, QSizeF size) const {
  QPointF shift;
  if (hasDepth && i < int(depths.size())) shift = parallaxShift(motion, plateSize, depths[size_t(i)]);
  const QPointF c = points->at(i) + QPointF(0, -16) + shift;
  const bool near = c.y() > 0.45 * size.height();
  return {c, near, near ? 18.0 : 14.0};
}

void FollowersPainter::paint(QPainter& p, QSizeF size) const {
  const int n = count();
  if (n == 0) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QColor team = palette.team();
  for (int i = 0; i < n; ++i) {
    const Seat s = seat(i, size);
    const QPointF c = s.centre;
    const double r = s.radius;
    if (motion && motion->speaking().contains(i)) {
      // Swings between 0 and 1 with the clock. When the motion is not live it rests at 0.75, so a
      // speaker's glow and ring still show.
      const double h = motion->live() ? 0.5 + 0.5 * std::sin(5 * motion->clock()) : 0.75;
      const QPointF glowCentre(c.x(), c.y() + 1.6 * r);
      busdraw::paintBlurred(p, 2.2 * r, QRectF(glowCentre - QPointF(4.2 * r, 4.2 * r), QSizeF(8.4 * r, 8.4 * r)),
                            [&](QPainter& q) {
                              q.setPen(Qt::NoPen);
                              q.setBrush(qorWithOpacity(team, 0.3 + 0.18 * h));
                              q.drawEllipse(glowCentre, 4.2 * r, 4.2 * r);
                            });
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(qorWithOpacity(team, 0.45 + 0.4 * h), 2));
      // The ring's radius stays at least r + 5, clear of the rim drawn later at r + 2.
      p.drawEllipse(c, r + 5 + 3 * h, r + 5 + 3 * h);
      p.setPen(Qt::NoPen);
    }
    const QPointF shadowCentre(c.x(), c.y() + 0.8 * r);
    busdraw::paintBlurred(p, 1.4 * r, QRectF(shadowCentre - QPointF(3 * r, 3 * r), QSizeF(6 * r, 6 * r)),
                          [&](QPainter& q) {
                            q.setPen(Qt::NoPen);
                            q.setBrush(qorWithOpacity(team, 0.22));
                            q.drawEllipse(shadowCentre, 3 * r, 3 * r);
                          });
    // Full opacity keeps the glow and shadow beneath from showing through. The face drawn next
    // covers all but the outer 2 pixels of this disc.
    QColor rim = team;
    rim.setAlpha(255);
    p.setBrush(rim);
    p.drawEllipse(c, r + 2, r + 2);
    p.setBrush(busdraw::lerp(BusPalette::panelEdge(), palette.primary(), 0.6));
    p.drawEllipse(c, r, r);
    QFont font(fontFamily);
    font.setPixelSize(s.near ? 14 : 12);
    font.setWeight(QFont::ExtraBold);
    p.setFont(font);
    QColor text = BusPalette::text();
    text.setAlpha(255);
    p.setPen(text);
    const QFontMetricsF m(font);
    const QString& label = followers.at(i);
    const double w = m.horizontalAdvance(label);
    // The text position is a baseline, so the ascent is added back after centring: with ascent 12
    // and descent 4 the baseline lies 4 below the centre.
    p.drawText(QPointF(c.x() - w / 2, c.y() - (m.ascent() + m.descent()) / 2 + m.ascent()), label);
    // Cleared again so that the next rider's discs are not outlined in the text colour.
    p.setPen(Qt::NoPen);
  }
  p.restore();
}

bool FollowersPainter::shouldRepaint(const FollowersPainter& old) const {
  return followers.size() != old.followers.size() || motion != old.motion || points != old.points;
}

// ---------------------------------------------------------------- logos

void LogoLayerPainter::configure(FragmentShader& shader, QSizeF canvas) const {
  // The grid is derived from the slot count and must agree with the one the atlas was laid out on,
  // or slots would show parts of other logos.
  const LogoAtlasGrid grid = LogoAtlasGrid::of(layer ? int(layer->slots.size()) : 1);
  const double floats[10] = {canvas.width(),
                             canvas.height(),
                             double(uv.width()),
                             double(uv.height()),
                             double(grid.cols),
                             double(grid.rows),
                             1.0,
                             1.0,
                             printLight,
                             0.0};
  for (int i = 0; i < 10; ++i) shader.setFloat(i, float(floats[i]));
  shader.setImageSampler(0, uv);
  shader.setImageSampler(1, slot);
  shader.setImageSampler(2, shade);
  shader.setImageSampler(3, atlas);
}

void LogoLayerPainter::paint(QPainter& p, QSizeF size) const {
  if (size.isEmpty() || uv.isNull() || atlas.isNull()) return;
  FragmentShader shader(program);
  configure(shader, size);
  shader.paint(p, QRectF(QPointF(0, 0), size));
}

// Images are compared by cache key, which avoids comparing pixels; an atlas built afresh counts as
// changed even if it looks the same.
bool LogoLayerPainter::shouldRepaint(const LogoLayerPainter& old) const {
  return atlas.cacheKey() != old.atlas.cacheKey() || printLight != old.printLight || layer != old.layer;
}

namespace {

FragmentColor plateLogosPixel(const FragmentInput& in) {
  const FragmentShader& s = in.shader;
  const QPointF at(in.fragCoord.x() / in.size.width(), in.fragCoord.y() / in.size.height());
  const FragmentColor uv = s.sample(0, at);
  if (uv.a <= 0.002f) return {};
  const FragmentColor slotColour = s.sample(1, at);
  // At least one column and row, as both are divisors below.
  const int cols = std::max(1, int(s.floatUniform(4))), rows = std::max(1, int(s.floatUniform(5)));
  // The slot's index is written as index x 16 + 8: the nearest such step.
  const int index = int(std::floor(slotColour.r * 255.0f / 16.0f));
  if (index < 0 || index >= cols * rows) return {};
  // Capping at 0.999 keeps the lookup inside its own cell. Slot 5 in a grid of 3 columns and 2
  // rows is column 2, row 1; a uv of (0.5, 0.5) then reads the atlas at (0.833, 0.75).
  const double cu = (index % cols + std::clamp(double(uv.r), 0.0, 0.999)) / cols;
  const double cv = (index / cols + std::clamp(double(uv.g), 0.0, 0.999)) / rows;
  const FragmentColor art = s.sample(3, QPointF(cu, cv));
  if (art.a <= 0) return {};
  // A mid-grey shade of 0.5 at print light 1 gives a factor of 1, leaving the art's colour
  // unchanged. At print light 0, 35% remains, and highlights stop at 1.6.
  const float light = std::clamp(s.sample(2, at).r * 2.0f * (0.35f + 0.65f * s.floatUniform(8)), 0.0f, 1.6f);
  // The atlas holds premultiplied-looking straight colour; print it lit.
  return {std::min(1.0f, art.r * light), std::min(1.0f, art.g * light), std::min(1.0f, art.b * light),
          art.a * uv.a * 0.92f};
}

}  // namespace

void registerPlateLogosProgram() {
  FragmentProgram::registerAsset(BusPlates::plateLogosAsset(), &plateLogosPixel);
}

}  // namespace qor
