/*
 * Reads one race row by combining two styles of reader. Plain fields go through the strict economy
 * readers, which throw on a wrong type, while times go through the lenient stage-time parser,
 * which yields none. The scheduled time is the exception among the times: without it the row is
 * rejected.
 */
#include "app/core/economy/race.h"

#include "app/core/utils/league_time.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/economy/economy_fields.h"

#include <QVariant>

namespace qor {

using namespace economy;

namespace {

// The conversion is there because the parser takes a QVariant. A none result does not tell a
// missing time from an unreadable one.
std::optional<QDateTime> stageTime(const QJsonValue& value) {
  return parseStageInstant(value.toVariant());
}

}  // namespace

Race Race::fromMap(const QJsonObject& row) {
  Race race;
  race.id = requiredText(row.value(u"id"), u"id");
  race.name = requiredText(row.value(u"name"), u"name");
  race.tier = requiredText(row.value(u"tier"), u"tier");
  const auto scheduled = stageTime(row.value(u"scheduled_at"));
  if (!scheduled) throw RecordFormatError(QStringLiteral("scheduled_at: expected a time"));
  race.scheduledAt = *scheduled;
  race.divisionId = optionalText(row.value(u"division_id"), u"division_id");
  // A missing fee or prize pool becomes 0, whereas a missing rider limit below stays none and so
  // remains distinct from a limit of 0.
  race.entryFee = integerOr(row.value(u"entry_fee_credits"), u"entry_fee_credits", 0);
  race.maxRiders = optionalInteger(row.value(u"max_riders"), u"max_riders");
  race.prizePool = integerOr(row.value(u"prize_pool_credits"), u"prize_pool_credits", 0);
  // Only an absent or null flag becomes false; the text "true" or the number 1 fails the row.
  race.prizePoolFunded = flagOr(row.value(u"prize_pool_funded"), u"prize_pool_funded", false);
  race.prizePoolSettledAt = stageTime(row.value(u"prize_pool_settled_at"));
  race.isObligatory = flagOr(row.value(u"is_obligatory"), u"is_obligatory", false);
  race.minDivisionTier = optionalInteger(row.value(u"min_division_tier"), u"min_division_tier");
  race.eventGroup = optionalText(row.value(u"event_group"), u"event_group");
  race.zpCategory = optionalText(row.value(u"zp_category"), u"zp_category");
  race.zpEventId = optionalInteger(row.value(u"zp_event_id"), u"zp_event_id");
  race.world = optionalText(row.value(u"world"), u"world");
  race.routeName = optionalText(row.value(u"route_name"), u"route_name");
  race.laps = optionalInteger(row.value(u"laps"), u"laps");
  // The distance keeps its fraction, while the whole-number fields cut theirs: 42.7 stays 42.7,
  // but an elevation of 350.6 becomes 350.
  race.distanceKm = optionalNumber(row.value(u"distance_km"), u"distance_km");
  race.elevationM = optionalInteger(row.value(u"elevation_m"), u"elevation_m");
  race.routeUrl = optionalText(row.value(u"route_url"), u"route_url");
  race.description = optionalText(row.value(u"description"), u"description");
  race.cancelledAt = stageTime(row.value(u"cancelled_at"));
  race.resultsRecordedAt = stageTime(row.value(u"results_recorded_at"));
  race.stageId = optionalText(row.value(u"stage_id"), u"stage_id");
  return race;
}

}  // namespace qor
