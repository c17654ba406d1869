/*
 * Derives a team's five colours from its identity and supplies the fixed cabin colours. The team
 * path reads the hex colours, judges the accent in HSL, calms the chosen base and converts it back
 * to 8-bit channels; the marker ink is then picked by contrast with the whiteboard. Fixed colours
 * are literals, shades of them mixed toward black, or HSL values, so changing a base literal also
 * shifts the shades built on it.
 */
#include "app/features/briefing_room/scene/bus_palette.h"

#include "app/core/team_identity/team_colours.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/theme/qor_colors.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

int channel(double unit) {
  return std::clamp(int(std::lround(unit * 255.0)), 0, 255);
}

// Counts from 1, so no palette made by of() keeps the default serial 0 until the counter wraps.
std::uint64_t nextSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

}  // namespace

QColor BusPalette::hsl(double hue, double saturation, double lightness, double alpha) {
  double h = std::fmod(hue, 360.0);
  // fmod keeps the sign, so -30 becomes 330 here.
  if (h < 0) h += 360.0;
  // Has to precede the int conversion below, which is undefined for NaN; an infinite or NaN hue
  // ends as 0.
  if (!std::isfinite(h)) h = 0;
  const double s = std::clamp(saturation, 0.0, 1.0);
  const double l = std::clamp(lightness, 0.0, 1.0);
  const double c = (1.0 - std::abs(2.0 * l - 1.0)) * s;
  const double x = c * (1.0 - std::abs(std::fmod(h / 60.0, 2.0) - 1.0));
  const double m = l - c / 2.0;
  double r = 0, g = 0, b = 0;
  // A tiny negative hue plus 360 can round to exactly 360, which would be sector 6; the clamp puts
  // it in 5, where x is 0 and the result is the same red as hue 0.
  switch (std::clamp(int(h / 60.0), 0, 5)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  return QColor(channel(r + m), channel(g + m), channel(b + m), channel(std::clamp(alpha, 0.0, 1.0)));
}

BusPalette::Hsl BusPalette::toHsl(const QColor& color) {
  const double r = color.red() / 255.0, g = color.green() / 255.0, b = color.blue() / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  const double d = hi - lo;
  Hsl out;
  out.lightness = (hi + lo) / 2.0;
  // Greys leave with hue and saturation 0. Past this point lightness lies strictly between 0 and
  // 1, so neither division below is by zero.
  if (d <= 0) return out;
  out.saturation = d / (1.0 - std::abs(2.0 * out.lightness - 1.0));
  double h = 0;
  if (hi == r)
    h = std::fmod((g - b) / d, 6.0);
  else if (hi == g)
    h = (b - r) / d + 2.0;
  else
    h = (r - g) / d + 4.0;
  h *= 60.0;
  if (h < 0) h += 360.0;
  out.hue = h;
  out.saturation = std::clamp(out.saturation, 0.0, 1.0);
  return out;
}

// Pure red has saturation 1 and lightness 0.5; held to 0.75 it comes back as (223, 32, 32). A grey
// keeps saturation 0 and only its lightness moves.
QColor BusPalette::calm(const QColor& color) {
  const Hsl c = toHsl(color);
  return hsl(c.hue, std::clamp(c.saturation, 0.0, 0.75), std::clamp(c.lightness, 0.45, 0.7), color.alphaF());
}

QColor BusPalette::towardBlack(const QColor& color, double amount) {
  const double keep = 1.0 - amount;
  auto mix = [&](int from, int to) { return std::clamp(int(std::lround(from * keep + to * amount)), 0, 255); };
  return QColor(mix(color.red(), 0), mix(color.green(), 0), mix(color.blue(), 0), mix(color.alpha(), 255));
}

BusPalette BusPalette::of(const TeamIdentity& identity) {
  const QColor accent = hexToColor(identity.accentHex()).value_or(QorColors::primary());
  const QColor secondary = hexToColor(identity.secondaryHex()).value_or(QorColors::primary());
  const Hsl a = toHsl(accent);
  // A white accent fails on saturation and a black one on both tests. The secondary is taken
  // untested, and calm() then lifts a dark one to lightness 0.45.
  const QColor base = a.saturation > 0.2 && a.lightness > 0.3 ? accent : secondary;

  BusPalette p;
  p.serial_ = nextSerial();
  p.team_ = calm(base);
  p.primary_ = identity.primaryColor();
  // For greys the switch falls between 140 (0.549, white text) and 141 (0.553, black text).
  p.onPrimary_ = toHsl(p.primary_).lightness > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
  p.secondary_ = secondary;
  p.ink_ = inkBlue();
  // Order is preference: the first candidate with enough contrast wins, and inkBlue() stays when
  // none has it.
  for (const QColor& candidate : {secondary, accent, p.primary_}) {
    if (TeamIdentity::contrastRatio(candidate, boardWhite()) >= 3.0) {
      p.ink_ = candidate;
      break;
    }
  }
  return p;
}

// The serial is left out, so two palettes built separately from one identity are equal here while
// sameAs() tells them apart.
bool BusPalette::operator==(const BusPalette& other) const {
  return team_ == other.team_ && primary_ == other.primary_ && onPrimary_ == other.onPrimary_ &&
         secondary_ == other.secondary_ && ink_ == other.ink_;
}

// fromRgba reads the value as AARRGGBB, so the leading FF makes these opaque.
QColor BusPalette::panel() { return QColor::fromRgba(0xFF0D1117); }
QColor BusPalette::panelLight() { return QColor::fromRgba(0xFF161B22); }
QColor BusPalette::panelEdge() { return QColor::fromRgba(0xFF1C2333); }
QColor BusPalette::leatherHi() { return panelEdge(); }
QColor BusPalette::seam() { return QColor::fromRgba(0xFF21262D); }
QColor BusPalette::glass() { return QColor::fromRgba(0xFF30363D); }
QColor BusPalette::metal() { return QColor::fromRgba(0xFF6E7681); }
QColor BusPalette::textFaint() { return metal(); }
QColor BusPalette::metalLight() { return QColor::fromRgba(0xFF8B949E); }
QColor BusPalette::textDim() { return metalLight(); }
QColor BusPalette::text() { return QColor::fromRgba(0xFFE6EDF3); }
QColor BusPalette::live() { return QColor::fromRgba(0xFFF85149); }

// The derived named colours are worked out once, on first use.
QColor BusPalette::floor() {
  // Channels 22, 27, 34 keep 65 % and round to 14, 18, 22.
  static const QColor c = towardBlack(panelLight(), 0.35);
  return c;
}
QColor BusPalette::ceiling() {
  static const QColor c = towardBlack(panel(), 0.25);
  return c;
}
QColor BusPalette::voidColor() {
  static const QColor c = towardBlack(panel(), 0.45);
  return c;
}
QColor BusPalette::leather() {
  static const QColor c = towardBlack(panel(), 0.15);
  return c;
}
QColor BusPalette::screen() {
  static const QColor c = towardBlack(panel(), 0.55);
  return c;
}
QColor BusPalette::skyTop() {
  // Chroma is 0.132 and the offset 0.234; hue 220 falls in sector 3, giving (60, 71, 93).
  static const QColor c = hsl(220, 0.22, 0.30);
  return c;
}
QColor BusPalette::skyLow() {
  static const QColor c = hsl(28, 0.30, 0.52);
  return c;
}
QColor BusPalette::bokeh() {
  static const QColor c = hsl(38, 0.85, 0.72);
  return c;
}
QColor BusPalette::tent() {
  static const QColor c = hsl(220, 0.08, 0.78);
  return c;
}
QColor BusPalette::boardWhite() {
  // of() measures marker contrast against this colour, so changing it can change which ink a team
  // gets.
  static const QColor c = hsl(210, 0.16, 0.965);
  return c;
}
QColor BusPalette::boardShade() {
  static const QColor c = hsl(210, 0.12, 0.91);
  return c;
}
QColor BusPalette::magnetFace() {
  static const QColor c = hsl(0, 0, 0.995);
  return c;
}
QColor BusPalette::inkBlack() {
  static const QColor c = hsl(220, 0.18, 0.14);
  return c;
}
QColor BusPalette::inkBlue() {
  static const QColor c = hsl(222, 0.55, 0.30);
  return c;
}
QColor BusPalette::inkBlueFill() {
  // Repeats the numbers of inkBlue(), so the two have to change together; alpha 0.08 becomes 20 of
  // 255.
  static const QColor c = hsl(222, 0.55, 0.30, 0.08);
  return c;
}
QColor BusPalette::inkRed() {
  static const QColor c = hsl(355, 0.60, 0.45);
  return c;
}
QColor BusPalette::inkGreen() {
  static const QColor c = hsl(150, 0.50, 0.32);
  return c;
}
QColor BusPalette::inkMuted() {
  static const QColor c = hsl(220, 0.08, 0.45);
  return c;
}

}  // namespace qor
