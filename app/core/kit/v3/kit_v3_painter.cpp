#include "app/core/kit/v3/kit_v3_painter.h"

namespace qor {

void KitV3Painter::paintNominal(QPainter&, const KitV3Look&, KitSide, KitV3Lod, const KitV3Marks&, bool) {}
void KitV3Painter::paintDesign(QPainter&, const KitV3Look&, KitSide, KitV3Lod, const KitV3Marks&, bool) {}
void installKitV3Painter() {}

}  // namespace qor
