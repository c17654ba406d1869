// The demo league's newcomer (tools/run) on the join screen: the seed holds
// what the screen reads.
#include "app/core/economy/economy_service.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/step_row.h"
#include "app/features/home/views/get_started_card.h"
#include "lib/base/async.h"
#include "tests/app/features/joining/join_e2e_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QLineEdit>

namespace qor {
namespace {

const QString kTuesday = QStringLiteral("30000000-0000-4000-8000-000000000009");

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

// With her application to Coastline Velo waiting, the newcomer (her Zwift ID
// linked) applies to Harbour Flyers: one application waits at a time, so the
// backend refuses it in the words the page shows, and nothing is filed.
TEST_F(JoinDemoLeagueTest, ASecondApplicationWhileOneWaitsIsRefusedInItsWords) {
  QJsonArray riders = backend.table(QStringLiteral("riders"));
  for (qsizetype i = 0; i < riders.size(); ++i) {
    QJsonObject r = riders[i].toObject();
    if (r.value("id").toString() == riderId) r.insert("zwift_id", 5550133.0);
    riders[i] = r;
  }
  backend.setTable(QStringLiteral("riders"), riders);
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded() && shown<QWidget>(QStringLiteral("my-application")); }));
  const QString apply = QStringLiteral("apply-30000000-0000-4000-8000-000000000001-button");
  ASSERT_TRUE(waitFor([&] { return shown<QPushButton>(apply) && shown<QPushButton>(apply)->isEnabled(); }));
  const qsizetype before = backend.table(QStringLiteral("team_applications")).size();
  click(apply);
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), "You have a pending application to Coastline Velo \u2014 withdraw it first.");
  EXPECT_EQ(backend.table(QStringLiteral("team_applications")).size(), before);
  EXPECT_EQ(labelText(QStringLiteral("my-application-text")),
            "Your application to Coastline Velo is waiting for a decision.");
}

// Once she has founded a team of her own, her application elsewhere has
// ended with the founding: the join page shows none waiting.
TEST_F(JoinDemoLeagueTest, AfterFoundingATeamNoApplicationOfHersWaits) {
  test::run(EconomyService::instance().createTeamWithFounders(QStringLiteral("Fjord Riders"), QStringLiteral("FJR"),
                                                              QStringLiteral("regular"), std::nullopt, {}, {}));
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded(); }));
  settle();
  EXPECT_EQ(shown<QWidget>(QStringLiteral("my-application")), nullptr);
  EXPECT_EQ(shown<QWidget>(QStringLiteral("apply-30000000-0000-4000-8000-000000000003-applied")), nullptr);
}

// The account a league admin suspended was told it can't join a team: Join a
// Team says so above the teams and offers no "Apply", Get started offers no
// team to find (nor an invite code), and the backend refuses an application
// it files all the same.
class JoinSuspendedDemoLeagueTest : public JoinDemoLeagueTest {
 protected:
  QString signInRider() override {
    test::run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("suspended@demo.qorvane.test"),
                                                                  QStringLiteral("demo-league")));
    return SupabaseService::currentUser()->id;
  }
};

TEST_F(JoinSuspendedDemoLeagueTest, TheSuspendedAccountIsOfferedNoWayOntoATeam) {
  const QString reason = QStringLiteral("Your account is suspended, so you can't join a team.");
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded() && shown<QWidget>(QStringLiteral("join-blocked")); }));
  settle();
  EXPECT_EQ(shown<QWidget>(QStringLiteral("join-blocked"))->accessibleName().contains(reason), true)
      << shown<QWidget>(QStringLiteral("join-blocked"))->accessibleName().toStdString();
  int applies = 0;
  for (QPushButton* b : window->findChildren<QPushButton*>()) {
    if (!b->isVisible() || !b->objectName().startsWith(QStringLiteral("apply-")) ||
        !b->objectName().endsWith(QStringLiteral("-button")))
      continue;
    ++applies;
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(toolTipShownText(b->toolTip()), reason);
  }
  EXPECT_EQ(applies, 5) << "every recruiting team is listed, none takes an application";

  // Get started names the reason in place of the way to a team.
  auto card = std::make_unique<GetStartedCard>(GetStartedCard::Options{});
  card->resize(700, 600);
  card->show();
  const auto row = [&](const char* key) { return test::findShown<StepRow>(card.get(), QString::fromLatin1(key)); };
  ASSERT_TRUE(waitFor([&] { return row("gs-join") != nullptr; }));
  EXPECT_EQ(row("gs-join")->detail(), reason);
  EXPECT_FALSE(row("gs-join")->isTappable());
  EXPECT_EQ(row("gs-code"), nullptr) << "no invite code to enter";
  card.reset();

  const qsizetype before = backend.table(QStringLiteral("team_applications")).size();
  const Settled<backend::RestResult> filed =
      test::run(qor::settle(SupabaseService::client()
                                .from(QStringLiteral("team_applications"))
                                .insert(QJsonObject{{"team_id", kTuesday}, {"rider_id", riderId}, {"status", "pending"}})
                                .execute()));
  EXPECT_TRUE(filed.failure);
  EXPECT_EQ(backend.table(QStringLiteral("team_applications")).size(), before);
}

}  // namespace
}  // namespace qor
