/*
 * Reads a team's default tactics and rider roles from JSON and writes them back as the body of a
 * save. Strategy, notes, dials and role instructions are the plan parts handled here:
 * stagePlanStart, saveJson and tacticsFingerprint each name these four, so a new part has to be
 * added in all three. Roles travel apart from the plan, as an ordered list of rider and role taken
 * from the roster.
 */
#include "app/features/team_views/models/team_tactics.h"

#include "app/core/utils/iso_timestamp.h"
#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

namespace qor {

std::optional<TacticsRosterRider> TacticsRosterRider::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  const std::optional<QString> id = readNonBlankString(o->value(QStringLiteral("rider_id")));
  // Roles are paired with riders by id, so an entry without one is dropped.
  if (!id) return std::nullopt;
  TacticsRosterRider rider;
  rider.riderId = *id;
  rider.name = readNonBlankString(o->value(QStringLiteral("name"))).value_or(QStringLiteral("Rider"));
  rider.specialty = readNonBlankString(o->value(QStringLiteral("specialty")));
  rider.raceRole = raceRoleTryParse(o->value(QStringLiteral("race_role")));
  return rider;
}

std::optional<TeamTactics> TeamTactics::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  TeamTactics t;
  t.teamId = readNonBlankString(o->value(QStringLiteral("team_id"))).value_or(QString());
  // Without a caps object, both permissions keep their initial values.
  if (const std::optional<QJsonObject> caps = readStringMap(o->value(QStringLiteral("caps")))) {
    t.canRead = readStrictBool(caps->value(QStringLiteral("read")));
    t.canEdit = readStrictBool(caps->value(QStringLiteral("edit")));
  }
  t.defaults = RacePlan::fromJson(o->value(QStringLiteral("defaults")));
  const QJsonValue updated = o->value(QStringLiteral("updated_at"));
  t.updatedAt = readDateTime(updated);
  // The received text is kept beside the parsed time, and only if it did parse. saveJson takes its
  // base time as text too.
  if (t.updatedAt) t.updatedAtText = updated.toString();
  t.updatedBy = readNonBlankString(o->value(QStringLiteral("updated_by")));
  t.myRole = raceRoleTryParse(o->value(QStringLiteral("my_role")));
  const QJsonValue roster = o->value(QStringLiteral("roster"));
  // An empty array gives an empty roster, while a missing or wrongly typed one leaves the roster
  // unset.
  if (roster.isArray()) {
    QList<TacticsRosterRider> riders;
    for (const QJsonValue& entry : roster.toArray())
      if (std::optional<TacticsRosterRider> rider = TacticsRosterRider::fromJson(entry)) riders.append(*rider);
    t.roster = riders;
  }
  return t;
}

// Follows the roster's order, which matters to tacticsFingerprint. Riders without a role are left
// out, and an unset roster gives an empty list.
RiderRoles TeamTactics::roles() const {
  RiderRoles out;
  if (!roster) return out;
  for (const TacticsRosterRider& rider : *roster)
    if (rider.raceRole) out.emplace_back(rider.riderId, *rider.raceRole);
  return out;
}

std::optional<RacePlan> TeamTactics::stagePlanStart() const {
  if (!defaults) return std::nullopt;
  RacePlan start;
  start.strategy = defaults->strategy;
  start.notes = defaults->notes;
  start.dials = defaults->dials;
  start.roleInstructions = defaults->roleInstructions;
  // Defaults that hold something only outside the four copied parts end up empty here and count as
  // no start.
  if (start.isEmpty()) return std::nullopt;
  return start;
}

QJsonObject TeamTactics::saveJson(const std::optional<QString>& baseUpdatedAt, const RacePlan& plan,
                                  const RiderRoles& roles) {
  const QJsonObject written = plan.toJson();
  QJsonObject body;
  for (const char* key : {"strategy", "notes", "dials", "role_instructions"}) {
    const QString k = QString::fromLatin1(key);
    // A key that the plan did not write yields an undefined value, and inserting that adds
    // nothing, so the key stays out of the body.
    body.insert(k, written.value(k));
  }
  QJsonObject riderRoles;
  for (const auto& [riderId, role] : roles) riderRoles.insert(riderId, raceRoleKey(role));
  // Written even when there are no roles, as an empty object.
  body.insert(QStringLiteral("rider_roles"), riderRoles);
  // Without a base time the key is still sent, as an explicit null.
  body.insert(QStringLiteral("base_updated_at"),
              baseUpdatedAt ? QJsonValue(utcBaseText(*baseUpdatedAt)) : QJsonValue(QJsonValue::Null));
  return body;
}

// Gives equal text for equal plans and roles, so two states can be compared as strings. The base
// time plays no part in it.
QString tacticsFingerprint(const RacePlan& plan, const RiderRoles& roles) {
  // QJsonObject sorts its keys, so the rider roles' own order is written
  // out as a list: a role cleared and set again moves to the end, which
  // counts as a change.
  const QJsonObject body = TeamTactics::saveJson(std::nullopt, plan, {});
  QJsonArray order;
  for (const auto& [riderId, role] : roles) order.append(QJsonArray{riderId, raceRoleKey(role)});
  QJsonArray parts;
  // Each part has a fixed place in the array; one that is absent from the body is appended as
  // null, so the later ones do not shift.
  for (const char* key : {"strategy", "notes", "dials", "role_instructions"})
    parts.append(body.value(QString::fromLatin1(key)));
  parts.append(order);
  return QString::fromUtf8(QJsonDocument(parts).toJson(QJsonDocument::Compact));
}

}  // namespace qor
