/*
 * Defines the two colour sets and the helpers that change a colour's opacity. Each set is written
 * as a Slots value of packed ARGB numbers, which the private constructor unpacks into QColor
 * members. dark() and light() each hold their palette in a function-local static, built on the
 * first call and never replaced. Callers can therefore keep references and compare addresses, as
 * QorColors::activate() does.
 */
#include "app/core/theme/qor_palette.h"

#include <algorithm>
#include <cmath>

namespace qor {

// Replaces whatever alpha the colour had and leaves its other channels alone. Out-of-range
// opacities are clamped: 0.55 x 255 = 140.25 becomes 140, or 0x8C.
QColor qorWithOpacity(const QColor& color, double opacity) {
  QColor c = color;
  c.setAlpha(int(std::lround(std::clamp(opacity, 0.0, 1.0) * 255.0)));
  return c;
}

// Multiplies where qorWithOpacity() replaces: alpha 140 at factor 0.5 becomes 70. The factor is
// clamped, so this never makes a colour more opaque.
QColor qorTimesOpacity(const QColor& color, double factor) {
  return qorWithOpacity(color, color.alphaF() * std::clamp(factor, 0.0, 1.0));
}

// Lets the palettes be written with named initialisers, which must follow this declaration order.
// A slot left out would become 0, a fully transparent black, without a compile error.
struct QorPalette::Slots {
  QorBrightness brightness;
  QRgb background, surface, surfaceLight, border, borderSubtle, secondary, accent, success, warning, error, info,
      textPrimary, textSecondary, textMuted, jerseyYellow, jerseyGreen, jerseyPolkaDot, tealAccent, onPrimary, overlay,
      cardBg, cardBorder, accentBorder, cardShadow, scrim;
};

// QColor::fromRgba keeps the alpha byte, whereas building a QColor straight from a QRgb ignores it
// and would make the translucent card slots opaque.
QorPalette::QorPalette(const Slots& s)
    : brightness_(s.brightness),
      background_(QColor::fromRgba(s.background)),
      surface_(QColor::fromRgba(s.surface)),
      surfaceLight_(QColor::fromRgba(s.surfaceLight)),
      border_(QColor::fromRgba(s.border)),
      borderSubtle_(QColor::fromRgba(s.borderSubtle)),
      secondary_(QColor::fromRgba(s.secondary)),
      accent_(QColor::fromRgba(s.accent)),
      success_(QColor::fromRgba(s.success)),
      warning_(QColor::fromRgba(s.warning)),
      error_(QColor::fromRgba(s.error)),
      info_(QColor::fromRgba(s.info)),
      textPrimary_(QColor::fromRgba(s.textPrimary)),
      textSecondary_(QColor::fromRgba(s.textSecondary)),
      textMuted_(QColor::fromRgba(s.textMuted)),
      jerseyYellow_(QColor::fromRgba(s.jerseyYellow)),
      jerseyGreen_(QColor::fromRgba(s.jerseyGreen)),
      jerseyPolkaDot_(QColor::fromRgba(s.jerseyPolkaDot)),
      tealAccent_(QColor::fromRgba(s.tealAccent)),
      onPrimary_(QColor::fromRgba(s.onPrimary)),
      overlay_(QColor::fromRgba(s.overlay)),
      cardBg_(QColor::fromRgba(s.cardBg)),
      cardBorder_(QColor::fromRgba(s.cardBorder)),
      accentBorder_(QColor::fromRgba(s.accentBorder)),
      cardShadow_(QColor::fromRgba(s.cardShadow)),
      scrim_(QColor::fromRgba(s.scrim)) {}

// In both palettes success equals jerseyGreen, warning equals jerseyYellow, error equals
// jerseyPolkaDot and info equals accent. QorPaletteScope::recolourText() finds tokens by colour,
// so two text tokens sharing a colour in one palette must share one in the other.
const QorPalette& QorPalette::dark() {
  static const QorPalette palette(Slots{
      .brightness = QorBrightness::dark,
      .background = 0xFF0D1117,
      .surface = 0xFF161B22,
      .surfaceLight = 0xFF1C2333,
      .border = 0xFF30363D,
      .borderSubtle = 0xFF21262D,
      .secondary = 0xFFA78BFA,
      .accent = 0xFF58A6FF,
      .success = 0xFF4ADE80,
      .warning = 0xFFEAB308,
      .error = 0xFFF85149,
      .info = 0xFF58A6FF,
      .textPrimary = 0xFFE6EDF3,
      .textSecondary = 0xFF8B949E,
      .textMuted = 0xFF6E7681,
      .jerseyYellow = 0xFFEAB308,
      .jerseyGreen = 0xFF4ADE80,
      .jerseyPolkaDot = 0xFFF85149,
      .tealAccent = 0xFF5CE0B8,
      .onPrimary = 0xFF000000,
      .overlay = 0xFFFFFFFF,
      .cardBg = 0x8C161B22,  // surface at 0.55
      .cardBorder = 0x9930363D,
      .accentBorder = 0x4D4ADE80,  // success green at 0.30
      .cardShadow = 0x40000000,
      .scrim = 0xFF000000,
  });
  return palette;
}

// The card background is opaque here, unlike the dark one, so QorColors::contentSurface() comes
// out as plain white. The accent border is the accent blue at 102 / 255 = 0.40.
const QorPalette& QorPalette::light() {
  static const QorPalette palette(Slots{
      .brightness = QorBrightness::light,
      .background = 0xFFF6F8FA,
      .surface = 0xFFFFFFFF,
      .surfaceLight = 0xFFEEF1F5,
      .border = 0xFFD0D7DE,
      .borderSubtle = 0xFFE1E6EB,
      .secondary = 0xFF8250DF,
      .accent = 0xFF0969DA,
      .success = 0xFF1A7F37,
      .warning = 0xFF9A6700,
      .error = 0xFFCF222E,
      .info = 0xFF0969DA,
      .textPrimary = 0xFF1F2328,
      .textSecondary = 0xFF59636E,
      .textMuted = 0xFF636C76,
      .jerseyYellow = 0xFF9A6700,
      .jerseyGreen = 0xFF1A7F37,
      .jerseyPolkaDot = 0xFFCF222E,
      .tealAccent = 0xFF0B7A63,
      .onPrimary = 0xFFFFFFFF,
      .overlay = 0xFF000000,
      .cardBg = 0xFFFFFFFF,
      .cardBorder = 0xFFD0D7DE,
      .accentBorder = 0x660969DA,
      .cardShadow = 0x14000000,
      .scrim = 0xFF1F2328,
  });
  return palette;
}

const QorPalette& QorPalette::forBrightness(QorBrightness brightness) {
  return brightness == QorBrightness::dark ? dark() : light();
}

}  // namespace qor
