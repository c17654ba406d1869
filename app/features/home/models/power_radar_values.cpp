/*
 * Reads the six power attributes from a JSON map into a fixed array, where the index of a value is
 * the index of its key.
 */
#include "app/features/home/models/power_radar_values.h"

#include <algorithm>
#include <cmath>

namespace qor {

const std::array<QLatin1String, 6>& powerRadarKeys() {
  static const std::array<QLatin1String, 6> keys{
      QLatin1String("climbing"),   QLatin1String("acceleration"), QLatin1String("sprint"),
      QLatin1String("time_trial"), QLatin1String("endurance"),    QLatin1String("recovery")};
  return keys;
}

std::array<double, 6> powerRadarValues(const std::optional<QJsonObject>& attributes) {
  std::array<double, 6> values{};
  if (!attributes) return values;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const QJsonValue v = attributes->value(powerRadarKeys()[i]);
    const double x = v.isDouble() ? v.toDouble() : 0;
    // The finite check must come first because std::clamp passes NaN through; 120 becomes 100 and
    // -5 becomes 0.
    values[i] = std::isfinite(x) ? std::clamp(x, 0.0, 100.0) : 0;
  }
  return values;
}

}  // namespace qor
