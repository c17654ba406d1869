/*
 * Paints the photoreal sprites and the marks that go on top of them. The sprite painter fits its
 * box, renders the tinted image through a shader and then strikes the marks, while the overlay
 * painter strikes the marks alone. Both hand engraving and medal faces to one shared engraver,
 * whose callbacks must be set before marks can appear. The gloss and tails painters work on their
 * own and fill the whole size they are given.
 */
#include "app/core/honours/photoreal/views/photoreal_trophy_painters.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// The engraver is built on first use, so callers do not depend on the order of static
// initialisation. Replacing it assigns in place, so references handed out earlier see the new
// callbacks.
PhotorealTrophyEngraver& engraverSlot() {
  static PhotorealTrophyEngraver engraver;
  return engraver;
}

}  // namespace

const PhotorealTrophyEngraver& PhotorealTrophyEngraver::instance() { return engraverSlot(); }

void PhotorealTrophyEngraver::setInstance(PhotorealTrophyEngraver engraver) { engraverSlot() = std::move(engraver); }

// Reduces an engraving to one comparable string: lines "A" and "B" give "A|B", and no engraving
// gives an empty string.
QString engravingKey(const std::optional<TrophyEngraving>& engraving) {
  return engraving ? engraving->lines().join(u'|') : QString();
}

// Each mark is skipped unless its points and its callback are present: four for the plate, three
// for the face. Save and restore keep painter changes made by one callback from reaching the next.
void strikePhotorealMarks(QPainter& p, const QRectF& box, const PhotorealTrophyMarks& marks) {
  const PhotorealTrophyEngraver& e = PhotorealTrophyEngraver::instance();
  if (marks.engraving && marks.plateQuad.size() == 4 && e.engravePlate) {
    const QList<QPointF> px = pointsIn(box, marks.plateQuad);
    p.save();
    e.engravePlate(p, {px[0], px[1], px[2], px[3]}, *marks.engraving, marks.fontFamily);
    p.restore();
  }
  if (marks.face && marks.face->size() == 3 && e.strikeMedal) {
    const QList<QPointF> px = pointsIn(box, *marks.face);
    const std::optional<QString> rim = marks.rim.isEmpty() ? std::nullopt : std::optional<QString>(marks.rim);
    p.save();
    e.strikeMedal(p, {px[0], px[1], px[2]}, marks.cartouche, marks.crest, marks.fontFamily, rim);
    p.restore();
  }
}

// ---------------------------------------------------------------- sprite

PhotorealTrophyPainter::PhotorealTrophyPainter(FragmentShader shader, QImage image, QImage mask, double aspect,
                                               QColor tint, PhotorealTrophyMarks marks)
    : shader_(std::move(shader)),
      image_(std::move(image)),
      mask_(std::move(mask)),
      aspect_(aspect),
      tint_(std::move(tint)),
      marks_(std::move(marks)) {}

// Works on a copy, so the stored shader stays unchanged. Float slots 0 and 1 take the size, 2 to 4
// the tint; an invalid tint becomes white.
FragmentShader PhotorealTrophyPainter::configured(QSizeF box) const {
  FragmentShader s = shader_;
  const QColor tint = tint_.isValid() ? tint_ : QColor(Qt::white);
  const float floats[6] = {float(box.width()), float(box.height()), float(tint.redF()), float(tint.greenF()),
                           float(tint.blueF()), 1.0f};
  for (int i = 0; i < 6; ++i) s.setFloat(i, floats[i]);
  s.setImageSampler(0, image_);
  s.setImageSampler(1, mask_);
  return s;
}

void PhotorealTrophyPainter::paint(QPainter& p, QSizeF size) const {
  const QRectF box = fit(size, aspect_);
  if (box.isEmpty()) return;
  // Rounds up so that a fractional box is fully covered: 100.2 x 50.5 renders at 101 x 51.
  const QSize pixels(int(std::ceil(box.width())), int(std::ceil(box.height())));
  if (pixels.isEmpty()) return;
  // The shader runs again only when the pixel size changes; other paints reuse the stored image.
  if (drawn_.size() != pixels) drawn_ = configured(QSizeF(pixels)).render(pixels);
  p.save();
  p.translate(box.topLeft());
  p.drawImage(QPointF(0, 0), drawn_);
  strikePhotorealMarks(p, QRectF(QPointF(0, 0), box.size()), marks_);
  p.restore();
}

bool PhotorealTrophyPainter::shouldRepaint(const PhotorealTrophyPainter& old) const {
  // Cache keys compare images without reading pixels, so an equal image loaded separately still
  // counts as changed.
  return old.image_.cacheKey() != image_.cacheKey() || old.mask_.cacheKey() != mask_.cacheKey() ||
         old.tint_ != tint_ || engravingKey(old.marks_.engraving) != engravingKey(marks_.engraving) ||
         old.marks_.rim != marks_.rim;
}

// ---------------------------------------------------------------- overlay

OverlayPainter::OverlayPainter(double aspect, PhotorealTrophyMarks marks) : aspect_(aspect), marks_(std::move(marks)) {}

void OverlayPainter::paint(QPainter& p, QSizeF size) const {
  const QRectF box = fit(size, aspect_);
  if (box.isEmpty()) return;
  p.save();
  p.translate(box.topLeft());
  strikePhotorealMarks(p, QRectF(QPointF(0, 0), box.size()), marks_);
  p.restore();
}

bool OverlayPainter::shouldRepaint(const OverlayPainter& old) const {
  // The points are compared too, since marks can move while their text stays the same.
  return old.marks_.plateQuad != marks_.plateQuad || old.marks_.face != marks_.face ||
         engravingKey(old.marks_.engraving) != engravingKey(marks_.engraving) || old.marks_.rim != marks_.rim;
}

// ---------------------------------------------------------------- gloss and tails

void GlossPainter::paint(QPainter& p, QSizeF size) const {
  if (image_.isNull() || size.isEmpty()) return;
  p.save();
  // Adds the gloss to the colours already painted, so it must be drawn after what it brightens.
  p.setCompositionMode(QPainter::CompositionMode_Plus);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(QPointF(0, 0), size), image_);
  p.restore();
}

void TailsPainter::paint(QPainter& p, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  QColor darker = colour_.toHsl();
  // Lowers lightness by 0.12 but not below 0.05, so 0.5 becomes 0.38 and 0.1 becomes 0.05.
  darker.setHslF(darker.hslHueF(), darker.hslSaturationF(), std::clamp(darker.lightnessF() - 0.12, 0.05, 0.9),
                 darker.alphaF());
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // At a width of 100 the tails span 18 to 48 and 52 to 82, each notched in the middle up to 78 %
  // of the height.
  for (const auto& [x0, colour] : {std::pair<double, QColor>{0.18 * w, colour_}, {0.52 * w, darker}}) {
    QPainterPath tail;
    tail.moveTo(x0, 0);
    tail.lineTo(x0 + 0.3 * w, 0);
    tail.lineTo(x0 + 0.3 * w, h);
    tail.lineTo(x0 + 0.15 * w, 0.78 * h);
    tail.lineTo(x0, h);
    tail.closeSubpath();
    p.fillPath(tail, colour);
  }
  p.restore();
}

}  // namespace qor
