#include "app/core/kit/v3/kit_v3_pattern_art.h"

// What the art shows at a point, for the marks painter.

namespace qor {

QColor KitV3PatternArt::groundAt(QPointF) const { return ground(); }
bool KitV3PatternArt::busyAt(QPointF) const { return false; }
QList<QColor> KitV3PatternArt::linesOver() const { return {}; }

}  // namespace qor
