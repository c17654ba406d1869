/*
 * Judges, shifts and combines kit colours. One swatch table tells whether a colour is painted with
 * a sheen, what it is called and which swatch of a group lies closest. Lighter and darker shades
 * come from one blend per channel, which both the sheen gradient and the suggested palettes build
 * on. Every palette but the metallic one swaps an accent that would not read on its base colour
 * for near-black or white.
 */
#include "app/core/kit/v3/kit_v3_colors.h"

#include "app/core/kit/kit_colour.h"
#include "app/core/kit/kit_swatches.h"

#include <QLinearGradient>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

double luminance(const QColor& c) {
  const QRgb v = c.rgba();
  return relativeLuminance(KitRgb{qRed(v), qGreen(v), qBlue(v), qAlpha(v)});
}

// Filled once, at the first call. Should no group carry this exact name, the set stays empty and
// kitFill paints every colour flat.
const QSet<QRgb>& metallicSet() {
  static const QSet<QRgb> set = [] {
    QSet<QRgb> s;
    for (const KitSwatchGroup& g : kitSwatchGroups())
      if (g.name == u"Metallic look")
        for (const KitSwatchColor& c : g.swatches) s.insert(c.argb);
    return s;
  }();
  return set;
}

// Rounds to the nearest step and then clamps, so a share outside 0 to 1 still gives a valid
// channel. From 100 towards 255 with t = 0.45 the result is 169.75, hence 170.
int lerpChannel(int a, int b, double t) {
  const long v = std::lround(a + (b - a) * t);
  return int(std::clamp<long>(v, 0, 255));
}

QColor lerp(const QColor& from, QRgb to, double t) {
  const QRgb f = from.rgba();
  return QColor::fromRgba(qRgba(lerpChannel(qRed(f), qRed(to), t), lerpChannel(qGreen(f), qGreen(to), t),
                                lerpChannel(qBlue(f), qBlue(to), t), lerpChannel(qAlpha(f), qAlpha(to), t)));
}

const QColor kInk = QColor::fromRgba(0xFF151515);
const QColor kWhite = QColor::fromRgba(0xFFFFFFFF);

// A readable accent for x on the ground g: x itself when it contrasts
// enough, else near-black on a light ground and white on a dark one.
QColor inkOn(const QColor& x, const QColor& g) {
  // White on a white ground has a ratio of 1, which is short of 2.2; the ground's luminance of 1
  // is above 0.4, so kInk is returned.
  if (kitContrast(x, g) >= 2.2) return x;
  return luminance(g) > 0.4 ? kInk : kWhite;
}

}  // namespace

bool isMetallicKitColor(const QColor& c) {
  return metallicSet().contains(c.rgba());
}

std::optional<QString> swatchNameOf(const QColor& c) {
  const QRgb v = c.rgba();
  for (const KitSwatchGroup& g : kitSwatchGroups())
    for (const KitSwatchColor& s : g.swatches)
      if (s.argb == v) return s.name;
  return std::nullopt;
}

QColor nearestKitSwatchIn(const QString& group, const QColor& c) {
  const QRgb v = c.rgba();
  for (const KitSwatchGroup& g : kitSwatchGroups()) {
    if (g.name != group) continue;
    std::optional<QRgb> best;
    double bestD = 0;
    for (const KitSwatchColor& s : g.swatches) {
      const double dr = (qRed(s.argb) - qRed(v)) / 255.0;
      const double dg = (qGreen(s.argb) - qGreen(v)) / 255.0;
      const double db = (qBlue(s.argb) - qBlue(v)) / 255.0;
      const double d = dr * dr + dg * dg + db * db;
      if (!best || d < bestD) {
        best = s.argb;
        bestD = d;
      }
    }
    // A matching group without swatches leaves best unset; the search then goes on and can end
    // with the colour itself.
    if (best) return QColor::fromRgba(*best);
  }
  return c;
}

QColor kitLighten(const QColor& c, double t) {
  return lerp(c, 0xFFFFFFFF, t);
}
QColor kitDarken(const QColor& c, double t) {
  return lerp(c, 0xFF000000, t);
}

QBrush kitFill(const QColor& c) {
  if (!isMetallicKitColor(c)) return QBrush(c);
  const QColor dark = kitDarken(c, 0.35);
  const QColor light = kitLighten(c, 0.45);
  // Laid out in the painter's current coordinates, so a caller that moves the origin moves the
  // sheen with it. The stops read the same from both ends, so each reflection joins dark to dark
  // without a jump.
  QLinearGradient g(QPointF(0, 0), QPointF(70, 46));
  g.setSpread(QGradient::ReflectSpread);
  g.setStops({{0.0, dark}, {0.3, c}, {0.5, light}, {0.7, c}, {1.0, dark}});
  return QBrush(g);
}

KitV3 KitV3PaletteSuggestion::applyTo(const KitV3& kit) const {
  KitV3Changes changes;
  changes.colors = colors;
  changes.accent = accent;
  return kit.copyWith(changes);
}

QList<KitV3PaletteSuggestion> suggestKitPalettes(const QList<QColor>& teamColors) {
  QList<QColor> in = teamColors;
  if (in.isEmpty()) in = {QColor::fromRgba(0xFF1F4FB8), kWhite};
  const QColor first = in[0];
  QColor second;
  // A single team colour makes its own partner: a light one is darkened, a dark one lightened, so
  // the two stay apart.
  if (in.size() >= 2)
    second = in[1];
  else
    second = luminance(first) > 0.4 ? kitDarken(first, 0.7) : kitLighten(first, 0.85);
  const QString fluoGroup = QStringLiteral("Fluo");
  const QColor third = in.size() >= 3 ? in[2] : nearestKitSwatchIn(fluoGroup, first);
  const QColor dark = kitDarken(first, 0.72);
  const QColor light = kitLighten(first, 0.9);
  const QColor fluo = nearestKitSwatchIn(fluoGroup, third);
  const QColor metal = nearestKitSwatchIn(QStringLiteral("Metallic look"), third);
  return {
      {QStringLiteral("Team colours"), {first, second, third}, inkOn(second, first)},
      {QStringLiteral("Reversed"), {second, first, third}, inkOn(first, second)},
      {QStringLiteral("Dark base"), {dark, first, third, second}, inkOn(third, dark)},
      {QStringLiteral("Light base"), {light, first, second}, inkOn(first, light)},
      {QStringLiteral("Fluo pop"), {first, fluo, second}, inkOn(fluo, first)},
      {QStringLiteral("Metallic trim"), {first, second}, metal},
  };
}

}  // namespace qor
