/*
 * Builds a team's race desk from a JSON answer, working down from the desk to its stages and from
 * each stage to its plan, objective and availability. A desk without a team id is refused as a
 * whole, while a stage without a stage id is dropped and the others stay. Nested values of the
 * wrong type turn into empty objects or arrays, so the readers below them still run and find no
 * keys.
 */
#include "app/features/race_plan/models/race_desk.h"

#include "app/core/utils/json_readers.h"
#include "app/features/race_plan/models/coach_view.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

// A missing or unreadable number becomes 0, so the desk cannot tell it from a real zero.
qint64 count(const QJsonObject& o, const char* key) { return readIntLoose(o.value(QLatin1String(key))).value_or(0); }

DeskPlan readPlan(const QJsonObject& o) {
  DeskPlan p;
  p.status = planStatusParse(o.value("status"));
  p.publishedAt = readDateTime(o.value("published_at"));
  p.dirty = readStrictBool(o.value("dirty"));
  // A missing key gives an undefined value, which differs from false, so the plan counts as
  // announced; null does too.
  p.announced = o.value("announced") != QJsonValue(false);
  p.hasBriefing = readStrictBool(o.value("has_briefing"));
  p.dialCount = count(o, "dials");
  p.phaseCount = count(o, "phases");
  p.momentCount = count(o, "key_moments");
  p.closed = readNonBlankString(o.value("closed"));
  return p;
}

std::optional<DeskStage> readStage(const QJsonValue& value) {
  const QJsonObject o = value.toObject();
  const std::optional<QString> id = readNonBlankString(o.value("stage_id"));
  if (!value.isObject() || !id) return std::nullopt;
  DeskStage s;
  s.stageId = *id;
  s.stageNumber = count(o, "stage_number");
  s.name = readNonBlankString(o.value("name")).value_or(QStringLiteral("Stage"));
  s.stageType = readNonBlankString(o.value("stage_type"));
  s.raceDate = readDateTime(o.value("race_date"));
  s.lineupDeadline = readDateTime(o.value("lineup_deadline"));
  s.locked = readStrictBool(o.value("locked"));
  s.world = readNonBlankString(o.value("world"));
  s.routeName = readNonBlankString(o.value("route_name"));
  s.divisionName = readNonBlankString(o.value("division_name"));
  s.lineup = readLineupSummary(o.value("lineup"));
  s.plan = readPlan(o.value("plan").toObject());
  // The answer nests an "objective" text and a "target" inside an object that is itself called
  // "objective".
  const QJsonObject objective = o.value("objective").toObject();
  s.objective = readNonBlankString(objective.value("objective"));
  s.target = readNonBlankString(objective.value("target"));
  s.availability = DeskAvailability::fromJson(o.value("availability"));
  return s;
}

}  // namespace

DeskAvailability DeskAvailability::fromJson(const QJsonValue& value) {
  const QJsonObject o = value.toObject();
  // The values are matched to the fields by position. All seven are qint64, so a swapped pair
  // would still compile and show wrong counts; keep this order equal to the struct's.
  return {count(o, "riders"), count(o, "yes"),         count(o, "maybe"),  count(o, "no"),
          count(o, "injured"), count(o, "unavailable"), count(o, "unknown")};
}

std::optional<RaceDesk> RaceDesk::fromJson(const QJsonValue& value) {
  const QJsonObject o = value.toObject();
  const std::optional<QString> id = readNonBlankString(o.value("team_id"));
  if (!value.isObject() || !id) return std::nullopt;
  RaceDesk d;
  d.teamId = *id;
  d.teamName = readNonBlankString(o.value("team_name")).value_or(QStringLiteral("Your team"));
  d.onHold = readStrictBool(o.value("on_hold"));
  d.canViewAvailability = readStrictBool(o.value("caps").toObject().value("view_availability"));
  // Stages keep the order of the answer; a "stages" value that is not an array gives a desk with
  // none.
  for (const QJsonValue& stage : o.value("stages").toArray())
    if (std::optional<DeskStage> read = readStage(stage)) d.stages.append(*read);
  return d;
}

}  // namespace qor
