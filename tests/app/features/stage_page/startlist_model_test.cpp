// The start list's cards: their titles, order and lines before and after the
// league publishes the line-ups, and the note over them.
#include "app/features/stage_page/views/startlist/startlist_model.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

StageDivisionInfo division(const char* id, const char* name, qint64 tier, std::optional<QString> cat = std::nullopt) {
  StageDivisionInfo d;
  d.divisionId = QString::fromLatin1(id);
  d.name = QString::fromLatin1(name);
  d.tier = tier;
  d.zpCategory = cat;
  return d;
}

// Each entry belongs to division d1 and carries the same team name, "Only In List". If that name
// shows up for t1 or t2, the model took it from the entry instead of from the team list.
StartlistEntry entry(const char* team, const char* rider, std::optional<qint64> slot, bool reserve) {
  StartlistEntry e;
  e.divisionId = QStringLiteral("d1");
  e.teamId = QString::fromLatin1(team);
  e.teamName = QStringLiteral("Only In List");
  e.riderId = QString::fromLatin1(rider);
  e.riderName = QString::fromLatin1(rider);
  e.slot = slot;
  e.reserve = reserve;
  return e;
}

// Flattens the cards into text so that one comparison covers order and content. Team names stand
// at the margin and riders are indented by two spaces, with "R" for a reserve or the slot number
// for a starter. A starter without a slot would print 0.
QStringList lines(const DivisionTeams& d) {
  QStringList out;
  for (const StartlistLine& l : d.lines) {
    if (l.kind == StartlistLine::Kind::team) out << l.teamName;
    else if (l.kind == StartlistLine::Kind::nobody) out << QStringLiteral("  nobody");
    else out << QStringLiteral("  ") + (l.reserve ? QStringLiteral("R ") : QString::number(l.slot.value_or(0)) + " ") + l.riderName;
  }
  return out;
}

// The order is deliberately not alphabetical, so a sorted result cannot come from the input order.
// t9 is in d2 and must stay out of d1's cards.
const QList<StartlistTeam> kTeams{{"t2", "beta riders", "d1"}, {"t1", "Alpha", "d1"}, {"t9", "Elsewhere", "d2"}};

TEST(StartlistModelTest, BeforePublicationTheTeamsAreListedWithoutRiders) {
  // The two flags are whether the line-ups are published and whether this is the user's division.
  // The last argument is the user's team, which moves "beta riders" ahead of "Alpha".
  const DivisionTeams d = divisionTeams(division("d1", "Pro", 1, QStringLiteral("A")), kTeams, {}, false, true,
                                        QStringLiteral("t2"));
  EXPECT_EQ(d.title, "PRO · CAT A · 2 TEAMS · YOUR DIVISION");
  EXPECT_EQ(lines(d), QStringList({"beta riders", "Alpha"})) << "the user's team first";
}

TEST(StartlistModelTest, AfterPublicationStartersBySlotThenReserves) {
  // Slot 2 is given before slot 1, and the reserve stands between them, so the expected order has
  // to come from sorting. The title counts c, a and x as starters but not the reserve r. Its three
  // teams are t1, t2 and t3, the last known from its entry alone.
  const QList<StartlistEntry> entries{entry("t1", "c", 2, false), entry("t1", "r", std::nullopt, true),
                                      entry("t1", "a", 1, false), entry("t3", "x", 1, false)};
  const DivisionTeams d = divisionTeams(division("d1", "Pro", 1), kTeams, entries, true, false, std::nullopt);
  EXPECT_EQ(d.title, "PRO · 3 TEAMS · 3 STARTERS");
  // A plain character order would put "Only In List" before "beta riders", since capitals sort
  // ahead of small letters.
  EXPECT_EQ(lines(d), QStringList({"Alpha", "  1 a", "  2 c", "  R r", "beta riders", "  nobody", "Only In List", "  1 x"}))
      << "a team found only in the start list is listed under its name";
  const DivisionTeams one = divisionTeams(division("d2", "Conti", 2), kTeams, {}, false, false, std::nullopt);
  EXPECT_EQ(one.title, "CONTI · 1 TEAM");
  EXPECT_EQ(divisionTeams(division("d3", "Empty", 3), kTeams, {}, false, false, std::nullopt).teamCount, 0);
}

TEST(StartlistModelTest, TheNoteAndTheOrderOfTheDivisions) {
  // The flags are cancelled, published and deadline passed, and the first one that is set decides
  // the note, so a cancelled stage says so even when its list is out.
  EXPECT_EQ(startlistNote(true, true, true), "This stage was cancelled: nobody starts it.");
  EXPECT_EQ(startlistNote(false, true, true), "Line-ups are locked: every team's starters are below.");
  EXPECT_EQ(startlistNote(false, false, true),
            "Line-ups closed at the deadline: the startlist shows here once the league locks them.");
  EXPECT_EQ(startlistNote(false, false, false), "Line-ups are private to each team until the deadline.");
  // After the user's own division the rest follow by tier: c is on tier 2 yet comes first, then a
  // on tier 1 and b on tier 2.
  const QList<StageDivisionInfo> order = startlistDivisionOrder(
      {division("a", "A", 1), division("b", "B", 2), division("c", "C", 2)}, QStringLiteral("c"));
  QStringList ids;
  for (const auto& d : order) ids << d.divisionId;
  EXPECT_EQ(ids, QStringList({"c", "a", "b"})) << "the user's division first even on a lower tier";
}

TEST(StartlistModelTest, TheOwnLineUpLineNamesWhatIsNotSubmitted) {
  MyStageStatus me;
  me.teamId = QStringLiteral("t1");
  LineupSummary s;
  s.state = LineupState::submitted;
  s.starters = 5;
  s.reserves = 1;
  me.lineup = s;
  const std::optional<QString> submitted = myLineupLine(me, false, false);
  ASSERT_TRUE(submitted);
  EXPECT_FALSE(submitted->contains(QStringLiteral(" — not submitted: ")));
  s.state = LineupState::draft;
  // The status holds its own copy of the summary, so a changed state has to be assigned again to
  // take effect.
  me.lineup = s;
  EXPECT_TRUE(myLineupLine(me, false, false)->contains(QStringLiteral(" — not submitted: ")));
  EXPECT_FALSE(myLineupLine(me, true, false)) << "not once the list is published";
  EXPECT_FALSE(myLineupLine(me, false, true)) << "not for a cancelled stage";
}

}  // namespace
}  // namespace qor
