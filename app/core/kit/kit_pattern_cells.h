#pragma once

#include "app/core/kit/kit_enums.h"

#include <QColor>
#include <QPainterPath>

#include <functional>
#include <optional>

class QPainter;

namespace qor {

// Fills any path of a layered kit with one of the patterns: repeating cells
// on a lattice turned about the box centre, or a gradient for fade.
class KitPatternCells {
 public:
  struct Lattice {
    double cellWidth = 0;
    double rowHeight = 0;
    double rowShift = 0;
    // Adds one cell at corner (x, y) of row j and column k to paths A and B.
    std::function<void(double x, double y, int row, int col, QPainterPath& a, QPainterPath& b)> buildCell;
    bool secondOnTop = false;
  };

  static void paint(QPainter& p, const QPainterPath& path, KitPattern pattern, const QColor& colour,
                    const std::optional<QColor>& second, int angle = 0, double opacity = 1.0, double tiling = 1.0);
  // Throws std::invalid_argument("fade is not tiled") for fade.
  static Lattice lattice(KitPattern pattern, double tiling);
};

}  // namespace qor
