// The rules behind the standings pages: points as text, what the place sheet
// reads from its fields, the next race to enter, the summaries, where the
// place chart puts things and which rows the division table draws.
#include "app/features/team_stats/standings/division_table_screen.h"
#include "app/features/team_stats/standings/enter_place_sheet.h"
#include "app/features/team_stats/standings/place_chart.h"
#include "app/features/team_stats/standings/standings_text.h"
#include "app/features/team_stats/standings/standings_view.h"

#include <limits>

#include <gtest/gtest.h>

#include <cmath>

namespace qor::test {
namespace {

// Positional builder for the tests below: the place after the race comes before the points, so
// race(1, true, 4, 11, "scratch") means 4th with 11 points. Whatever is left out stays empty
// rather than 0, and race(3, true) is thus a started race still waiting for its place. The event
// id follows from the number, "e3" for 3.
StandingsRace race(int number, bool started, std::optional<int> placeAfter = std::nullopt,
                   std::optional<double> points = std::nullopt, std::optional<QString> format = std::nullopt) {
  StandingsRace r;
  r.eventId = QStringLiteral("e%1").arg(number);
  r.raceNumber = number;
  r.started = started;
  r.placeAfter = placeAfter;
  r.racePoints = points;
  r.format = std::move(format);
  return r;
}

// Rounding to one decimal comes first and a whole result then drops its decimal: 12.96 becomes
// 13.0 and prints "13", while 11.46 becomes "11.5". The -0.04 case guards the sign, since it
// rounds to zero and must not print as "-0".
TEST(StandingsTextTest, PointsPrintWholeOrWithOneDecimal) {
  const struct {
    std::optional<double> points;
    const char* text;
  } cases[] = {{std::nullopt, "—"}, {12, "12"},     {12.5, "12.5"}, {12.96, "13"},
               {11.46, "11.5"},     {-0.04, "0"},   {0, "0"},       {-2.5, "-2.5"}};
  for (const auto& c : cases)
    EXPECT_EQ(standingsPoints(c.points), QString::fromUtf8(c.text)) << (c.points ? *c.points : -1);
}

// An unknown format code and a missing one are told apart: the first reads "Other", the second a
// dash.
TEST(StandingsTextTest, FormatLabelsAndStoredNumbers) {
  EXPECT_EQ(raceFormatLabel(QStringLiteral("race_of_truth")), u"Race of Truth");
  EXPECT_EQ(raceFormatLabel(QStringLiteral("ttt")), u"TTT");
  EXPECT_EQ(raceFormatLabel(QStringLiteral("hill_climb")), u"Other");
  EXPECT_EQ(raceFormatLabel(std::nullopt), u"—");
  // The sheet starts from the stored points as written, never rounded.
  EXPECT_EQ(storedNumberText(12.5), u"12.5");
  // Two decimals survive here, where standingsPoints would cut them to one. Missing points give an
  // empty text instead of the dash, so that an input field starts blank.
  EXPECT_EQ(storedNumberText(12.25), u"12.25");
  EXPECT_EQ(storedNumberText(89.0), u"89");
  EXPECT_EQ(storedNumberText(std::nullopt), u"");
}

// Races 1 and 3 have both started without a place and the later one wins; race 4 is passed over
// because it has not started. In the second list each started race has its place, so nothing is
// left to enter. The caption names the round only once the round is set.
TEST(StandingsTextTest, NextToEnterIsTheLatestStartedRaceWithoutAPlace) {
  SquadStandings s;
  s.races = {race(1, true), race(2, true, 3), race(3, true), race(4, false)};
  ASSERT_TRUE(nextToEnter(s));
  EXPECT_EQ(nextToEnter(s)->raceNumber, 3);
  s.races = {race(1, true, 4), race(2, true, 3), race(3, false)};
  EXPECT_FALSE(nextToEnter(s));
  EXPECT_EQ(standingsCaptionText(QStringLiteral("S B2"), s), u"S B2 · after race 2");
  s.round = 2;
  EXPECT_EQ(standingsCaptionText(QStringLiteral("S B2"), s), u"S B2 · Round 2 · after race 2");
}

// The answer holds either a PlaceEntry or the line that refuses it. Spaces around a number and a
// decimal comma are accepted, and points that are no number are dropped without refusing the
// place. The number of teams limits the place only when given: "9" alone passes, "9" of "8" does
// not. A count too large for int is held at the largest int.
TEST(EnterPlaceSheetTest, ReadsTheFieldsAndRefusesAPlaceOutsideOneToTheNumberOfTeams) {
  const QString placeLine = QStringLiteral("Type a place from 1 to the number of teams.");
  const struct {
    const char* place;
    const char* of;
    const char* points;
    std::optional<PlaceEntry> entry;
    QString refusal;
  } cases[] = {
      {" 3 ", "8", "12,5", PlaceEntry{3, 8, 12.5}, {}},
      {"9", "", "", PlaceEntry{9, std::nullopt, std::nullopt}, {}},
      {"3", "8", "lots", PlaceEntry{3, 8, std::nullopt}, {}},
      {"99", "99", "0", PlaceEntry{99, 99, 0.0}, {}},
      {"0", "8", "", std::nullopt, placeLine},
      {"", "8", "", std::nullopt, placeLine},
      {"9", "8", "", std::nullopt, placeLine},
      {"3.5", "8", "", std::nullopt, placeLine},
      // No upper bound of its own: large numbers go to the backend as typed.
      {"100", "", "", PlaceEntry{100, std::nullopt, std::nullopt}, {}},
      {"120", "150", "", PlaceEntry{120, 150, std::nullopt}, {}},
      {"3", "99999999999999", "", PlaceEntry{3, std::numeric_limits<int>::max(), std::nullopt}, {}},
  };
  for (const auto& c : cases) {
    const auto read = readPlaceEntry(QString::fromLatin1(c.place), QString::fromLatin1(c.of),
                                     QString::fromLatin1(c.points));
    SCOPED_TRACE(std::string(c.place) + " / " + c.of + " / " + c.points);
    if (c.entry) {
      // The streamed std::get runs only when the check fails, which is when the text is held; on a
      // PlaceEntry it would throw.
      ASSERT_TRUE(std::holds_alternative<PlaceEntry>(read)) << std::get<QString>(read).toStdString();
      EXPECT_EQ(std::get<PlaceEntry>(read), *c.entry);
    } else {
      ASSERT_TRUE(std::holds_alternative<QString>(read));
      EXPECT_EQ(std::get<QString>(read), c.refusal);
    }
  }
}

// Races without points stay out of the average: (11 + 14 + 14) / 3 is 13, while counting race 4 as
// zero would give 10.
TEST(StandingsSummaryTest, PointsPerRaceAndPastRounds) {
  const QList<StandingsRace> races = {race(1, true, 4, 11, QStringLiteral("scratch")),
                                      race(2, true, 3, 14, QStringLiteral("points")),
                                      race(3, true, 3, 14, QStringLiteral("scratch")), race(4, true, std::nullopt,
                                                                                             std::nullopt,
                                                                                             QStringLiteral("ttt"))};
  // The first of two equal best races is named; 13 average, rounded.
  EXPECT_EQ(pointsSummary(races).text(), u"Average 13 · best 14 in the Points");
  // 11.5 rounds up to 12, and a best race without a format is named with the dash.
  EXPECT_EQ(pointsSummary({race(1, true, 1, 11), race(2, true, 1, 12)}).text(), u"Average 12 · best 12 in the —");
  EXPECT_EQ(pointsSummary({race(1, true)}).text(), u"No points typed yet");
  const auto byFormat = pointsByFormat(races);
  ASSERT_EQ(byFormat.size(), 3);
  // Scratch averages 11 and 14 to 12.5, printed as 13. A format whose races have no points, as TTT
  // here, keeps its line with a dash.
  EXPECT_EQ(byFormat[0], std::pair(QStringLiteral("Scratch"), QStringLiteral("13 pts on average")));
  EXPECT_EQ(byFormat[2], std::pair(QStringLiteral("TTT"), QStringLiteral("—")));

  PastRound last;
  last.shade = QStringLiteral("Yellow");
  last.category = QStringLiteral("C");
  last.divisionNo = 1;
  EXPECT_EQ(pastRoundsSummary({}), u"The squad's first round");
  EXPECT_EQ(pastRoundsSummary({last}), u"1 round · last Yellow C1");
  // The round described is the first in the list, not the one called last here: the empty
  // PastRound leaves nothing to print after the word.
  EXPECT_EQ(pastRoundsSummary({PastRound{}, last}), u"2 rounds · last");
}

TEST(DivisionTableRowsTest, RowsZonesAndOurRow) {
  SquadStandings s;
  EXPECT_EQ(divisionTableRows(s).size(), 8);  // no number of teams: 8
  s.of = 0;
  EXPECT_TRUE(divisionTableRows(s).isEmpty());
  s.of = 100000;  // a wild figure draws no more than a division holds
  EXPECT_EQ(divisionTableRows(s).size(), 99);

  // With 8 teams, places 1 and 2 go up and 7 and 8 go down. Our row in 2nd takes its own tint over
  // the promotion one, and its points replace "Up" until they are reset.
  s.of = 8;
  s.up = 2;
  s.down = 2;
  s.place = 2;
  s.points = 38.5;
  QList<DivisionRow> rows = divisionTableRows(s);
  EXPECT_EQ(rows[0], (DivisionRow{1, false, DivisionRow::Tint::promotion, DivisionRow::Tone::up, QStringLiteral("Up")}));
  EXPECT_EQ(rows[1], (DivisionRow{2, true, DivisionRow::Tint::ours, DivisionRow::Tone::points,
                                  QStringLiteral("38.5 pts")}));
  EXPECT_EQ(rows[4], (DivisionRow{5, false, DivisionRow::Tint::plain, DivisionRow::Tone::none, QString()}));
  EXPECT_EQ(rows[7].tone, DivisionRow::Tone::down);
  s.points.reset();
  EXPECT_EQ(divisionTableRows(s)[1].end, u"Up");
  s.place = 12;  // outside the table: no row is ours
  for (const DivisionRow& r : divisionTableRows(s)) EXPECT_FALSE(r.ours);
  // Of 3 rows, promotion covers 1 and 2 and the drop covers 2 and 3, so row 2 is the contested
  // one.
  s.of = 3;  // up and down overlap: promotion wins
  s.place.reset();
  rows = divisionTableRows(s);
  EXPECT_EQ(rows[1].tint, DivisionRow::Tint::promotion);
  EXPECT_EQ(rows[2].tint, DivisionRow::Tint::drop);
}

TEST(PlaceChartPlanTest, RowsColumnsBandsAndTheRing) {
  SquadStandings s;
  const QSizeF size(628, 220);
  EXPECT_EQ(planPlaceChart(s, size).gridY.size(), 8);
  // Rows are spaced by the height over the number of lines less one, as d / 7 for 8 teams, so a
  // single team still gets two lines.
  s.of = 1;
  EXPECT_EQ(planPlaceChart(s, size).gridY.size(), 2);
  s.of = 100000;
  EXPECT_EQ(planPlaceChart(s, size).gridY.size(), 99);

  s.of = 8;
  PlaceChartPlan plan = planPlaceChart(s, size);
  EXPECT_TRUE(plan.raceLabels.isEmpty());  // no races: one empty column
  EXPECT_DOUBLE_EQ(plan.columnWidth, 600);
  EXPECT_FALSE(plan.dropBand);
  EXPECT_FALSE(plan.promotionBand);
  EXPECT_FALSE(plan.dropLabel);

  s.up = 2;
  s.down = 2;
  s.place = 3;
  // Four races share 600 px, 150 each. Race 2 has no place and gets no point but keeps its column,
  // so the second point stands in the middle of the third column, at x = 403.
  s.races = {race(1, true, 20), race(2, true, std::nullopt), race(3, true, 0), race(4, false)};
  plan = planPlaceChart(s, size);
  const double d = 220 - 22, row = d / 7;
  ASSERT_EQ(plan.points.size(), 2);
  EXPECT_DOUBLE_EQ(plan.points[0].y(), d);  // past the last row: the bottom line
  EXPECT_DOUBLE_EQ(plan.points[1].y(), 0);  // 0: the top line
  EXPECT_DOUBLE_EQ(plan.points[1].x(), 28 + 2.5 * 150);
  ASSERT_TRUE(plan.dropBand && plan.promotionBand);
  // Bands reach half a row beyond their outermost line: the drop zone of places 7 and 8 starts at
  // 5.5 rows, and promotion ends at 1.5.
  EXPECT_DOUBLE_EQ(plan.dropBand->top(), 6 * row - row / 2);
  EXPECT_DOUBLE_EQ(plan.promotionBand->bottom(), row + row / 2);
  EXPECT_EQ(plan.dropLabel->text, u"Relegation zone");
  EXPECT_EQ(plan.raceLabels[0].text, u"Race 1");
  ASSERT_TRUE(plan.ring);
  // The ring marks the current place, 3rd and so two rows down, in the column of the race that has
  // not started. Once that race starts, no column is left for it and the ring goes.
  EXPECT_EQ(*plan.ring, QPointF(28 + 3.5 * 150, 2 * row));

  EXPECT_EQ(planPlaceChart(s, QSizeF(228, 220)).raceLabels[0].text, u"R1");  // 50 px columns
  s.races[3].started = true;
  EXPECT_FALSE(planPlaceChart(s, size).ring);
}

// Standings are compared by object, not by content: the equal copy still asks for a repaint. New
// figures therefore have to arrive in a new object.
TEST(PlaceChartPlanTest, RepaintsOnlyForAnotherStandingsObject) {
  auto first = std::make_shared<const SquadStandings>();
  PlaceChart chart(first);
  chart.setStandings(first);
  EXPECT_EQ(chart.repaintsAsked(), 0);
  chart.setStandings(std::make_shared<const SquadStandings>(*first));
  EXPECT_EQ(chart.repaintsAsked(), 1);
}

}  // namespace
}  // namespace qor::test
