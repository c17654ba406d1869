#pragma once

#include "app/core/kit/kit_layers.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRectF>

#include <optional>

class QPainter;

namespace qor {

// Places and paints a layered section's symbol.
class KitSymbolLayer {
 public:
  // One square box per symbol instance; possibly empty.
  static QList<QRectF> boxes(const KitSection& section, const QRectF& bounds, KitSide side);
  static void paint(QPainter& p, const QPainterPath& region, const KitSection& section, KitSide side,
                    const QPainterPath& body, const QColor& colour, bool mirrored,
                    const std::optional<QColor>& outline = std::nullopt);
};

}  // namespace qor
