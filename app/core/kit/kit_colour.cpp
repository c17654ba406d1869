/*
 * Parses six-digit hex text into opaque colours, writes them back, and picks black or white by
 * WCAG contrast. onColour rests on contrastRatio, which rests on relativeLuminance and linear;
 * none of them looks at alpha.
 */
#include "app/core/kit/kit_colour.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>

namespace qor {

std::optional<KitRgb> KitRgb::fromHex(const QString& text) {
  QStringView s(text);
  if (s.startsWith(u'#')) s = s.mid(1);
  if (s.size() != 6) return std::nullopt;
  // Needed because toUInt alone would also accept a sign, as in "+12345".
  for (QChar ch : s)
    if (!ch.isDigit() && !(ch.toLower() >= u'a' && ch.toLower() <= u'f')) return std::nullopt;
  bool ok = false;
  const uint v = s.toUInt(&ok, 16);
  if (!ok) return std::nullopt;
  // "1A2B3C" gives 26, 43 and 60.
  return KitRgb{int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff), 255};
}

QString KitRgb::toHex() const {
  return QStringLiteral("#%1%2%3")
      .arg(r, 2, 16, QLatin1Char('0'))
      .arg(g, 2, 16, QLatin1Char('0'))
      .arg(b, 2, 16, QLatin1Char('0'))
      .toUpper();
}

namespace {
double linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
}  // namespace

double relativeLuminance(const KitRgb& c) {
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrastRatio(const KitRgb& a, const KitRgb& b) {
  const double la = relativeLuminance(a);
  const double lb = relativeLuminance(b);
  // The 0.05 keeps black from dividing by zero: white against black is 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

KitRgb onColour(const KitRgb& c) {
  const KitRgb white{255, 255, 255, 255};
  const KitRgb black{0, 0, 0, 255};
  return contrastRatio(white, c) >= contrastRatio(black, c) ? white : black;
}

size_t qHash(const KitRgb& c, size_t seed) {
  return ::qHash((c.a << 24) | (c.r << 16) | (c.g << 8) | c.b, seed);
}

}  // namespace qor
