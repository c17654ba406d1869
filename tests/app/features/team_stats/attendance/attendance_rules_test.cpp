// The words and scales of the attendance page.
#include "app/features/team_stats/attendance/attendance_rules.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Round and race number are fixed, so a test varies only the counts. Without the last argument
// signedUp stays empty, which means unknown rather than zero.
AttendanceRace race(int picked, int rode, bool resultsIn, std::optional<int> signedUp = std::nullopt) {
  AttendanceRace r;
  r.round = 1;
  r.raceNumber = 1;
  r.picked = picked;
  r.rode = rode;
  r.resultsIn = resultsIn;
  r.signedUp = signedUp;
  return r;
}

// A race of the default kind keeps its shape when a number is missing and prints "?" in its place,
// as in "R?·2". A stage has no round in its label and shrinks to a bare "S" without its number.
TEST(AttendanceRulesTest, RaceLabelsMarkStagesAndMissingNumbers) {
  AttendanceRace zrl;
  zrl.round = 3;
  zrl.raceNumber = 2;
  EXPECT_EQ(attendanceRaceLabel(zrl), QStringLiteral("R3·2"));
  zrl.round.reset();
  EXPECT_EQ(attendanceRaceLabel(zrl), QStringLiteral("R?·2"));
  zrl.raceNumber.reset();
  EXPECT_EQ(attendanceRaceLabel(zrl), QStringLiteral("R?·?"));
  AttendanceRace stage;
  stage.kind = QStringLiteral("stage");
  stage.raceNumber = 4;
  EXPECT_EQ(attendanceRaceLabel(stage), QStringLiteral("S4"));
  stage.raceNumber.reset();
  EXPECT_EQ(attendanceRaceLabel(stage), QStringLiteral("S"));
}

// Zero takes the plural like any count other than one, but a pending count of zero gives no line
// at all.
TEST(AttendanceRulesTest, SummaryLinesCountInTheSingularOnlyAtOne) {
  SquadAttendance::Summary s;
  s.noShows = 1;
  s.starts = 1;
  EXPECT_EQ(attendanceNoShowLine(s), QStringLiteral("1 no-show in 1 start"));
  s.noShows = 0;
  s.starts = 12;
  EXPECT_EQ(attendanceNoShowLine(s), QStringLiteral("0 no-shows in 12 starts"));
  EXPECT_EQ(attendancePendingLine(0), QString());
  EXPECT_EQ(attendancePendingLine(1), QStringLiteral("Results not in yet for 1 race"));
  EXPECT_EQ(attendancePendingLine(3), QStringLiteral("Results not in yet for 3 races"));

  SquadAttendance::Next next;
  EXPECT_EQ(attendanceAnswersLine(s, next), QString()) << "neither part known: an empty line";
  s.answered = 90;
  EXPECT_EQ(attendanceAnswersLine(s, next), QStringLiteral("Answered 90%"));
  next.yes = 6;
  // Only yes has been set, so the picked count prints as 0 instead of being left out.
  EXPECT_EQ(attendanceAnswersLine(s, next), QStringLiteral("Answered 90% · next race: 6 yes, 0 picked"));
  next.picked = 5;
  // With the answered rate gone, the second part stands alone and the separator goes with it.
  s.answered.reset();
  EXPECT_EQ(attendanceAnswersLine(s, next), QStringLiteral("next race: 6 yes, 5 picked"));

  EXPECT_EQ(attendanceRateText(std::nullopt), QStringLiteral("—"));
  EXPECT_EQ(attendanceRateText(80), QStringLiteral("80%"));
  EXPECT_EQ(attendanceRateCaption(AttendanceWindow::last5), QStringLiteral("Rode when picked · last 5"));
  EXPECT_EQ(attendanceRateCaption(AttendanceWindow::last10), QStringLiteral("Rode when picked · last 10"));
  EXPECT_EQ(attendanceRateCaption(AttendanceWindow::season), QStringLiteral("Rode when picked · season"));
}

// An equal rate is not a fall: 80 after 80 reads "up from 80%", and 70 after 80 reads "down". When
// either rate is missing there is no trend.
TEST(AttendanceRulesTest, TrendGoesDownOnlyBelowThePreviousRate) {
  struct Case {
    std::optional<int> rate;
    std::optional<int> previous;
    std::optional<bool> down;
    const char* text;
  };
  const Case cases[] = {
      {80, 80, false, "up from 80% the races before"},
      {70, 80, true, "down from 80% the races before"},
      {90, 80, false, "up from 80% the races before"},
      {90, std::nullopt, std::nullopt, ""},
      {std::nullopt, 80, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SquadAttendance::Summary s;
    s.rodeWhenPicked = c.rate;
    s.previousRodeWhenPicked = c.previous;
    const std::optional<AttendanceTrend> t = attendanceTrend(s);
    ASSERT_EQ(t.has_value(), c.down.has_value());
    // The assertion above has tied the trend to c.down, so past this line both optionals hold a
    // value and may be dereferenced.
    if (!t) continue;
    EXPECT_EQ(t->down, *c.down);
    EXPECT_EQ(t->text, QString::fromLatin1(c.text));
  }
}

// The scale is the largest count but never under 5: 3 and 4 give 5, while 7 picked with 6 who rode
// gives 7, so the picked riders count too. The fill is those who rode over the scale, so 4 over 5
// is 0.8.
TEST(AttendanceRulesTest, BarsScaleAgainstAtLeastFiveAndStayEmptyWithoutResults) {
  const QList<AttendanceRace> small{race(3, 3, true), race(4, 4, true)};
  EXPECT_EQ(attendanceBarScale(small), 5);
  EXPECT_DOUBLE_EQ(attendanceBarFill(small[1], 5), 0.8) << "four who rode are four fifths high";
  EXPECT_EQ(attendanceBarScale({race(7, 6, true), race(2, 2, true)}), 7);
  EXPECT_EQ(attendanceBarScale({}), 5);

  // With results still out, the 0 who rode is no finding: the count is a dash and the bar is not
  // short, although 5 were picked.
  const AttendanceRace pending = race(5, 0, false);
  EXPECT_EQ(attendanceBarCount(pending), QStringLiteral("—"));
  EXPECT_DOUBLE_EQ(attendanceBarFill(pending, 5), 0);
  EXPECT_FALSE(attendanceBarShort(pending));
  EXPECT_DOUBLE_EQ(attendanceBarFill(race(0, 0, true), 5), 0);
  // 9 over a scale of 5 would be 1.8, which would draw past the top of the bar.
  EXPECT_DOUBLE_EQ(attendanceBarFill(race(5, 9, true), 5), 1) << "clamped";

  // Short compares those who rode with those picked, 4 against 5; the 7 who signed up only feed
  // their own text.
  const AttendanceRace shortOne = race(5, 4, true, 7);
  EXPECT_EQ(attendanceBarCount(shortOne), QStringLiteral("4/5"));
  EXPECT_TRUE(attendanceBarShort(shortOne));
  EXPECT_FALSE(attendanceBarShort(race(5, 5, true)));
  EXPECT_EQ(attendanceSignedText(shortOne), QStringLiteral("7 signed"));
  EXPECT_EQ(attendanceSignedText(pending), QStringLiteral("–"));
}

// The tone has three steps: muted at 0, warning at 1 and error at 2.
TEST(AttendanceRulesTest, GridCellsAndTonesFollowTheNoShows) {
  AttendanceRow row;
  row.asked = 4;
  row.answered = 3;
  row.picked = 2;
  row.rode = 1;
  // Two were picked and one rode, yet no no-show is named: that part follows the noShows field,
  // not the difference, and is left out at zero.
  EXPECT_EQ(attendanceCompactLine(row), QStringLiteral("answered 3/4 · picked 2 · rode 1"));
  EXPECT_EQ(noShowCell(0), QStringLiteral("–"));
  EXPECT_EQ(noShowTone(0), NoShowTone::muted);
  row.noShows = 1;
  EXPECT_EQ(attendanceCompactLine(row), QStringLiteral("answered 3/4 · picked 2 · rode 1 · 1 no-show"));
  EXPECT_EQ(noShowTone(1), NoShowTone::warning);
  row.noShows = 2;
  EXPECT_EQ(attendanceCompactLine(row), QStringLiteral("answered 3/4 · picked 2 · rode 1 · 2 no-shows"));
  EXPECT_EQ(noShowTone(2), NoShowTone::error);
  EXPECT_EQ(noShowCell(2), QStringLiteral("2"));
}

}  // namespace
}  // namespace qor::test
