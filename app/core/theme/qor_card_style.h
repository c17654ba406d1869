#pragma once

#include "app/core/theme/qor_card_decoration.h"

#include <QMargins>

class QPainter;
class QRectF;

namespace qor {

// A card: its box (background, border, corners, shadow) and the padding
// between the box's edge and what it holds. Built by QorStyles::card().
struct QorCardStyle {
  CardDecoration decoration;
  QMargins padding;

  // Paints the box so that its outer edge is `rect`.
  void paint(QPainter& painter, const QRectF& rect) const;
  // Where the card's content goes inside a card whose outer edge is `rect`.
  QRectF contentRect(const QRectF& rect) const;

  bool operator==(const QorCardStyle&) const = default;
};

}  // namespace qor
