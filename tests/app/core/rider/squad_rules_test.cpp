/*
 * Pins the rules that judge a squad and pick stage favourites, both built on the capacity scores
 * of riders. Small builders make riders with a known best specialty; analyzeSquad turns a roster
 * into gaps ordered by urgency, and squadGapPrompt renders the roster and those gaps as text. The
 * favourites tests map a stage type to one specialty, rank the entrants by it, and blend in a
 * second specialty when the route calls for one. The exact scores of the builders matter, because
 * the expected texts and thresholds rest on them.
 */
#include "app/core/rider/squad_rules.h"

#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// Every rating gets the base first and the listed members are overwritten afterwards, so the order
// of the two steps matters. If a member is listed twice, the later value wins.
RiderAttributes ratings(int base, std::initializer_list<std::pair<int RiderAttributes::*, int>> changes) {
  RiderAttributes a;
  a.sprint = a.climbing = a.timeTrial = a.endurance = a.acceleration = a.recovery = a.technicalDescent =
      a.longTtAbility = a.resistance = base;
  for (const auto& [field, value] : changes) a.*field = value;
  return a;
}

// The first value is the name in lower case, so names that differ only in case would give two
// riders the same one. Without an age the rider is left out of the age rules.
ScoutRosterRider rider(const char* name, RiderAttributes a, std::optional<int> age = std::nullopt) {
  return {QString::fromLatin1(name).toLower(), QString::fromLatin1(name), a, age};
}

// Riders built to be best at one thing, with a score of at least 65 there.
RiderAttributes sprinterType() {
  // Scores (2 * 90 + 70) / 3, about 83.3, as a sprinter, which is the 83/100 seen in the prompt
  // test. The climber below reaches the same score with climbing and endurance.
  return ratings(50, {{&RiderAttributes::sprint, 90}, {&RiderAttributes::acceleration, 70}});
}
RiderAttributes climberType() {
  return ratings(50, {{&RiderAttributes::climbing, 90}, {&RiderAttributes::endurance, 70}});
}
RiderAttributes ttType() {
  // Scores (180 + 108 + 40 + 25) / 4.5, about 78.4, as a time-trialist.
  return ratings(50, {{&RiderAttributes::timeTrial, 90}, {&RiderAttributes::longTtAbility, 90}});
}
RiderAttributes puncherType() {
  // Scores (180 + 70 + 64) / 3.8, about 82.6, as a puncher; its sprinter and climber scores are
  // both about 63.3.
  return ratings(
      50, {{&RiderAttributes::acceleration, 90}, {&RiderAttributes::climbing, 70}, {&RiderAttributes::resistance, 80}});
}
// Time-trialists whose time-trial capacity is about 64.2 and 62.8.
RiderAttributes weakTt(int tt) {
  return ratings(40, {{&RiderAttributes::timeTrial, tt},
                      {&RiderAttributes::longTtAbility, tt},
                      {&RiderAttributes::endurance, 50},
                      {&RiderAttributes::recovery, 50}});
}

QStringList titles(const QList<SquadGap>& gaps) {
  QStringList t;
  for (const auto& g : gaps) t << g.title;
  return t;
}

// Guards the builders themselves: if a capacity formula changes and one of these riders gets
// another dominant specialty, this test shows the cause of the failures in the squad tests.
TEST(SquadRules, TypesAreWhatTheyAreBuiltFor) {
  EXPECT_EQ(dominantCapacity(sprinterType()).specialty, RiderSpecialty::sprinter);
  EXPECT_EQ(dominantCapacity(climberType()).specialty, RiderSpecialty::climber);
  EXPECT_EQ(dominantCapacity(ttType()).specialty, RiderSpecialty::timeTrialist);
  EXPECT_EQ(dominantCapacity(puncherType()).specialty, RiderSpecialty::puncher);
  EXPECT_EQ(dominantCapacity(weakTt(70)).specialty, RiderSpecialty::timeTrialist);
  EXPECT_NEAR(dominantCapacity(weakTt(70)).score, 64.2, 0.05);
}

TEST(SquadRules, MissingSpecialtiesComeFirstInKeyOrderThenWeak) {
  const auto gaps = analyzeSquad({rider("A", weakTt(70)), rider("B", weakTt(68))});
  // Two time-trialists leave sprinter, climber and puncher uncovered. Their own specialty has
  // enough riders to avoid a depth gap, but its best score, 289 / 4.5 or about 64.2, counts as
  // weak. No gap is reported for classics, baroudeur or stage racer, although nobody covers those
  // either.
  EXPECT_EQ(titles(gaps), (QStringList{"No Sprinter", "No Climber", "No Puncher", "Weak Time-trialist"}));
  EXPECT_EQ(gaps[0].kind, SquadGapKind::missingSpecialty);
  EXPECT_EQ(gaps[0].priority, 88);
  EXPECT_EQ(gaps[0].specialty, RiderSpecialty::sprinter);
  EXPECT_EQ(gaps[0].detail,
            QStringLiteral("No rider specialises as a Sprinter \u2014 you'll be outgunned on sprinter stages."));
  EXPECT_EQ(gaps[3].kind, SquadGapKind::weakSpecialty);
  EXPECT_EQ(gaps[3].priority, 46);
  EXPECT_EQ(gaps[3].detail,
            QStringLiteral("Your best Time-trialist rates 64/100 \u2014 an upgrade would lift results on "
                           "time-trialist stages."));
}

TEST(SquadRules, ThinDepthAndNoGapForStrongPairs) {
  const auto gaps = analyzeSquad({rider("S", sprinterType()), rider("C1", climberType()), rider("C2", climberType()),
                                  rider("T1", ttType()), rider("T2", ttType()), rider("P1", puncherType()),
                                  rider("P2", puncherType())});
  // The lone sprinter scores about 83.3, so the specialty is neither missing nor weak, and depth
  // is the one complaint left. The other three types have two strong riders each and stay silent.
  ASSERT_EQ(gaps.size(), 1);
  EXPECT_EQ(gaps[0].kind, SquadGapKind::thinDepth);
  EXPECT_EQ(gaps[0].title, QStringLiteral("Thin at Sprinter"));
  EXPECT_EQ(gaps[0].detail, QStringLiteral("Just one Sprinter \u2014 no cover if they're unavailable or off form."));
  EXPECT_EQ(gaps[0].priority, 54);
}

// Builds two strong riders of each of four types, so no specialty gap can arise and any gap found
// comes from age. The given ages go to the first riders in order; the others have no age.
QList<ScoutRosterRider> balanced(std::initializer_list<std::optional<int>> ages) {
  QList<ScoutRosterRider> r;
  const RiderAttributes types[] = {sprinterType(), sprinterType(), climberType(), climberType(),
                                   ttType(),       ttType(),       puncherType(), puncherType()};
  auto age = ages.begin();
  int i = 0;
  for (const auto& t : types) {
    // The temporary byte array behind constData() lives until the end of the full expression, and
    // rider() copies the text before then. The iterator is compared with the end before it is
    // read, so a short list of ages is fine.
    r << rider(QStringLiteral("R%1").arg(++i).toLatin1().constData(), t, age != ages.end() ? *age++ : std::nullopt);
  }
  return r;
}

TEST(SquadRules, Ages) {
  // Everyone 26 or older: no prospects, whatever the average.
  auto gaps = analyzeSquad(balanced({26, 27, 26, 28}));
  // The average here is 26.75, far from the ageing line, so the gap comes from the lack of anyone
  // younger than 26.
  EXPECT_EQ(titles(gaps), QStringList{"No young prospects"});
  EXPECT_EQ(gaps[0].kind, SquadGapKind::ageing);
  EXPECT_EQ(gaps[0].priority, 42);
  EXPECT_FALSE(gaps[0].specialty);

  // One 24-year-old, average exactly 31.
  gaps = analyzeSquad(balanced({24, 38}));
  // The average uses known ages alone: (24 + 38) / 2 = 31, with the six other riders ignored. The
  // 24-year-old is young enough to keep the prospects gap away.
  EXPECT_EQ(titles(gaps), QStringList{"Ageing squad"});
  EXPECT_EQ(gaps[0].detail, QStringLiteral("Average age 31 \u2014 start renewal with a younger signing."));
  EXPECT_EQ(gaps[0].priority, 38);

  // An average of 30.5 stays below the line (it is not rounded first).
  EXPECT_TRUE(analyzeSquad(balanced({24, 37})).isEmpty());
  // The average is rounded half away from zero for the text: 31.5 -> 32.
  EXPECT_EQ(analyzeSquad(balanced({25, 38}))[0].detail,
            QStringLiteral("Average age 32 \u2014 start renewal with a younger signing."));
  // No known ages: no age gap.
  EXPECT_TRUE(analyzeSquad(balanced({})).isEmpty());
  // An empty roster gives no gaps at all, not a list of missing specialties.
  EXPECT_TRUE(analyzeSquad({}).isEmpty());
}

TEST(SquadRules, Prompt) {
  // The one known age, 22, is young and keeps the average low, so this roster has no gaps and the
  // prompt must show its "none" line. R2 has no age, and its line ends after the score.
  const auto roster = balanced({22, std::nullopt});
  const QString prompt = squadGapPrompt(roster, analyzeSquad(roster));
  EXPECT_TRUE(
      prompt.startsWith(QStringLiteral("Squad (8 riders):\n- R1: Sprinter 83/100, age 22\n- R2: Sprinter 83/100\n")))
      << prompt.toStdString();
  EXPECT_TRUE(prompt.endsWith(
      QStringLiteral("\nDetected gaps (most urgent first):\n- none \u2014 the squad is well balanced.\n")))
      << prompt.toStdString();

  const QList<ScoutRosterRider> two = {rider("A", weakTt(70)), rider("B", weakTt(68))};
  const QString withGaps = squadGapPrompt(two, analyzeSquad(two));
  // The whole text is compared, line breaks included. Scores are rounded to whole numbers: 64.2
  // becomes 64 and 62.8 becomes 63. Gaps keep the order analyzeSquad gave them.
  EXPECT_EQ(withGaps, QStringLiteral("Squad (2 riders):\n"
                                     "- A: Time-trialist 64/100\n"
                                     "- B: Time-trialist 63/100\n"
                                     "\n"
                                     "Detected gaps (most urgent first):\n"
                                     "- No Sprinter: No rider specialises as a Sprinter \u2014 you'll be outgunned on "
                                     "sprinter stages.\n"
                                     "- No Climber: No rider specialises as a Climber \u2014 you'll be outgunned on "
                                     "climber stages.\n"
                                     "- No Puncher: No rider specialises as a Puncher \u2014 you'll be outgunned on "
                                     "puncher stages.\n"
                                     "- Weak Time-trialist: Your best Time-trialist rates 64/100 \u2014 an upgrade "
                                     "would lift results on time-trialist stages.\n"));
}

StageEntrant entrant(int n, RiderAttributes a) {
  return {QStringLiteral("r%1").arg(n), QStringLiteral("Rider %1").arg(n), a};
}

TEST(StageFavourites, ArchetypesOfStageTypes) {
  EXPECT_EQ(favouriteArchetypeForStageType(QStringLiteral("flat")), RiderSpecialty::sprinter);
  EXPECT_EQ(favouriteArchetypeForStageType(QStringLiteral("hilly")), RiderSpecialty::puncher);
  EXPECT_EQ(favouriteArchetypeForStageType(QStringLiteral("mountainous")), RiderSpecialty::climber);
  EXPECT_EQ(favouriteArchetypeForStageType(QStringLiteral("time_trial")), RiderSpecialty::timeTrialist);
  EXPECT_EQ(favouriteArchetypeForStageType(QStringLiteral("team_time_trial")), RiderSpecialty::timeTrialist);
  // "classics" names a specialty but not a stage type, and the match is case-sensitive. Without an
  // archetype both rankings are empty, even when the route class itself is known.
  EXPECT_FALSE(favouriteArchetypeForStageType(QStringLiteral("classics")));
  EXPECT_FALSE(favouriteArchetypeForStageType(QStringLiteral("Flat")));
  EXPECT_TRUE(rankStageFavourites(QStringLiteral("classics"), {entrant(1, sprinterType())}).isEmpty());
  EXPECT_TRUE(rankStageFavouritesForRoute(QStringLiteral("classics"), {entrant(1, sprinterType())},
                                          QStringLiteral("flat"), true)
                  .isEmpty());
}

TEST(StageFavourites, RanksBestFirstAndKeepsEight) {
  QList<StageEntrant> field;
  // Even ratings make every capacity equal to the base, so entrant i scores 40 + 3i. The entrants
  // are added weakest first, which means an unsorted result would fail; the best eight are r11
  // with 73 down to r4 with 52.
  for (int i = 0; i < 12; ++i) field << entrant(i, ratings(40 + i * 3, {}));
  const auto favs = rankStageFavourites(QStringLiteral("mountainous"), field);
  ASSERT_EQ(favs.size(), 8);
  EXPECT_EQ(favs.first().entrant.riderId, QStringLiteral("r11"));
  EXPECT_EQ(favs.last().entrant.riderId, QStringLiteral("r4"));
  for (const auto& f : favs) {
    EXPECT_EQ(f.specialty, RiderSpecialty::climber);
    EXPECT_DOUBLE_EQ(f.score, capacityFor(f.entrant.attributes, RiderSpecialty::climber));
  }
  // The specialty a favourite is ranked by is separate from the rider's own dominant one.
  EXPECT_EQ(favs.first().dominantSpecialty(), RiderSpecialty::sprinter);  // uniform ratings: sprinter by tie order
}

TEST(StageFavourites, RouteRefinement) {
  const QList<StageEntrant> field = {entrant(1, sprinterType()), entrant(2, puncherType()), entrant(3, ttType())};

  // Flat stage on a punchy route: 0.7 sprinter + 0.3 puncher, labelled as the sprinter archetype.
  const auto punchy = rankStageFavouritesForRoute(QStringLiteral("flat"), field, QStringLiteral("flat"), true);
  ASSERT_EQ(punchy.size(), 3);
  for (const auto& f : punchy) {
    // The blend changes the score, not the label. For the sprinter type it is 0.7 * 83.3 + 0.3 *
    // 60.5, about 76.5.
    EXPECT_EQ(f.specialty, RiderSpecialty::sprinter);
    EXPECT_DOUBLE_EQ(f.score, 0.7 * capacityFor(f.entrant.attributes, RiderSpecialty::sprinter) +
                                  0.3 * capacityFor(f.entrant.attributes, RiderSpecialty::puncher));
  }

  // Flat route that is not punchy: the second specialty equals the archetype, so the plain ranking.
  const auto plainFlat = rankStageFavouritesForRoute(QStringLiteral("flat"), field, QStringLiteral("flat"), false);
  const auto plain = rankStageFavourites(QStringLiteral("flat"), field);
  ASSERT_EQ(plainFlat.size(), plain.size());
  // Blending a specialty with itself gives the same score, apart from floating-point rounding,
  // which EXPECT_DOUBLE_EQ tolerates.
  for (qsizetype i = 0; i < plain.size(); ++i) EXPECT_DOUBLE_EQ(plainFlat[i].score, plain[i].score);

  // Hilly stage on a hilly route: puncher twice, so plain.
  const auto hilly = rankStageFavouritesForRoute(QStringLiteral("hilly"), field, QStringLiteral("hilly"), true);
  EXPECT_DOUBLE_EQ(hilly.first().score, rankStageFavourites(QStringLiteral("hilly"), field).first().score);

  // Mountain route on a flat stage: 0.7 sprinter + 0.3 climber.
  const auto mountainRoute =
      rankStageFavouritesForRoute(QStringLiteral("flat"), field, QStringLiteral("mountainous"), false);
  // The sprinter type still leads with 0.7 * 83.3 + 0.3 * 50, about 73.3; the puncher type reaches
  // about 63.3.
  EXPECT_DOUBLE_EQ(mountainRoute.first().score, 0.7 * capacityFor(sprinterType(), RiderSpecialty::sprinter) +
                                                    0.3 * capacityFor(sprinterType(), RiderSpecialty::climber));

  // Time trials are never refined, whatever the route says.
  const auto ttt = rankStageFavouritesForRoute(QStringLiteral("team_time_trial"), field, QStringLiteral("hilly"), true);
  // Entrant 3 leads with about 78.4. A puncher share from the hilly route would lower that score,
  // so the next check would catch it.
  EXPECT_EQ(ttt.first().entrant.riderId, QStringLiteral("r3"));
  EXPECT_DOUBLE_EQ(ttt.first().score, capacityFor(ttType(), RiderSpecialty::timeTrialist));

  // An unknown route class gives the plain ranking.
  const auto unknown = rankStageFavouritesForRoute(QStringLiteral("hilly"), field, QStringLiteral("cobbles"), true);
  EXPECT_DOUBLE_EQ(unknown.first().score, rankStageFavourites(QStringLiteral("hilly"), field).first().score);
}

}  // namespace
}  // namespace qor
