#pragma once

#include "app/core/theme/qor_tokens.h"

#include <QRectF>

class QPainter;

namespace qor {

// The house's pressable surface in a rounded rectangle: the primary colour's
// ink while hovered (stronger while down) and the focus ring while focused.
void paintQorPressInk(QPainter& painter, const QRectF& area, bool hovered, bool down, bool focused);

// The keyboard focus ring: a QorSize::focusRing line in the primary colour
// whose centre runs on `area`'s edge, the corners rounded by `radius`
// (clamped to what the box can take).
void paintQorFocusRing(QPainter& painter, const QRectF& area, qreal radius = QorRadius::md);

}  // namespace qor
