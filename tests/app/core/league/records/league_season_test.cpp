/*
 * Checks how a season object from the backend becomes a LeagueSeason and what is then worked out
 * from it. The read treats fields differently: without a usable id there is no record, a wrongly
 * typed text throws RecordFormatError, and an unreadable date falls back quietly. The phase is
 * taken from its own text or, failing that, from the status, and it then feeds the label, the
 * title and hasResults. Dates come out in local time, so the tests about moments compare
 * milliseconds or set the zone first. Final standings are covered both as a copy of a season and
 * as a flag on a nested one.
 */
#include "app/core/league/records/league_season.h"
#include "app/core/utils/record_format_error.h"

#include "tests/app/core/league/records/record_test_json.h"
#include "tests/app/core/utils/local_zone.h"
#include "tests/support/harness/qt_printers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::obj;
using test::utc;

// season_id wins over id when both are texts. A season_id of another type, such as 7, is passed
// over in favour of id instead of throwing, and with neither usable the result is an empty
// optional.
TEST(LeagueSeasonRecord, NeedsASeasonIdOrAnIdText) {
  EXPECT_EQ(LeagueSeason::fromJson(obj(R"({"season_id":"s1","id":"x"})"))->id, "s1");
  EXPECT_EQ(LeagueSeason::fromJson(obj(R"({"id":"s2"})"))->id, "s2");
  EXPECT_EQ(LeagueSeason::fromJson(obj(R"({"season_id":7,"id":"s3"})"))->id, "s3");
  EXPECT_FALSE(LeagueSeason::fromJson(obj(R"({"name":"Spring"})")));
  EXPECT_FALSE(LeagueSeason::fromJson(obj(R"({"id":null})")));
}

// An explicit null counts as absent. With no status text the status is unknown, and with no phase
// text either, the phase drops to building.
TEST(LeagueSeasonRecord, AbsentFieldsTakeTheirDefaults) {
  const auto s = LeagueSeason::fromJson(obj(R"({"id":"s","name":null,"status":null})"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->name, "Season");
  EXPECT_EQ(s->status, SeasonStatus::unknown);
  EXPECT_EQ(s->phase, LeagueSeasonPhase::building);
  // The fallback is midnight on the local clock, not in UTC, so the instant it stands for moves
  // with the zone: in Berlin it is 23:00 UTC on 31 December 1969.
  EXPECT_EQ(s->startDate, QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime));
  EXPECT_EQ(s->endDate, s->startDate);
  EXPECT_FALSE(s->onHold);
  EXPECT_FALSE(s->nextStageAt);
  EXPECT_FALSE(s->isFinalStandings);
  EXPECT_FALSE(s->timezone);
}

// Only null or absence earns a default for these four fields. A value of another type means a
// broken answer and fails the read.
TEST(LeagueSeasonRecord, WrongTypesFailTheRead) {
  for (const char* text : {R"({"id":"s","name":3})", R"({"id":"s","status":1})", R"({"id":"s","phase":true})",
                           R"({"id":"s","timezone":["UTC"]})"})
    EXPECT_THROW(LeagueSeason::fromJson(obj(text)), RecordFormatError) << text;
}

// Dates are more forgiving than the text fields: a number, a word or a thirteenth month is treated
// as if the field were missing.
TEST(LeagueSeasonRecord, DatesThatAreNoIsoTextsFallBack) {
  const auto s = LeagueSeason::fromJson(
      obj(R"({"id":"s","start_date":12,"end_date":"soon","next_stage_at":"2025-13-01T00:00:00Z","on_hold":"true"})"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->startDate, LeagueSeason::epochLocal());
  EXPECT_EQ(s->endDate, LeagueSeason::epochLocal());
  // This field has no default date, so an unreadable text leaves it empty, which reads the same as
  // no stage being planned.
  EXPECT_FALSE(s->nextStageAt);
  EXPECT_FALSE(s->onHold);  // only JSON true counts
}

struct StampCase {
  const char* text;
  QDateTime instant;
};

class SeasonTimestampTest : public ::testing::TestWithParam<StampCase> {};

// Every form the backend writes reads as the same instant.
TEST_P(SeasonTimestampTest, NextStageTimeReadsEveryIsoForm) {
  // The same text goes into an optional date and a defaulted one, so both fields are held to the
  // same set of forms.
  const QJsonObject json{{"id", "s"}, {"next_stage_at", GetParam().text}, {"start_date", GetParam().text}};
  const auto s = LeagueSeason::fromJson(json);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->nextStageAt) << GetParam().text;
  // Milliseconds since the epoch compare the moment itself, whatever zone the machine running the
  // test is in.
  EXPECT_EQ(s->nextStageAt->toMSecsSinceEpoch(), GetParam().instant.toMSecsSinceEpoch()) << GetParam().text;
  EXPECT_EQ(s->nextStageAt->timeSpec(), Qt::LocalTime);
  // A start date that failed to parse would quietly become the 1970 fallback, so only the exact
  // instant shows that it was read.
  EXPECT_EQ(s->startDate.toMSecsSinceEpoch(), GetParam().instant.toMSecsSinceEpoch()) << GetParam().text;
}

// Offsets may have a colon or not, and are taken off to reach UTC: 20:30 at +02:00 and 13:30 at
// -0500 are both 18:30. Fractions are cut to milliseconds, so .123456 gives 123, and .5 means 500,
// not 5.
INSTANTIATE_TEST_SUITE_P(Forms, SeasonTimestampTest,
                         ::testing::Values(StampCase{"2025-03-04T18:30:00Z", utc(2025, 3, 4, 18, 30)},
                                           StampCase{"2025-03-04 18:30:00Z", utc(2025, 3, 4, 18, 30)},
                                           StampCase{"2025-03-04T18:30:00.123456Z", utc(2025, 3, 4, 18, 30, 0, 123)},
                                           StampCase{"2025-03-04T18:30:00.5Z", utc(2025, 3, 4, 18, 30, 0, 500)},
                                           StampCase{"2025-03-04T20:30:00+02:00", utc(2025, 3, 4, 18, 30)},
                                           StampCase{"2025-03-04T13:30:00-0500", utc(2025, 3, 4, 18, 30)},
                                           StampCase{"2025-03-04T18:30:00.000+00:00", utc(2025, 3, 4, 18, 30)}));

TEST(LeagueSeasonRecord, LocalTimesFollowTheZoneOfTheMachine) {
  // The zone has to be in place before the read and until the time is checked, since both depend
  // on it. Berlin is two hours ahead of UTC in July, so 10:00Z shows as 12:00.
  test::ScopedLocalZone zone("Europe/Berlin");
  const auto s = LeagueSeason::fromJson(obj(R"({"id":"s","next_stage_at":"2025-07-01T10:00:00Z"})"));
  ASSERT_TRUE(s && s->nextStageAt);
  EXPECT_EQ(s->nextStageAt->time(), QTime(12, 0));
}

struct PhaseCase {
  const char* phase;  // nullptr: absent
  const char* status;
  LeagueSeasonPhase expected;
};

class SeasonPhaseTest : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(SeasonPhaseTest, PhaseTextWinsElseTheStatusDecides) {
  const auto& c = GetParam();
  // A null pointer becomes an absent phase, which is a different input from a phase text that is
  // not recognised; the table has both.
  const auto phase = c.phase ? std::optional<QString>(QString::fromLatin1(c.phase)) : std::nullopt;
  EXPECT_EQ(leagueSeasonPhaseFrom(phase, seasonStatusFromString(QString::fromLatin1(c.status))), c.expected)
      << (c.phase ? c.phase : "-") << " / " << c.status;
}

// A known phase beats the status, so in_play stays inPlay although the status says completed. An
// unrecognised one such as racing is ignored, and active then gives inPlay. By status alone, a
// paused season or one in its transfer window is still in play, archived counts as completed, and
// bogus ends in building by way of the unknown status.
INSTANTIATE_TEST_SUITE_P(Table, SeasonPhaseTest,
                         ::testing::Values(PhaseCase{"in_play", "completed", LeagueSeasonPhase::inPlay},
                                           PhaseCase{"preparing", "active", LeagueSeasonPhase::preparing},
                                           PhaseCase{"completed", "active", LeagueSeasonPhase::completed},
                                           PhaseCase{"building", "active", LeagueSeasonPhase::building},
                                           PhaseCase{"racing", "active", LeagueSeasonPhase::inPlay},
                                           PhaseCase{nullptr, "active", LeagueSeasonPhase::inPlay},
                                           PhaseCase{nullptr, "transfer_window", LeagueSeasonPhase::inPlay},
                                           PhaseCase{nullptr, "paused", LeagueSeasonPhase::inPlay},
                                           PhaseCase{nullptr, "completed", LeagueSeasonPhase::completed},
                                           PhaseCase{nullptr, "archived", LeagueSeasonPhase::completed},
                                           PhaseCase{nullptr, "registration", LeagueSeasonPhase::building},
                                           PhaseCase{nullptr, "pre_season", LeagueSeasonPhase::building},
                                           PhaseCase{nullptr, "bogus", LeagueSeasonPhase::building}));

TEST(LeagueSeasonRecord, SeasonStatusKeysRoundTrip) {
  for (SeasonStatus s :
       {SeasonStatus::registration, SeasonStatus::preSeason, SeasonStatus::active, SeasonStatus::transferWindow,
        SeasonStatus::completed, SeasonStatus::archived, SeasonStatus::paused})
    EXPECT_EQ(seasonStatusFromString(seasonStatusKey(s)), s);
  // The unknown status has no key to write, which is why the loop above leaves it out. Reading an
  // absent text gives unknown back.
  EXPECT_FALSE(seasonStatusKey(SeasonStatus::unknown));
  EXPECT_EQ(seasonStatusFromString(std::nullopt), SeasonStatus::unknown);
  EXPECT_EQ(seasonStatusFromString(QStringLiteral("Active")), SeasonStatus::unknown);  // case matters
}

TEST(LeagueSeasonRecord, FinalStandingsCopyDropsTheNextStageAndCompletes) {
  auto s = *LeagueSeason::fromJson(obj(
      R"({"id":"s","name":"Winter","status":"active","start_date":"2025-01-01","next_stage_at":"2025-02-01T19:00:00Z","timezone":"Europe/London"})"));
  // The season must start out in play, or the completed phase checked below would prove nothing
  // about the copy.
  ASSERT_EQ(s.phase, LeagueSeasonPhase::inPlay);
  // The argument becomes the copy's hold flag: the JSON has no on_hold, yet the copy is on hold.
  const LeagueSeason f = s.asFinalStandings(true);
  EXPECT_EQ(f.phase, LeagueSeasonPhase::completed);
  EXPECT_TRUE(f.isFinalStandings);
  EXPECT_TRUE(f.onHold);
  EXPECT_FALSE(f.nextStageAt);
  EXPECT_EQ(f.id, s.id);
  EXPECT_EQ(f.name, s.name);
  // The status stays active while the phase is completed, so code that handles final standings
  // cannot judge them by the status.
  EXPECT_EQ(f.status, s.status);
  EXPECT_EQ(f.startDate, s.startDate);
  EXPECT_EQ(f.timezone, s.timezone);
  EXPECT_EQ(leagueSeasonPhaseLabel(f), "final standings");  // even while on hold
}

TEST(LeagueSeasonRecord, NestedSeasonHonoursTheFinalStandingsFlag) {
  // The flag follows the same rule as on_hold: the text "yes" does not set it, and it does not
  // throw either.
  const auto plain = nestedLeagueSeason(obj(R"({"id":"s","status":"active","is_final_standings":"yes"})"));
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->isFinalStandings);
  const auto final =
      nestedLeagueSeason(obj(R"({"id":"s","status":"active","is_final_standings":true,"on_hold":true})"));
  ASSERT_TRUE(final);
  EXPECT_TRUE(final->isFinalStandings);
  EXPECT_TRUE(final->onHold);
  // The true flag overrides the active status, which alone would give inPlay.
  EXPECT_EQ(final->phase, LeagueSeasonPhase::completed);
  // A value that is not an object, or an object without an id, gives no season even when the flag
  // is set.
  EXPECT_FALSE(nestedLeagueSeason(QJsonValue(QStringLiteral("s"))));
  EXPECT_FALSE(nestedLeagueSeason(obj(R"({"is_final_standings":true})")));
}

// An empty label means the season needs no remark, and the title is then the bare name.
struct LabelCase {
  const char* json;
  std::optional<QString> label;
  QString title;
};

class SeasonLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(SeasonLabelTest, LabelAndTitle) {
  const auto s = LeagueSeason::fromJson(obj(GetParam().json));
  ASSERT_TRUE(s);
  EXPECT_EQ(leagueSeasonPhaseLabel(*s), GetParam().label) << GetParam().json;
  EXPECT_EQ(leagueSeasonTitle(*s), GetParam().title) << GetParam().json;
}

// The label does not follow the phase alone. A transfer window and a paused status both have the
// phase inPlay but get their own labels, and on_hold gives "paused" without any status. The phase
// preparing still gives "pre-season" when the status is active. The title puts the label after the
// name, as in "S1 · paused".
INSTANTIATE_TEST_SUITE_P(
    Table, SeasonLabelTest,
    ::testing::Values(LabelCase{R"({"id":"s","name":"S1","status":"completed"})", QStringLiteral("final standings"),
                                QStringLiteral("S1 · final standings")},
                      LabelCase{R"({"id":"s","name":"S1","phase":"in_play","on_hold":true})", QStringLiteral("paused"),
                                QStringLiteral("S1 · paused")},
                      LabelCase{R"({"id":"s","name":"S1","status":"registration"})", QStringLiteral("pre-season"),
                                QStringLiteral("S1 · pre-season")},
                      LabelCase{R"({"id":"s","name":"S1","phase":"preparing","status":"active"})",
                                QStringLiteral("pre-season"), QStringLiteral("S1 · pre-season")},
                      LabelCase{R"({"id":"s","name":"S1","status":"transfer_window"})",
                                QStringLiteral("transfer window"), QStringLiteral("S1 · transfer window")},
                      LabelCase{R"({"id":"s","name":"S1","status":"paused"})", QStringLiteral("paused"),
                                QStringLiteral("S1 · paused")},
                      LabelCase{R"({"id":"s","name":"S1","status":"active"})", std::nullopt, QStringLiteral("S1")}));

// The answer follows the phase, not the status: archived counts because it maps to completed,
// while an active season with the phase preparing has no results yet.
TEST(LeagueSeasonRecord, HasResultsOnlyInPlayOrCompleted) {
  EXPECT_TRUE(LeagueSeason::fromJson(obj(R"({"id":"s","status":"active"})"))->hasResults());
  EXPECT_TRUE(LeagueSeason::fromJson(obj(R"({"id":"s","status":"archived"})"))->hasResults());
  EXPECT_FALSE(LeagueSeason::fromJson(obj(R"({"id":"s","status":"registration"})"))->hasResults());
  EXPECT_FALSE(LeagueSeason::fromJson(obj(R"({"id":"s","phase":"preparing","status":"active"})"))->hasResults());
}

}  // namespace
}  // namespace qor
