// The home's role note and the stored role and tenure belong to the user who
// was signed in: another account's home after a sign-out shows none of the
// last user's notes, and a summary read for the last user is never stored
// under the next one. The demo league over the app's HTTP stack, with the
// sign-out running the per-user resets as the auth listener does.
#include "app/core/feature/feature_registry.h"
#include "app/core/feedback/home_notes.h"
#include "app/core/feedback/while_away_card.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/league/league_install.h"
#include "app/core/backend/auth_revision.h"
#include "app/core/team/team_install.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor {
void installHomeFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

constexpr const char* kTomas = "60000000-0000-4000-8000-000000000002";  // captain of Harbour Flyers
constexpr const char* kAdmin = "60000000-0000-4000-8000-000000000004";
constexpr const char* kHarbour = "30000000-0000-4000-8000-000000000001";

QCoro::Task<> readSummary() {
  try {
    (void)co_await LeagueCache::instance().homeSummary();
  } catch (...) {
  }
}

class HomeNotesUserSwitchTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    auto& registry = FeatureRegistry::instance();
    registry.clear();
    installTeam(registry);
    installLeague(registry);
    installHomeFeature(registry);
    listener = std::make_unique<AuthRevisionListener>();
    openWindow({900, 600});
  }
  void TearDown() override {
    closeWindow();
    LeagueCache::instance().setHomeSummaryObserver({});
    listener.reset();
    FeatureRegistry::instance().clear();
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  void signInWithContext(const char* email) {
    signInAs(email);
    run(TeamContextService::instance().load());
    settle();
  }
  void signOut() {
    run(SupabaseService::client().auth().signOut());
    settle();
  }
  bool roleNoteShown() const { return shown("role-given-note") || shown("role-removed-note"); }
  QStringList storedKeysOf(const QString& user) const {
    QStringList out;
    for (const QString& key : prefs.keys(QString()))
      if (key.contains(user)) out << key;
    return out;
  }

  std::unique_ptr<AuthRevisionListener> listener;
};

TEST_F(HomeNotesUserSwitchTest, TheNextAccountsHomeHasNoneOfTheCaptainsNotesOrMoments) {
  // Tomas was seen on the team without a role in an earlier run: the captaincy is news.
  prefs.setString(QStringLiteral("qor_moments_last_role:") + kTomas, QString::fromLatin1(kHarbour) + u'|');
  signInWithContext("rider@demo.qorvane.test");
  run(testTrigger->start());
  place(new HomeNotes);
  run(readSummary());
  settle();
  ASSERT_TRUE(shown("role-given-note"));

  // A second summary of Tomas is still on its way when he signs out.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_my_home_summary"), 1);
  LeagueCache::instance().invalidateMyTeam();
  startDetached(readSummary());
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  signOut();
  EXPECT_FALSE(roleNoteShown());

  signInWithContext("newcomer@demo.qorvane.test");
  run(readSummary());
  settle();
  EXPECT_FALSE(roleNoteShown());
  signOut();

  signInWithContext("admin@demo.qorvane.test");
  backend.releaseStalled();  // Tomas's summary lands in the admin's session
  settle();
  run(readSummary());
  settle();
  EXPECT_FALSE(roleNoteShown());
  EXPECT_EQ(storedKeysOf(QString::fromLatin1(kAdmin)).filter(QStringLiteral("qor_moments_last_role")), QStringList());
  EXPECT_EQ(storedKeysOf(QString::fromLatin1(kAdmin)).filter(QStringLiteral("qor_moments_tenure")), QStringList());
}

// The "While you were away" digest is the user's own: after a sign-out the
// next account's home shows none of the last one's lines, a line filed for
// the next account is stored without them, and the first account finds his
// digest again when he comes back.
TEST_F(HomeNotesUserSwitchTest, TheWhileAwayDigestShowsOnlyToItsOwnUser) {
  MomentLedger::instance().setHostReady(false);  // no moment host: toasts are filed in the digest
  signInWithContext("rider@demo.qorvane.test");
  run(testTrigger->start());
  MomentLedger::instance().showToast({QStringLiteral("offer:tomas"), QStringLiteral("A new offer for Tomas"),
                                      std::nullopt, QStringLiteral("/mail")});
  auto* card = place(new WhileAwayCard);
  settle();
  ASSERT_NE(card->digest(), nullptr);
  const auto lines = [] {
    QStringList out;
    for (const AwayItem& i : MomentLedger::instance().away().value()) out << i.label;
    return out;
  };
  EXPECT_EQ(lines(), QStringList{"A new offer for Tomas"});

  signOut();
  EXPECT_EQ(card->digest(), nullptr);
  signInWithContext("newcomer@demo.qorvane.test");
  settle();
  EXPECT_EQ(lines(), QStringList());
  EXPECT_EQ(card->digest(), nullptr);
  MomentLedger::instance().showToast({QStringLiteral("welcome:newcomer"), QStringLiteral("Welcome to the League"),
                                      std::nullopt, QStringLiteral("/")});
  settle();
  EXPECT_EQ(lines(), QStringList{"Welcome to the League"});
  signOut();

  signInWithContext("rider@demo.qorvane.test");
  ASSERT_TRUE(waitFor([&] { return lines() == QStringList{"A new offer for Tomas"}; })) << lines().join(u'|').toStdString();
  EXPECT_NE(card->digest(), nullptr);
}

}  // namespace
}  // namespace qor::test
