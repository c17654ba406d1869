/*
 * Turns a squad's raw power profile into bar lines and answers the layout questions about them.
 * PowerBars::of reads the lines and raises one shared scale as it goes, so the pixel methods
 * belong after it has finished.
 */
#include "app/features/team_stats/models/power_bars.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/strict_fields.h"
#include "app/features/team_stats/models/team_stats_models.h"

#include <algorithm>

namespace qor {

QString PowerBarLine::valueText() const {
  if (!ours) return QStringLiteral("\u2014");
  return QString::number(*ours, 'f', 1) + QStringLiteral(" w/kg");
}

PowerBars PowerBars::of(const PowerProfile& profile) {
  PowerBars bars;
  if (const std::optional<qint64> sample = readIntLoose(profile.raw.value(u"division_sample")))
    bars.divisionSample = strict::saturatedInt(*sample);
  for (const QJsonObject& row : readMapList(profile.raw.value(u"durations"))) {
    PowerBarLine line;
    const QJsonValue label = row.value(u"label");
    if (label.isString()) line.label = label.toString();
    line.ours = readDouble(row.value(u"ours"));
    line.division = readDouble(row.value(u"division"));
    // The scale starts at 1.0 and only grows, which keeps the divisions by it away from zero. Ours
    // 3.2 against a division's 4.0 gives scale 4.0, so ours fills 160 of 200 pixels.
    for (const std::optional<double>& v : {line.ours, line.division})
      if (v) bars.scale = std::max(bars.scale, *v);
    bars.lines << std::move(line);
  }
  return bars;
}

bool PowerBars::hasDivision() const {
  return std::any_of(lines.begin(), lines.end(), [](const PowerBarLine& l) { return l.division.has_value(); });
}

double PowerBars::barWidth(double value, double width) const {
  return value * width / scale;
}

double PowerBars::markerLeft(double division, double width) const {
  // One pixel comes off to centre the marker. A value equal to the scale on 200 pixels gives 199,
  // clamped to 198; the inner max keeps the upper bound from dropping below the lower, which
  // std::clamp requires.
  return std::clamp(division * width / scale - 1, 0.0, std::max(0.0, width - 2));
}

QString PowerBars::footnote() const {
  if (hasDivision())
    return QStringLiteral("Line = median of ") + QString::number(divisionSample) +
           QStringLiteral(" riders in squads of the same league and category who share data · bars = our median");
  return QStringLiteral("No division comparison yet: it needs 5 riders in the same league and category who share data.");
}

}  // namespace qor
