// The demo league's newcomer (tools/run) on the join screen: the seed holds
// what the screen reads.
#include "tests/app/features/joining/join_e2e_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QLineEdit>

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

// Copper Valley races the League, and the newcomer has no Zwift ID yet: the
// demo backend refuses her application as the league's does, the page says
// what stands in the way and offers the link, and once she has linked one
// through the app's dialog she applies again. The new application gets its
// id, as the database gives it, and the page reads it back.
TEST_F(JoinDemoLeagueTest, AfterAWithdrawalTheNewcomerLinksHerZwiftIdAppliesAgainAndSeesIt) {
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded() && shown<QWidget>(QStringLiteral("my-application")); }));
  click(QStringLiteral("withdraw-application"));
  ASSERT_TRUE(waitFor([&] { return loaded() && shown<QWidget>(QStringLiteral("application-withdrawn")); }));
  const QString copperValley = QStringLiteral("30000000-0000-4000-8000-000000000005");
  const QString apply = QStringLiteral("apply-") + copperValley + QStringLiteral("-button");
  const auto applyEnabled = [&] {
    auto* button = shown<QPushButton>(apply);
    return button && button->isEnabled();
  };
  ASSERT_TRUE(waitFor(applyEnabled));
  const qsizetype before = backend.table(QStringLiteral("team_applications")).size();
  click(apply);
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), "Link your Zwift ID before applying.");
  EXPECT_EQ(shown<QWidget>(QStringLiteral("join-load-error")), nullptr) << "a refusal, not a failed connection";
  EXPECT_EQ(backend.table(QStringLiteral("team_applications")).size(), before);
  ASSERT_TRUE(waitFor(applyEnabled)) << "Apply comes back after the refusal";

  click(QStringLiteral("snack-bar-action"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zwift-id-field")) != nullptr; }));
  auto* field = shown<QLineEdit>(QStringLiteral("zwift-id-field"));
  field->setFocus();
  QTest::keyClicks(field, QStringLiteral("5550200"));
  click(QStringLiteral("zwift-save-btn"));
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>(QStringLiteral("moment-line-zwift_linked")) != nullptr; }));

  click(apply);
  ASSERT_TRUE(waitFor([&] { return loaded() && shown<QWidget>(QStringLiteral("my-application")); }));
  EXPECT_EQ(shown<QWidget>(QStringLiteral("join-load-error")), nullptr);
  EXPECT_NE(shown<QWidget>(QStringLiteral("apply-") + copperValley + QStringLiteral("-applied")), nullptr);
  const QJsonObject row = backend.table(QStringLiteral("team_applications")).last().toObject();
  EXPECT_EQ(row.value("team_id").toString(), copperValley);
  EXPECT_FALSE(row.value("id").toString().isEmpty());
  EXPECT_EQ(row.value("status").toString(), "pending");
  EXPECT_FALSE(row.value("created_at").toString().isEmpty()) << "the seed's column default";
}

}  // namespace
}  // namespace qor
