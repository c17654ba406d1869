// The demo league's newcomer (tools/run) on the join screen: the seed holds
// what the screen reads.
#include "app/core/economy/economy_service.h"
#include "app/core/widgets/step_row.h"
#include "app/features/home/views/get_started_card.h"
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

// The account a league admin suspended reads the same Join a Team and Get
// started as any rider: the screen reads nothing of the suspension. The
// backend refuses his application, and its words tell him why.
class JoinSuspendedDemoLeagueTest : public JoinDemoLeagueTest {
 protected:
  QString signInRider() override {
    test::run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("suspended@demo.qorvane.test"),
                                                                  QStringLiteral("demo-league")));
    return SupabaseService::currentUser()->id;
  }
};

TEST_F(JoinSuspendedDemoLeagueTest, TheSuspendedAccountIsToldWhyByTheBackendsRefusal) {
  openApp();
  ASSERT_TRUE(waitFor([&] { return loaded(); }));
  settle();
  EXPECT_EQ(shown<QWidget>(QStringLiteral("join-blocked")), nullptr) << "no note of the screen's own";
  int applies = 0;
  QString first;
  for (QPushButton* b : window->findChildren<QPushButton*>()) {
    if (!b->isVisible() || !b->objectName().startsWith(QStringLiteral("apply-")) ||
        !b->objectName().endsWith(QStringLiteral("-button")))
      continue;
    ++applies;
    if (first.isEmpty()) first = b->objectName();
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(b->toolTip().isEmpty()) << b->objectName().toStdString();
  }
  EXPECT_EQ(applies, 5) << "every recruiting team is listed with its Apply";

  const qsizetype before = backend.table(QStringLiteral("team_applications")).size();
  click(first);
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), "Your account is banned from the league, so you can't join a team.");
  EXPECT_EQ(backend.table(QStringLiteral("team_applications")).size(), before) << "nothing is filed";

  // Get started offers the way to a team and the invite code, as to anyone.
  auto card = std::make_unique<GetStartedCard>(GetStartedCard::Options{});
  card->resize(700, 600);
  card->show();
  const auto row = [&](const char* key) { return test::findShown<StepRow>(card.get(), QString::fromLatin1(key)); };
  ASSERT_TRUE(waitFor([&] { return row("gs-join") != nullptr; }));
  EXPECT_EQ(row("gs-join")->detail(), "Apply to a team that is recruiting.");
  EXPECT_TRUE(row("gs-join")->isTappable());
  EXPECT_NE(row("gs-code"), nullptr);
}

}  // namespace
}  // namespace qor
