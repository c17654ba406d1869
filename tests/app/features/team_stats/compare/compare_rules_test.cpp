// The compare page's rules: which pair of squads it shows (route ids, picks
// and their fallbacks), the one move or swap it proposes, and the texts of
// its table.
#include "app/features/team_stats/compare/compare_rules.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The id is the name in lower case, which is where expected ids such as "b sprinter" come from. A
// domestique count of 0 adds no race role at all, and a null specialty leaves the field unset.
CoverageRider rider(const QString& name, const char* specialty = nullptr, int domestiqueRaces = 0,
                    std::optional<int> born = std::nullopt) {
  CoverageRider r;
  r.riderId = name.toLower();
  r.name = name;
  if (specialty) r.specialty = QString::fromLatin1(specialty);
  if (domestiqueRaces) r.raceRoles.insert(QStringLiteral("domestique"), domestiqueRaces);
  r.birthYear = born;
  return r;
}

// Without a size the squad is as large as its list of riders. Passing 10 makes a squad full even
// though its list holds four.
ClubSquad squad(const char* shortName, QList<CoverageRider> riders, std::optional<int> size = std::nullopt) {
  ClubSquad s;
  s.squad.id = QString::fromLatin1(shortName).toLower();
  s.squad.shortName = QString::fromLatin1(shortName);
  s.squad.name = QStringLiteral("Harbour ") + s.squad.shortName;
  s.squad.size = size.value_or(int(riders.size()));
  s.riders = std::move(riders);
  return s;
}

// One rider for every role but `missing` (climber, sprinter, time trial,
// classics for puncheur and rouleur, a domestique), each a first choice.
QList<CoverageRider> allBut(const char* missing, const char* prefix) {
  // "classics" is one rider for two roles, so an empty `missing` gives five riders who cover six
  // roles, and leaving out the sprinter gives four riders who cover five.
  QList<CoverageRider> out;
  // The return type is written out so that a QString is built here. With Qt's string builder
  // switched on, a deduced type would be an expression that refers to temporaries already gone.
  const auto name = [prefix](const char* role) -> QString {
    return QString::fromLatin1(prefix) + u' ' + QString::fromLatin1(role);
  };
  for (const char* spec : {"climber", "sprinter", "time_trialist", "classics"})
    if (qstrcmp(spec, missing) != 0) out << rider(name(spec), spec);
  // A domestique is known by races ridden in that role and not by a specialty, hence the null and
  // the count of 3.
  if (qstrcmp("domestique", missing) != 0) out << rider(name("domestique"), nullptr, 3);
  return out;
}

TEST(CompareRulesTest, TheSwapIdeaFillsTheFirstGapFromASquadWithTwoFirstChoices) {
  struct Case {
    const char* what;
    ClubSquad a;
    ClubSquad b;
    std::optional<QString> text;  // nothing: no idea
    // The rider who leaves A, and below it the one who leaves B. Null means that squad gives
    // nobody, so a swap has both names and a move has one.
    const char* fromA;
    const char* fromB;
  };
  // B has two sprinters where A has none, A one climber where B has none.
  const QList<CoverageRider> bTwoSprinters =
      allBut("climber", "B") << rider("B Sprinter Two", "sprinter");
  // Where a squad has two first choices for a role, the cases expect the one listed first to go:
  // "A climber" and not "A Climber Two".
  const QList<CoverageRider> aTwoClimbers = allBut("sprinter", "A") << rider("A Climber Two", "climber");
  // A squad gives a rider when it has at least two first choices for the other's gap, so it keeps
  // the role covered. In the domestique case B could spare one, having two of everything, and
  // there is still no idea. The last case shows that a surplus without a gap yields nothing
  // either.
  const Case cases[] = {
      {"only B can give: a move to A", squad("A", allBut("sprinter", "A")), squad("B", bTwoSprinters),
       QStringLiteral("A has no sprinter; B has more than one. Move B sprinter to A."), nullptr, "B sprinter"},
      {"A is full: the move becomes a swap sentence", squad("A", allBut("sprinter", "A"), 10), squad("B", bTwoSprinters),
       QStringLiteral("A has no sprinter; B has more than one. A is full (10 / 10): swap B sprinter for one of its riders."),
       nullptr, "B sprinter"},
      {"only A can give: a move to B", squad("A", aTwoClimbers), squad("B", allBut("climber", "B")),
       QStringLiteral("B has no climber; A has more than one. Move A climber to B."), "A climber", nullptr},
      {"both can give: a swap", squad("A", aTwoClimbers), squad("B", bTwoSprinters),
       QStringLiteral("B has no climber and A has no sprinter. Swap: A climber to B, B sprinter to A."), "A climber",
       "B sprinter"},
      {"one first choice in the other squad gives nobody", squad("A", allBut("sprinter", "A")),
       squad("B", allBut("climber", "B")), std::nullopt, nullptr, nullptr},
      {"a domestique gap is never filled", squad("A", allBut("domestique", "A") << allBut("domestique", "A2")),
       squad("B", allBut("", "B") << allBut("", "B2")), std::nullopt, nullptr, nullptr},
      {"neither squad lacks a role", squad("A", allBut("", "A") << allBut("", "A2")),
       squad("B", allBut("", "B") << allBut("", "B2")), std::nullopt, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<SwapIdea> idea = swapIdea(c.a, c.b);
    // Stops the test on a mismatch, so past the next line both the idea and the expected text are
    // present and can be read.
    ASSERT_EQ(idea.has_value(), c.text.has_value());
    if (!idea) continue;
    EXPECT_EQ(idea->text, *c.text);
    // A missing rider and a null name both become an empty string, so one comparison covers giving
    // nobody and giving the right rider.
    EXPECT_EQ(idea->fromA ? idea->fromA->name : QString(), c.fromA ? QString::fromLatin1(c.fromA) : QString());
    EXPECT_EQ(idea->fromB ? idea->fromB->name : QString(), c.fromB ? QString::fromLatin1(c.fromB) : QString());
    // squadA is the first argument and squadB the second, whichever of them gives the rider.
    EXPECT_EQ(idea->squadA.id, QStringLiteral("a"));
    EXPECT_EQ(idea->squadB.id, QStringLiteral("b"));
  }
}

// Uses the squads of the table above, which are known to give an idea. That matters because the
// result of swapIdea is dereferenced directly.
TEST(CompareRulesTest, AProposalMovesOneRiderOrSwapsBoth) {
  const QList<CoverageRider> bTwoSprinters = allBut("climber", "B") << rider("B Sprinter Two", "sprinter");
  const QList<CoverageRider> aTwoClimbers = allBut("sprinter", "A") << rider("A Climber Two", "climber");

  // A full squad receiving a rider still gets a move of one rider.
  const CompareProposal move = compareProposal(*swapIdea(squad("A", allBut("sprinter", "A"), 10), squad("B", bTwoSprinters)));
  // The text of this idea speaks of swapping for one of A's riders, but names none of them, so
  // there is no partner to send and the kind remains a move.
  EXPECT_EQ(move.rider.riderId, QStringLiteral("b sprinter"));
  EXPECT_EQ(move.toSquad.id, QStringLiteral("a"));
  EXPECT_EQ(move.kind, MoveKind::move);
  EXPECT_FALSE(move.swapRiderId.has_value());

  const CompareProposal toB = compareProposal(*swapIdea(squad("A", aTwoClimbers), squad("B", allBut("climber", "B"))));
  EXPECT_EQ(toB.rider.riderId, QStringLiteral("a climber"));
  EXPECT_EQ(toB.toSquad.id, QStringLiteral("b"));
  EXPECT_EQ(toB.kind, MoveKind::move);

  // A swap is told from the first squad's side: A's rider is the rider, B the target, and B's
  // rider the partner.
  const CompareProposal swap = compareProposal(*swapIdea(squad("A", aTwoClimbers), squad("B", bTwoSprinters)));
  EXPECT_EQ(swap.rider.riderId, QStringLiteral("a climber"));
  EXPECT_EQ(swap.toSquad.id, QStringLiteral("b"));
  EXPECT_EQ(swap.kind, MoveKind::swap);
  EXPECT_EQ(swap.swapRiderId, QStringLiteral("b sprinter"));
}

TEST(CompareRulesTest, ThePairFollowsTheIdsAndNeverComparesASquadWithItself) {
  QList<Squad> squads;
  for (const char* id : {"a", "b", "c"}) {
    Squad s;
    s.id = QString::fromLatin1(id);
    squads << s;
  }
  // Null stands for an id missing from the route. "x" in the table is an id that no squad has.
  const auto id = [](const char* v) { return v ? std::optional<QString>(QString::fromLatin1(v)) : std::nullopt; };
  struct Case {
    const char* first;
    const char* second;
    ComparePair pair;
  };
  // The pair holds positions in the list, in the order asked for: "c" and "b" give {2, 1}. An
  // unknown or missing first id becomes squad 0. A second id that is missing, unknown or equal to
  // the first becomes the first other squad, so "b" twice gives {1, 0}, and "x" with "a" gives {0,
  // 1}.
  const Case cases[] = {
      {nullptr, nullptr, {0, 1}}, {"b", nullptr, {1, 0}},  {"c", "b", {2, 1}},  {"a", "a", {0, 1}},
      {"b", "b", {1, 0}},         {"x", "c", {0, 2}},     {"x", "a", {0, 1}}, {"c", "x", {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.first ? c.first : "-") << " " << (c.second ? c.second : "-"));
    EXPECT_EQ(comparePair(squads, id(c.first), id(c.second)), c.pair);
  }
  EXPECT_FALSE(comparePair(squads.mid(0, 1), std::nullopt, std::nullopt).has_value()) << "one squad is no pair";

  EXPECT_EQ(comparePairs(2), (QList<ComparePair>{{0, 1}}));
  // Each pair appears once with the lower position first. The compare page shows one segment for
  // each of them, which is why the count of squads decides between segments and drop-downs below.
  EXPECT_EQ(comparePairs(3), (QList<ComparePair>{{0, 1}, {0, 2}, {1, 2}}));
  EXPECT_FALSE(compareUsesDropDowns(3, false));
  EXPECT_TRUE(compareUsesDropDowns(4, false));
  EXPECT_TRUE(compareUsesDropDowns(2, true));
}

TEST(CompareRulesTest, TheTableTexts) {
  // Five riders cover six roles here, because the classics rider counts for puncheur and rouleur.
  // The same rule makes the lone classics rider below cover two.
  EXPECT_EQ(compareCovered(squad("A", allBut("", "A"))), QStringLiteral("6 of 6"));
  EXPECT_EQ(compareCovered(squad("A", allBut("time_trialist", "A"))), QStringLiteral("5 of 6 \u00b7 no time trial"));
  EXPECT_EQ(compareCovered(squad("A", {})), QStringLiteral("0 of 6 \u00b7 no climber")) << "the first gap in role order";
  // A thin role is covered: only gaps count against it.
  EXPECT_EQ(compareCovered(squad("A", {rider("Solo", "classics")})), QStringLiteral("2 of 6 \u00b7 no climber"));

  // In 2026 X is 26 and Y is 23, which gives 49 / 2 = 24.5. Z adds neither to the sum nor to the
  // count; counting Z would give a lower age.
  const ClubSquad aged = squad("A", {rider("X", nullptr, 0, 2000), rider("Y", nullptr, 0, 2003), rider("Z")});
  EXPECT_DOUBLE_EQ(compareAge(aged, 2026).value_or(-1), 24.5) << "riders without a birth year are left out";
  EXPECT_FALSE(compareAge(squad("A", {rider("Z")}), 2026).has_value());
  EXPECT_EQ(compareAgeText(24.5), QStringLiteral("24.5"));
  EXPECT_EQ(compareAgeText(std::nullopt), QStringLiteral("\u2014"));

  auto profile = [](QJsonArray durations) { return PowerProfile{QJsonObject{{QStringLiteral("durations"), durations}}}; };
  // `ours` is a QJsonValue so that a test can pass a null, a duration that is listed but has no
  // value.
  auto duration = [](int secs, QJsonValue ours) {
    return QJsonObject{{QStringLiteral("secs"), secs}, {QStringLiteral("ours"), ours}};
  };
  // Twenty minutes are 1200 seconds, and just that entry is read. Without it, or with a null in
  // it, there is no value; the 300-second one never takes its place.
  EXPECT_EQ(compareTwentyMin(profile({duration(300, 4.9), duration(1200, 4.26)})), 4.26);
  EXPECT_FALSE(compareTwentyMin(profile({duration(300, 4.9)})).has_value());
  EXPECT_FALSE(compareTwentyMin(profile({duration(1200, QJsonValue())})).has_value());
  EXPECT_EQ(compareTwentyMinText(4.26), QStringLiteral("4.3 w/kg"));

  EXPECT_EQ(compareRidersText(5), QStringLiteral("5 / 10"));
  EXPECT_EQ(compareRidersText(10), QStringLiteral("10 / 10 \u00b7 full"));
  EXPECT_EQ(compareRidersText(11), QStringLiteral("11 / 10 \u00b7 full"));

  // Starts with shade, category and division but no place, and the text is still a bare dash. The
  // place then brings out the rest, and `of` adds the number of teams.
  ClubSquad placed = squad("A", {});
  placed.squad.shade = QStringLiteral("Yellow");
  placed.squad.category = QStringLiteral("B");
  placed.squad.divisionNo = 2;
  EXPECT_EQ(comparePlaceText(placed), QStringLiteral("\u2014"));
  placed.place = 3;
  EXPECT_EQ(comparePlaceText(placed), QStringLiteral("3rd \u00b7 Yellow B2"));
  placed.of = 8;
  EXPECT_EQ(comparePlaceText(placed), QStringLiteral("3rd of 8 \u00b7 Yellow B2"));

  EXPECT_EQ(compareHigher(80, 60), CompareSide::first);
  EXPECT_EQ(compareHigher(3.9, 4.1), CompareSide::second);
  EXPECT_EQ(compareHigher(70, 70), CompareSide::neither) << "equal colours neither";
  EXPECT_EQ(compareHigher(70, std::nullopt), CompareSide::neither) << "only when both are known";

  ClubSquad a = squad("A", allBut("sprinter", "A"));
  // B has no riders, so all six roles are gaps and its summary names the first in role order, the
  // climber.
  ClubSquad b = squad("B", {});
  a.rodeWhenPicked = 80;
  EXPECT_EQ(compareRolesSummary(a, b), QStringLiteral("A: 5 of 6 \u00b7 no sprinter \u00b7 B: 0 of 6 \u00b7 no climber"));
  EXPECT_EQ(compareAttendanceSummary(a, b), QStringLiteral("A rode when picked 80% \u00b7 B \u2014%"));
}

}  // namespace
}  // namespace qor
