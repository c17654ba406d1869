// Role coverage: which riders count for which role, the verdicts and their
// order, the roles to recruit for, the age rules and the texts the role
// depth views show.
#include "app/core/theme/material_icon.h"
#include "app/features/team_stats/models/role_coverage.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <climits>

namespace qor {
namespace {

using Counts = QMap<QString, int>;

// Checks the role coverage model with plain values, without a window or a backend. roleCoverage()
// turns riders into one RoleDepth for each of six roles, and that list then feeds gapRoles(),
// squadVerdict() and the role depth texts. Tests of the first step build riders with rider();
// those of the later steps mostly build depths by hand with depth(), as they read only counts and
// names. The order of these lists matters throughout, since it breaks ties and decides which roles
// are named first.
CoverageRider rider(const char* name, std::optional<QString> specialty = std::nullopt, Counts raceRoles = {},
                    std::optional<QString> teamRole = std::nullopt,
                    std::optional<RiderAttributes> attrs = std::nullopt) {
  CoverageRider r;
  r.riderId = QString::fromUtf8(name).toLower();
  r.name = QString::fromUtf8(name);
  r.specialty = std::move(specialty);
  r.raceRoles = std::move(raceRoles);
  r.teamRole = std::move(teamRole);
  r.attrs = std::move(attrs);
  return r;
}

// Passes any word on unchecked, for a specialty as well as a team role, so the cases can also try
// words the model is to ignore.
QString spec(const char* word) { return QString::fromLatin1(word); }

const RoleDepth& depthOf(const QList<RoleDepth>& coverage, SquadRole role) {
  for (const RoleDepth& d : coverage)
    if (d.role == role) return d;
  // Static, because the function returns a reference that has to outlive the call. ADD_FAILURE
  // marks the test as failed but carries on, so the caller still gets an empty depth to read.
  static const RoleDepth none;
  ADD_FAILURE() << "no depth for role " << squadRoleKey(role).toStdString();
  return none;
}
// The depth lives in the list: a list that ends with the statement would leave it dangling.
const RoleDepth& depthOf(QList<RoleDepth>&& coverage, SquadRole role) = delete;

QString names(const QList<CoverageRider>& riders) {
  QStringList out;
  for (const CoverageRider& r : riders) out << r.name;
  return out.join(u',');
}

QList<SquadRole> rolesOf(const QList<RoleDepth>& coverage) {
  QList<SquadRole> out;
  for (const RoleDepth& d : coverage) out << d.role;
  return out;
}

// A role with placeholder riders, for the rules that read only counts and names.
RoleDepth depth(SquadRole role, int firstChoices, int backUps) {
  RoleDepth d;
  d.role = role;
  // The two counts decide the verdict: (2, 1) is strong, (2, 0) and (1, 1) are covered, (1, 0) and
  // (0, 1) are thin, and (0, 0) is a gap.
  for (int i = 0; i < firstChoices; ++i) d.firstChoices << rider("First Choice");
  for (int i = 0; i < backUps; ++i) d.backUps << rider("Back Up");
  return d;
}

// Sprint 100, climbing and endurance as given, the rest 0: sprinter is the
// best capacity (66.7) and climber, (2 x climbing + endurance) / 3, the second.
RiderAttributes sprinterWithClimbing(int climbing, int endurance) {
  // Tries the limit for a back-up from both sides: climbing 60 with endurance 60 gives (120 + 60)
  // / 3 = 60, which counts, while endurance 59 gives 59.67, which does not.
  RiderAttributes a;
  a.sprint = 100;
  a.climbing = climbing;
  a.endurance = endurance;
  // Set to 0 one and all so that no third capacity can take second place from climber.
  a.timeTrial = a.acceleration = a.recovery = a.technicalDescent = a.longTtAbility = a.resistance = 0;
  return a;
}

TEST(RoleCoverage, AnEmptySquadIsSixGapsInRoleOrderAndAllOfThemToRecruit) {
  const QList<RoleDepth> coverage = roleCoverage({});
  // Six gaps without riders tie on verdict and on count, so only the role order is left to sort
  // them.
  ASSERT_EQ(rolesOf(coverage), allSquadRoles());
  for (const RoleDepth& d : coverage) {
    EXPECT_EQ(d.verdict(), RoleVerdict::gap);
    EXPECT_EQ(d.namesLine(), QStringLiteral("Nobody"));
  }
  EXPECT_EQ(gapRoles(coverage), allSquadRoles());
  EXPECT_EQ(gapRoles(coverage, NextRoundShape{}), allSquadRoles());
}

TEST(RoleCoverage, RidersCountAsFirstChoicesOrBackUpsByTheRoleTable) {
  const struct Case {
    const char* what;
    // Their order matters: the first choices and the back-ups are each expected in squad order, as
    // with A, X, B, which gives "A,B" and "X".
    QList<CoverageRider> riders;
    SquadRole role;
    const char* firstChoices;
    const char* backUps;
    RoleVerdict verdict;
  } cases[] = {
      {"one specialist alone is thin", {rider("A", spec("sprinter"))}, SquadRole::sprinter, "A", "", RoleVerdict::thin},
      {"two specialists without a back-up are only covered",
       {rider("A", spec("sprinter")), rider("B", spec("sprinter"))}, SquadRole::sprinter, "A,B", "",
       RoleVerdict::covered},
      {"two specialists and a back-up are strong",
       {rider("A", spec("sprinter")), rider("X", std::nullopt, {{"sprinter", 1}}), rider("B", spec("sprinter"))},
       SquadRole::sprinter, "A,B", "X", RoleVerdict::strong},
      {"one specialist and one back-up are covered",
       {rider("X", std::nullopt, {{"climber", 4}}), rider("A", spec("stage_racer"))}, SquadRole::climber, "A", "X",
       RoleVerdict::covered},
      {"back-ups alone are thin",
       {rider("X", std::nullopt, {{"rouleur", 1}}), rider("Y", std::nullopt, {{"breakaway", 2}}),
        rider("Z", std::nullopt, {}, spec("rouleur"))},
       SquadRole::rouleur, "", "X,Y,Z", RoleVerdict::thin},
      {"a count of 0 makes no back-up", {rider("X", std::nullopt, {{"sprinter", 0}})}, SquadRole::sprinter, "", "",
       RoleVerdict::gap},
      {"a breakaway rider is a rouleur back-up", {rider("X", std::nullopt, {{"breakaway", 1}})}, SquadRole::rouleur,
       "", "X", RoleVerdict::thin},
      {"classics is a puncheur first choice", {rider("C", spec("classics"), {{"rouleur", 5}})}, SquadRole::puncheur,
       "C", "", RoleVerdict::thin},
      {"classics is a rouleur first choice, never its back-up", {rider("C", spec("classics"), {{"rouleur", 5}})},
       SquadRole::rouleur, "C", "", RoleVerdict::thin},
      {"the time trial has no back-ups by history",
       {rider("X", std::nullopt, {{"time_trial", 3}, {"time_trialist", 3}}, spec("time_trialist"))},
       SquadRole::timeTrial, "", "", RoleVerdict::gap},
      {"two domestique races make a back-up", {rider("D", std::nullopt, {{"domestique", 2}})},
       SquadRole::domestique, "", "D", RoleVerdict::thin},
      {"three domestique races make a first choice", {rider("D", std::nullopt, {{"domestique", 3}})},
       SquadRole::domestique, "D", "", RoleVerdict::thin},
      {"the team role domestique makes a back-up", {rider("D", spec("sprinter"), {}, spec("domestique"))},
       SquadRole::domestique, "", "D", RoleVerdict::thin},
      {"no specialty makes a domestique", {rider("D", spec("climber"))}, SquadRole::domestique, "", "",
       RoleVerdict::gap},
      {"another case counts for nothing", {rider("S", spec("Sprinter")), rider("T", spec("sprinter "))},
       SquadRole::sprinter, "", "", RoleVerdict::gap},
      {"an alias counts for nothing", {rider("G", spec("gc"))}, SquadRole::climber, "", "", RoleVerdict::gap},
      {"a second-best capacity of exactly 60 makes a back-up",
       {rider("S", spec("sprinter"), {}, std::nullopt, sprinterWithClimbing(60, 60))}, SquadRole::climber, "", "S",
       RoleVerdict::thin},
      {"a second-best capacity just under 60 does not",
       {rider("S", spec("sprinter"), {}, std::nullopt, sprinterWithClimbing(60, 59))}, SquadRole::climber, "", "",
       RoleVerdict::gap},
      {"the best capacity alone makes no back-up",
       {rider("S", std::nullopt, {}, std::nullopt, sprinterWithClimbing(60, 60))}, SquadRole::sprinter, "", "",
       RoleVerdict::gap},
  };
  for (const Case& c : cases) {
    const QList<RoleDepth> coverage = roleCoverage(c.riders);
    const RoleDepth& d = depthOf(coverage, c.role);
    EXPECT_EQ(names(d.firstChoices), QString::fromLatin1(c.firstChoices)) << c.what;
    EXPECT_EQ(names(d.backUps), QString::fromLatin1(c.backUps)) << c.what;
    EXPECT_EQ(d.verdict(), c.verdict) << c.what;
  }
}

TEST(RoleCoverage, ARiderCountsForSeveralRolesButOnceInEach) {
  // First choice for puncheur and rouleur, climber back-up by history and
  // sprinter back-up by team role, domestique back-up: five roles, one rider.
  const QList<RoleDepth> coverage = roleCoverage(
      {rider("Ada Kerr", spec("classics"), {{"climber", 1}, {"rouleur", 3}, {"domestique", 1}}, spec("sprinter"))});
  for (const RoleDepth& d : coverage) {
    // Adds both lists, so a rider who stood among the first choices and the back-ups of the same
    // role would count 2. Three rouleur races give Ada no second entry there, as classics already
    // makes her a first choice.
    const int seen = int(d.firstChoices.size() + d.backUps.size());
    EXPECT_EQ(seen, d.role == SquadRole::timeTrial ? 0 : 1) << squadRoleKey(d.role).toStdString();
  }
  EXPECT_EQ(depthOf(coverage, SquadRole::puncheur).firstChoices.size(), 1);
  EXPECT_EQ(depthOf(coverage, SquadRole::rouleur).firstChoices.size(), 1);
  EXPECT_EQ(depthOf(coverage, SquadRole::climber).backUps.size(), 1);
  EXPECT_EQ(depthOf(coverage, SquadRole::sprinter).backUps.size(), 1);
  EXPECT_EQ(depthOf(coverage, SquadRole::domestique).backUps.size(), 1);
  // A second-best capacity never makes a domestique, however strong.
  RiderAttributes strong;
  strong.sprint = strong.climbing = strong.timeTrial = strong.endurance = strong.acceleration = strong.recovery =
      strong.technicalDescent = strong.longTtAbility = strong.resistance = 99;
  // With 99 throughout, the limit of 60 is no obstacle, yet domestique stays empty on both sides:
  // race history and the team role count there, ratings do not.
  const QList<RoleDepth> rated = roleCoverage({rider("R", std::nullopt, {}, std::nullopt, strong)});
  EXPECT_TRUE(depthOf(rated, SquadRole::domestique).backUps.isEmpty());
  EXPECT_TRUE(depthOf(rated, SquadRole::domestique).firstChoices.isEmpty());
}

TEST(RoleCoverage, RolesSortByVerdictThenRidersThenRoleOrder) {
  // F alone separates the two strong roles: sprinter has C, D, E and F, climber only A, B and E.
  // Without F both would have three riders and role order would put climber first.
  const QList<CoverageRider> riders{
      rider("A", spec("climber")),         rider("B", spec("climber")),
      rider("C", spec("sprinter")),        rider("D", spec("sprinter")),
      rider("E", std::nullopt, {{"climber", 1}, {"sprinter", 1}}),
      rider("F", std::nullopt, {{"sprinter", 2}}),
      rider("G", spec("time_trialist")),   rider("H", std::nullopt, {{"rouleur", 1}}),
      rider("I", spec("baroudeur")),       rider("J", std::nullopt, {{"domestique", 1}}),
  };
  // sprinter strong with 4 before climber strong with 3; rouleur covered;
  // time trial and domestique thin with one each, in role order; puncheur a gap.
  const QList<RoleDepth> coverage = roleCoverage(riders);
  EXPECT_EQ(rolesOf(coverage), (QList<SquadRole>{SquadRole::sprinter, SquadRole::climber, SquadRole::rouleur,
                                                 SquadRole::timeTrial, SquadRole::domestique, SquadRole::puncheur}));
  EXPECT_EQ(names(depthOf(coverage, SquadRole::sprinter).backUps), QStringLiteral("E,F"));
  // Without a next round the gap comes first, then the thin roles in coverage order.
  EXPECT_EQ(gapRoles(coverage),
            (QList<SquadRole>{SquadRole::puncheur, SquadRole::timeTrial, SquadRole::domestique}));
}

TEST(GapRoles, TheNextRoundRaisesTheNeedOfTheRolesItFavours) {
  // Sprinter is strong and rouleur covered, so both have to drop out although they head the list.
  const QList<RoleDepth> coverage{depth(SquadRole::sprinter, 2, 1), depth(SquadRole::rouleur, 1, 1),
                                  depth(SquadRole::climber, 1, 0), depth(SquadRole::domestique, 0, 1),
                                  depth(SquadRole::timeTrial, 0, 0), depth(SquadRole::puncheur, 0, 0)};
  // Lower scores come first. A gap starts at 0 and a thin role at 10, and each race that suits the
  // role takes off 2; the round's number plays no part in the order.
  NextRoundShape hilly;
  hilly.round = 3;
  hilly.hillyRaces = 3;
  hilly.tttRaces = 1;
  // Climber 10 - 6 = 4, domestique 10, time trial 0 - 2 = -2, puncheur 0.
  EXPECT_EQ(gapRoles(coverage, hilly), (QList<SquadRole>{SquadRole::timeTrial, SquadRole::puncheur,
                                                         SquadRole::climber, SquadRole::domestique}));
  // Without the round the gaps lead in coverage order.
  EXPECT_EQ(gapRoles(coverage), (QList<SquadRole>{SquadRole::timeTrial, SquadRole::puncheur, SquadRole::climber,
                                                  SquadRole::domestique}));

  // A thin sprinter with five flat races ahead scores 0 and, coming first,
  // ranks before a gap the round does not favour; rouleur and domestique
  // take nothing from any race.
  const QList<RoleDepth> thinSprinter{depth(SquadRole::sprinter, 1, 0), depth(SquadRole::rouleur, 0, 1),
                                      depth(SquadRole::domestique, 0, 0), depth(SquadRole::puncheur, 0, 0)};
  // Hilly and TTT races favour climber and time trial, neither of which is in this list, so those
  // six races change nothing here.
  NextRoundShape flat;
  flat.flatRaces = 5;
  flat.punchyRaces = 1;
  flat.hillyRaces = 4;
  flat.tttRaces = 2;
  flat.races = 12;
  // Puncheur scores 0 - 2 = -2, sprinter 10 - 10 = 0, domestique 0 and rouleur 10; the tie at 0
  // goes to sprinter, which stands earlier in the list.
  EXPECT_EQ(gapRoles(thinSprinter, flat), (QList<SquadRole>{SquadRole::puncheur, SquadRole::sprinter,
                                                            SquadRole::domestique, SquadRole::rouleur}));
  // Without the punchy race puncheur is back at 0 and joins the tie, where it stands last in the
  // list.
  flat.punchyRaces = 0;
  EXPECT_EQ(gapRoles(thinSprinter, flat), (QList<SquadRole>{SquadRole::sprinter, SquadRole::domestique,
                                                            SquadRole::puncheur, SquadRole::rouleur}));
  // Strong and covered roles are never asked for.
  EXPECT_TRUE(gapRoles({depth(SquadRole::climber, 2, 1), depth(SquadRole::sprinter, 1, 1)}, flat).isEmpty());
}

TEST(Specialties, OnlyTheSevenStoredWordsMatchAndClassicsServesTwoRoles) {
  EXPECT_EQ(specialtyOf(QStringLiteral("stage_racer")), RiderSpecialty::stageRacer);
  EXPECT_EQ(specialtyOf(QStringLiteral("time_trialist")), RiderSpecialty::timeTrialist);
  // Matching is exact: a capital, a leading blank, an alias, an empty word and "rouleur", which is
  // a role and not a specialty, all fail.
  for (const char* word : {"Sprinter", "gc", "allrounder", "rouleur", "", " climber"})
    EXPECT_FALSE(specialtyOf(QString::fromLatin1(word)).has_value()) << word;
  // Goes round from value to word and back, so each stored word has to lead to its own value
  // again.
  for (RiderSpecialty s : allRiderSpecialties()) EXPECT_EQ(specialtyOf(specialtySqlValue(s)), s);

  EXPECT_EQ(rolesForSpecialty(QStringLiteral("classics")),
            (QList<SquadRole>{SquadRole::puncheur, SquadRole::rouleur}));
  EXPECT_EQ(rolesForSpecialty(QStringLiteral("stage_racer")), QList<SquadRole>{SquadRole::climber});
  EXPECT_EQ(rolesForSpecialty(QStringLiteral("baroudeur")), QList<SquadRole>{SquadRole::rouleur});
  EXPECT_TRUE(rolesForSpecialty(QStringLiteral("domestique")).isEmpty());
  EXPECT_TRUE(rolesForSpecialty(QStringLiteral("gc")).isEmpty());
  EXPECT_TRUE(rolesForSpecialty(std::nullopt).isEmpty());
}

TEST(Ages, PotentialStarsByAgeAndTheAverageAge) {
  // The steps lie at 19, 21, 23 and 25: up to 19 gives five stars, 20 to 21 four, 22 to 23 three,
  // 24 to 25 two and from 26 on one. The int limits show that extreme ages land in the outer
  // steps.
  const std::pair<int, int> stars[] = {{40, 1}, {28, 1}, {27, 1}, {26, 1}, {25, 2}, {24, 2}, {23, 3}, {22, 3},
                                       {21, 4}, {20, 4}, {19, 5}, {18, 5}, {0, 5},  {-3, 5}, {INT_MIN, 5},
                                       {INT_MAX, 1}};
  for (const auto& [age, expected] : stars) EXPECT_EQ(potentialStars(age), expected) << age;

  TeamStatsOverview overview;
  EXPECT_FALSE(overview.averageAge(2026).has_value());
  overview.riders = {rider("No Year"), rider("A"), rider("B")};
  // Riders without a birth year are left out of the sum and of the divisor; with nobody left there
  // is no average, not 0.
  EXPECT_FALSE(overview.averageAge(2026).has_value());
  overview.riders[1].birthYear = 2000;
  overview.riders[2].birthYear = 2003;
  // (26 + 23) / 2 = 24.5, with the rider without a year not in the divisor. A missing value would
  // read as -1 and fail as a plain mismatch.
  EXPECT_DOUBLE_EQ(overview.averageAge(2026).value_or(-1), 24.5);
  // No plausibility filter: a birth year in the future gives a negative age.
  overview.riders[0].birthYear = 2030;
  EXPECT_DOUBLE_EQ(overview.averageAge(2026).value_or(-1), (26 + 23 - 4) / 3.0);
}

TEST(RoleWords, LabelsPhrasesIconsAndVerdictTones) {
  const struct {
    SquadRole role;
    // "time_trial" here is the role's key, the word the ideas call sends; the specialty is stored
    // as "time_trialist", so the two must not be mixed up.
    const char* key;
    const char* label;
    const char* forWhat;
  } roles[] = {
      {SquadRole::climber, "climber", "Climber", "climbs"},
      {SquadRole::sprinter, "sprinter", "Sprinter", "sprints"},
      {SquadRole::timeTrial, "time_trial", "Time trial", "the TTT"},
      {SquadRole::puncheur, "puncheur", "Puncheur", "short punchy climbs"},
      {SquadRole::rouleur, "rouleur", "Rouleur", "long flat pulls"},
      {SquadRole::domestique, "domestique", "Domestique", "riding for a leader"},
  };
  // Empty when the icon font cannot be had, in which case the glyph check is skipped and the words
  // are still tested.
  const std::optional<QFont> icons = materialIconFont(20);
  for (const auto& r : roles) {
    EXPECT_EQ(squadRoleKey(r.role), QString::fromLatin1(r.key));
    EXPECT_EQ(squadRoleLabel(r.role), QString::fromLatin1(r.label));
    EXPECT_EQ(forWhat(r.role), QString::fromLatin1(r.forWhat));
    if (icons) {
      EXPECT_TRUE(QFontMetrics(*icons).inFontUcs4(squadRoleIcon(r.role).codePoint)) << r.key;
    }
  }
  EXPECT_EQ(roleVerdictTone(RoleVerdict::strong), RoleVerdictTone::success);
  EXPECT_EQ(roleVerdictTone(RoleVerdict::covered), RoleVerdictTone::success);
  EXPECT_EQ(roleVerdictTone(RoleVerdict::thin), RoleVerdictTone::warning);
  EXPECT_EQ(roleVerdictTone(RoleVerdict::gap), RoleVerdictTone::error);
  EXPECT_EQ(roleVerdictLabel(RoleVerdict::covered), QStringLiteral("Covered"));
}

// The number of races is passed on its own and not summed from the kinds, so nextRound(4, 3) is a
// round of three races of which none is flat or hilly. Start times are left for the test to add.
NextRoundShape nextRound(std::optional<int> number, int races, int flat = 0, int hilly = 0) {
  NextRoundShape r;
  r.round = number;
  r.races = races;
  r.flatRaces = flat;
  r.hillyRaces = hilly;
  return r;
}

TEST(SquadVerdictText, HeadlineAndTheSentenceOnTheNextRound) {
  using R = SquadRole;
  // Every role has a rider; climber and sprinter strong, the climbers more.
  const QList<RoleDepth> built{depth(R::climber, 3, 1), depth(R::sprinter, 2, 1), depth(R::timeTrial, 2, 1),
                               depth(R::rouleur, 1, 1), depth(R::puncheur, 1, 0), depth(R::domestique, 0, 1)};
  QDateTime ninthMarch(QDate(2027, 3, 9), QTime(19, 30));
  QDateTime sixteenth(QDate(2027, 3, 16), QTime(19, 30));
  NextRoundShape twoFlat = nextRound(2, 3, 2);
  twoFlat.flatStarts = {ninthMarch};  // the other flat race has no start time
  NextRoundShape bothDated = twoFlat;
  bothDated.flatStarts = {ninthMarch, sixteenth};
  // List order decides the headline: sprinter, climber and domestique are all gaps here, and
  // sprinter is named because it stands first.
  const QList<RoleDepth> noSprinter{depth(R::rouleur, 1, 0), depth(R::sprinter, 0, 0), depth(R::climber, 0, 0),
                                    depth(R::domestique, 0, 0)};
  // Sprinter has two back-ups but only one first choice, which makes it covered and not strong, so
  // the headline has nothing to praise and falls back to "An all-round squad".
  const QList<RoleDepth> noClimber{depth(R::sprinter, 1, 2), depth(R::rouleur, 0, 1), depth(R::climber, 0, 0)};
  const QList<RoleDepth> noDomestique{depth(R::puncheur, 1, 2), depth(R::domestique, 0, 0)};

  const struct Case {
    const char* what;
    QList<RoleDepth> coverage;
    // Without a round, or with a round that has no number, the sentence is left out, while the
    // headline stays the same, as it reads only the coverage.
    std::optional<NextRoundShape> next;
    // The headline names at most two strong roles in list order: built has a third, time trial
    // with (2, 1), which is not mentioned.
    const char* headline;
    const char* detail;  // nullptr: none
  } cases[] = {
      {"strong roles, no gap, a round", built, nextRound(4, 3), "Built for climbs and sprints. No gap.",
       "Round 4: 3 races on the calendar, every role has a rider."},
      {"one race", built, nextRound(4, 1), "Built for climbs and sprints. No gap.",
       "Round 4: 1 race on the calendar, every role has a rider."},
      {"no round", built, std::nullopt, "Built for climbs and sprints. No gap.", nullptr},
      {"a round without a number", built, nextRound(std::nullopt, 3), "Built for climbs and sprints. No gap.", nullptr},
      {"only the first two strong roles", {depth(R::timeTrial, 2, 2), depth(R::climber, 2, 1), depth(R::sprinter, 3, 0)},
       std::nullopt, "Built for the TTT and climbs. No gap.", nullptr},
      {"one strong role", {depth(R::domestique, 3, 0), depth(R::sprinter, 0, 0)}, std::nullopt,
       "Built for riding for a leader. No sprinter.", nullptr},
      {"no sprinter, flat races with one start date", noSprinter, twoFlat, "An all-round squad. No sprinter.",
       "Round 2 has 2 flat races (9 Mar). Nobody on the squad finishes a bunch sprint."},
      {"flat races with two start dates", noSprinter, bothDated, "An all-round squad. No sprinter.",
       "Round 2 has 2 flat races (9 Mar and 16 Mar). Nobody on the squad finishes a bunch sprint."},
      {"one flat race without a date", noSprinter, nextRound(6, 2, 1), "An all-round squad. No sprinter.",
       "Round 6 has 1 flat race. Nobody on the squad finishes a bunch sprint."},
      {"no sprinter and no flat race, a climber gap and a hilly race", noSprinter, nextRound(7, 2, 0, 1),
       "An all-round squad. No sprinter.", "Round 7 has 1 hilly race and no climber is first choice."},
      {"no climber, hilly races", noClimber, nextRound(5, 4, 2, 2), "An all-round squad. No climber.",
       "Round 5 has 2 hilly races and no climber is first choice."},
      {"no climber, no hilly race", noClimber, nextRound(5, 4, 4, 0), "An all-round squad. No climber.", nullptr},
      {"a gap neither sentence speaks of", noDomestique, nextRound(3, 5, 3, 2), "An all-round squad. No domestique.",
       nullptr},
      {"an empty squad", roleCoverage({}), nextRound(1, 2, 2, 0), "An all-round squad. No climber.",
       "Round 1 has 2 flat races. Nobody on the squad finishes a bunch sprint."},
  };
  for (const Case& c : cases) {
    // The headline and the sentence may speak of different gaps: for the empty squad the first gap
    // is climber, but the round has only flat races, so the sentence is about the missing
    // sprinter.
    const SquadVerdict verdict = squadVerdict(c.coverage, c.next);
    EXPECT_EQ(verdict.headline, QString::fromUtf8(c.headline)) << c.what;
    if (c.detail)
      EXPECT_EQ(verdict.detail.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.detail)) << c.what;
    else
      EXPECT_FALSE(verdict.detail.has_value()) << c.what << ": " << verdict.detail.value_or(QString()).toStdString();
  }
}

TEST(RoleDepthText, NamesLineWithShortNamesOfTheBackUps) {
  auto line = [](QList<const char*> first, QList<const char*> backUps) {
    RoleDepth d;
    for (const char* n : first) d.firstChoices << rider(n);
    for (const char* n : backUps) d.backUps << rider(n);
    return d.namesLine();
  };
  // A single first choice leaves room for the back-ups, given by short name; with two first
  // choices, as in the third line, the back-ups are dropped.
  EXPECT_EQ(line({"Ada Kerr"}, {"Rik van den Heuvel", "Lee"}), QStringLiteral("Ada Kerr · back-ups van den Heuvel, Lee"));
  EXPECT_EQ(line({"Ada Kerr"}, {"Tom Smith"}), QStringLiteral("Ada Kerr · back-up Smith"));
  EXPECT_EQ(line({"Ada Kerr", "Rik van den Heuvel"}, {"Tom Smith"}), QStringLiteral("Ada Kerr, Rik van den Heuvel"));
  EXPECT_EQ(line({"Ada Kerr"}, {}), QStringLiteral("Ada Kerr"));
  EXPECT_EQ(line({}, {"Rik van den Heuvel", "Tom Smith"}), QStringLiteral("Back-ups van den Heuvel, Smith"));
  EXPECT_EQ(line({}, {}), QStringLiteral("Nobody"));

  // The short name runs from the first later word that starts in lower case to the end; without
  // one it is the last word. "Jean-Luc de la Cruz" stops at "de" and gives "de la Cruz", while
  // "Tom Smith" has no such word and gives "Smith".
  const std::pair<const char*, const char*> shortNames[] = {
      {"Rik van den Heuvel", "van den Heuvel"},
      {"Tom Smith", "Smith"},
      {"  Jan   van  Dijk ", "van Dijk"},  // runs of blanks, joined by one
      {" Lee ", " Lee "},                  // one word: as it came
      {"", ""},
      {"Anna de", "de"},                   // the lower-case word is the last: the last word
      {"ada kerr", "kerr"},                // the first word never counts
      {"Rik 1van Heuvel", "Heuvel"},       // a digit has no case
      {"Zoë Öberg", "Öberg"},
      {"Jean-Luc de la Cruz", "de la Cruz"},
  };
  for (const auto& [name, expected] : shortNames)
    EXPECT_EQ(riderShortName(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
}

TEST(RoleDepthText, NextStepRosterNoteDotsAndTheRecruitingAction) {
  using R = SquadRole;
  // Climber is a gap and rouleur only thin, so climber is named first although it comes last in
  // the list; the strong sprinter is not named.
  const QList<RoleDepth> twoNeeds{depth(R::sprinter, 2, 1), depth(R::rouleur, 0, 1), depth(R::climber, 0, 0)};
  // The roster holds ten: 10 - 9 leaves 1 place, in the singular, and 7 riders leave 3.
  EXPECT_EQ(roleDepthNextStep(twoNeeds, true, 9),
            QStringLiteral("Next: climber, then rouleur. 1 place left on the roster."));
  EXPECT_EQ(roleDepthNextStep(twoNeeds, true, 7),
            QStringLiteral("Next: climber, then rouleur. 3 places left on the roster."));
  EXPECT_EQ(roleDepthNextStep(twoNeeds, true, 10),
            QStringLiteral("Next: climber, then rouleur. The roster is full: think of a swap."));
  // More than ten riders read the same as a full roster instead of giving a negative number of
  // places.
  EXPECT_EQ(roleDepthNextStep(twoNeeds, true, 12),
            QStringLiteral("Next: climber, then rouleur. The roster is full: think of a swap."));
  EXPECT_EQ(roleDepthNextStep(twoNeeds, false, 4), QStringLiteral("Next: climber, then rouleur."));
  // Six roles are in need here, but only the first two are named.
  EXPECT_EQ(roleDepthNextStep(roleCoverage({}), false, 0), QStringLiteral("Next: climber, then sprinter."));
  EXPECT_EQ(roleDepthNextStep({depth(R::timeTrial, 1, 0)}, false, 0), QStringLiteral("Next: time trial."));
  const QList<RoleDepth> allCovered{depth(R::climber, 2, 1), depth(R::sprinter, 1, 1)};
  // With no role in need the full roster does not come up either.
  EXPECT_EQ(roleDepthNextStep(allCovered, true, 10), QStringLiteral("Every role has two riders or one with a back-up."));

  // Takes both a role in need and the flag; either one missing means no action.
  EXPECT_TRUE(roleDepthOffersRecruiting(twoNeeds, true));
  EXPECT_FALSE(roleDepthOffersRecruiting(twoNeeds, false));
  EXPECT_FALSE(roleDepthOffersRecruiting(allCovered, true));

  // The first choices fill the four dots first and the back-ups take what is left: (5, 2) gives 4
  // and 0, (1, 6) gives 1 and 3, and (2, 1) gives 2 and 1 with one dot empty.
  const struct {
    int first, backUps, filled, backUpDots;
  } dots[] = {{5, 2, 4, 0}, {1, 6, 1, 3}, {0, 0, 0, 0}, {2, 1, 2, 1}, {0, 9, 0, 4}, {4, 0, 4, 0}};
  for (const auto& d : dots) {
    const RoleDepthDots got = roleDepthDots(depth(R::climber, d.first, d.backUps));
    EXPECT_EQ(got.total, 4);
    EXPECT_EQ(got.filled, d.filled) << d.first << "+" << d.backUps;
    EXPECT_EQ(got.backUps, d.backUpDots) << d.first << "+" << d.backUps;
  }
}

}  // namespace
}  // namespace qor
