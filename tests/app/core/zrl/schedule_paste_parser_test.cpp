#include "app/core/zrl/schedule_paste_parser.h"

#include "app/core/calendar/zwift_route_catalogue.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// "<line> R<round>[·<race>] <yyyy-MM-dd HH:mm> <world>/<route>[ ✓] [format]",
// "-" for what is missing; ✓ marks a route found in the table.
QString describe(const ParsedRace& r) {
  QString round = QStringLiteral("R%1").arg(r.round);
  if (r.raceNumber) round += QStringLiteral("·%1").arg(*r.raceNumber);
  QString route = r.world.value_or(QStringLiteral("-")) + u'/' + r.route.value_or(QStringLiteral("-"));
  if (r.routeKnown) route += QStringLiteral(" ✓");
  return QStringLiteral("%1 %2 %3 %4 %5")
      .arg(r.line)
      .arg(round, r.startsAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")), route, r.format.value_or("-"));
}

QStringList describe(const SchedulePasteResult& result) {
  QStringList out;
  for (const ParsedRace& r : result.races) out << describe(r);
  return out;
}

struct PasteCase {
  const char* paste;
  QStringList races;
  QStringList warnings = {};
};

// Pasted on Wednesday 4 November 2026 at 10:00 (the tests' zone is UTC).
class SchedulePasteTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    pasteOn(QDate(2026, 11, 4), QTime(10, 0));
  }
  void pasteOn(QDate day, QTime time) { clock.setNow(fromDateTime(QDateTime(day, time, Qt::UTC))); }
  void expectCases(const std::vector<PasteCase>& cases) {
    for (const PasteCase& c : cases) {
      const SchedulePasteResult result = parseSchedulePaste(QString::fromUtf8(c.paste));
      EXPECT_EQ(describe(result), c.races) << c.paste;
      EXPECT_EQ(result.warnings, c.warnings) << c.paste;
    }
  }
};

TEST_F(SchedulePasteTest, LinesReadAsRacesWithTheirParts) {
  expectCases({
      {"Round 1 · Race 1 · 2026-09-22 19:00 · Watopia · Tempus Fugit · race of truth",
       {"1 R1·1 2026-09-22 19:00 Watopia/Tempus Fugit ✓ race_of_truth"}},
      // Tabs, commas, bars, semicolons and a spaced hyphen split as well.
      {"R2\t04/11/2026 19:30\tLondon\tLondon Loop\tTTT", {"1 R2 2026-11-04 19:30 London/London Loop ✓ ttt"}},
      {"R3 | 4.11.2026 | scratch race ; Makuri Islands - turf-n-surf",
       {"1 R3 2026-11-04 00:00 Makuri Islands/Turf N Surf ✓ scratch"}},
      // Without a world, the route's own world is taken.
      {"2026-11-10 19:00, Volcano Flat, points", {"1 R1 2026-11-10 19:00 Watopia/Volcano Flat ✓ points"}},
      // A world word seeks the route only among that world's routes.
      {"2026-11-10 19:00 · Watopia · London Loop", {"1 R1 2026-11-10 19:00 Watopia/London Loop -"}},
      // A second world word is a leftover, not a second world.
      {"2026-11-10 19:00 · Watopia · London · Volcano Flat", {"1 R1 2026-11-10 19:00 Watopia/Volcano Flat ✓ -"}},
      {"2026-11-10 19:00 · Richmond Hills", {"1 R1 2026-11-10 19:00 -/Richmond Hills -"}},
      // Rounds, race numbers and their spellings.
      {"ROUND 4 RACE 2, 2026-11-10 19:00", {"1 R4·2 2026-11-10 19:00 -/- -"}},
      {"Race 3 · rnd 2 · 2026-11-10 19:00", {"1 R2·3 2026-11-10 19:00 -/- -"}},
      {"R1.2, 2026-11-10\nR1-2, 2026-11-11\nR1/2, 2026-11-12",
       {"1 R1·2 2026-11-10 00:00 -/- -", "2 R1·2 2026-11-11 00:00 -/- -", "3 R1·2 2026-11-12 00:00 -/- -"}},
      // "·" splits: the 2 is left over, and typed as the route.
      {"R1·2 · 2026-11-10 19:00", {"1 R1 2026-11-10 19:00 -/2 -"}},
      // A second round part, once a round is set, is left over too.
      {"R2 · R5 · 2026-11-10 19:00", {"1 R2 2026-11-10 19:00 -/R5 -"}},
      {"r2 race 1 · race 3 · 2026-11-10", {"1 R2·3 2026-11-10 00:00 -/- -"}},
      // Formats.
      {"2026-11-10 · team time trial\n2026-11-11 · Point\n2026-11-12 · r.o.t.\n2026-11-13 · Other\n2026-11-14 · sprint",
       {"1 R1 2026-11-10 00:00 -/- ttt", "2 R2 2026-11-11 00:00 -/- points", "3 R3 2026-11-12 00:00 -/- race_of_truth",
        "4 R4 2026-11-13 00:00 -/- other", "5 R5 2026-11-14 00:00 -/sprint -"}},
  });
}

TEST_F(SchedulePasteTest, RoundsCountRacesAndBlankLinesCountLines) {
  expectCases({
      {"2026-09-22 19:00\n2026-09-29 19:00", {"1 R1 2026-09-22 19:00 -/- -", "2 R2 2026-09-29 19:00 -/- -"}},
      {"R3 · 2026-09-22 19:00\n2026-09-29 19:00", {"1 R3 2026-09-22 19:00 -/- -", "2 R2 2026-09-29 19:00 -/- -"}},
      {"\r\n  \n2026-09-22 19:00\r\n\n2026-09-29 19:00",
       {"3 R1 2026-09-22 19:00 -/- -", "5 R2 2026-09-29 19:00 -/- -"}},
  });
}

TEST_F(SchedulePasteTest, DatesAndTimes) {
  expectCases({
      // A separate time sets the hour only of a date without its own.
      {"2026-11-04, 19:00", {"1 R1 2026-11-04 19:00 -/- -"}},
      {"2026-11-04 20:00, 19:00", {"1 R1 2026-11-04 20:00 -/- -"}},
      {"2026-11-04T18.30", {"1 R1 2026-11-04 18:30 -/- -"}},
      {"Wednesday 4th November 2026 19.00", {"1 R1 2026-11-04 19:00 -/- -"}},
      {"4 Nov. 2026 · 19:00", {"1 R1 2026-11-04 19:00 -/- -"}},
      // Without a year: the coming one, judged by the part's own time.
      {"4 Nov 19:00", {"1 R1 2026-11-04 19:00 -/- -"}},
      {"4 Nov · 19:00", {"1 R1 2027-11-04 19:00 -/- -"}},
      {"11 november", {"1 R1 2026-11-11 00:00 -/- -"}},
      // The comma splits the weekday off; without one it is part of the date.
      {"Tue, 4 Nov 19:00", {"1 R1 2026-11-04 19:00 -/Tue -"}},
      {"Tue 4 Nov 19:00", {"1 R1 2026-11-04 19:00 -/- -"}},
      // A month word must begin like a month.
      {"4 Smarch 2026", {}, {"Line 1: no date found (write it like 2026-11-04 19:00 or 4 Nov 19:00)"}},
  });
  pasteOn(QDate(2026, 11, 3), QTime(12, 0));
  expectCases({{"4 Nov", {"1 R1 2026-11-04 00:00 -/- -"}}});
}

TEST_F(SchedulePasteTest, DaysAndTimesOffTheCalendarRollOverWithAWarning) {
  expectCases({
      {"31/02/2026 19:00 · Watopia",
       {"1 R1 2026-03-03 19:00 Watopia/- -"},
       {"Line 1: 31/02/2026 19:00 is not a calendar date; read as Tue 3 Mar 2026 19:00"}},
      {"Round 2 · 2026-13-05", {"1 R2 2027-01-05 00:00 -/- -"}, {"Line 1: 2026-13-05 is not a calendar date; read as Tue 5 Jan 2027"}},
      {"\n2026-11-00", {"2 R1 2026-10-31 00:00 -/- -"}, {"Line 2: 2026-11-00 is not a calendar date; read as Sat 31 Oct 2026"}},
      // A year-less date rolls over first, then moves to the coming year.
      {"31 Feb 19:00", {"1 R1 2027-03-03 19:00 -/- -"}, {"Line 1: 31 Feb 19:00 is not a calendar date; read as Wed 3 Mar 2027 19:00"}},
      {"2026-11-04 · 25:00", {"1 R1 2026-11-05 01:00 -/- -"}, {"Line 1: 25:00 is not a clock time; read as Thu 5 Nov 2026 01:00"}},
      {"2026-11-04 23:60", {"1 R1 2026-11-05 00:00 -/- -"}, {"Line 1: 2026-11-04 23:60 is not a calendar date; read as Thu 5 Nov 2026 00:00"}},
      // A leap day is a calendar date.
      {"29/02/2028", {"1 R1 2028-02-29 00:00 -/- -"}},
      // Year 0 is on no calendar: the line has no date.
      {"0000-01-05 19:00", {}, {"Line 1: no date found (write it like 2026-11-04 19:00 or 4 Nov 19:00)"}},
      {"00/01/0001", {}, {"Line 1: no date found (write it like 2026-11-04 19:00 or 4 Nov 19:00)"}},
      {"2026-12-31 · 48:00", {"1 R1 2027-01-02 00:00 -/- -"}, {"Line 1: 48:00 is not a clock time; read as Sat 2 Jan 2027 00:00"}},
  });
}

TEST_F(SchedulePasteTest, LinesWithoutADate) {
  const QString noDate = QStringLiteral("no date found (write it like 2026-11-04 19:00 or 4 Nov 19:00)");
  expectCases({
      // Headings and notes without a digit go without a word.
      {"Date, World, Route\nZRL season — Harbour Flyers\n2026-11-10 19:00", {"3 R1 2026-11-10 19:00 -/- -"}},
      {"R2 · Watopia", {}, {"Line 1: " + noDate}},
      {"Watopia 2026", {}, {"Line 1: " + noDate}},
      {"Race 1 · Watopia", {}, {"Line 1: " + noDate}},
      {"19:00 · Watopia", {}, {"Line 1: " + noDate}},
      {"2026-11-10 19:00\nTBC 12\n2026-11-17 19:00",
       {"1 R1 2026-11-10 19:00 -/- -", "3 R2 2026-11-17 19:00 -/- -"},
       {"Line 2: " + noDate}},
      // Junk: nothing but separators, symbols and control characters.
      {"·,·;|\t\n!!! ??\n\x01\x02", {}},
      {"", {}},
  });
  EXPECT_TRUE(parseSchedulePaste(QString()).isEmpty());
  EXPECT_TRUE(parseSchedulePaste(QStringLiteral("\n\n  \n")).isEmpty());
}

TEST_F(SchedulePasteTest, MoreThanThirtyRacesAreKeptAndWarnedAbout) {
  QStringList lines;
  for (int i = 0; i < 31; ++i) lines << QStringLiteral("R%1 · %2 19:00").arg(i + 1).arg(QDate(2026, 11, 10).addDays(7 * i).toString(Qt::ISODate));
  const SchedulePasteResult thirty = parseSchedulePaste(lines.mid(0, 30).join(u'\n'));
  EXPECT_EQ(thirty.races.size(), 30);
  EXPECT_FALSE(thirty.tooMany());
  EXPECT_TRUE(thirty.warnings.isEmpty());

  const SchedulePasteResult more = parseSchedulePaste(lines.join(u'\n'));
  EXPECT_EQ(more.races.size(), 31);
  EXPECT_TRUE(more.tooMany());
  EXPECT_EQ(more.warnings, QStringList{"That is 31 races — paste at most 30 at a time (one squad per paste)"});
}

TEST_F(SchedulePasteTest, APasteIsReadWholeHoweverLong) {
  const QString first = QStringLiteral("2026-11-10 19:00 · Watopia\n");
  const QString last = QStringLiteral("2026-11-17 19:00");
  // A filler line longer than any season between two races: both are read.
  const QString filler = QString(25000, u'-') + u'\n';
  const SchedulePasteResult long_ = parseSchedulePaste(first + filler + last);
  EXPECT_EQ(describe(long_), (QStringList{"1 R1 2026-11-10 19:00 Watopia/- -", "3 R2 2026-11-17 19:00 -/- -"}));
  EXPECT_TRUE(long_.warnings.isEmpty());
}

TEST(ScheduleRouteMatch, NamesCompareNormalisedWithinTheWorld) {
  EXPECT_EQ(matchRoute(QStringLiteral("  tempus   FUGIT "), std::nullopt)->name, QStringLiteral("Tempus Fugit"));
  EXPECT_EQ(matchRoute(QStringLiteral("Turf 'n' Surf"), QStringLiteral("makuri-islands"))->world,
            QStringLiteral("Makuri Islands"));
  EXPECT_FALSE(matchRoute(QStringLiteral("Tempus Fugit"), QStringLiteral("London")));
  EXPECT_FALSE(matchRoute(QStringLiteral("Tempus Fugit"), QStringLiteral("Nowhere")));
  EXPECT_FALSE(matchRoute(QStringLiteral(" -- "), std::nullopt));
  EXPECT_EQ(routesOfWorld(std::nullopt).size(), kZwiftRoutes().size());
  EXPECT_EQ(routesOfWorld(QStringLiteral("new york city")).front().world, QStringLiteral("New York City"));
}

TEST(WtrlDeadline, TheLatestChosenHourOnTheWeekdayBeforeTheStart) {
  const auto at = [](int day, int hour) { return QDateTime(QDate(2026, 11, day), QTime(hour, 0)); };
  struct Case {
    QDateTime start;
    int hour;
    int weekday;
    std::optional<QDateTime> deadline;
  };
  const std::vector<Case> cases = {
      {at(10, 19), 18, 1, at(9, 18)},  // a Tuesday race: the Monday before
      {at(9, 19), 18, 1, at(9, 18)},   // a Monday race after the hour: the same day
      {at(9, 17), 18, 1, at(2, 18)},   // before the hour: a week earlier
      {at(9, 18), 18, 1, at(2, 18)},   // strictly before the start
      {at(10, 19), 0, 7, at(8, 0)},
      {at(10, 19), 23, 2, at(3, 23)},
      {at(10, 19), 18, 0, std::nullopt},
      {at(10, 19), 18, 8, std::nullopt},
      {at(10, 19), 18, -3, std::nullopt},
      {at(10, 19), 24, 1, std::nullopt},
      {at(10, 19), -1, 1, std::nullopt},
      {QDateTime(), 18, 1, std::nullopt},
      {QDateTime(QDate(2026, 2, 30), QTime(19, 0)), 18, 1, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wtrlDeadlineFor(c.start, c.hour, c.weekday), c.deadline)
        << c.start.toString(Qt::ISODate).toStdString() << " " << c.hour << " " << c.weekday;
  // A start given in UTC is the same moment.
  EXPECT_EQ(wtrlDeadlineFor(at(10, 19).toUTC(), 18, 1), at(9, 18));
}

}  // namespace
}  // namespace qor::test
