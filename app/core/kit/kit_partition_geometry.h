#pragma once

#include "app/core/kit/kit_enums.h"

#include <QList>
#include <QPainterPath>
#include <QString>

#include <optional>

namespace qor {

// The regions of the jersey body that a stack's partition divides it into:
// region i is coloured by section i. Cached by partition, angle, size, side
// and body key (at most 129 lists).
class KitPartitionGeometry {
 public:
  // Without a body the angular body outline of the side is used, keyed "box".
  static QList<QPainterPath> regions(KitPartition partition, int angle, double size, KitSide side = KitSide::front,
                                     const std::optional<QPainterPath>& body = std::nullopt,
                                     const QString& bodyKey = QStringLiteral("box"));
  // The shapes of a partition before turning.
  static QList<QPainterPath> baseShapes(KitPartition partition, double size);
  // Rotates a path about the box centre (48, 60); clockwise on screen.
  static QPainterPath turn(const QPainterPath& path, int degrees);
  // Reflects a path about x = 48.
  static QPainterPath mirror(const QPainterPath& path);
  // Tests: empties the cache.
  static void clearCache();
  static int cacheSize();
};

}  // namespace qor
