/*
 * Serves colours from one process-wide palette pointer and derives others from them by arithmetic.
 * The plain getters forward to active(), so a switch through activate() shows at the next read,
 * while colours already copied stay as they were. On the light palette legible() looks in a memo,
 * and on a miss darkenTo() walks the colour down through HSL, testing each step with
 * contrastRatio(). The pointer, the memo and the counter are globals without a lock, so they rely
 * on use from one thread.
 */
#include "app/core/theme/qor_colors.h"

#include "app/core/theme/qor_accent_theme.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Null until a palette other than the dark one is activated; active() then falls back to dark().
// The pointer is not owned, so it needs a palette that lives as long as the program.
const QorPalette* activePalette = nullptr;
int darkenings = 0;

// Keyed by the full ARGB value: colours are compared by value.
QHash<QRgb, QColor>& legibleMemo() {
  // Holds results for the light background only, as legible() returns before the lookup on the
  // dark palette. That is why a palette switch need not clear it.
  static QHash<QRgb, QColor> memo;
  return memo;
}

// Undoes the sRGB transfer curve, because luminance is a weighted sum of linear light, not of
// stored channel values.
double channel(double c) {
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color) {
  const QColor c = color.toRgb();
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

constexpr double kTargetContrast = QorColors::kLegibleContrast;

// HSL in double precision with 8-bit channels rounded on the way back, so the
// darkening steps are exact and the same on every platform (QColor keeps HSL
// in 16-bit steps).
struct Hsl {
  double hue = 0;  // degrees, 0..360
  double saturation = 0;
  double lightness = 0;
};

// Modulo with a non-negative result.
double positiveMod(double a, double m) {
  const double r = std::fmod(a, m);
  return r < 0 ? r + m : r;
}

Hsl toHsl(const QColor& color) {
  const QColor c = color.toRgb();
  const double r = c.red() / 255.0, g = c.green() / 255.0, b = c.blue() / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  const double delta = max - min;
  Hsl hsl;
  // A grey has no spread between its channels, so it skips the division by delta and keeps hue 0.
  if (delta > 0) {
    if (max == r) {
      hsl.hue = 60.0 * positiveMod((g - b) / delta, 6.0);
    } else if (max == g) {
      hsl.hue = 60.0 * ((b - r) / delta + 2.0);
    } else {
      hsl.hue = 60.0 * ((r - g) / delta + 4.0);
    }
  }
  hsl.lightness = (max + min) / 2.0;
  hsl.saturation =
      hsl.lightness >= 1.0 ? 0.0 : std::clamp(delta / (1.0 - std::abs(2.0 * hsl.lightness - 1.0)), 0.0, 1.0);
  // Black gives 0 / 0 above, and std::clamp lets the NaN through; this turns it into saturation 0.
  if (!std::isfinite(hsl.saturation)) hsl.saturation = 0.0;
  return hsl;
}

// Hue picks which two channels get chroma and second, and match lifts all three to the lightness.
// Hue 120, saturation 1 and lightness 0.5 give chroma 1, second 0 and match 0, hence pure green.
QColor fromHsl(const Hsl& hsl, int alpha) {
  const double chroma = (1.0 - std::abs(2.0 * hsl.lightness - 1.0)) * hsl.saturation;
  const double second = chroma * (1.0 - std::abs(positiveMod(hsl.hue / 60.0, 2.0) - 1.0));
  const double match = hsl.lightness - chroma / 2.0;
  double r = 0, g = 0, b = 0;
  if (hsl.hue < 60.0) {
    r = chroma, g = second;
  } else if (hsl.hue < 120.0) {
    r = second, g = chroma;
  } else if (hsl.hue < 180.0) {
    g = chroma, b = second;
  } else if (hsl.hue < 240.0) {
    g = second, b = chroma;
  } else if (hsl.hue < 300.0) {
    r = second, b = chroma;
  } else {
    r = chroma, b = second;
  }
  auto to8 = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  return QColor(to8(r + match), to8(g + match), to8(b + match), alpha);
}

}  // namespace

const QorPalette& QorColors::active() {
  return activePalette ? *activePalette : QorPalette::dark();
}
bool QorColors::isDark() {
  return active().isDark();
}

QColor QorColors::background() {
  return active().background();
}
QColor QorColors::surface() {
  return active().surface();
}
QColor QorColors::surfaceLight() {
  return active().surfaceLight();
}
QColor QorColors::border() {
  return active().border();
}
QColor QorColors::borderSubtle() {
  return active().borderSubtle();
}
QColor QorColors::secondary() {
  return active().secondary();
}
QColor QorColors::accent() {
  return active().accent();
}
QColor QorColors::success() {
  return active().success();
}
QColor QorColors::warning() {
  return active().warning();
}
QColor QorColors::error() {
  return active().error();
}
QColor QorColors::info() {
  return active().info();
}
QColor QorColors::textPrimary() {
  return active().textPrimary();
}
QColor QorColors::textSecondary() {
  return active().textSecondary();
}
QColor QorColors::textMuted() {
  return active().textMuted();
}
QColor QorColors::jerseyYellow() {
  return active().jerseyYellow();
}
QColor QorColors::jerseyGreen() {
  return active().jerseyGreen();
}
QColor QorColors::jerseyPolkaDot() {
  return active().jerseyPolkaDot();
}
QColor QorColors::tealAccent() {
  return active().tealAccent();
}
QColor QorColors::onPrimary() {
  return active().onPrimary();
}
QColor QorColors::overlay() {
  return active().overlay();
}
QColor QorColors::cardBg() {
  return active().cardBg();
}
QColor QorColors::cardBorder() {
  return active().cardBorder();
}
QColor QorColors::accentBorder() {
  return active().accentBorder();
}
QColor QorColors::scrim() {
  return active().scrim();
}

QColor QorColors::contentSurface() {
  return laidOver(cardBg(), background());
}

QColor QorColors::laidOver(const QColor& over, const QColor& under) {
  // In whole steps of 8-bit colour, as the screen shows it.
  const QColor o = over.toRgb();
  const QColor u = under.toRgb();
  const double a = o.alphaF();
  // The dark card background, alpha 140, over the dark background gives red 22 x 0.549 + 13 x
  // 0.451 = 17.94, stored as 18.
  auto mix = [a](int x, int y) { return int(std::lround(x * a + y * (1 - a))); };
  return QColor(mix(o.red(), u.red()), mix(o.green(), u.green()), mix(o.blue(), u.blue()));
}

QColor QorColors::primary() {
  const QorAccentTheme& accent = qorAccentNotifier().value();
  return isDark() ? accent.darkPrimary : accent.lightPrimary;
}

bool QorColors::activate(const QorPalette& palette) {
  // Compares addresses, not colours. Activating dark() first of all returns false, since active()
  // already falls back to it.
  if (&active() == &palette) return false;
  activePalette = &palette;
  return true;
}

QColor QorColors::legible(const QColor& color) {
  if (isDark()) return color;
  auto& memo = legibleMemo();
  const QRgb key = color.rgba();
  if (auto it = memo.constFind(key); it != memo.constEnd()) return *it;
  // Counts a miss even when darkenTo() hands the colour back unchanged.
  ++darkenings;
  const QColor result = darkenTo(color, background());
  memo.insert(key, result);
  return result;
}

double QorColors::relativeLuminance(const QColor& color) {
  return luminance(color);
}

// Ordering the luminances makes the result the same whichever colour comes first: black and white
// give 1.05 / 0.05 = 21.
double QorColors::contrastRatio(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor QorColors::darkenTo(const QColor& color, const QColor& reference) {
  if (contrastRatio(color, reference) >= kTargetContrast) return color;
  Hsl hsl = toHsl(color);
  // The first pass tests the colour at its full lightness after the trip through HSL. Each further
  // pass takes off 0.01, and the clamp at 0 ends the loop. Darkening gains contrast only against a
  // light reference, such as the background legible() passes.
  while (hsl.lightness > 0) {
    const QColor current = fromHsl(hsl, color.alpha());
    if (contrastRatio(current, reference) >= kTargetContrast) return current;
    hsl.lightness = std::clamp(hsl.lightness - 0.01, 0.0, 1.0);
  }
  return fromHsl(hsl, color.alpha());
}

QColor QorColors::photoVeil(const QColor& color, double lightAlpha) {
  if (isDark()) return color;
  return qorWithOpacity(background(), lightAlpha);
}

int QorColors::legibleDarkeningsForTesting() {
  return darkenings;
}

}  // namespace qor
