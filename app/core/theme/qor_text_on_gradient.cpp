#include "app/core/theme/qor_text_on_gradient.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"

#include <algorithm>
#include <limits>

namespace qor {

namespace {

// Samples between two neighbouring colours: enough to find the least
// favourable one where the contrast does not run straight between them.
constexpr int kSteps = 8;

QColor mix(const QColor& a, const QColor& b, double t) {
  const QColor x = a.toRgb();
  const QColor y = b.toRgb();
  auto lerp = [t](float p, float q) { return float(p + (q - p) * t); };
  return QColor::fromRgbF(lerp(x.redF(), y.redF()), lerp(x.greenF(), y.greenF()), lerp(x.blueF(), y.blueF()));
}

double lowestContrast(const QColor& text, const QList<QColor>& ground) {
  double lowest = std::numeric_limits<double>::max();
  for (const QColor& c : ground) lowest = std::min(lowest, QorColors::contrastRatio(text, c));
  return lowest;
}

QorTextOnGradient pick(const QList<QColor>& ground) {
  if (ground.isEmpty()) return pick({QorColors::background()});
  const QorPalette& lightText = QorPalette::dark();
  const QorPalette& darkText = QorPalette::light();
  const double light = lowestContrast(lightText.textPrimary(), ground);
  const double dark = lowestContrast(darkText.textPrimary(), ground);
  const QorPalette& palette = light >= dark ? lightText : darkText;
  QorTextOnGradient out;
  out.primary = palette.textPrimary();
  out.contrast = std::max(light, dark);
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
  for (const auto& stop : stops) {
    if (stop.first > from && stop.first < to) ground.append(stop.second);
  }
  return pick(ground);
}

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
