/*
 * Builds race results and club entries from backend rows, one row at a time and without any call.
 * Fields a row cannot do without go through the required readers, while the rest become empty
 * optionals or a default. The rider's name and the team's dissolution time come from objects
 * nested in the row.
 */
#include "app/core/economy/race_result.h"

#include "app/core/economy/economy_fields.h"

namespace qor {

using namespace economy;

RaceResult RaceResult::fromMap(const QJsonObject& row) {
  RaceResult result;
  result.id = requiredText(row.value(u"id"), u"id");
  result.raceId = requiredText(row.value(u"race_id"), u"race_id");
  result.riderId = optionalText(row.value(u"rider_id"), u"rider_id");
  const QJsonValue rider = row.value(u"riders");
  // The missing rider id decides, not the missing name: a row with an id but no "riders" object
  // leaves displayName empty.
  if (!result.riderId) {
    result.displayName = QStringLiteral("[deleted]");
  } else if (rider.isObject()) {
    result.displayName = optionalText(rider.toObject().value(u"display_name"), u"display_name");
  }
  result.finishPosition = requiredInteger(row.value(u"finish_position"), u"finish_position");
  result.finishTimeMs = optionalInteger(row.value(u"finish_time_ms"), u"finish_time_ms");
  result.prizePayout = integerOr(row.value(u"prize_payout_credits"), u"prize_payout_credits", 0);
  result.teamId = optionalText(row.value(u"team_id"), u"team_id");
  const QJsonValue team = row.value(u"teams");
  if (team.isObject()) {
    const QJsonValue dissolved = team.toObject().value(u"dissolved_at");
    // A null time, as for a team that still exists, leaves teamDissolvedAt empty.
    if (dissolved.isString()) result.teamDissolvedAt = requiredTime(dissolved, u"dissolved_at");
  }
  return result;
}

ClubRaceEntry ClubRaceEntry::fromMap(const QJsonObject& row) {
  ClubRaceEntry entry;
  entry.entryId = requiredText(row.value(u"entry_id"), u"entry_id");
  entry.riderId = optionalText(row.value(u"rider_id"), u"rider_id");
  // The fallback is the member's own initial value, so the placeholder text is kept in one place.
  entry.riderName = optionalText(row.value(u"rider_name"), u"rider_name").value_or(entry.riderName);
  entry.paidCredits = integerOr(row.value(u"paid_credits"), u"paid_credits", 0);
  return entry;
}

}  // namespace qor
