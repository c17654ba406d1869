/*
 * Reads a team's coach view, with its riders and their training, from the backend's JSON.
 * TeamCoachView::fromJson() needs a team id and hands each entry of "riders" to readRider(), which
 * needs a rider id; a bad rider is left out without failing the team. Nested objects that are
 * missing read as empty ones, so their fields fall to defaults.
 */
#include "app/features/race_plan/models/coach_view.h"

#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

// Missing totals become 0, but a missing last activity stays empty, so "no date" remains distinct
// from a real one.
CoachTraining readTraining(const QJsonObject& o) {
  CoachTraining t;
  t.shared = readStrictBool(o.value("shared"));
  t.lastActivityAt = readDateTime(o.value("last_activity_at"));
  t.rides7d = readIntLoose(o.value("rides_7d")).value_or(0);
  t.hours7d = readDouble(o.value("hours_7d")).value_or(0);
  t.load7d = readIntLoose(o.value("load_7d")).value_or(0);
  t.rides28d = readIntLoose(o.value("rides_28d")).value_or(0);
  t.hours28d = readDouble(o.value("hours_28d")).value_or(0);
  t.load28d = readIntLoose(o.value("load_28d")).value_or(0);
  return t;
}

// Gives none for anything but an object with a non-blank rider id, which is how the caller knows
// to skip the entry.
std::optional<CoachRider> readRider(const QJsonValue& value) {
  const QJsonObject o = value.toObject();
  const std::optional<QString> id = readNonBlankString(o.value("rider_id"));
  if (!value.isObject() || !id) return std::nullopt;
  CoachRider r;
  r.riderId = *id;
  r.name = readNonBlankString(o.value("name")).value_or(QStringLiteral("Rider"));
  r.specialty = readNonBlankString(o.value("specialty"));
  r.condition = readNonBlankString(o.value("condition"));
  r.conditionNotes = readNonBlankString(o.value("condition_notes"));
  const QJsonObject next = o.value("next").toObject();
  r.effective = stageAvailabilityFromWire(next.value("effective").toString());
  // The mere presence of a "pick" object means the rider is in the line-up. A pick without a slot
  // still sets picked, so test picked and not slot.
  if (next.value("pick").isObject()) {
    const QJsonObject pick = next.value("pick").toObject();
    r.picked = true;
    r.slot = readIntLoose(pick.value("slot"));
    r.reserve = readStrictBool(pick.value("reserve"));
  }
  const QJsonObject load = o.value("race_load").toObject();
  r.races14d = readIntLoose(load.value("races_14d")).value_or(0);
  r.races28d = readIntLoose(load.value("races_28d")).value_or(0);
  r.lastRaceAt = readDateTime(load.value("last_race_at"));
  // Left empty without a training object, which differs from a summary whose totals are 0.
  if (o.value("training").isObject()) r.training = readTraining(o.value("training").toObject());
  return r;
}

}  // namespace

LineupSummary readLineupSummary(const QJsonValue& value) {
  // The one reader of a line-up summary, so the desk counts what the board
  // counts: starters, reserves, both limits, the auto flag and the lock's rule.
  return LineupSummary::fromJson(value);
}

std::optional<TeamCoachView> TeamCoachView::fromJson(const QJsonValue& value) {
  const QJsonObject o = value.toObject();
  const std::optional<QString> id = readNonBlankString(o.value("team_id"));
  if (!value.isObject() || !id) return std::nullopt;
  TeamCoachView v;
  v.teamId = *id;
  v.teamName = readNonBlankString(o.value("team_name")).value_or(QStringLiteral("Your team"));
  const QJsonObject caps = o.value("caps").toObject();
  v.canViewAvailability = readStrictBool(caps.value("view_availability"));
  v.canEditCondition = readStrictBool(caps.value("condition_edit"));
  // An answer without a next stage leaves these four fields empty; the view itself is still valid.
  const QJsonObject next = o.value("next_stage").toObject();
  v.nextStageId = readNonBlankString(next.value("stage_id"));
  v.nextStageNumber = readIntLoose(next.value("stage_number"));
  v.nextStageName = readNonBlankString(next.value("name"));
  v.nextRaceDate = readDateTime(next.value("race_date"));
  // Keeps the order of the answer and does not merge repeated ids.
  for (const QJsonValue& rider : o.value("riders").toArray())
    if (std::optional<CoachRider> read = readRider(rider)) v.riders.append(*read);
  return v;
}

}  // namespace qor
