#pragma once

#include <QRectF>

class QPainter;

namespace qor {

// The house's pressable surface in a rounded rectangle: the primary colour's
// ink while hovered (stronger while down) and the focus ring while focused.
void paintQorPressInk(QPainter& painter, const QRectF& area, bool hovered, bool down, bool focused);

}  // namespace qor
