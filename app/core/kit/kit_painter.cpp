/*
 * Paints one side of a jersey in box coordinates, back to front. The sized entry point scales the
 * painter and picks a detail level, then the nominal one offers the job to the installed pattern
 * engine. If that declines or does not apply, the garment is drawn from a classic template or from
 * layers, then shaded, and sponsors and logos go on top. The methods only read the fields, and
 * changes to the painter's state are bracketed by save and restore.
 */
#include "app/core/kit/kit_painter.h"

#include "app/core/kit/kit_layer_painter.h"
#include "app/core/kit/kit_shapes.h"
#include "app/core/kit/kit_text.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qor {

using namespace kitshape;

namespace {

QRectF lrtb(double l, double t, double r, double b) {
  return QRectF(QPointF(l, t), QPointF(r, b));
}

// The largest square that fits, sharing the centre: a slot of 8.64 by 7.104 gives a square of
// 7.104.
QRectF squareIn(const QRectF& r) {
  const double s = std::min(r.width(), r.height());
  return QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
}

// Compares the identity of the image data rather than pixels, so two separate decodings of one
// picture count as different and cost a repaint.
bool sameImage(const std::optional<QImage>& a, const std::optional<QImage>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || a->cacheKey() == b->cacheKey();
}

}  // namespace

bool KitPainter::logosEqual(const KitLogos& a, const KitLogos& b) {
  for (KitLogoSlot s : allKitLogoSlots()) {
    // Presence is checked first because value() returns a default for a missing slot, which could
    // pass for a stored kind.
    if (a.contains(s) != b.contains(s)) return false;
    if (a.contains(s) && a.value(s) != b.value(s)) return false;
  }
  return true;
}

// A fixed lod wins. Otherwise flat quality gives tiny at any width, while shaded quality gives
// tiny below 80, small from 80 to just under 200, and full from 200, so a shaded kit 150 wide is
// small.
KitV3Lod KitPainter::lodFor(double width) const {
  if (lod) return *lod;
  if (quality == KitQuality::flat || width < 80) return KitV3Lod::tiny;
  return width < 200 ? KitV3Lod::small : KitV3Lod::full;
}

void KitPainter::paint(QPainter& p, const QSizeF& size) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.scale(size.width() / kWidth, size.height() / kHeight);
  paintNominal(p, lodFor(size.width()));
  p.restore();
}

void KitPainter::paintNominal(QPainter& p) const {
  // No painted width is known here, so shaded quality without a fixed lod goes straight to full.
  paintNominal(p, lod ? *lod : (quality == KitQuality::flat ? KitV3Lod::tiny : KitV3Lod::full));
}

void KitPainter::paintNominal(QPainter& p, KitV3Lod level) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  // Everything below takes colours, template and layers from this side's rendition, not from the
  // field.
  const KitRendition r = rendition.forSide(side);
  const bool shaded = quality == KitQuality::shaded;
  if (r.v3 && kitV3Painter()) {
    // A logo image takes precedence over a designed crest; with neither, the crest callback stays
    // empty.
    KitV3Marks marks{sponsors, sponsorImages, {}, fontFamily};
    if (logoImage) {
      marks.crest = [this](QPainter& q, const QRectF& rect) { paintLogoImage(q, rect); };
    } else if (crest && kitCrestPainter()) {
      marks.crest = [this](QPainter& q, const QRectF& rect) {
        kitCrestPainter()(q, rect, *crest, fontFamily, monogram);
      };
    }
    // On false, control falls through to the drawing below with the same painter, so the engine
    // must have left nothing behind.
    if (kitV3Painter()(p, *r.v3, side, level, marks, shaded)) {
      p.restore();
      return;
    }
  }
  if (!r.layers) {
    const QPainterPath body = bodyPath(side);
    // Goes down before the garment so that the body and sleeves cover its inner part.
    if (shaded) KitLayerPainter::dropShadow(p, torsoPath(side));
    p.fillPath(body, toQColor(r.colourOf(KitZone::body)));
    const QColor sleeves = toQColor(r.colourOf(KitZone::sleeves));
    p.fillPath(leftSleevePath(), sleeves);
    p.fillPath(rightSleevePath(), sleeves);
    p.save();
    // Confines the side strips and the pattern to the body outline; many patterns fill rectangles
    // as wide as the whole box.
    p.setClipPath(body, Qt::IntersectClip);
    const QColor sides = toQColor(r.colourOf(KitZone::sides));
    p.fillRect(lrtb(18.24, 36, 25.92, 110.4), sides);
    p.fillRect(lrtb(70.08, 36, 77.76, 110.4), sides);
    // These templates differ between left and right, so the back flips them with x becoming 96 -
    // x. The half painted from 48 to 96 on the front then lands on 0 to 48, the same half of the
    // garment seen from behind.
    const bool mirrored =
        side == KitSide::back && (r.kitTemplate == KitTemplate::halves || r.kitTemplate == KitTemplate::quarters ||
                                  r.kitTemplate == KitTemplate::sash);
    p.save();
    if (mirrored) {
      p.translate(96, 0);
      p.scale(-1, 1);
    }
    paintPattern(p, r);
    p.restore();
    p.restore();
    // Stroked after the clip is lifted, otherwise the part of the line outside the body would be
    // cut off.
    QPen collar(toQColor(r.colourOf(KitZone::collar)), 4);
    collar.setCapStyle(Qt::RoundCap);
    p.strokePath(collarPath(side), collar);
    // Shading comes before sponsors and logos, so it does not tint them.
    if (shaded) KitLayerPainter::shade(p, side, body, torsoPath(side));
    paintSponsors(p, r);
    paintLogos(p, r, false);
  } else {
    KitLayerPainter::paint(p, r, side, shaded);
    if (shaded) KitLayerPainter::shade(p, side, KitLayerPainter::softBody(side), KitLayerPainter::softTorso(side));
    paintSponsors(p, r);
    paintLogos(p, r, true);
  }
  p.restore();
}

// Draws the template in the pattern colour over the body; the caller has already set the clip and
// any mirroring. Out-of-range parameters are clamped or wrapped, not rejected.
void KitPainter::paintPattern(QPainter& p, const KitRendition& r) const {
  QColor paint = toQColor(r.colourOf(KitZone::pattern));
  paint.setAlphaF(std::clamp(r.params.opacity, 0.0, 1.0));
  const double s = std::clamp(r.params.scale, 0.5, 2.0);
  // The remainder of a negative number is negative in C++, hence the second step: -30 becomes 330.
  const int deg = ((r.params.angle % 360) + 360) % 360;
  const double th = deg * M_PI / 180;
  p.setPen(Qt::NoPen);
  switch (r.kitTemplate) {
    case KitTemplate::solid:
      break;
    case KitTemplate::centreStripe:
      p.fillRect(lrtb(48 - 6.72 * s, 12, 48 + 6.72 * s, 110.4), paint);
      break;
    case KitTemplate::hoops: {
      // Scale changes the number of hoops, not their height: 0.5 gives 3, 1 gives 4 and 2 gives 6.
      const int n = std::clamp(int(std::round((s - 0.5) * 2 + 3)), 2, 6);
      // Equal gaps above, between and below the hoops fill the 72 units from 38.4 to 110.4. With 4
      // hoops the gap is (72 - 28.8) / 5 = 8.64, so the first starts at 47.04 and the last ends at
      // 101.76.
      const double g = (72 - 7.2 * n) / (n + 1);
      for (int i = 0; i < n; ++i) p.fillRect(QRectF(0, 38.4 + g + i * (g + 7.2), 96, 7.2), paint);
      break;
    }
    case KitTemplate::panels: {
      QPainterPath q;
      q.addPolygon(QPolygonF({{21.12, 12}, {74.88, 12}, {75.84, 50.4}, {20.16, 50.4}}));
      q.closeSubpath();
      p.fillPath(q, paint);
      break;
    }
    case KitTemplate::chevron: {
      QPen pen(paint, 6 * s);
      pen.setJoinStyle(Qt::MiterJoin);
      // The angle only deepens the chevrons and does not turn them: the arms span 12 units in
      // height at 0 degrees and 21.6 at 90.
      const double d = 9.6 * std::abs(std::sin(th));
      for (int i = 0; i < 3; ++i) {
        const double y0 = 45.6 + 19.2 * i, y1 = y0 + 12 + d;
        QPainterPath v;
        // Points down on the front and up on the back.
        if (side == KitSide::front) {
          v.moveTo(13.44, y0);
          v.lineTo(48, y1);
          v.lineTo(82.56, y0);
        } else {
          v.moveTo(13.44, y1);
          v.lineTo(48, y0);
          v.lineTo(82.56, y1);
        }
        p.strokePath(v, pen);
      }
      break;
    }
    case KitTemplate::halves:
      p.fillRect(lrtb(48, 0, 96, 120), paint);
      break;
    case KitTemplate::sash:
      p.save();
      p.translate(48, 60);
      p.rotate(deg);
      // Reaches 96 units either way from the centre, beyond the 76.8 to a box corner, so the ends
      // stay out of sight at any angle.
      p.fillRect(lrtb(-96, -8.64 * s, 96, 8.64 * s), paint);
      p.restore();
      break;
    case KitTemplate::fade: {
      // The gradient runs from clear to full colour. At 0 degrees it goes from the bottom edge to
      // the top, at 90 from the left edge to the right.
      QLinearGradient g(QPointF(48 - 48 * std::sin(th), 60 + 60 * std::cos(th)),
                        QPointF(48 + 48 * std::sin(th), 60 - 60 * std::cos(th)));
      // The same colour with zero alpha, so only the opacity changes along the fade.
      QColor clear = paint;
      clear.setAlpha(0);
      g.setColorAt(0, clear);
      g.setColorAt(1, paint);
      p.fillRect(QRectF(0, 0, 96, 120), g);
      break;
    }
    case KitTemplate::bands:
      // Five fixed bands with gaps of 2.016 between them, from 48 to 72.864; scale and angle have
      // no effect.
      for (int i = 0; i < 5; ++i) p.fillRect(QRectF(0, 48 + 5.376 * i, 96, 3.36), paint);
      break;
    case KitTemplate::quarters:
      p.fillRect(lrtb(48, 0, 96, 60), paint);
      p.fillRect(lrtb(0, 60, 48, 120), paint);
      break;
    case KitTemplate::pinstripes:
      p.save();
      p.translate(48, 60);
      p.rotate(deg);
      // Scale widens the spacing while the stripes stay 1.728 wide: they repeat every 8.64 units
      // at scale 1 and every 17.28 at scale 2.
      for (double x = -96; x <= 96; x += 8.64 * s) p.fillRect(lrtb(x, -120, x + 1.728, 120), paint);
      p.restore();
      break;
    case KitTemplate::blocks:
      // Only the upper block follows the scale, ending at 55.2 for scale 1; the lower one is
      // fixed.
      p.fillRect(lrtb(0, 36, 96, 36 + 19.2 * s), paint);
      p.fillRect(lrtb(0, 96, 96, 110.4), paint);
      break;
  }
}

void KitPainter::paintLogoImage(QPainter& p, const QRectF& rect) const {
  if (!logoImage || logoImage->isNull()) return;
  p.save();
  QPainterPath oval;
  oval.addEllipse(rect);
  // Intersects with the clip already set, so a logo on a sleeve stays inside the sleeve outline.
  p.setClipPath(oval, Qt::IntersectClip);
  const int w = logoImage->width(), h = logoImage->height(), side = std::min(w, h);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // Takes the centred square of the source to avoid distortion in a square slot: an image of 200
  // by 100 is read from x 50 to 150.
  p.drawImage(rect, *logoImage, QRectF((w - side) / 2.0, (h - side) / 2.0, side, side));
  p.restore();
}

// Fills one slot with the first thing available: for a crest slot the logo image, then the
// designed crest, and for any remaining case the monogram. The plate is used only behind the
// monogram.
void KitPainter::paintSlot(QPainter& p, QRectF rect, KitLogoKind kind, const QColor& background,
                           const std::optional<QColor>& plate, bool centred) const {
  // The caller has moved the origin to the slot's centre and turned the painter, so the rectangle
  // must surround the origin.
  if (centred) rect.moveCenter(QPointF(0, 0));
  const QRectF square = squareIn(rect);
  if (kind == KitLogoKind::crest && logoImage && !logoImage->isNull()) {
    paintLogoImage(p, square);
    return;
  }
  if (kind == KitLogoKind::crest && crest && kitCrestPainter()) {
    kitCrestPainter()(p, square, *crest, fontFamily, monogram);
    return;
  }
  if (monogram.isEmpty()) return;
  const double H = rect.height();
  const bool isSquare = std::abs(rect.width() - rect.height()) < 1e-9;
  // Text height follows the slot: 0.8 of it in an oblong slot, and in a square one 0.6 for up to
  // two characters or 0.46 for more.
  const double size = !isSquare ? 0.8 * H : (monogram.size() <= 2 ? 0.6 * H : 0.46 * H);
  const KitTextRun run(monogram, size, 0.2, fontFamily, kitOnColor(plate.value_or(background)));
  const QSizeF t = run.size();
  // Empty text would make the divisions below divide by zero.
  if (t.width() <= 0 || t.height() <= 0) return;
  // Shrinks text that is too wide or too high but does not enlarge it: text twice as wide as the
  // slot gives 0.5.
  const double k = std::min({rect.width() / t.width(), H / t.height(), 1.0});
  if (plate) {
    // The plate fits the shrunken text, with padding of 0.14 of the slot height at each side and
    // 0.09 above and below.
    const double w = t.width() * k + 0.28 * H, h = t.height() * k + 0.18 * H;
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect.center().x() - w / 2, rect.center().y() - h / 2, w, h), 0.14 * H, 0.14 * H);
    p.fillPath(rounded, *plate);
  }
  p.save();
  p.translate(rect.center());
  p.scale(k, k);
  run.draw(p, -t.width() / 2, -t.height() / 2);
  p.restore();
}

// The chest slot is drawn on the front only, the back slot on the back only, and the sleeve slot
// on both. A slot missing from the map counts as none.
void KitPainter::paintLogos(QPainter& p, const KitRendition& r, bool layered) const {
  auto kindOf = [this](KitLogoSlot s) { return logos.value(s, KitLogoKind::none); };
  auto plateFor = [&](const QRectF& rect, bool sleeve) -> std::optional<QColor> {
    if (!layered) return std::nullopt;
    return KitLayerPainter::logoPlate(r, side, rect, sleeve);
  };
  auto backgroundAt = [&](const QRectF& rect) {
    return layered ? KitLayerPainter::colorAt(r, side, rect.center()) : toQColor(r.colourOf(KitZone::body));
  };
  if (side == KitSide::front && kindOf(KitLogoSlot::chest) != KitLogoKind::none) {
    const QRectF slot = chestSlot();
    paintSlot(p, slot, kindOf(KitLogoSlot::chest), backgroundAt(slot), plateFor(slot, false));
  }
  if (kindOf(KitLogoSlot::sleeve) != KitLogoKind::none) {
    const std::optional<QColor> plate = plateFor(sleeveSlot(side), true);
    const TurnedSlot slot = sleeveLogoSlot(side);
    p.save();
    // The sleeve outline is in box coordinates, so the clip must be set before the painter is
    // moved and turned.
    p.setClipPath(side == KitSide::front ? rightSleevePath() : leftSleevePath(), Qt::IntersectClip);
    p.translate(slot.centre);
    // The slot's angle is in radians, while QPainter turns in degrees.
    p.rotate(slot.angle * 180 / M_PI);
    paintSlot(p, QRectF(0, 0, 8.64, 7.104), kindOf(KitLogoSlot::sleeve), toQColor(r.colourOf(KitZone::sleeves)), plate,
              true);
    p.restore();
  }
  if (side == KitSide::back && kindOf(KitLogoSlot::back) != KitLogoKind::none) {
    const QRectF slot = backSlot();
    paintSlot(p, slot, kindOf(KitLogoSlot::back), backgroundAt(slot), plateFor(slot, false));
  }
}

// Prepares the colours the sponsor layer asks for by zone and hands the drawing over to it.
void KitPainter::paintSponsors(QPainter& p, const KitRendition& r) const {
  if (sponsors.isEmpty()) return;
  QList<QColor> palette = sponsorPalette;
  // Without a sponsor palette, the colours of the kit's own zones stand in, in zone order.
  if (palette.isEmpty())
    for (KitZone z : allKitZones()) palette.append(toQColor(r.colourOf(z)));
  const bool layered = r.layers.has_value();
  // The colour behind a sponsor. In a layered design a sleeve without a slot counts as secondary,
  // and a side without one takes the colour found at the rectangle's centre.
  auto zoneColor = [&](KitSponsorZone zone, const QRectF& rect) -> QColor {
    if (!layered) {
      if (zone == KitSponsorZone::sleeve) return toQColor(r.colourOf(KitZone::sleeves));
      if (zone == KitSponsorZone::side) return toQColor(r.colourOf(KitZone::sides));
      return toQColor(r.colourOf(KitZone::body));
    }
    const KitParts& parts = r.layers->parts;
    if (zone == KitSponsorZone::sleeve)
      return toQColor(r.slotColour(parts.sleeves.slot.value_or(PaletteSlot::secondary)));
    if (zone == KitSponsorZone::side && parts.sides.slot) return toQColor(r.slotColour(*parts.sides.slot));
    return KitLayerPainter::colorAt(r, side, rect.center());
  };
  // A plate in the zone's own colour separates a sponsor from a pattern. Classic sleeves, solid
  // and fade kits get none, nor do layered sides that have a colour slot but no pattern.
  auto plateFor = [&](KitSponsorZone zone, const QRectF& rect) -> std::optional<QColor> {
    if (!layered) {
      if (zone == KitSponsorZone::sleeve || r.kitTemplate == KitTemplate::solid || r.kitTemplate == KitTemplate::fade)
        return std::nullopt;
      return toQColor(r.colourOf(zone == KitSponsorZone::side ? KitZone::sides : KitZone::body));
    }
    const KitPart& sides = r.layers->parts.sides;
    if (zone == KitSponsorZone::side && sides.slot) {
      if (!sides.pattern) return std::nullopt;
      return toQColor(r.slotColour(*sides.slot));
    }
    return KitLayerPainter::logoPlate(r, side, rect, zone == KitSponsorZone::sleeve);
  };
  KitSponsorLayer::paintJersey(p, fontFamily, sponsorImages, layered, palette, plateFor, side, sponsors, zoneColor);
}

// Compares every field, so a field added to the struct must be added here too or its changes will
// not trigger a repaint.
bool KitPainter::shouldRepaint(const KitPainter& old) const {
  return !(rendition == old.rendition) || side != old.side || quality != old.quality || monogram != old.monogram ||
         lod != old.lod || fontFamily != old.fontFamily || !sameImage(logoImage, old.logoImage) ||
         !(crest == old.crest) || !logosEqual(logos, old.logos) || !(sponsors == old.sponsors) ||
         sponsorPalette != old.sponsorPalette || !KitSponsorLayer::imagesEqual(sponsorImages, old.sponsorImages);
}

}  // namespace qor
