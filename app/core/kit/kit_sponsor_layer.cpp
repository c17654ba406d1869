/*
 * Places sponsor logos and names on the jersey and bibs, fits them to their space and picks
 * colours that can be read. For a jersey side, paintJersey takes each placement, finds its
 * sponsor, ground colour, plate and image, and hands them to paintPlaced, which settles the
 * colours. layoutMark then computes sizes around the mark's own centre, and paintLayout moves,
 * turns and draws the result. paintMark takes a shorter way through the same two steps, with the
 * caller's ink and no plate.
 */
#include "app/core/kit/kit_sponsor_layer.h"

#include "app/core/kit/kit_layer_painter.h"
#include "app/core/kit/kit_shapes.h"

#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// About -35.5 degrees. With y downwards a negative angle rises to the right, as the left sleeve
// does; the right sleeve uses the opposite sign.
double sleeveAngle() {
  static const double a = std::atan2(-9.6, 13.44);
  return a;
}

KitSponsorPlacement band(QRectF box, KitSponsorZone zone) {
  return {0, box.center(), KitSponsorClip::body, box.width(), box.height(), zone};
}

// Length runs along the text, so after a quarter turn it is the box's height: a strip 3.264 wide
// and 48 high gives length 48 and thickness 3.264.
KitSponsorPlacement sidePlace(QRectF box, double angle) {
  return {angle, box.center(), KitSponsorClip::body, box.height(), box.width(), KitSponsorZone::side};
}

QRectF lrtb(double l, double r, double t, double b) {
  return QRectF(QPointF(l, t), QPointF(r, b));
}

// Takes the palette colour with the highest contrast, the earlier one on a tie. If even that stays
// under the threshold, or the palette is empty, black or white is used instead.
QColor bestAgainst(const QColor& against, const QList<QColor>& palette, double threshold) {
  double best = -1;
  QColor pick;
  for (const QColor& c : palette) {
    const double k = kitContrast(c, against);
    if (k > best) {
      best = k;
      pick = c;
    }
  }
  if (best >= threshold) return pick;
  return kitOnColor(against);
}

}  // namespace

// Turns about the mark's own centre and then moves; in the other order the mark would swing around
// the jersey's origin.
QList<QPointF> KitMarkLayout::corners() const {
  const double c = std::cos(angle), s = std::sin(angle);
  QList<QPointF> out;
  for (QPointF q : {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()})
    out.append(QPointF(q.x() * c - q.y() * s, q.x() * s + q.y() * c) + center);
  return out;
}

// Sponsors take the left sleeve of the picture at the front and the right one at the back,
// opposite to kitshape::sleeveLogoSlot, so the two do not share a sleeve.
KitSponsorPlacement KitSponsorLayer::sleevePlacement(KitSide side) {
  if (side == KitSide::front)
    return {sleeveAngle(), {16.75, 24.5}, KitSponsorClip::leftSleeve, 14, 7, KitSponsorZone::sleeve};
  return {-sleeveAngle(), {79.25, 24.5}, KitSponsorClip::rightSleeve, 14, 7, KitSponsorZone::sleeve};
}

QList<KitSponsorPlacement> KitSponsorLayer::jerseyZones(KitSide side) {
  const bool front = side == KitSide::front;
  // Both side strips carry the same zone, so one side sponsor is painted twice, reading upwards on
  // the left and downwards on the right.
  return {front ? band(lrtb(26.88, 69.12, 60, 73.2), KitSponsorZone::chest)
                : band(lrtb(26.88, 69.12, 22.8, 32.4), KitSponsorZone::back),
          sleevePlacement(side), sidePlace(lrtb(22.272, 25.536, 48, 96), -M_PI / 2),
          sidePlace(lrtb(70.464, 73.728, 48, 96), M_PI / 2)};
}

QList<QRectF> KitSponsorLayer::bibZones() {
  QList<QRectF> out;
  for (auto [l, r] : {std::pair{24.96, 45.12}, std::pair{50.88, 71.04}}) {
    // Trims 8% from each end: 24.96 to 45.12 becomes about 26.57 to 43.51.
    const double inset = (r - l) * 0.08;
    out.append(lrtb(l + inset, r - inset, 156, 176));
  }
  return out;
}

QRectF KitSponsorLayer::placementBounds(const KitSponsorPlacement& place) {
  KitMarkLayout l;
  l.center = place.center;
  l.angle = place.angle;
  l.rect = QRectF(-place.length / 2, -place.thickness / 2, place.length, place.thickness);
  const QList<QPointF> c = l.corners();
  double x0 = c[0].x(), x1 = x0, y0 = c[0].y(), y1 = y0;
  for (const QPointF& q : c) {
    x0 = std::min(x0, q.x()), x1 = std::max(x1, q.x()), y0 = std::min(y0, q.y()), y1 = std::max(y1, q.y());
  }
  return lrtb(x0, x1, y0, y1);
}

std::optional<KitSponsor> KitSponsorLayer::sponsorAt(const QList<KitSponsor>& sponsors, KitSponsorZone zone) {
  for (const KitSponsor& s : sponsors)
    if (s.zones().contains(zone)) return s;
  return std::nullopt;
}

QColor KitSponsorLayer::wordmarkColorFor(const QColor& ground, const QList<QColor>& palette) {
  return bestAgainst(ground, palette, 3.0);
}

QColor KitSponsorLayer::plateForInk(const QColor& ink, const QList<QColor>& palette) {
  return bestAgainst(ink, palette, 4.5);
}

// Equal sizes plus a match for each key of `a` mean equal key sets. cacheKey compares image
// identity without reading pixels, so the same picture loaded twice counts as different.
bool KitSponsorLayer::imagesEqual(const KitSponsorImages& a, const KitSponsorImages& b) {
  if (a.size() != b.size()) return false;
  for (auto it = a.begin(); it != a.end(); ++it) {
    auto other = b.constFind(it.key());
    if (other == b.constEnd() || other->cacheKey() != it->cacheKey()) return false;
  }
  return true;
}

// "North Wind Racing" gives "NW" and "Acme" gives "AC"; a blank name gives an empty text, which
// layoutMark skips.
QString KitSponsorLayer::initials(const QString& name) {
  static const QRegularExpression space(QStringLiteral("\\s+"));
  const QStringList parts = name.trimmed().split(space, Qt::SkipEmptyParts);
  if (parts.isEmpty()) return {};
  if (parts.size() >= 2) return (parts[0].left(1) + parts[1].left(1)).toUpper();
  return parts[0].left(2).toUpper();
}

std::optional<KitMarkLayout> KitSponsorLayer::layoutMark(const KitSponsorPlacement& place, const KitSponsor& sponsor,
                                                         const std::optional<QString>& fontFamily,
                                                         const std::optional<QImage>& image, const QColor& ink,
                                                         bool plated) {
  KitMarkLayout out;
  out.center = place.center;
  out.angle = place.angle;
  if (image) {
    const double w = image->width(), h = image->height();
    if (w <= 0 || h <= 0) return std::nullopt;
    // The plate's margin comes out of the space before fitting. A 200 by 100 image in 42.24 by
    // 13.2 is scaled by 0.132 to 26.4 by 13.2; on a plate the margin is 1.584 and the image
    // shrinks to about 20.06 by 10.03.
    const double c = plated ? 0.12 * std::min(place.length, place.thickness) : 0;
    const double f = std::min((place.length - 2 * c) / w, (place.thickness - 2 * c) / h);
    out.imageRect = QRectF(-w * f / 2, -h * f / 2, w * f, h * f);
    out.rect = out.imageRect->adjusted(-c, -c, c, c);
    out.image = image;
    return out;
  }
  // With a plate, 0.78 for the text and twice 0.11 for the margins add up to the full thickness.
  const double s = 0.78 * place.thickness;
  const double p = plated ? 0.11 * place.thickness : 0;
  // The full name is tried first and the initials only if it would become too small; when neither
  // fits, nothing is painted.
  for (const QString& text : {sponsor.name().toUpper(), initials(sponsor.name())}) {
    if (text.isEmpty()) continue;
    KitTextRun run(text, s, 0.04 * place.thickness, fontFamily, ink);
    const QSizeF size = run.size();
    if (size.width() <= 0 || size.height() <= 0) continue;
    // Text is shrunk but never enlarged. On a sleeve 14 by 7 without a plate, s is 5.46: a name 28
    // wide is halved to 2.73 and kept, while one 42 wide drops to 1.82, under the 2.4 limit, and
    // gives way to the initials.
    const double g = std::min({(place.length - 2 * p) / size.width(), (place.thickness - 2 * p) / s, 1.0});
    if (g <= 0 || s * g < 2.4) continue;
    const double w = size.width() * g + 2 * p, h = s * g + 2 * p;
    out.rect = QRectF(-w / 2, -h / 2, w, h);
    out.text = run;
    out.scale = g;
    return out;
  }
  return std::nullopt;
}

void KitSponsorLayer::paintLayout(QPainter& p, const KitMarkLayout& layout, const QPainterPath& clip,
                                  const std::optional<QColor>& plate) {
  p.save();
  // The clip is in jersey coordinates, so it must be set before the painter is moved and turned.
  // Intersecting keeps a clip the caller has already set.
  p.setClipPath(clip, Qt::IntersectClip);
  p.translate(layout.center);
  if (layout.angle != 0) p.rotate(layout.angle * 180 / M_PI);
  if (plate) {
    const double radius = 0.28 * std::min(layout.rect.width(), layout.rect.height());
    QPainterPath rounded;
    rounded.addRoundedRect(layout.rect, radius, radius);
    p.fillPath(rounded, *plate);
  }
  if (layout.image && layout.imageRect) {
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(*layout.imageRect, *layout.image);
  } else if (layout.text) {
    // Scaling comes after the plate because layout.rect is already in final units, while the text
    // run still has its unscaled size.
    p.scale(layout.scale, layout.scale);
    layout.text->draw(p, -layout.text->size().width() / 2, -layout.text->size().height() / 2);
  }
  p.restore();
}

void KitSponsorLayer::paintPlaced(QPainter& p, const KitSponsorPlacement& place, const KitSponsor& sponsor,
                                  std::optional<QColor> plate, const QPainterPath& clip,
                                  const std::optional<QString>& fontFamily, const std::optional<QImage>& image,
                                  const QList<QColor>& palette, const QColor& ground) {
  QColor ink = wordmarkColorFor(plate.value_or(ground), palette);
  // An ink may pass wordmarkColorFor with a contrast of 3.6 and still miss 4.5 here, so the name
  // gets a plate chosen against that ink. The ink is then picked again, since it now has to stand
  // out from the plate. Images get no plate of their own but keep one passed in.
  if (!image && !plate && kitContrast(ink, ground) < 4.5) plate = plateForInk(ink, palette);
  if (plate) ink = wordmarkColorFor(*plate, palette);
  if (auto layout = layoutMark(place, sponsor, fontFamily, image, ink, plate.has_value()))
    paintLayout(p, *layout, clip, plate);
}

void KitSponsorLayer::paintMark(QPainter& p, const QRectF& box, const KitSponsor& sponsor, const QPainterPath& clip,
                                const std::optional<QString>& fontFamily, const std::optional<QImage>& image,
                                const QColor& ink) {
  // The body clip and bib zone only fill the fields: layoutMark does not read them, and the clip
  // used is the path passed in.
  const KitSponsorPlacement place{0,           box.center(), KitSponsorClip::body,
                                  box.width(), box.height(), KitSponsorZone::bib};
  if (auto layout = layoutMark(place, sponsor, fontFamily, image, ink, false))
    paintLayout(p, *layout, clip, std::nullopt);
}

void KitSponsorLayer::paintJersey(QPainter& p, const std::optional<QString>& fontFamily, const KitSponsorImages& images,
                                  bool layered, const QList<QColor>& palette, const PlateFor& plateFor, KitSide side,
                                  const QList<KitSponsor>& sponsors, const ZoneColour& zoneColor) {
  if (sponsors.isEmpty()) return;
  for (const KitSponsorPlacement& place : jerseyZones(side)) {
    const auto sponsor = sponsorAt(sponsors, place.zone);
    if (!sponsor) continue;
    const QRectF bounds = placementBounds(place);
    const QColor ground = zoneColor(place.zone, bounds);
    const std::optional<QColor> plate = plateFor(place.zone, bounds);
    // Stays empty for a wordmark and for a logo whose picture is not in the map; the sponsor's
    // name is then painted instead.
    std::optional<QImage> image;
    if (sponsor->kind() == KitSponsorKind::logo)
      if (auto key = sponsor->imageKey())
        if (auto it = images.constFind(*key); it != images.constEnd()) image = *it;
    QPainterPath clip;
    switch (place.clip) {
      case KitSponsorClip::leftSleeve:
        clip = kitshape::leftSleevePath();
        break;
      case KitSponsorClip::rightSleeve:
        clip = kitshape::rightSleevePath();
        break;
      case KitSponsorClip::body:
        clip = layered ? KitLayerPainter::softBody(side) : kitshape::bodyPath(side);
        break;
    }
    paintPlaced(p, place, *sponsor, plate, clip, fontFamily, image, palette, ground);
  }
}

}  // namespace qor
