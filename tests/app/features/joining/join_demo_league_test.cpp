// The demo league's newcomer (tools/run) on the join screen: the seed holds
// what the screen reads.
#include "tests/app/features/joining/join_e2e_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

namespace qor {
namespace {

class JoinDemoLeagueTest : public test::JoinE2eTest {
 protected:
  void seedLeague() override {
    backend.useStandaloneDefaults();
    const test::FakeSeedResult seeded = test::loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    EXPECT_EQ(seeded.warnings, QStringList());
  }
  QString signInRider() override {
    test::run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("newcomer@demo.qorvane.test"),
                                                                  QStringLiteral("demo-league")));
    return SupabaseService::currentUser()->id;
  }
};

TEST_F(JoinDemoLeagueTest, TheNewcomerSeesTheRecruitingTeamsAndTheirPendingApplication) {
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded() && shown<QWidget>(QStringLiteral("my-application")); }));
  EXPECT_EQ(labelText(QStringLiteral("my-application-text")),
            "Your application to Coastline Velo is waiting for a decision.");
  EXPECT_EQ(teamOrder().size(), 5) << "four League teams and Tuesday Night Club, outside it";
  EXPECT_NE(shown<QWidget>(QStringLiteral("apply-30000000-0000-4000-8000-000000000003-applied")), nullptr);
  EXPECT_EQ(shown<QWidget>(QStringLiteral("application-declined")), nullptr) << "hidden while an application waits";
}

// The demo backend gives a new application its id, as the database does:
// after a withdrawal the rider applies again and the page reads it back.
TEST_F(JoinDemoLeagueTest, AfterAWithdrawalTheNewcomerAppliesAgainAndSeesIt) {
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded() && shown<QWidget>(QStringLiteral("my-application")); }));
  click(QStringLiteral("withdraw-application"));
  ASSERT_TRUE(waitFor([&] { return loaded() && shown<QWidget>(QStringLiteral("application-withdrawn")); }));
  const QString copperValley = QStringLiteral("30000000-0000-4000-8000-000000000005");
  ASSERT_TRUE(waitFor([&] {
    auto* button = shown<QPushButton>(QStringLiteral("apply-") + copperValley + QStringLiteral("-button"));
    return button && button->isEnabled();
  }));
  click(QStringLiteral("apply-") + copperValley + QStringLiteral("-button"));
  ASSERT_TRUE(waitFor([&] { return loaded() && shown<QWidget>(QStringLiteral("my-application")); }));
  EXPECT_EQ(shown<QWidget>(QStringLiteral("join-load-error")), nullptr);
  EXPECT_NE(shown<QWidget>(QStringLiteral("apply-") + copperValley + QStringLiteral("-applied")), nullptr);
  const QJsonObject row = backend.table(QStringLiteral("team_applications")).last().toObject();
  EXPECT_FALSE(row.value("id").toString().isEmpty());
  EXPECT_EQ(row.value("status").toString(), "pending");
  EXPECT_FALSE(row.value("created_at").toString().isEmpty()) << "the seed's column default";
}

}  // namespace
}  // namespace qor
