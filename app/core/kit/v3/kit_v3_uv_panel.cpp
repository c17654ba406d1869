#include "app/core/kit/v3/kit_v3_painter.h"

// Generated kits painted into the two kit-texture layouts.

namespace qor {

QImage KitV3Painter::uvTexture(const KitV3Look&, const KitV3Marks&, double) { return {}; }
QImage KitV3Painter::uvTextureV3(const KitV3Look&, const KitV3Marks&, double) { return {}; }
void KitV3Painter::paintUvPanel(QPainter&, const KitV3Look&, KitSide, const KitV3Marks&) {}
void KitV3Painter::paintUvPanelV3(QPainter&, const KitV3Look&, KitSide, const KitV3Marks&) {}
QTransform KitV3Painter::toNominal() { return {}; }

}  // namespace qor
