/*
 * Chooses text colours by measuring contrast against a list of sampled ground colours. Both
 * qorTextOnGradient() overloads turn a gradient into such a list and hand it to pick(), which
 * compares the text of the two palettes at their worst sample. qorReadableOn() instead starts from
 * a wanted colour and shifts its lightness until the worst sample is good enough. The functions
 * keep no state.
 */
#include "app/core/theme/qor_text_on_gradient.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace qor {

namespace {

// Samples between two neighbouring colours: enough to find the least
// favourable one where the contrast does not run straight between them.
constexpr int kSteps = 8;

// Blends in RGB, whatever spec the inputs use; alpha is not carried over, so the result is opaque.
QColor mix(const QColor& a, const QColor& b, double t) {
  const QColor x = a.toRgb();
  const QColor y = b.toRgb();
  auto lerp = [t](float p, float q) { return float(p + (q - p) * t); };
  return QColor::fromRgbF(lerp(x.redF(), y.redF()), lerp(x.greenF(), y.greenF()), lerp(x.blueF(), y.blueF()));
}

// An empty ground would give the largest double, so callers deal with that case first.
double lowestContrast(const QColor& text, const QList<QColor>& ground) {
  double lowest = std::numeric_limits<double>::max();
  for (const QColor& c : ground) lowest = std::min(lowest, QorColors::contrastRatio(text, c));
  return lowest;
}

QorTextOnGradient pick(const QList<QColor>& ground) {
  // The active background stands in for an empty ground; the nested call has one colour and goes
  // no deeper.
  if (ground.isEmpty()) return pick({QorColors::background()});
  const QorPalette& lightText = QorPalette::dark();
  const QorPalette& darkText = QorPalette::light();
  const double light = lowestContrast(lightText.textPrimary(), ground);
  const double dark = lowestContrast(darkText.textPrimary(), ground);
  const QorPalette& palette = light >= dark ? lightText : darkText;
  QorTextOnGradient out;
  out.primary = palette.textPrimary();
  out.contrast = std::max(light, dark);
  // Secondary text must be legible on its own over the whole ground; one sample below the limit
  // makes it fall back to primary.
  out.secondary = lowestContrast(palette.textSecondary(), ground) >= QorColors::kLegibleContrast
                      ? palette.textSecondary()
                      : out.primary;
  return out;
}

}  // namespace

QorTextOnGradient qorTextOnGradient(const QList<QColor>& colors) {
  if (colors.size() < 2) return pick(colors);
  QList<QColor> ground;
  for (qsizetype i = 0; i + 1 < colors.size(); ++i) {
    // Each pair adds its left colour and the seven mixes after it, leaving the right one to the
    // next pair; the last colour is added after the loop. Three colours give 2 * 8 + 1 = 17
    // samples.
    for (int k = 0; k < kSteps; ++k) ground.append(mix(colors.at(i), colors.at(i + 1), double(k) / kSteps));
  }
  ground.append(colors.last());
  return pick(ground);
}

QorTextOnGradient qorTextOnGradient(const QGradientStops& stops, double from, double to) {
  if (to < from) std::swap(from, to);
  from = std::clamp(from, 0.0, 1.0);
  to = std::clamp(to, 0.0, 1.0);
  QList<QColor> ground;
  const int samples = 3 * kSteps;
  for (int k = 0; k <= samples; ++k) ground.append(qorGradientColorAt(stops, from + (to - from) * k / samples));
  // Even samples can step over a stop, where a gradient may be at its lightest or darkest, so
  // stops strictly inside the span are added. Its two ends are sampled already.
  for (const auto& stop : stops) {
    if (stop.first > from && stop.first < to) ground.append(stop.second);
  }
  return pick(ground);
}

double qorLowestContrast(const QColor& text, const QList<QColor>& ground) {
  return ground.isEmpty() ? 21.0 : lowestContrast(text, ground);
}

QColor qorReadableOn(const QColor& wanted, const QList<QColor>& ground, double minContrast, double hairlineShare) {
  if (ground.isEmpty()) return wanted;
  // The ground's luminances, each once: the contrast of a candidate is its
  // ratio to the nearest of them.
  std::vector<double> levels;
  levels.reserve(size_t(ground.size()));
  for (const QColor& c : ground) levels.push_back(QorColors::relativeLuminance(c));
  std::sort(levels.begin(), levels.end());
  // The share counts samples, so trimming has to come before duplicates are dropped. With the cap
  // of 0.25 at least half the samples stay: 17 samples lose 4 at each end and keep 9.
  const auto hairlines = std::ptrdiff_t(double(levels.size()) * std::clamp(hairlineShare, 0.0, 0.25));
  if (hairlines > 0) {
    levels.erase(levels.end() - hairlines, levels.end());
    levels.erase(levels.begin(), levels.begin() + hairlines);
  }
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  const auto lowest = [&levels](const QColor& text) {
    const double l = QorColors::relativeLuminance(text);
    double out = std::numeric_limits<double>::max();
    for (const double g : levels) out = std::min(out, (std::max(l, g) + 0.05) / (std::min(l, g) + 0.05));
    return out;
  };
  if (lowest(wanted) >= minContrast) return wanted;
  const QColor hsl = wanted.toHsl();
  // hslHueF() is -1 for a grey; 0 serves as well there, because the saturation is 0.
  const double hue = std::max(0.0, double(hsl.hslHueF())), saturation = hsl.hslSaturationF(), lightness = hsl.lightnessF();
  for (int step = 1; step <= 100; ++step) {
    // Lighter is tried before darker at the same distance, so it wins a tie. A side that has left
    // 0..1 is skipped while the other goes on.
    for (const int sign : {1, -1}) {
      const double l = lightness + sign * step / 100.0;
      if (l < 0 || l > 1) continue;
      const QColor candidate = QColor::fromHslF(float(hue), float(saturation), float(l), wanted.alphaF()).toRgb();
      if (lowest(candidate) >= minContrast) return candidate;
    }
  }
  // Reached when no lightness step of this hue is enough; the result may then stay below
  // `minContrast`, but it keeps the wanted opacity.
  QColor white(Qt::white), black(Qt::black);
  white.setAlphaF(wanted.alphaF());
  black.setAlphaF(wanted.alphaF());
  return lowest(white) >= lowest(black) ? white : black;
}

// Expects stops in ascending order. Positions outside them take the nearest end's colour; between
// stops at 0 and 0.5, position 0.2 lies 0.4 of the way. Where two stops share a position, that
// exact position gets the earlier one's colour.
QColor qorGradientColorAt(const QGradientStops& stops, double position) {
  if (stops.isEmpty()) return {};
  if (position <= stops.first().first) return stops.first().second;
  for (qsizetype i = 1; i < stops.size(); ++i) {
    const auto& [at, color] = stops.at(i);
    if (position > at) continue;
    const auto& [before, previous] = stops.at(i - 1);
    const double span = at - before;
    return span <= 0 ? color : mix(previous, color, (position - before) / span);
  }
  return stops.last().second;
}

}  // namespace qor
