#include "app/core/kit/kit_painter_hooks.h"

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

size_t qHash(const KitCrest& c, size_t seed) {
  return ::qHash(QJsonDocument(c.spec).toJson(QJsonDocument::Compact), seed);
}

}  // namespace qor
