#include "app/core/team_card/kit_card/kit_card_colors.h"

#include "app/core/team_identity/kit/team_kit_v3.h"
#include "app/core/team_identity/team_identity.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

QColor rgb(QRgb argb) {
  return QColor::fromRgba(argb);
}

bool sameColor(const QColor& a, const QColor& b) {
  return a.rgba() == b.rgba();
}

}  // namespace

bool kitCardGoldLike(const QColor& color) {
  // Worked out here rather than through QColor's HSL, which rounds its
  // components: 30 and 60 degrees must stay inclusive.
  // From the 16-bit channels in double: QColor's own F getters are floats,
  // whose rounding would tip a colour that sits on a bound.
  const QRgba64 c = color.rgba64();
  const double r = c.red() / 65535.0, g = c.green() / 65535.0, b = c.blue() / 65535.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  const double lightness = (hi + lo) / 2;
  const double delta = hi - lo;
  if (delta <= 0) return false;
  const double saturation = delta / (1 - std::fabs(2 * lightness - 1));
  double hue;
  if (hi == r)
    hue = 60 * std::fmod((g - b) / delta, 6.0);
  else if (hi == g)
    hue = 60 * ((b - r) / delta + 2);
  else
    hue = 60 * ((r - g) / delta + 4);
  if (hue < 0) hue += 360;
  // A bound that a colour meets exactly must not tip either way by the last
  // bit of a division.
  constexpr double eps = 1e-9;
  return saturation > 0.35 + eps && hue >= 30 - eps && hue <= 60 + eps && lightness > 0.3 + eps;
}

KitCardColors KitCardColors::of(const KitV3& rawKit) {
  // A painted kit always holds two to four colours.
  const KitV3 kit = rawKit.sanitised();
  const QList<QColor>& colors = kit.colors();
  const QColor c1 = colors.value(0), c2 = colors.value(1);
  const bool three = colors.size() >= 3;
  const QColor c3 = three ? colors.value(2) : c2;
  const QColor a = kit.accent();
  const QColor white = rgb(0xFFFFFFFF), dark = rgb(kKitCardDarkInk);

  KitCardColors out;
  out.base = c1;
  out.ink = TeamIdentity::contrastRatio(white, c1) >= TeamIdentity::contrastRatio(dark, c1) ? white : dark;
  out.inkMuted = out.ink;
  out.inkMuted.setAlphaF(0.68f);
  out.accent = out.ink;
  for (const QColor& candidate : {a, c2, c3, kit.c3()}) {
    if (sameColor(candidate, c1) || TeamIdentity::contrastRatio(candidate, c1) < 3.0) continue;
    out.accent = candidate;
    break;
  }
  out.trim = sameColor(a, c1) ? c2 : a;
  out.trimAlt = sameColor(c2, a) ? out.ink : c2;

  const bool gold = kitCardGoldLike(a) || kitCardGoldLike(c2) || kitCardGoldLike(c3);
  const bool whiteInk = sameColor(out.ink, white);
  static const std::array<QRgb, 5> goldBright{0xFFB08A2E, 0xFFF6E3A1, 0xFFC9A227, 0xFFFFF4CC, 0xFFB8913A};
  static const std::array<QRgb, 5> silver{0xFF9AA3AE, 0xFFF2F4F7, 0xFFB9C0C9, 0xFFFFFFFF, 0xFFA3ABB5};
  static const std::array<QRgb, 5> goldDark{0xFF5A4210, 0xFF9C7A2B, 0xFF4A3608, 0xFF8A6A1F, 0xFF3E2D07};
  static const std::array<QRgb, 5> steel{0xFF1F242B, 0xFF59616C, 0xFF2B3038, 0xFF4A525D, 0xFF1A1E24};
  const auto& metal = whiteInk ? (gold ? goldBright : silver) : (gold ? goldDark : steel);
  for (size_t i = 0; i < metal.size(); ++i) out.metal[i] = rgb(metal[i]);
  return out;
}

KitV3 cardKitOf(const TeamIdentity& identity) {
  if (auto own = kitV3Of(identity)) return *own;
  return defaultKitV3(identity);
}

}  // namespace qor
