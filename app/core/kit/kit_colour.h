#pragma once

#include <QString>

#include <optional>

// A colour of the kit model as a plain value, so that the model, its readers
// and the catalogue parser stay free of the GUI; painters turn it into a
// QColor where they paint.
namespace qor {

struct KitRgb {
  int r = 0;
  int g = 0;
  int b = 0;
  int a = 255;

  // Six hexadecimal digits, optionally after "#"; opaque. None otherwise.
  static std::optional<KitRgb> fromHex(const QString& text);
  // "#RRGGBB" in upper case.
  QString toHex() const;

  bool operator==(const KitRgb&) const = default;
};

// WCAG 2 relative luminance of the colour's red, green and blue.
double relativeLuminance(const KitRgb& c);
// The WCAG contrast ratio of two colours, at least 1.
double contrastRatio(const KitRgb& a, const KitRgb& b);
// White unless black contrasts more (white on a tie).
KitRgb onColour(const KitRgb& c);

size_t qHash(const KitRgb& c, size_t seed = 0);

}  // namespace qor
