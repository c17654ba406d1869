/*
 * Turns a "stages" row into a Stage in one pass: first the plain columns, then the values worked
 * out from them. The event id falls back from one column to another, and the route lookup needs
 * world and route name to be read already. fromRow puts a strict type check in front of the same
 * lenient reading.
 */
#include "app/core/calendar/calendar_stage.h"

#include "app/core/calendar/zwift_route_catalogue.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/strict_fields.h"
#include "lib/base/checked_number.h"

#include <algorithm>

namespace qor {

// A missing or null status counts as upcoming, but a number, a boolean or an unlisted text is
// unknown. The match is exact, so "Completed" with a capital is unknown too.
StageStatus stageStatusFromJson(const QJsonValue& value) {
  if (value.isUndefined() || value.isNull()) return StageStatus::upcoming;
  const QString key = value.toString();
  if (!value.isString()) return StageStatus::unknown;
  if (key == u"upcoming") return StageStatus::upcoming;
  if (key == u"lineup_open") return StageStatus::lineupOpen;
  if (key == u"in_progress") return StageStatus::inProgress;
  if (key == u"completed") return StageStatus::completed;
  return StageStatus::unknown;
}

std::optional<Stage> Stage::fromJson(const QJsonObject& row) {
  const QJsonValue id = row.value(QStringLiteral("id"));
  if (!id.isString()) return std::nullopt;
  Stage s;
  s.id = id.toString();
  s.seasonId = readNonBlankString(row.value(QStringLiteral("season_id")));
  s.stageNumber = readIntLoose(row.value(QStringLiteral("stage_number"))).value_or(0);
  // Assigned only when there is a name, so that a blank one keeps the default "Stage".
  if (const auto name = readNonBlankString(row.value(QStringLiteral("name")))) s.name = *name;
  s.raceDate = readLocalDateTime(row.value(QStringLiteral("race_date")));
  s.distanceKm = readDouble(row.value(QStringLiteral("distance_km")));
  s.elevationM = readDouble(row.value(QStringLiteral("elevation_m")));
  s.world = readNonBlankString(row.value(QStringLiteral("world")));
  s.routeName = readNonBlankString(row.value(QStringLiteral("route_name")));
  s.lineupDeadline = readLocalDateTime(row.value(QStringLiteral("lineup_deadline")));
  s.stageType = readNonBlankString(row.value(QStringLiteral("stage_type")));
  // A missing count gives 1, 0 or -3 is raised to 1, and 250 is cut to 99. The type is spelled out
  // because the literal 1 is an int and std::clamp needs one type for all three arguments.
  s.laps = std::clamp<qint64>(readIntLoose(row.value(QStringLiteral("laps"))).value_or(1), 1, kMostLaps);
  s.status = stageStatusFromJson(row.value(QStringLiteral("status")));
  s.routeId = readIntLoose(row.value(QStringLiteral("route_id")));
  s.cancelledAt = readLocalDateTime(row.value(QStringLiteral("cancelled_at")));
  s.cancelReason = readNonBlankString(row.value(QStringLiteral("cancel_reason")));
  const QJsonValue zp = row.value(QStringLiteral("zp_event_id"));
  if (zp.isString() && !zp.toString().trimmed().isEmpty()) s.zpEventId = zp.toString().trimmed();
  else if (const auto id = jsonInteger(zp, OutOfRange::refuse))
    s.zpEventId = QString::number(*id);
  s.zwiftpowerEventId = readIntLoose(row.value(QStringLiteral("zwiftpower_event_id")));
  // The calendar's reads select "zwiftpower_event_id" only; views that link
  // the ZwiftPower event read it through zpEventId.
  if (!s.zpEventId && s.zwiftpowerEventId) s.zpEventId = QString::number(*s.zwiftpowerEventId);
  // Without a table entry, route, type and link all stay none. The row's own distance and climbing
  // are never replaced by the table's figures.
  s.route = findRoute(s.world, s.routeName);
  if (s.route) {
    s.routeType = s.route->routeType();
    s.routeUrl = s.route->zwiftInsiderUrl();
  }
  return s;
}

// "id" is not among the checked columns: a row whose id is no text gives none here as well,
// provided the listed columns pass.
std::optional<Stage> Stage::fromRow(const QJsonObject& row) {
  for (const char16_t* key : {u"season_id", u"name", u"stage_type", u"world", u"route_name", u"cancel_reason"})
    strict::expectText(row, key);
  return fromJson(row);
}


}  // namespace qor
