// The words and figures of the team stats overview on their own: the
// standings card, the attendance line (and whom it names), the strengths
// card's young riders, the recruiting phrases, which roles ideas are asked
// for, and the card layout's columns.
#include "app/features/team_stats/overview/overview_rules.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Checks the pure functions that turn the overview's data into card figures, lines, recruiting
// roles and column counts, with no window, backend or clock involved. Small builders fill just the
// fields a case needs, and figures are flattened to "label=value" so that a whole card compares as
// one string list, order included. The same inputs are fed to the figures function and to the line
// function of a card, because the two decide separately what to show when data is absent. The
// current year is passed in as 2026, so the ages worked out here do not drift.
QStringList textsOf(const OverviewFigures& figures) {
  QStringList out;
  for (const QorSummaryFigure& f : figures) out << f.label + u'=' + f.value;
  return out;
}

// The name doubles as the rider id, so two riders in one list need different names to stay
// distinct. A null specialty is skipped rather than converted, which leaves the field at its
// default, and a rider without a birth year has no known age.
CoverageRider rider(const char* name, const char* specialty, std::optional<int> birthYear = std::nullopt) {
  CoverageRider r;
  r.riderId = QString::fromLatin1(name);
  r.name = QString::fromLatin1(name);
  if (specialty) r.specialty = QString::fromLatin1(specialty);
  r.birthYear = birthYear;
  return r;
}

// The place is independent of the started flag: a race can have started and still have no place,
// which the standings cases rely on.
StandingsRace race(std::optional<int> number, std::optional<int> place, bool started) {
  StandingsRace r;
  r.raceNumber = number;
  r.racePlace = place;
  r.started = started;
  return r;
}

AttendanceRow row(const char* name, int noShows) {
  AttendanceRow r;
  r.name = QString::fromLatin1(name);
  r.noShows = noShows;
  return r;
}

// The race count goes into the summary and the no-shows into the rows. The two are not reconciled,
// so a case can hold a no-show with zero races.
SquadAttendance attendance(int races, QList<AttendanceRow> rows) {
  SquadAttendance a;
  a.summary.races = races;
  a.riders = std::move(rows);
  return a;
}

RecruitIdea idea(SquadRole role, int matches) {
  RecruitIdea i;
  i.role = role;
  i.matches = matches;
  return i;
}

// Two different races are picked from one list: "Last race" is the latest one that has a place,
// and "next" in the footer is the first one not started. In `full`, race 2 gives 2nd and race 3 is
// next. In `alone`, race 2 has started without a place, so the figure falls back to race 1's 4th
// and the footer names no next race.
TEST(TeamStatsOverviewRulesTest, TheStandingsCardSumsUpThePlaceThePointsAndTheNextRace) {
  Squad squad;
  squad.shade = QStringLiteral("S");
  squad.category = QStringLiteral("B");
  squad.divisionNo = 2;
  SquadStandings full;
  full.round = 4;
  full.place = 3;
  full.of = 12;
  full.points = 40.5;
  full.zone = StandingsZone::promotion;
  full.up = 2;
  full.races = {race(1, 5, true), race(2, 2, true), race(3, std::nullopt, false), race(4, std::nullopt, false)};
  SquadStandings alone;
  alone.round = 2;
  alone.place = 1;
  alone.points = 41.0;
  alone.races = {race(1, 4, true), race(2, std::nullopt, true)};
  // Copied after `alone` is filled, so the round is the sole difference. The place and points must
  // still show without it, while the footer falls back to its placeholder.
  SquadStandings noRound = alone;
  noRound.round.reset();

  struct Case {
    const char* name;
    std::optional<SquadStandings> standings;
    std::optional<Squad> squad;
    QStringList figures;
    QString footer;
  };
  // An empty Squad has no shade, category or number to build "S B2" from, so the first label
  // becomes "Division". Without a field count the place stands alone, "1st" rather than "1st of
  // 12".
  const QList<Case> cases{
      {"nothing read", std::nullopt, squad, {"S B2=—", "Points=—", "Last race=—"},
       "Appears when the squad has a ZRL round"},
      {"round, next race and zone", full, squad, {"S B2=3rd of 12", "Points=40.5", "Last race=2nd"},
       "Round 4 · race 3 next · promotion zone · top 2 go up"},
      {"no field count, whole points, all started", alone, Squad(), {"Division=1st", "Points=41", "Last race=4th"},
       "Round 2"},
      {"no round", noRound, squad, {"S B2=1st", "Points=41", "Last race=4th"}, "Appears when the squad has a ZRL round"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(textsOf(standingsFigures(c.standings, c.squad)), c.figures);
    EXPECT_EQ(standingsFooter(c.standings), c.footer);
  }
  EXPECT_EQ(textsOf(takeFigures(standingsFigures(full, squad), true)), QStringList({"S B2=3rd of 12", "Points=40.5"}))
      << "a compact window keeps the division and the points";
  EXPECT_EQ(takeFigures(standingsFigures(full, squad), false).size(), 3u);
}

// Whether a decimal is shown depends on the value before rounding: 41.0 is whole and gives "41",
// but 12.04 is not and gives "12.0". Not-a-number reads like a missing value, and negative zero
// loses its sign. -3.25 is exact in binary and so a true tie; it goes away from zero to "-3.3",
// where rounding to even would give "-3.2".
TEST(TeamStatsOverviewRulesTest, PointsShowADecimalOnlyWhenThereIsOne) {
  EXPECT_EQ(pointsText(std::nullopt), QStringLiteral("—"));
  EXPECT_EQ(pointsText(std::nan("")), QStringLiteral("—"));
  EXPECT_EQ(pointsText(41.0), QStringLiteral("41"));
  EXPECT_EQ(pointsText(-0.0), QStringLiteral("0"));
  EXPECT_EQ(pointsText(40.5), QStringLiteral("40.5"));
  EXPECT_EQ(pointsText(12.04), QStringLiteral("12.0"));
  EXPECT_EQ(pointsText(-3.25), QStringLiteral("-3.3"));
}

// The name and its count come from the rows, the number of races from the summary. With counts 1,
// 2, 2 the first of the highest wins, so Ada is named before Cai. Zero races gives the placeholder
// even though a row holds a no-show, and a highest count of zero names nobody.
TEST(TeamStatsOverviewRulesTest, TheAttendanceLineNamesTheMostMissedRiderOnlyForStaff) {
  struct Case {
    const char* name;
    std::optional<SquadAttendance> attendance;
    bool staff;
    QString line;
  };
  const QList<Case> cases{
      {"nothing read", std::nullopt, true, "Appears after the first race"},
      {"no race yet", attendance(0, {row("Ada Kerr", 1)}), true, "Appears after the first race"},
      {"equal counts: the first", attendance(1, {row("Ben Ode", 1), row("Ada Kerr", 2), row("Cai Lo", 2)}), true,
       "Last 1 race · 2 no-shows by Ada Kerr"},
      {"one no-show", attendance(3, {row("Ada Kerr", 0), row("Ben Ode", 1)}), true, "Last 3 races · 1 no-show by Ben Ode"},
      {"nobody missed", attendance(3, {row("Ada Kerr", 0)}), true, "Last 3 races"},
      {"members see no name", attendance(1, {row("Ada Kerr", 2)}), false, "Last 1 race"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(attendanceLine(c.attendance, c.staff), c.line);
  }
  // The no-shows figure comes from the summary, as there are no rows here. An unread percentage is
  // a dash, whereas the no-show count falls back to 0.
  SquadAttendance read = attendance(2, {});
  read.summary.rodeWhenPicked = 80;
  read.summary.noShows = 1;
  EXPECT_EQ(textsOf(attendanceFigures(read)), QStringList({"Rode when picked=80%", "Answered=—", "No-shows=1"}));
  EXPECT_EQ(textsOf(attendanceFigures(std::nullopt)), QStringList({"Rode when picked=—", "Answered=—", "No-shows=0"}));
}

TEST(TeamStatsOverviewRulesTest, TheStrengthsCardCountsYoungRidersOfHighPotential) {
  // In 2026: 21 (four stars) and 19 count; 22 (three stars) and an unknown year do not.
  const QList<CoverageRider> riders{rider("Ada", "climber", 2005), rider("Ben", "climber", 2004),
                                    rider("Cai", "climber", 2007), rider("Dee", "climber")};
  // Coverage is worked out once from all four riders and reused below with shorter lists, so the
  // missing role stays the same while the young rider count changes. Five roles are empty here,
  // but the line names just the first, sprinter.
  const QList<RoleDepth> coverage = roleCoverage(riders);
  EXPECT_EQ(strengthsLine(coverage, riders, 2026), QStringLiteral("Sprinter missing · 2 young riders with high potential"));
  // Dropping Ada leaves Ben at 22, Cai at 19 and Dee of unknown age, so Cai alone counts and the
  // wording turns singular.
  EXPECT_EQ(strengthsLine(coverage, riders.mid(1), 2026), QStringLiteral("Sprinter missing · 1 young rider with high potential"));
  EXPECT_EQ(strengthsLine(coverage, {rider("Ben", "climber", 2004)}, 2026), QStringLiteral("Sprinter missing"));

  const QList<CoverageRider> everyRole{rider("A", "climber"), rider("B", "climber"), rider("C", "sprinter")};
  QList<RoleDepth> noGap = roleCoverage(everyRole);
  // Taken by reference because the loop edits `noGap` in place. One back-up is enough for a role
  // to count as covered: the line then finds no gap and the figure reads 6 of 6.
  for (RoleDepth& d : noGap)
    if (d.riderCount() == 0) d.backUps << rider("Z", nullptr);
  EXPECT_EQ(strengthsLine(noGap, {}, 2026), QStringLiteral("Every role has a rider"));

  TeamStatsOverview o;
  o.riders = riders;
  // The average leaves out Dee, whose year is unknown: (21 + 22 + 19) / 3 = 20.67, shown as 20.7.
  // "Thin" is a dash although five roles are empty, so an empty role is missing, not thin.
  EXPECT_EQ(textsOf(strengthsFigures(coverage, o, 2026)), QStringList({"Roles covered=1 of 6", "Thin=—", "Avg age=20.7"}));
  EXPECT_EQ(textsOf(strengthsFigures(noGap, TeamStatsOverview(), 2026)),
            QStringList({"Roles covered=6 of 6", "Thin=Sprinter", "Avg age=—"}));
}

// The top idea is the first in the list, not the one with the most matches: the idea under test
// has 1 match and the climber behind it has 2, yet the line follows the first.
TEST(TeamStatsOverviewRulesTest, TheRecruitingCardNamesItsTopIdea) {
  const QList<std::pair<SquadRole, const char*>> phrases{
      {SquadRole::climber, "a climber for the hilly rounds"},
      {SquadRole::sprinter, "a sprinter for the flat rounds"},
      {SquadRole::timeTrial, "a time triallist for the TTT and the Race of Truth"},
      {SquadRole::puncheur, "a puncheur for the short climbs"},
      {SquadRole::rouleur, "a rouleur for the long pulls"},
      {SquadRole::domestique, "a second domestique"},
  };
  for (const auto& [role, phrase] : phrases) {
    RecruitIdeas ideas;
    ideas.ideas = {idea(role, 1), idea(SquadRole::climber, 2)};
    EXPECT_EQ(recruitingLine(ideas), QStringLiteral("Top idea: ") + QString::fromUtf8(phrase));
  }
  RecruitIdeas ideas;
  EXPECT_EQ(recruitingLine(std::nullopt), QStringLiteral("No gap to fill right now"));
  EXPECT_EQ(recruitingLine(ideas), QStringLiteral("No gap to fill right now"));
  EXPECT_EQ(ideas.matches(), 0);
  // Matches are summed over the ideas, 3 + 0 + 4 = 7. An idea that no rider fits still counts as
  // an idea, hence "Ideas=3". The watchlist count is a separate argument and does not depend on
  // the ideas.
  ideas.ideas = {idea(SquadRole::sprinter, 3), idea(SquadRole::rouleur, 0), idea(SquadRole::climber, 4)};
  EXPECT_EQ(ideas.matches(), 7);
  EXPECT_EQ(textsOf(recruitingFigures(ideas, 5)), QStringList({"Ideas=3", "Riders who fit=7", "On your watchlist=5"}));
  EXPECT_EQ(textsOf(recruitingFigures(std::nullopt, std::nullopt)),
            QStringList({"Ideas=0", "Riders who fit=0", "On your watchlist=0"}));
  EXPECT_EQ(ridersWhoFitText(1), QStringLiteral("See 1 rider who fit"));
  EXPECT_EQ(ridersWhoFitText(7), QStringLiteral("See 7 riders who fit"));
}

// The roles come back in order of need, cut to three, with domestique left out. Three climbers
// leave the other roles open, so sprinter, time trial and puncheur are asked for and rouleur falls
// off the end.
TEST(TeamStatsOverviewRulesTest, IdeasAreAskedForStaffForTheFirstThreeNeedsBesidesDomestique) {
  TeamStatsOverview climbers;
  climbers.caps.staff = true;
  climbers.riders = {rider("A", "climber"), rider("B", "climber"), rider("C", "climber")};
  // Two team time trials in the next round's three races lift time trial above sprinter; the set
  // of roles stays the same and just the order changes.
  TeamStatsOverview tttNext = climbers;
  tttNext.nextRound = NextRoundShape{};
  tttNext.nextRound->races = 3;
  tttNext.nextRound->tttRaces = 2;
  TeamStatsOverview member = climbers;
  member.caps.staff = false;
  // Two riders for each listed specialty leave no other role in need. The two "classics" riders
  // are enough to keep both puncheur and rouleur out of the result, so staff get an empty list.
  TeamStatsOverview onlyDomestique = climbers;
  onlyDomestique.riders = {rider("A", "climber"),       rider("B", "climber"),       rider("C", "sprinter"),
                           rider("D", "sprinter"),      rider("E", "time_trialist"), rider("F", "time_trialist"),
                           rider("G", "classics"),      rider("H", "classics")};

  struct Case {
    const char* name;
    TeamStatsOverview overview;
    QList<SquadRole> roles;
  };
  const QList<Case> cases{
      {"five gaps: the first three", climbers, {SquadRole::sprinter, SquadRole::timeTrial, SquadRole::puncheur}},
      {"by need", tttNext, {SquadRole::timeTrial, SquadRole::sprinter, SquadRole::puncheur}},
      {"not staff", member, {}},
      {"only domestique missing", onlyDomestique, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(recruitRolesFor(c.overview), c.roles);
  }
}

// A shape needs both radar values and at least one rider counted behind them. The columns switch
// exactly at 640, and a compact window keeps one column whatever the width, as 900 shows.
TEST(TeamStatsOverviewRulesTest, TheTeamShapeCardAndTheCardColumns) {
  TeamStatsOverview o;
  EXPECT_FALSE(shapeKnown(o));
  o.radar = RiderAttributes{};
  EXPECT_FALSE(shapeKnown(o)) << "radar values without a rider behind them";
  o.riderCount = 1;
  EXPECT_TRUE(shapeKnown(o));
  EXPECT_EQ(teamShapeCaption(1), QStringLiteral("Team shape · 1 rider"));
  EXPECT_EQ(teamShapeCaption(12), QStringLiteral("Team shape · 12 riders"));
  EXPECT_EQ(riderNamesLine({}), QStringLiteral("No riders on this squad yet."));
  EXPECT_EQ(riderNamesLine({rider("Ada Kerr", nullptr), rider("Ben Ode", nullptr)}), QStringLiteral("Ada Kerr · Ben Ode"));
  EXPECT_EQ(overviewCardColumns(639, false), 1);
  EXPECT_EQ(overviewCardColumns(640, false), 2);
  EXPECT_EQ(overviewCardColumns(900, true), 1);
}

}  // namespace
}  // namespace qor::test
