// The role depth card on its own: its rows follow the coverage, and staff
// with a thin or missing role get "Recruiting ideas", which opens the
// recruiting page on the same squad.
#include "app/features/team_stats/strengths/role_depth_card.h"

#include "app/features/team_stats/views/ta_kit.h"
#include "tests/app/features/home/home_card_host.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// These tests put a role depth card for three climbers into a host window and look at it as staff
// and as an ordinary member. The riders go through roleCoverage() first, so the card is fed with
// computed coverage rather than a hand-made one. The last constructor argument decides whether the
// recruiting button appears, and a click on it must move the host's location to the recruiting
// page.
CoverageRider rider(const char* id, const char* name, const char* specialty) {
  CoverageRider r;
  r.riderId = QString::fromLatin1(id);
  r.name = QString::fromLatin1(name);
  r.specialty = QString::fromLatin1(specialty);
  return r;
}

// Without an id the scope keeps only its team and leaves the squad unset.
TeamStatsScope scopeOf(std::optional<QString> squadId) {
  TeamStatsScope scope;
  scope.teamId = QStringLiteral("t1");
  if (squadId) {
    Squad s;
    s.id = *squadId;
    s.name = QStringLiteral("Harbour Flyers A");
    scope.squad = s;
  }
  return scope;
}

const QList<CoverageRider> kClimbersOnly{rider("r1", "Mara Lind", "climber"), rider("r2", "Tomas Reyes", "climber"),
                                         rider("r3", "Elin Novak", "climber")};

TEST(RoleDepthCardTest, StaffOpenRecruitingForTheSameSquad) {
  // The space and the slash show how the id is written into the location: the space becomes %20
  // and the slash stays as it is.
  const QString squad = QStringLiteral("sq a/1");
  HomeCardHost host([&] { return new RoleDepthCard(scopeOf(squad), roleCoverage(kClimbersOnly), 3, true); }, 1000, 900);
  auto* card = host.card<RoleDepthCard>();
  ASSERT_NE(card, nullptr);
  QStringList rows;
  // The rows share their name prefix with other parts of the card, so those are left out by name.
  // The prefix has 11 characters, so mid(11) turns "role-depth-climber" into "climber".
  for (QWidget* row : card->findChildren<QWidget*>()) {
    if (row->objectName().startsWith(QStringLiteral("role-depth-")) && row->objectName() != "role-depth-card" &&
        row->objectName() != "role-depth-names" && row->objectName() != "role-depth-next" &&
        row->objectName() != "role-depth-heading" && row->objectName() != "role-depth-recruiting")
      rows << row->objectName().mid(11);
  }
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_EQ(rows.first(), QStringLiteral("climber")) << "the strongest role first";
  auto* recruit = host.shown<QPushButton>(QStringLiteral("role-depth-recruiting"));
  ASSERT_NE(recruit, nullptr);
  EXPECT_TRUE(recruit->isEnabled());
  QTest::mouseClick(recruit, Qt::LeftButton);
  // The location may change only after further events have run, so the test pumps them before it
  // compares.
  detail::pumpUntil([&] { return host.location() != QStringLiteral("/"); }, nullptr, 2000);
  EXPECT_EQ(host.location().toStdString(), "/team-stats/recruiting?squad=sq%20a/1");
}

TEST(RoleDepthCardTest, MembersGetNoRecruitingAction) {
  HomeCardHost host([&] { return new RoleDepthCard(scopeOf(QStringLiteral("a")), roleCoverage(kClimbersOnly), 3, false); });
  // The card has to be there first; otherwise the missing button would prove nothing.
  ASSERT_NE(host.shown(QStringLiteral("role-depth-card")), nullptr);
  EXPECT_EQ(host.shown(QStringLiteral("role-depth-recruiting")), nullptr);
}

}  // namespace
}  // namespace qor::test
