/*
 * Reads the line-up board's context and format rules from JSON and makes the short texts the board
 * shows for a rider. Only a missing target id or a value that is not an object rejects a whole
 * context; other gaps fall back to defaults or empty fields, and rider entries that cannot be read
 * are skipped.
 */
#include "app/features/lineup_board/models/board_context.h"

#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <cmath>

namespace qor {

BoardKind parseBoardKind(const QJsonValue& value) {
  return value.isString() && value.toString() == u"stage" ? BoardKind::stage : BoardKind::zrl;
}

std::optional<BoardRules> BoardRules::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  BoardRules rules;
  rules.format = readNonBlankString(o->value("format"));
  rules.minStarters = readIntLoose(o->value("min_starters"));
  // A role counts only when its name is exactly the key of the role it parses to. Other spellings
  // that raceRoleFromName() might accept are dropped, as are elements that are not strings.
  for (const QJsonValue& element : o->value("wanted_roles").toArray())
    if (element.isString())
      if (const std::optional<RaceRole> role = raceRoleFromName(element.toString());
          role && raceRoleKey(*role) == element.toString())
        rules.wantedRoles.append(*role);
  return rules;
}

std::optional<LineupBoardContext> LineupBoardContext::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  // The target id is required as a sign of a real context, but it is not stored.
  if (!readNonBlankString(o.value("target_id"))) return std::nullopt;
  LineupBoardContext c;
  c.teamId = readNonBlankString(o.value("team_id"));
  const QJsonObject caps = readStringMap(o.value("caps")).value_or(QJsonObject());
  // Missing places count as 6 starters and 2 reserves, and the result is still passed through the
  // limits of starterPlacesWithin() and reservePlacesWithin().
  c.starterPlaces = starterPlacesWithin(readIntLoose(caps.value("starters")).value_or(6));
  c.reservePlaces = reservePlacesWithin(readIntLoose(caps.value("reserves")).value_or(2));
  c.rule = BoardRules::fromJson(o.value("rule"));
  c.locked = readStrictBool(o.value("locked"));
  c.closed = readNonBlankString(o.value("closed"));
  for (const QJsonValue& element : o.value("riders").toArray()) {
    QJsonObject rider = element.toObject();
    if (!element.isObject() || !readNonBlankString(rider.value("rider_id"))) continue;
    // The rider arrives with three flat fields, while LineupRider::fromJson() is given them
    // nested. For example "availability": "maybe" becomes "availability": {"effective": "maybe",
    // ...}. The old value is read before insert() overwrites it.
    rider.insert(QStringLiteral("availability"), QJsonObject{{QStringLiteral("effective"), rider.value("availability")},
                                                             {QStringLiteral("answer"), rider.value("answer")},
                                                             {QStringLiteral("condition"), rider.value("condition")}});
    if (std::optional<LineupRider> read = LineupRider::fromJson(rider)) c.riders.append(*read);
  }
  c.league = tryParseZrlLeague(readStringMap(o.value("zrl")).value_or(QJsonObject()).value("league"));
  return c;
}

QString boardAvailabilityLabel(std::optional<StageAvailability> answer) {
  if (!answer) return QStringLiteral("Not answered");
  switch (*answer) {
    case StageAvailability::yes: return QStringLiteral("In");
    case StageAvailability::maybe: return QStringLiteral("Maybe");
    case StageAvailability::no: return QStringLiteral("Out");
    case StageAvailability::injured: return QStringLiteral("Injured");
    case StageAvailability::unavailable: return QStringLiteral("Unavailable");
    // Leaves the switch for the shared text below. Without a default case the compiler can point
    // out an answer added later.
    case StageAvailability::unknown: break;
  }
  return QStringLiteral("Not answered");
}

std::optional<QString> valueLine(const LineupRider& rider) {
  if (rider.riderValue < 1 && !rider.zrs) return std::nullopt;
  QStringList parts;
  if (rider.riderValue > 0) parts << QStringLiteral("Value ") + QString::number(rider.riderValue);
  // llround() has no usable result for NaN, infinity or numbers beyond its range, so those are
  // left out. Value 120 with 412.6 gives "Value 120 · ZRS 413"; value 0 with NaN leaves no parts
  // and gives nullopt.
  if (rider.zrs && std::isfinite(*rider.zrs) && std::abs(*rider.zrs) < 1e15)
    parts << QStringLiteral("ZRS ") + QString::number(std::llround(*rider.zrs));
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(QStringLiteral(" · "));
}

}  // namespace qor
