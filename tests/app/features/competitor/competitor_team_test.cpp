/*
 * Checks how a rival team's record is read from JSON and then shown: its defaults and rejections,
 * the ranking of its specialties, its division line, the route to it and its card. Records come
 * from fromJson for one object or from listFromAnswer for the text of a whole answer, and the
 * ranking and card tests work on lists parsed that way. A missing or null field falls back to a
 * default, while a plain field of the wrong kind makes the read throw RecordFormatError. The tests
 * share no state, so their order does not matter.
 */
#include "app/features/competitor/competitor_api.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/widgets/qor_chip.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonDocument>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace qor::test {
namespace {

using Counts = QList<std::pair<QString, int>>;

// Text that does not parse, or whose root is no object, gives an empty object, so a typo in a
// literal shows up as a record without fields and not as a parse error.
QJsonObject obj(const char* json) { return QJsonDocument::fromJson(json).object(); }

TEST(CompetitorTeamTest, ReadsARivalAndItsDefaults) {
  // The fractions tell truncation from rounding and flooring: 6.7 must become 6, where rounding
  // gives 7, and -2.5 must become -2, where flooring gives -3.
  const CompetitorTeam full = CompetitorTeam::fromJson(
      obj(R"({"team_id":"t1","team_name":"Ridge","division_name":"Pro","division_tier":1.9,
              "roster_size":6.7,"classified_count":-2.5,"specialty_counts":{"climber":2,"sprinter":"5","gc":3.9}})"));
  EXPECT_EQ(full.teamId, QStringLiteral("t1"));
  EXPECT_EQ(full.divisionTier, 1) << "truncated toward zero";
  EXPECT_EQ(full.rosterSize, 6);
  EXPECT_EQ(full.classifiedCount, -2);
  // The sprinter count is the text "5", so it is dropped and not converted. The list comparison is
  // ordered, so it checks the sequence as well as the pairs.
  EXPECT_EQ(full.specialtyCounts, (Counts{{"climber", 2}, {"gc", 3}})) << "a count that is no number is skipped";

  const CompetitorTeam bare = CompetitorTeam::fromJson(obj(R"({"team_id":"t2","team_name":null,"specialty_counts":[1]})"));
  EXPECT_EQ(bare.teamName, QStringLiteral("Unknown"));
  EXPECT_FALSE(bare.divisionName);
  EXPECT_FALSE(bare.divisionTier);
  EXPECT_EQ(bare.rosterSize, 0);
  EXPECT_TRUE(bare.specialtyCounts.isEmpty()) << "counts that are no object give none";
}

TEST(CompetitorTeamTest, AWrongKindFailsTheWholeRead) {
  // Each row has one thing wrong, so a failure points at one field: the first lacks its id, the
  // others hold a value of the wrong kind. A number written as text is refused here, though among
  // the specialty counts it is only skipped.
  for (const char* row : {R"({"team_name":"No id"})", R"({"team_id":7})", R"({"team_id":"t","team_name":3})",
                          R"({"team_id":"t","division_name":true})", R"({"team_id":"t","roster_size":"6"})",
                          R"({"team_id":"t","classified_count":"1"})", R"({"team_id":"t","division_tier":"1"})"}) {
    EXPECT_THROW(CompetitorTeam::fromJson(obj(row)), RecordFormatError) << row;
  }
  // An answer has to be an array in which every row reads. One bad element, such as the 3 behind a
  // good row, costs the whole list.
  for (const char* answer : {R"({"team_id":"t"})", R"([{"team_id":"t"}, 3])", R"([{"team_name":"x"}])", "nope"}) {
    EXPECT_THROW(CompetitorTeam::listFromAnswer(answer), RecordFormatError) << answer;
  }
  EXPECT_TRUE(CompetitorTeam::listFromAnswer("null").isEmpty());
  EXPECT_TRUE(CompetitorTeam::listFromAnswer(" [] ").isEmpty());
}

TEST(CompetitorTeamTest, TopSpecialtiesFollowTheAnswersOrderOnTies) {
  // Written in this order by the backend: climber 2, sprinter 5, gc 5, rouleur 1.
  const QList<CompetitorTeam> rivals = CompetitorTeam::listFromAnswer(
      R"([{"team_id":"a","specialty_counts":{"climber":2,"sprinter":5,"gc":5,"rouleur":1}},
          {"team_id":"b","specialty_counts":{"sprinter":1,"climber":1}}])");
  // The size is asserted because the lines below index into the list.
  ASSERT_EQ(rivals.size(), 2);
  // The two fives keep the order of the text. A QJsonObject keeps its keys sorted and would put gc
  // before sprinter, so the order cannot come from iterating one. The fourth specialty, with 1, is
  // left out.
  EXPECT_EQ(rivals[0].topSpecialties(), (Counts{{"sprinter", 5}, {"gc", 5}, {"climber", 2}}));
  // With fewer than three specialties the list is simply shorter. Sorted keys would put climber
  // first here.
  EXPECT_EQ(rivals[1].topSpecialties(), (Counts{{"sprinter", 1}, {"climber", 1}}));
}

TEST(CompetitorTeamTest, DivisionLineAndSpecialtyLabels) {
  CompetitorTeam team;
  team.divisionTier = 2;
  EXPECT_EQ(team.divisionLine(), QStringLiteral("Unassigned")) << "whatever the tier";
  team.divisionName = QStringLiteral("Continental");
  EXPECT_EQ(team.divisionLine(), QStringLiteral("Continental (tier 2)"));
  team.divisionTier.reset();
  EXPECT_EQ(team.divisionLine(), QStringLiteral("Continental (tier ?)"));
  EXPECT_EQ(competitorSpecialtyLabel(QStringLiteral("gc")), QStringLiteral("Stage racer"));
  EXPECT_EQ(competitorSpecialtyLabel(QStringLiteral("allrounder")), QStringLiteral("Classics"));
  EXPECT_EQ(competitorSpecialtyLabel(QStringLiteral("time_trialist")), QStringLiteral("Time-trialist"));
  // A key without a label of its own comes back unchanged.
  EXPECT_EQ(competitorSpecialtyLabel(QStringLiteral("rouleur")), QStringLiteral("rouleur"));
}

TEST(CompetitorTeamTest, TheRouteEncodesTheTeamId) {
  EXPECT_EQ(competitorTeamRoute(QStringLiteral("30000000-0000-4000-8000-000000000002")),
            QStringLiteral("/peloton?team=30000000-0000-4000-8000-000000000002"));
  // Each odd character means something in a URL: a bare & would end the team value after "a", and
  // a # would start a fragment.
  const QString odd = competitorTeamRoute(QStringLiteral("a&b=c#d e"));
  EXPECT_FALSE(odd.contains(u'#'));
  EXPECT_FALSE(odd.mid(QStringLiteral("/peloton?").size()).contains(u'&')) << odd.toStdString();
  EXPECT_TRUE(odd.startsWith(QStringLiteral("/peloton?team=a%26b")));
}

TEST(CompetitorTeamTest, TheCardShowsChipsOrItsEmptyLine) {
  // Builds a card and returns its chip labels, adding "none" if the empty line exists. A result of
  // just "none" therefore proves both that the line is there and that no chip is.
  auto texts = [](const CompetitorTeam& team) {
    auto card = std::make_unique<CompetitorTeamCard>(team);
    QStringList out;
    for (QWidget* w : card->findChildren<QWidget*>(QStringLiteral("competitor-specialty")))
      if (auto* box = qobject_cast<QorTextBox*>(w)) out << box->label();
    if (card->findChild<QLabel*>(QStringLiteral("competitor-no-classified"))) out << QStringLiteral("none");
    return out;
  };
  const QList<CompetitorTeam> rivals = CompetitorTeam::listFromAnswer(
      R"([{"team_id":"a","specialty_counts":{"climber":2,"sprinter":5,"gc":5,"rouleur":1}},
          {"team_id":"b","specialty_counts":{}}])");
  EXPECT_EQ(texts(rivals[0]), (QStringList{QStringLiteral("Sprinter \u00d75"), QStringLiteral("Stage racer \u00d75"),
                                           QStringLiteral("Climber \u00d72")}));
  EXPECT_EQ(texts(rivals[1]), QStringList{QStringLiteral("none")});
  // No router above the card: a tap does nothing (and does not crash).
  CompetitorTeamCard card(rivals[0]);
  card.open();
}

}  // namespace
}  // namespace qor::test
