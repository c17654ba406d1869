/*
 * Paints the designer's section map, pattern swatches, emblems and kit pictures into a box of the
 * size given. Each paint() returns at once for an empty size and works between save() and
 * restore(), so the caller's painter state survives. shouldRepaint() compares a painter with the
 * one it replaces, which lets a widget skip a needless update. thumbPictureKey() makes a key of
 * the kind KitPicturePainter looks up in the shared picture cache.
 */
#include "app/features/team_look/widgets/kit_designer/designer_painters.h"

#include "app/core/kit/kit_partition_geometry.h"
#include "app/core/kit/kit_pattern_cells.h"
#include "app/core/kit/kit_shapes.h"
#include "app/core/team_identity/emblems/emblem_library.h"

#include <QPainter>
#include <QPen>

namespace qor {
namespace {

// Kit geometry lives in the 96 x 120 box; the canvas is stretched to it.
void scaleToKitBox(QPainter& p, const QSizeF& size) {
  // Width and height scale separately: 48 x 60 halves both, while a box of another ratio stretches
  // the drawing.
  p.scale(size.width() / kitshape::kWidth, size.height() / kitshape::kHeight);
}

}  // namespace

void SectionMapPainter::paint(QPainter& p, const QSizeF& size) const {
  if (size.isEmpty()) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  scaleToKitBox(p, size);
  const QList<QPainterPath> regions = KitPartitionGeometry::regions(stack.partition, stack.angle, stack.size);
  // The whole torso is filled first, so any spot the regions leave uncovered shows the plain
  // colour. An index in `selected` that matches no region highlights none.
  p.fillPath(kitshape::torsoPath(), fill);
  QPen pen(outline, 2);
  pen.setJoinStyle(Qt::RoundJoin);
  for (int i = 0; i < regions.size(); ++i) {
    p.fillPath(regions[i], i == selected ? highlight : fill);
    p.strokePath(regions[i], pen);
  }
  p.restore();
}

bool SectionMapPainter::shouldRepaint(const SectionMapPainter& old) const {
  return !(stack == old.stack) || selected != old.selected || highlight != old.highlight;
}

void PatternSwatchPainter::paint(QPainter& p, const QSizeF& size) const {
  if (size.isEmpty()) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(QRectF(QPointF(0, 0), size), base);
  // The chest of the nominal box, 40 x 30 units, fills the swatch's width.
  const double s = size.width() / 40.0;
  // At 64 x 48 the scale is 1.6. Scaling comes before the shift, so the shift counts in kit units
  // and brings the chest's corner (28, 45) to the swatch's origin.
  p.scale(s, s);
  p.translate(-28, -45);
  QPainterPath chest;
  chest.addRect(QRectF(28, 45, 40, 30));
  KitPatternCells::paint(p, chest, pattern, patternColor, patternColor2);
  p.restore();
}

bool PatternSwatchPainter::shouldRepaint(const PatternSwatchPainter& old) const {
  return pattern != old.pattern || base != old.base || patternColor != old.patternColor ||
         patternColor2 != old.patternColor2;
}

void EmblemPainter::paint(QPainter& p, const QSizeF& size) const {
  if (size.isEmpty()) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  EmblemLibrary::paint(p, emblemId, QRectF(QPointF(0, 0), size), color);
  p.restore();
}

bool EmblemPainter::shouldRepaint(const EmblemPainter& old) const {
  return emblemId != old.emblemId || color != old.color;
}

void KitPicturePainter::paint(QPainter& p, const QSizeF& size) const {
  if (size.isEmpty()) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The cache records on a miss and blits a raster of the picture where the
  // painter only scales, so a strip of thumbnails repaints by replaying.
  KitPictureCache::instance().draw(p, key, QRectF(QPointF(0, 0), size));
  p.restore();
}

bool KitPicturePainter::shouldRepaint(const KitPicturePainter& old) const {
  return !(key == old.key);
}

// The width enters the key only through the limit of 64: thumbnails 64 and 200 wide share one key
// for the same rendition, while 63 asks for the flat picture.
KitPictureKey thumbPictureKey(const KitRendition& rendition, double width) {
  KitPictureKey key;
  key.rendition = rendition;
  for (KitLogoSlot slot : allKitLogoSlots()) key.logos.insert(slot, KitLogoKind::none);
  key.quality = width >= 64 ? KitQuality::shaded : KitQuality::flat;
  key.side = KitSide::front;
  return key;
}

}  // namespace qor
