/*
 * Checks how JSON rows become race, result and club entry records, and how the race helpers count
 * entries and choose a stage's race, with no service or backend involved. Optional fields fall
 * back to a default, while a missing or unreadable required field throws RecordFormatError. The
 * helpers work on values handed to them, so each case stands alone.
 */
#include "app/core/utils/record_format_error.h"
#include "app/core/economy/race.h"
#include "app/core/economy/race_result.h"
#include "app/core/economy/race_refs.h"
#include "tests/support/fake_backend/fake_http.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// toObject gives an empty object for JSON of another kind, so a row written as a list by mistake
// would read as a row without fields.
QJsonObject obj(const char* text) {
  return fakeParseJson(QByteArray(text)).toObject();
}

TEST(RaceRecord, DefaultsAndTimes) {
  const Race race =
      Race::fromMap(obj(R"({"id":"r1","name":"Harbour GP","tier":"league","scheduled_at":"2026-03-10T20:00:00",
                                          "cancelled_at":"never","distance_km":42.5,"zp_event_id":4012345.0})"));
  EXPECT_EQ(race.entryFee, 0);
  EXPECT_EQ(race.prizePool, 0);
  EXPECT_FALSE(race.prizePoolFunded);
  EXPECT_FALSE(race.isObligatory);
  // The text "never" is no time. In an optional field it reads as not set, so the race does not
  // count as cancelled.
  EXPECT_FALSE(race.cancelledAt);
  EXPECT_TRUE(race.isLeague());
  EXPECT_FALSE(race.isWeekday());
  EXPECT_EQ(race.distanceKm, 42.5);
  EXPECT_EQ(race.zpEventId, 4012345);
  // Results settle one day after the start: 10 March 20:00 gives 11 March 20:00. The row's time
  // has no zone, so both sides are local times.
  EXPECT_EQ(race.settlesAt(), QDateTime(QDate(2026, 3, 11), QTime(20, 0)));

  // The start time is required, unlike cancelled_at: empty, unreadable or absent, it fails the
  // row.
  for (const char* row :
       {R"({"id":"r1","name":"A","tier":"league","scheduled_at":""})",
        R"({"id":"r1","name":"A","tier":"league","scheduled_at":"tonight"})",
        R"({"id":"r1","name":"A","tier":"league"})", R"({"id":"r1","tier":"league","scheduled_at":"2026-03-10"})"})
    EXPECT_THROW(Race::fromMap(obj(row)), RecordFormatError) << row;
}

TEST(RaceResultRecord, DeletedRidersAndDissolvedTeams) {
  const RaceResult gone = RaceResult::fromMap(obj(R"({"id":"x1","race_id":"r1","rider_id":null,"finish_position":3,
                                                      "riders":{"display_name":"Still Here"},"teams":{"dissolved_at":null}})"));
  // A null rider_id decides, even though the row still carries an embedded name.
  EXPECT_EQ(gone.displayName, QStringLiteral("[deleted]"));
  EXPECT_FALSE(gone.teamDissolvedAt);
  EXPECT_EQ(gone.prizePayout, 0);
  const RaceResult kept = RaceResult::fromMap(obj(R"({"id":"x2","race_id":"r1","rider_id":"p1","finish_position":1.0,
      "riders":{"display_name":"Ann Keller"},"teams":{"dissolved_at":"2026-02-01T00:00:00Z"},"prize_payout_credits":400})"));
  EXPECT_EQ(kept.displayName, QStringLiteral("Ann Keller"));
  EXPECT_TRUE(kept.teamDissolvedAt);
  // The rider exists but no name was embedded, so the name is unknown and must not read as
  // deleted.
  EXPECT_EQ(RaceResult::fromMap(obj(R"({"id":"x3","race_id":"r1","rider_id":"p1","finish_position":2})")).displayName,
            std::nullopt);
  EXPECT_THROW(RaceResult::fromMap(obj(R"({"id":"x3","race_id":"r1","rider_id":"p1"})")), RecordFormatError);
}

TEST(ClubRaceEntryRecord, Defaults) {
  const ClubRaceEntry e = ClubRaceEntry::fromMap(obj(R"({"entry_id":"e1"})"));
  EXPECT_EQ(e.riderName, QStringLiteral("[deleted]"));
  EXPECT_EQ(e.paidCredits, 0);
  EXPECT_THROW(ClubRaceEntry::fromMap(obj(R"({"rider_id":"p1"})")), RecordFormatError);
}

TEST(RaceRefs, EntryCounts) {
  const QStringList asked{"r1", "r2"};
  // 4.7 is cut to 4. The row with a number as its race id and the bare "x" are skipped, and r2,
  // which no row names, gets 0.
  EXPECT_EQ(parseEntryCounts(fakeParseJson(R"([{"race_id":"r1","entries":4.7},{"race_id":5,"entries":9},"x"])"), asked),
            (QHash<QString, qint64>{{"r1", 4}, {"r2", 0}}));
  EXPECT_EQ(parseEntryCounts(QJsonValue::Null, asked), (QHash<QString, qint64>{{"r1", 0}, {"r2", 0}}));
  // Null means no counts, but an object in place of the list is an error.
  EXPECT_THROW(parseEntryCounts(fakeParseJson(R"({"r1":4})"), asked), RecordFormatError);
}

TEST(RaceRefs, PickStageRace) {
  const QJsonObject weekday = obj(R"({"id":"a","tier":"weekday_open","division_id":null})");
  const QJsonObject otherLeague = obj(R"({"id":"b","tier":"league","division_id":"d2","divisions":{"tier":2}})");
  const QJsonObject ownLeague = obj(R"({"id":"c","tier":"league","division_id":"d1","divisions":{"tier":1}})");
  const QJsonObject otherTop = obj(R"({"id":"d","tier":"league","division_id":"d0","divisions":{"tier":1}})");
  // The own division's race wins wherever it stands in the list.
  EXPECT_EQ(pickStageRace({weekday, otherLeague, ownLeague}, QString("d1"))->value("id"), QJsonValue("c"));
  // Without an own race, the lowest tier wins: tier 1 beats tier 2, and both go before the weekday
  // race, which is used when nothing else is left.
  EXPECT_EQ(pickStageRace({weekday, otherLeague, otherTop}, QString("d1"))->value("id"), QJsonValue("d"));
  EXPECT_EQ(pickStageRace({weekday}, QString("d1"))->value("id"), QJsonValue("a"));
  EXPECT_FALSE(pickStageRace({}, QString("d1")));
}

}  // namespace
}  // namespace qor::test
