/*
 * Prepares the numbers and labels that the profile's radars draw from one HomeSummary. Condition
 * values are read from loose JSON, where anything but a number counts as missing, while race score
 * and market value must be finite and above zero to count. Each of the five values then yields a
 * fraction and a label at the same array index, so the two arrays must keep one order.
 */
#include "app/features/home/models/home_profile_values.h"

#include "app/core/utils/formatters.h"
#include "app/features/home/models/power_radar_values.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// A missing value stays missing and does not turn into 0, which would look like a real reading.
std::optional<double> clamp01(std::optional<double> v) {
  if (!v) return std::nullopt;
  return std::clamp(*v, 0.0, 1.0);
}

QString percentLabel(std::optional<double> v) {
  if (!v) return QStringLiteral("—");
  // The clamp keeps llround within the range of its result type. The label is not held to 0..100:
  // an input of 130 reads "130%" while its fraction stops at 1.
  const long long rounded = std::llround(std::clamp(*v, -1e15, 1e15));  // halves away from zero
  return QString::number(rounded == 0 ? 0 : rounded) + QLatin1Char('%');
}

}  // namespace

HomeProfileValues HomeProfileValues::from(const HomeSummary& summary) {
  HomeProfileValues v;
  const QJsonObject condition = summary.condition.value_or(QJsonObject());
  const std::optional<double> fitness = condition.value("fitness").isDouble()
                                            ? std::optional<double>(condition.value("fitness").toDouble())
                                            : std::nullopt;
  const std::optional<double> morale = condition.value("morale").isDouble()
                                           ? std::optional<double>(condition.value("morale").toDouble())
                                           : std::nullopt;
  const std::optional<double> fatigue = condition.value("fatigue").isDouble()
                                            ? std::optional<double>(condition.value("fatigue").toDouble())
                                            : std::nullopt;
  // Copied as they come, before the checks below, so these two fields can hold a zero or
  // non-finite number whose label is "—".
  v.raceScore = summary.zrs;
  v.marketValue = summary.marketValue;
  const bool hasScore = std::isfinite(v.raceScore) && v.raceScore > 0;
  const bool hasValue = std::isfinite(v.marketValue) && v.marketValue > 0;
  v.fractions[0] = clamp01(fitness ? std::optional<double>(*fitness / 100) : std::nullopt);
  v.fractions[1] = clamp01(morale ? std::optional<double>(*morale / 100) : std::nullopt);
  // A score of 500 fills the axis: 350 gives 0.7, and 600 is cut to 1.
  v.fractions[2] = clamp01(hasScore ? std::optional<double>(v.raceScore / 500) : std::nullopt);
  v.fractions[3] = clamp01(fatigue ? std::optional<double>(*fatigue / 100) : std::nullopt);
  // The full axis is 50000 here, so a value of 12500 gives 0.25.
  v.fractions[4] = clamp01(hasValue ? std::optional<double>(v.marketValue / 50000) : std::nullopt);
  v.labels[0] = percentLabel(fitness);
  v.labels[1] = percentLabel(morale);
  // The score is cut, not rounded, so 349.9 reads "349". The upper bound keeps the cast within
  // qint64.
  v.labels[2] = hasScore ? QString::number(static_cast<qint64>(std::trunc(std::min(v.raceScore, 1e15))))
                         : QStringLiteral("—");
  v.labels[3] = percentLabel(fatigue);
  v.labels[4] = hasValue ? formatCreditsCompact(v.marketValue) : QStringLiteral("—");
  v.power = powerRadarValues(summary.attributes);
  v.hasAttributes = summary.attributes.has_value();
  return v;
}

}  // namespace qor
