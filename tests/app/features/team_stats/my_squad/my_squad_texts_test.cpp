// The rules of the rider's own cards: what an answer to a squad move tells
// him, how a move and a race window read, and which time zones are offered.
#include "app/features/team_stats/my_squad/my_squad_texts.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// A std::nullopt target makes a move whose squad has no name, so the texts must fall back to words
// such as "the new squad" or "another squad". Rounds and status keep their defaults until a test
// sets them.
SquadMove moveTo(std::optional<QString> target, MoveKind kind = MoveKind::move) {
  SquadMove m;
  m.id = QStringLiteral("m1");
  m.kind = kind;
  m.toName = std::move(target);
  return m;
}

// "expired" is told the same way for both choices. Otherwise a decline reads as declined whatever
// the outcome, even an unknown one, while an accept depends on the outcome: "waiting" and
// "accepted" both mean that the swap partner has yet to agree.
TEST(MySquadTextsTest, AnAnswerIsToldByTheChoiceAndThenByTheBackendsState) {
  const SquadMove toA = moveTo(QStringLiteral("Harbour Flyers A"));
  SquadMove swap = moveTo(std::nullopt, MoveKind::swap);
  swap.swapRiderName = QStringLiteral("Ben Ivanova");
  struct Case {
    const SquadMove* move;
    bool accept;
    const char* outcome;
    const char* text;
  } cases[] = {
      {&toA, true, "applied", "Done: you race for Harbour Flyers A. Change it on WTRL too."},
      {&swap, true, "applied", "Done: you race for the new squad. Change it on WTRL too."},
      {&swap, true, "waiting", "Accepted. The swap happens when Ben Ivanova accepts too."},
      {&swap, true, "accepted", "Accepted. The swap happens when Ben Ivanova accepts too."},
      {&toA, true, "expired", "This proposal has expired."},
      {&toA, false, "expired", "This proposal has expired."},
      {&toA, false, "declined", "Declined. Nothing changes."},
      {&toA, false, "something new", "Declined. Nothing changes."},
      // The reader makes a null or state-less answer "applied": a decline
      // must still not read as a move carried out.
      {&toA, false, "applied", "Declined. Nothing changes."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(squadMoveAnswerText(*c.move, c.accept, QString::fromLatin1(c.outcome)), QString::fromUtf8(c.text))
        << c.outcome << (c.accept ? " accepted" : " declined");
  // With no swap partner's name the sentence falls back to "the other rider" instead of leaving a
  // gap.
  SquadMove lonely = moveTo(std::nullopt, MoveKind::swap);
  EXPECT_EQ(squadMoveAnswerText(lonely, true, QStringLiteral("waiting")),
            QStringLiteral("Accepted. The swap happens when the other rider accepts too."));
}

// A start round reads as "from round 3", a list of rounds as "in round 2" or "in rounds 1, 2", and
// a move with neither gets no round part.
TEST(MySquadTextsTest, AMoveReadsAsItsKindTargetAndRounds) {
  SquadMove move = moveTo(QStringLiteral("A"));
  move.fromRound = 3;
  SquadMove loanOne = moveTo(QStringLiteral("A"), MoveKind::loan);
  loanOne.rounds = {2};
  SquadMove loanTwo = moveTo(std::nullopt, MoveKind::loan);
  loanTwo.rounds = {1, 2};
  SquadMove swap = moveTo(QStringLiteral("B"), MoveKind::swap);
  swap.swapRiderName = QStringLiteral("Ben");
  swap.fromRound = 4;
  EXPECT_EQ(squadMoveSummary(move), QStringLiteral("Move to A from round 3"));
  EXPECT_EQ(squadMoveSummary(moveTo(std::nullopt)), QStringLiteral("Move to another squad"));
  EXPECT_EQ(squadMoveSummary(loanOne), QStringLiteral("Loan to A in round 2"));
  EXPECT_EQ(squadMoveSummary(loanTwo), QStringLiteral("Loan to another squad in rounds 1, 2"));
  EXPECT_EQ(squadMoveSummary(swap), QStringLiteral("Swap with Ben: to B from round 4"));
  // The move is open with its default status, and an accepted one no longer is.
  EXPECT_TRUE(squadMoveIsOpen(move));
  move.status = QStringLiteral("accepted");
  EXPECT_FALSE(squadMoveIsOpen(move));
}

// Hours wrap around 24 in both directions: 25 becomes 01:00 and -1 becomes 23:00, which a bare %
// 24 would leave at -1. A window that lacks an hour has no label.
TEST(MySquadTextsTest, TheWindowTakesBothHoursAsHoursOfTheDay) {
  struct Case {
    std::optional<int> from, to;
    std::optional<QString> label;
  } cases[] = {
      {18, 22, QStringLiteral("18:00–22:00 UTC")},
      {17, 24, QStringLiteral("17:00–00:00 UTC")},
      {25, 3, QStringLiteral("01:00–03:00 UTC")},
      {-1, 7, QStringLiteral("23:00–07:00 UTC")},
      {18, std::nullopt, std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    RacePrefs prefs;
    prefs.fromUtc = c.from;
    prefs.toUtc = c.to;
    // -99 only marks a missing hour in the failure output; it lies apart from the tested hours,
    // which include -1.
    EXPECT_EQ(racePrefsWindowLabel(prefs), c.label) << c.from.value_or(-99) << " " << c.to.value_or(-99);
  }
}

TEST(MySquadTextsTest, NoShowsEndTheAttendanceLineInTheirNumber) {
  AttendanceRow row;
  row.asked = 5;
  row.answered = 4;
  row.picked = 3;
  row.rode = 2;
  // The first entry names std::pair so that the list's element type can be deduced; the plain
  // braces after it convert to that type.
  for (auto [n, tail] : {std::pair{0, ""}, {1, " · 1 no-show"}, {3, " · 3 no-shows"}}) {
    row.noShows = n;
    EXPECT_EQ(myAttendanceLine(row), QStringLiteral("Answered 4/5 · picked 3 · rode 2") + QString::fromUtf8(tail));
  }
}

// Europe/Berlin is already among the 16 choices, so saving it adds no duplicate, while
// Asia/Kolkata is appended as the 17th.
TEST(MySquadTextsTest, ASavedZoneOutsideTheChoicesIsOfferedLast) {
  EXPECT_EQ(raceTimeZoneChoices(std::nullopt).size(), 16);
  EXPECT_EQ(raceTimeZoneChoices(QStringLiteral("Europe/Berlin")).size(), 16);
  const QStringList more = raceTimeZoneChoices(QStringLiteral("Asia/Kolkata"));
  // Stops here on a wrong size, since first() and last() need a list that isn't empty.
  ASSERT_EQ(more.size(), 17);
  EXPECT_EQ(more.first(), QStringLiteral("Europe/London"));
  EXPECT_EQ(more.last(), QStringLiteral("Asia/Kolkata"));
}

}  // namespace
}  // namespace qor::test
