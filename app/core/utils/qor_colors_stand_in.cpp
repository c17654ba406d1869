/*
 * Supplies fixed colours as constants, with no shared state, so calls may come in any order.
 */
#include "app/core/utils/qor_colors_stand_in.h"

namespace qor {

// The value is read as alpha, red, green, blue. The leading FF makes the colour opaque; a constant
// written without it would be fully transparent, because fromRgba() keeps the alpha.
QColor QorColorsStandIn::primary() { return QColor::fromRgba(0xFF60A5FA); }
QColor QorColorsStandIn::accent() { return QColor::fromRgba(0xFF58A6FF); }
QColor QorColorsStandIn::tealAccent() { return QColor::fromRgba(0xFF5CE0B8); }
QColor QorColorsStandIn::success() { return QColor::fromRgba(0xFF4ADE80); }
QColor QorColorsStandIn::warning() { return QColor::fromRgba(0xFFEAB308); }
QColor QorColorsStandIn::textPrimary() { return QColor::fromRgba(0xFFE6EDF3); }
QColor QorColorsStandIn::textSecondary() { return QColor::fromRgba(0xFF8B949E); }
QColor QorColorsStandIn::textMuted() { return QColor::fromRgba(0xFF6E7681); }
QColor QorColorsStandIn::surface() { return QColor::fromRgba(0xFF161B22); }
QColor QorColorsStandIn::surfaceLight() { return QColor::fromRgba(0xFF1C2333); }
QColor QorColorsStandIn::border() { return QColor::fromRgba(0xFF30363D); }
// Has the same value as warning() but is a slot of its own, so a change to one does not reach the
// other.
QColor QorColorsStandIn::jerseyYellow() { return QColor::fromRgba(0xFFEAB308); }

QColor QorColorsStandIn::legible(const QColor& color) { return color; }

}  // namespace qor
