/*
 * Holds the two installable painter callbacks in function-local statics, which are built on first
 * use and so can be set during static initialisation.
 */
#include "app/core/kit/kit_painter_hooks.h"

#include <QHashFunctions>
#include <QJsonDocument>

namespace qor {

namespace {
KitCrestPaintFn& crestFn() {
  static KitCrestPaintFn fn;
  return fn;
}
KitV3PaintFn& v3Fn() {
  static KitV3PaintFn fn;
  return fn;
}
}  // namespace

void setKitCrestPainter(KitCrestPaintFn fn) {
  crestFn() = std::move(fn);
}
const KitCrestPaintFn& kitCrestPainter() {
  return crestFn();
}
void setKitV3Painter(KitV3PaintFn fn) {
  v3Fn() = std::move(fn);
}
const KitV3PaintFn& kitV3Painter() {
  return v3Fn();
}

// Colours enter as 8-bit RGBA, coarser than the equality test; equal crests still hash alike.
size_t qHash(const KitCrest& c, size_t seed) {
  QtPrivate::QHashCombine combine;
  seed = combine(seed, QJsonDocument(c.spec).toJson(QJsonDocument::Compact));
  for (const QColor& colour : c.colours) seed = combine(seed, colour.rgba());
  seed = combine(seed, c.tertiarySet);
  return combine(seed, c.quaternarySet);
}

// The pointer leads into this object's own list and is valid only while that list is unchanged.
const KitSponsor* KitV3Marks::at(KitSponsorZone zone) const {
  for (const KitSponsor& s : sponsors)
    if (s.zones().contains(zone)) return &s;
  return nullptr;
}

}  // namespace qor
