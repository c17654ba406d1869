/*
 * Checks how league times are worked out and written: the summer-time rule, zone offsets, wall
 * times, the echo of a league time next to the local one, and the parsing and formatting around
 * them. Inputs are mostly fixed UTC instants, so each expected text can be worked out by adding
 * the zone's offset. Tests whose result also depends on the viewer set the local zone at their
 * start, and the scoped object restores it at the end. One test compares the offsets with the
 * system's time-zone database, which guards the rule that the other tests sample by hand.
 */
#include "app/core/utils/league_time.h"

#include "tests/app/core/utils/local_zone.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonValue>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::utc;
using namespace std::chrono_literals;

// An instant and whether EU summer time applies to it.
struct SummerCase {
  QDateTime instant;
  bool summer;
};

class EuSummerTimeTest : public ::testing::TestWithParam<SummerCase> {};

TEST_P(EuSummerTimeTest, SwitchesAtOneUtcOnTheLastSunday) {
  EXPECT_EQ(isEuSummerTime(GetParam().instant), GetParam().summer)
      << GetParam().instant.toString(Qt::ISODate).toStdString();
}

// The pairs sit one millisecond or one minute before a change and exactly on it: the start at
// 01:00 UTC already counts as summer, the end at 01:00 UTC no longer does. In the offset rows,
// 03:00 at 7200 s ahead is 01:00 UTC and so summer, while 01:59 at 3600 s ahead is 00:59 UTC and
// so not.
INSTANTIATE_TEST_SUITE_P(
    Edges, EuSummerTimeTest,
    ::testing::Values(SummerCase{utc(2024, 3, 31, 0, 59, 59, 999), false}, SummerCase{utc(2024, 3, 31, 1), true},
                      SummerCase{utc(2024, 10, 27, 0, 59, 59, 999), true}, SummerCase{utc(2024, 10, 27, 1), false},
                      // A Sunday on the month's last day is its last Sunday.
                      SummerCase{utc(2021, 10, 31, 0, 59), true}, SummerCase{utc(2021, 10, 31, 1), false},
                      SummerCase{utc(2021, 10, 24, 1, 30), true},
                      // The Sunday a week before the last one does not count.
                      SummerCase{utc(2024, 3, 24, 12), false}, SummerCase{utc(2025, 3, 30, 0, 59), false},
                      SummerCase{utc(2025, 3, 30, 1), true}, SummerCase{utc(2024, 1, 1), false},
                      SummerCase{utc(2024, 12, 31, 23, 59), false}, SummerCase{utc(2024, 7, 1), true},
                      // Zoned inputs count by their instant.
                      SummerCase{QDateTime(QDate(2024, 3, 31), QTime(3, 0), Qt::OffsetFromUTC, 7200), true},
                      SummerCase{QDateTime(QDate(2024, 3, 31), QTime(1, 59), Qt::OffsetFromUTC, 3600), false}));

// Each zone gets 18 probes a year: noon UTC in the middle of every month, and three moments around
// each of the two changes. A zone added to the list must change its clocks twice a year for the
// search below to fit.
TEST(LeagueTime, TableMatchesTheTimeZoneDatabaseAroundEveryChange) {
  const char* zones[] = {
      "Europe/London",  "Europe/Dublin",     "Europe/Lisbon",   "Europe/Copenhagen", "Europe/Berlin",
      "Europe/Paris",   "Europe/Amsterdam",  "Europe/Brussels", "Europe/Stockholm",  "Europe/Oslo",
      "Europe/Madrid",  "Europe/Rome",       "Europe/Vienna",   "Europe/Zurich",     "Europe/Prague",
      "Europe/Warsaw",  "Europe/Luxembourg", "Europe/Budapest", "Europe/Helsinki",   "Europe/Athens",
      "Europe/Tallinn", "Europe/Riga",       "Europe/Vilnius",  "Europe/Sofia",      "Europe/Bucharest"};
  for (const char* name : zones) {
    const QTimeZone tz(name);
    // The skip returns from the whole test, so one zone without data also ends the check for the
    // zones after it.
    if (!tz.isValid()) GTEST_SKIP() << "no time-zone data for " << name;
    const QString zone = QString::fromLatin1(name);
    for (int year = 2019; year <= 2030; ++year) {
      QList<QDateTime> probes;
      for (int month = 1; month <= 12; ++month) probes << utc(year, month, 15, 12);
      // The first change after 1 January is the one in spring, and the first after 1 July is the
      // one in autumn.
      for (const auto& change : {tz.nextTransition(utc(year, 1, 1)), tz.nextTransition(utc(year, 7, 1))}) {
        // A minute before, the change itself and a minute after: the new offset must hold from the
        // very instant of the change.
        probes << change.atUtc.addSecs(-60) << change.atUtc << change.atUtc.addSecs(60);
      }
      for (const QDateTime& t : probes) {
        const auto offset = leagueUtcOffset(t, zone);
        // The offset is dereferenced next, so a zone that gives none has to stop the test here.
        ASSERT_TRUE(offset) << name;
        EXPECT_EQ(offset->count(), tz.offsetFromUtc(t)) << name << " at " << t.toString(Qt::ISODate).toStdString();
      }
    }
  }
}

TEST(LeagueTime, OffsetsAndWallTime) {
  EXPECT_EQ(leagueUtcOffset(utc(2024, 7, 10, 12), QStringLiteral("Europe/Helsinki")), std::chrono::seconds(3h));
  EXPECT_EQ(leagueUtcOffset(utc(2024, 1, 10, 12), QStringLiteral("Europe/Helsinki")), std::chrono::seconds(2h));
  // An offset of zero is a real answer and differs from the empty result for a zone that is not
  // supported.
  EXPECT_EQ(leagueUtcOffset(utc(2024, 1, 10, 12), QStringLiteral("Europe/Lisbon")), std::chrono::seconds(0h));
  // New York is a valid zone name, but no league offset is known for it, so both the offset and
  // the wall time are absent.
  EXPECT_FALSE(leagueUtcOffset(utc(2024, 7, 10), QStringLiteral("America/New_York")));
  EXPECT_FALSE(leagueUtcOffset(utc(2024, 7, 10), QStringLiteral("europe/copenhagen")));  // names are exact
  EXPECT_FALSE(leagueWallTime(utc(2024, 7, 10), QStringLiteral("America/New_York")));

  // In July the zone is two hours ahead, so 22:30 UTC becomes 00:30 and the date moves on to the
  // 6th.
  const auto wall = leagueWallTime(utc(2024, 7, 5, 22, 30), defaultLeagueZone());
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->date(), QDate(2024, 7, 6));
  EXPECT_EQ(wall->time(), QTime(0, 30));
  EXPECT_EQ(wall->toMSecsSinceEpoch(), utc(2024, 7, 5, 22, 30).toMSecsSinceEpoch());  // still the same instant

  // Either side of the autumn change the wall clock shows 02:30 twice.
  const auto before = leagueWallTime(utc(2024, 10, 27, 0, 30), defaultLeagueZone());
  const auto after = leagueWallTime(utc(2024, 10, 27, 1, 30), defaultLeagueZone());
  ASSERT_TRUE(before && after);
  // 00:30 UTC plus two hours and 01:30 UTC plus one hour both give 02:30, so the wall time alone
  // cannot tell the two instants apart.
  EXPECT_EQ(before->time(), QTime(2, 30));
  EXPECT_EQ(after->time(), QTime(2, 30));
}

// The label is what follows the last slash, with underscores turned into spaces. A name without a
// slash is used whole, and it need not be a real zone.
TEST(LeagueTime, ZoneLabel) {
  EXPECT_EQ(leagueZoneLabel(QStringLiteral("Europe/Copenhagen")), QStringLiteral("Copenhagen"));
  EXPECT_EQ(leagueZoneLabel(QStringLiteral("America/Port_of_Spain")), QStringLiteral("Port of Spain"));
  EXPECT_EQ(leagueZoneLabel(QStringLiteral("America/Argentina/Buenos_Aires")), QStringLiteral("Buenos Aires"));
  EXPECT_EQ(leagueZoneLabel(QStringLiteral("Some_Zone")), QStringLiteral("Some Zone"));
  EXPECT_EQ(leagueZoneLabel(QString()), QString());
}

// The day is added only when the league's date differs from the viewer's local date, which is why
// the local zone matters here. London is one hour behind Copenhagen.
TEST(LeagueTime, EchoSeenFromLondon) {
  test::ScopedLocalZone zone("Europe/London");
  const QString cph = QStringLiteral("Europe/Copenhagen");
  EXPECT_EQ(leagueTimeEcho(utc(2024, 7, 5, 19), cph), QStringLiteral("= 21:00 Copenhagen"));
  // Friday 22:30 UTC is 23:30 in London but already Saturday in Copenhagen.
  EXPECT_EQ(leagueTimeEcho(utc(2024, 7, 5, 22, 30), cph), QStringLiteral("= Sat 6 Jul 00:30 Copenhagen"));
  // 23:30 UTC is already Saturday in London too, so no day part.
  EXPECT_EQ(leagueTimeEcho(utc(2024, 7, 5, 23, 30), cph), QStringLiteral("= 01:30 Copenhagen"));
  // With an end time both ends are converted: 19:00 and 20:45 UTC become 21:00 and 22:45.
  EXPECT_EQ(leagueTimeEcho(utc(2024, 7, 5, 19), cph, utc(2024, 7, 5, 20, 45)),
            QStringLiteral("= 21:00 \u2013 22:45 Copenhagen"));
  // In winter the offset is one hour, so 19:05 UTC gives 20:05.
  EXPECT_EQ(leagueTimeEcho(utc(2024, 1, 12, 19, 5), cph), QStringLiteral("= 20:05 Copenhagen"));
  EXPECT_EQ(leagueTimeEcho(utc(2024, 7, 5, 19), QStringLiteral("Europe/Helsinki")), QStringLiteral("= 22:00 Helsinki"));
  EXPECT_FALSE(leagueTimeEcho(utc(2024, 7, 5, 19), QStringLiteral("America/New_York")));
}

TEST(LeagueTime, EchoSeenFromNewYorkShowsTheLeagueDay) {
  test::ScopedLocalZone zone("America/New_York");
  // 23:00 UTC Monday: 19:00 Monday in New York, 01:00 Tuesday in Copenhagen.
  EXPECT_EQ(leagueTimeEcho(utc(2024, 9, 2, 23), defaultLeagueZone()), QStringLiteral("= Tue 3 Sep 01:00 Copenhagen"));
}

TEST(LeagueTime, DayIso) {
  test::ScopedLocalZone zone("America/New_York");
  // At this instant it is 18:30 on the 5th in New York but 00:30 on the 6th in Copenhagen, so the
  // result shows that the league's day is used. An unknown zone falls back to the local day here,
  // whereas leagueTimeEcho gives nothing.
  EXPECT_EQ(leagueDayIso(utc(2024, 7, 5, 22, 30), defaultLeagueZone()), QStringLiteral("2024-07-06"));
  // Unknown zone: the local day (New York is still on the 5th).
  EXPECT_EQ(leagueDayIso(utc(2024, 7, 6, 2), QStringLiteral("America/New_York")), QStringLiteral("2024-07-05"));
  EXPECT_EQ(leagueDayIso(utc(2024, 7, 6, 2), QStringLiteral("Mars/Olympus")), QStringLiteral("2024-07-05"));
}

// The same instant arrives as text, as a JSON value inside a QVariant and as a QDateTime, and the
// results must be equal. The text and QDateTime results are also checked to be in local time:
// 19:00 UTC is 21:00 in Copenhagen.
TEST(LeagueTime, ParseStageInstant) {
  test::ScopedLocalZone zone("Europe/Copenhagen");
  const auto fromText = parseStageInstant(QStringLiteral("2024-07-05T19:00:00Z"));
  ASSERT_TRUE(fromText);
  EXPECT_EQ(fromText->timeSpec(), Qt::LocalTime);
  EXPECT_EQ(fromText->time(), QTime(21, 0));

  const auto fromJson = parseStageInstant(QVariant(QJsonValue(QStringLiteral("2024-07-05T19:00:00+00:00"))));
  ASSERT_TRUE(fromJson);
  EXPECT_EQ(*fromJson, *fromText);

  const auto fromDateTime = parseStageInstant(utc(2024, 7, 5, 19));
  ASSERT_TRUE(fromDateTime);
  EXPECT_EQ(fromDateTime->timeSpec(), Qt::LocalTime);
  EXPECT_EQ(*fromDateTime, *fromText);

  EXPECT_FALSE(parseStageInstant(QString()));
  EXPECT_FALSE(parseStageInstant(QStringLiteral("soon")));
  // A number is not taken as a timestamp, and an invalid QDateTime gives nothing instead of being
  // passed on.
  EXPECT_FALSE(parseStageInstant(QVariant(1720206000)));
  EXPECT_FALSE(parseStageInstant(QVariant()));
  EXPECT_FALSE(parseStageInstant(QDateTime()));
}

// The date has to fill the first ten characters, and what follows is ignored. That is why a
// nine-character date and a leading space both fail, and why 23:30 at -05:00 stays on 31 March
// although it is already 1 April in UTC.
TEST(LeagueTime, ParseLeagueDate) {
  EXPECT_FALSE(parseLeagueDate(QStringLiteral("2024-03-3")));
  EXPECT_EQ(parseLeagueDate(QStringLiteral("2024-03-31")), QDate(2024, 3, 31));
  EXPECT_EQ(parseLeagueDate(QStringLiteral("2024-03-31T23:30:00-05:00")), QDate(2024, 3, 31));  // date only, no shift
  EXPECT_EQ(parseLeagueDate(QStringLiteral("2024-03-31 whatever")), QDate(2024, 3, 31));
  EXPECT_EQ(parseLeagueDate(QVariant(QJsonValue(QStringLiteral("2025-01-02")))), QDate(2025, 1, 2));
  EXPECT_FALSE(parseLeagueDate(QStringLiteral("2024/03/31")));
  EXPECT_FALSE(parseLeagueDate(QStringLiteral(" 2024-03-31")));
  EXPECT_FALSE(parseLeagueDate(QStringLiteral("2024-02-30")));  // no such day
  EXPECT_FALSE(parseLeagueDate(QVariant(20240331)));
  EXPECT_FALSE(parseLeagueDate(QVariant()));
}

// Both pad month and day to two digits, but only leagueDateParam pads the year to four: 987
// becomes 0987 there and stays 987 in ymd.
TEST(LeagueTime, DateTexts) {
  EXPECT_EQ(leagueDateParam(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
  EXPECT_EQ(leagueDateParam(QDate(987, 12, 25)), QStringLiteral("0987-12-25"));
  EXPECT_EQ(ymd(QDate(987, 12, 5)), QStringLiteral("987-12-05"));
  EXPECT_EQ(ymd(QDate(2024, 1, 1)), QStringLiteral("2024-01-01"));
}

// Milliseconds are cut to whole seconds, so 59999 reads 0:59, and negative times read 0:00. Hours
// appear from 3600000 ms on and do not wrap at a day: 360000000 ms is 100 hours. 3723000 ms is
// 3723 s, which is 1 h 2 min 3 s.
TEST(LeagueTime, RaceClockAndGap) {
  const std::pair<qint64, const char*> clocks[] = {
      {65000, "1:05"},    {3723000, "1:02:03"}, {59999, "0:59"},      {-5, "0:00"},           {0, "0:00"},
      {999, "0:00"},      {3599999, "59:59"},   {3600000, "1:00:00"}, {36000000, "10:00:00"}, {360000000, "100:00:00"},
      {-3600000, "0:00"}, {600000, "10:00"}};
  for (const auto& [ms, text] : clocks) EXPECT_EQ(formatRaceClock(ms), QString::fromLatin1(text)) << ms;

  EXPECT_FALSE(formatGap(1000, 1000));
  // The gap is the first time minus the second: 1500 ms, cut to one second. An equal, smaller or
  // missing time has no gap to show.
  EXPECT_EQ(formatGap(11500, 10000), QStringLiteral("+0:01"));
  EXPECT_EQ(formatGap(10000 + 3723000, 10000), QStringLiteral("+1:02:03"));
  EXPECT_FALSE(formatGap(9000, 10000));
  EXPECT_FALSE(formatGap(std::nullopt, 10000));
  EXPECT_FALSE(formatGap(10000, std::nullopt));
}

// Both count from one, with Monday as day 1, and a month past the end gives an empty text.
TEST(LeagueTime, Abbreviations) {
  EXPECT_EQ(weekdayAbbreviation(1), QStringLiteral("Mon"));
  EXPECT_EQ(weekdayAbbreviation(7), QStringLiteral("Sun"));
  EXPECT_EQ(monthAbbreviation(1), QStringLiteral("Jan"));
  EXPECT_EQ(monthAbbreviation(12), QStringLiteral("Dec"));
  EXPECT_EQ(monthAbbreviation(13), QString());
}

}  // namespace
}  // namespace qor
