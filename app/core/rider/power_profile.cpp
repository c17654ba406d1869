/*
 * Reads a squad's power profile leniently from JSON and answers two questions about the durations
 * it holds. Bad counts become 0, bad medians become none, and list entries that are not objects
 * are dropped, so one poor value does not cost the rest.
 */
#include "app/core/rider/power_profile.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qor {

namespace {

// Clamping comes before the narrowing to int, which would otherwise change the value: 3000000000
// becomes 2147483647. Negative numbers stay negative.
int countOf(const QJsonValue& value) {
  const std::optional<qint64> n = readIntLoose(value);
  if (!n) return 0;
  return int(std::clamp<qint64>(*n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Keeping NaN out also matters for the defaulted operator==, since a NaN is unequal even to
// itself.
std::optional<double> finite(const QJsonValue& value) {
  const std::optional<double> d = readDouble(value);
  if (!d || !std::isfinite(*d)) return std::nullopt;
  return d;
}

}  // namespace

PowerProfile PowerProfile::fromJson(const QJsonValue& value) {
  PowerProfile p;
  p.raw = readStringMap(value).value_or(QJsonObject());
  p.sharing = countOf(p.raw.value(QStringLiteral("sharing")));
  p.of = countOf(p.raw.value(QStringLiteral("of")));
  p.divisionSample = countOf(p.raw.value(QStringLiteral("division_sample")));
  const QJsonValue list = p.raw.value(QStringLiteral("durations"));
  if (list.isArray()) {
    for (const QJsonValue& v : list.toArray()) {
      if (!v.isObject()) continue;
      const QJsonObject o = v.toObject();
      PowerDuration d;
      const QJsonValue label = o.value(QStringLiteral("label"));
      d.label = label.isString() ? label.toString() : QString();
      d.secs = countOf(o.value(QStringLiteral("secs")));
      d.ours = finite(o.value(QStringLiteral("ours")));
      d.division = finite(o.value(QStringLiteral("division")));
      p.durations.append(d);
    }
  }
  return p;
}

// The search stops at the first entry of 1200 s even if its median is none; a later entry of the
// same length is not tried.
std::optional<double> PowerProfile::twentyMin() const {
  for (const PowerDuration& d : durations)
    if (d.secs == 1200) return d.ours;
  return std::nullopt;
}

bool PowerProfile::hasDivision() const {
  return std::any_of(durations.begin(), durations.end(), [](const PowerDuration& d) { return d.division.has_value(); });
}

}  // namespace qor
