/*
 * Describes when a phase of a race plan begins, as a type plus a text value, and turns that into a
 * label or a km on the route. The value's format depends on the type: a number for km, km to go
 * and lap, "last" for the final lap, or "ord@lap" for a segment. The small readers check the type
 * first and give none for a mismatch or unreadable text; label() and kmOn() build on them.
 */
#include "app/features/race_plan/models/phase_trigger.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Indexed by the enum's value in both directions, so the order must match PhaseTriggerType, and
// kLabels must keep the same order.
constexpr const char* kKeys[] = {"start", "km", "km_to_go", "segment", "lap"};
constexpr const char* kLabels[] = {"From the start", "At a km", "With km to go", "At a segment", "On a lap"};

// One decimal without a trailing ".0": 12.0 gives 12, 12.46 gives 12.5.
QString trimKm(double km) {
  QString text = QString::number(km, 'f', 1);
  if (text.endsWith(QLatin1String(".0"))) text.chop(2);
  // Small negative values round to "-0.0", which loses its ending above: -0.04 would otherwise
  // show as "-0".
  if (text == QLatin1String("-0")) text = QStringLiteral("0");
  return text;
}

std::optional<int> readInt(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

// The result points into the route's own list, so it is valid only as long as that list is
// unchanged.
const RouteSegment* segmentByOrd(const RouteFacts* route, std::optional<int> ord) {
  if (!route || !ord) return nullptr;
  for (const RouteSegment& segment : route->segments)
    if (segment.ord == ord) return &segment;
  return nullptr;
}

}  // namespace

QString phaseTriggerTypeKey(PhaseTriggerType type) { return QString::fromLatin1(kKeys[int(type)]); }
QString phaseTriggerTypeLabel(PhaseTriggerType type) { return QString::fromLatin1(kLabels[int(type)]); }

PhaseTriggerType phaseTriggerTypeParse(const QJsonValue& value) {
  if (value.isString())
    for (int i = 0; i < int(std::size(kKeys)); ++i)
      if (value.toString() == QLatin1String(kKeys[i])) return PhaseTriggerType(i);
  return PhaseTriggerType::start;
}

// The km is kept as rounded text, so 12.46 reads back from kmValue() as 12.5.
PhaseTrigger PhaseTrigger::km(double km) { return {PhaseTriggerType::km, trimKm(km)}; }
PhaseTrigger PhaseTrigger::kmToGo(double km) { return {PhaseTriggerType::kmToGo, trimKm(km)}; }

std::optional<double> PhaseTrigger::kmValue() const {
  if ((type != PhaseTriggerType::km && type != PhaseTriggerType::kmToGo) || !value) return std::nullopt;
  bool ok = false;
  const double km = value->trimmed().toDouble(&ok);
  return ok && std::isfinite(km) ? std::optional<double>(km) : std::nullopt;
}

// Gives none for "last", so callers ask lastLap() first.
std::optional<int> PhaseTrigger::lapNumber() const {
  if (type != PhaseTriggerType::lap || !value) return std::nullopt;
  return readInt(*value);
}

bool PhaseTrigger::lastLap() const { return type == PhaseTriggerType::lap && value == QStringLiteral("last"); }

std::optional<int> PhaseTrigger::segmentOrd() const {
  if (type != PhaseTriggerType::segment || !value) return std::nullopt;
  // A value without "@" is returned whole by section(), so "4" and "4@2" both give segment 4.
  return readInt(value->section(QLatin1Char('@'), 0, 0));
}

std::optional<int> PhaseTrigger::segmentLap() const {
  if (type != PhaseTriggerType::segment || !value) return std::nullopt;
  const QStringList parts = value->split(QLatin1Char('@'));
  // Only one "@" is accepted: "4@2" gives lap 2, while "4" and "4@2@1" give no lap.
  return parts.size() == 2 ? readInt(parts[1]) : std::nullopt;
}

QJsonObject PhaseTrigger::toJson() const {
  QJsonObject o{{QStringLiteral("trigger_type"), phaseTriggerTypeKey(type)}};
  if (value) o.insert(QStringLiteral("trigger_value"), *value);
  return o;
}

QString PhaseTrigger::label(const RouteFacts* route) const {
  const QString shown = value.value_or(QStringLiteral("?"));
  switch (type) {
    case PhaseTriggerType::start: return QStringLiteral("From the start");
    case PhaseTriggerType::km: return QStringLiteral("At km ") + shown;
    case PhaseTriggerType::kmToGo: return shown + QStringLiteral(" km to go");
    case PhaseTriggerType::segment: {
      const RouteSegment* segment = segmentByOrd(route, segmentOrd());
      // Falls back from the segment's name to its number, then to "?" when the value can't be
      // read.
      QString text = segment && segment->name ? *segment->name
                     : segmentOrd()           ? QStringLiteral("Segment ") + QString::number(*segmentOrd())
                                              : QStringLiteral("Segment ?");
      if (const std::optional<int> lap = segmentLap()) text += QStringLiteral(" · lap ") + QString::number(*lap);
      return text;
    }
    case PhaseTriggerType::lap: return lastLap() ? QStringLiteral("Last lap") : QStringLiteral("Lap ") + shown;
  }
  return QString();
}

std::optional<double> PhaseTrigger::kmOn(const StageProfile& profile, const RouteFacts* route) const {
  switch (type) {
    case PhaseTriggerType::start: return 0.0;
    case PhaseTriggerType::km: return kmValue();
    case PhaseTriggerType::kmToGo: {
      const std::optional<double> togo = kmValue();
      if (!togo) return std::nullopt;
      // On a 40 km route, 5 km to go gives km 35; 50 km to go would be negative and gives 0.
      return std::max(0.0, profile.totalKm - *togo);
    }
    case PhaseTriggerType::segment: {
      const RouteSegment* segment = segmentByOrd(route, segmentOrd());
      if (!segment || !segment->fromKm) return std::nullopt;
      int lap = 1;
      // A segment that ends within the lead-in is ridden once, so its lap is ignored. The tiny
      // margin absorbs rounding when it ends exactly where the lead-in does.
      const bool inLeadIn = profile.leadInKm > 0 && segment->toKm && *segment->toKm <= profile.leadInKm + 1e-9;
      // With fromKm 3, lapKm 10 and 3 laps, lap 2 gives km 13, and lap 9 is held to lap 3, km 23.
      // The inner max keeps the upper bound from falling below 1, which std::clamp does not allow.
      if (!inLeadIn) lap = std::clamp(segmentLap().value_or(1), 1, std::max(1, profile.laps));
      return *segment->fromKm + (lap - 1) * profile.lapKm;
    }
    case PhaseTriggerType::lap: {
      // An empty list would make the upper bound of the clamp below -1, under its lower bound.
      if (profile.lapStartsKm.isEmpty()) return std::nullopt;
      // Laps count from 1 and the list from 0, so "last" of 3 laps reads index 2. An unreadable
      // lap counts as lap 1, and a number past the end takes the last start.
      const int lap = lastLap() ? profile.laps : lapNumber().value_or(1);
      const qsizetype index = std::clamp<qsizetype>(lap - 1, 0, profile.lapStartsKm.size() - 1);
      return profile.lapStartsKm[index];
    }
  }
  return std::nullopt;
}

}  // namespace qor
