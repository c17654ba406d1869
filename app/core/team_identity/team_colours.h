#pragma once

#include <QColor>
#include <QString>

#include <optional>

// Colour texts of a team palette: "#RRGGBB" to colours and back.
namespace qor {

// One leading "#" is removed; the rest must be exactly six hexadecimal
// digits (either case). The colour is opaque. None for anything else.
std::optional<QColor> hexToColor(const std::optional<QString>& hex);
// "#RRGGBB" in upper case; the alpha is dropped.
QString colorToHex(const QColor& color);

}  // namespace qor
