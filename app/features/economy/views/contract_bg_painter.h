#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

namespace qor {

// The contract card's drawn ground, in its tier's accent: the fill (a fixed
// deep slate on a dark palette, the surface colour on a light one), fine
// hatching at 45 degrees, four corner brackets set 8 in, and the faint
// product mark "QOR" centred.
struct ContractBgPainter {
  QColor accent;
  void paint(QPainter& painter, QSizeF size) const;
};

}  // namespace qor
