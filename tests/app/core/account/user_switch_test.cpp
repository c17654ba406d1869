// A load started for one user never lands as the next user's data: every
// per-user service, over the app's own HTTP stack against the fake backend,
// with the real sign-in and sign-out of the auth client.
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/league_install.h"
#include "app/core/backend/connection_status.h"
#include "app/core/account/milestone_service.h"
#include "app/core/account/onboarding_status_service.h"
#include "app/core/account/account_install.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/team/team_install.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/core/zwift/zwift_install.h"

#include "lib/base/prefs.h"
#include "lib/base/secret_store.h"
#include "lib/base/unhandled.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <memory>

namespace qor {
namespace {

// Each id doubles as display name, milestone key and team id in the fake rows below, so a stored
// value tells by itself whose it is.
const QString kRiderA = QStringLiteral("rider-a");
const QString kRiderB = QStringLiteral("rider-b");

// Sets the flag whether the load returned or threw, so a wait on it ends either way, and the test
// judges only what was stored. The coroutine holds its own share of the flag, which therefore
// outlives a test body that leaves early on a failed ASSERT.
QCoro::Task<> finish(QCoro::Task<> task, std::shared_ptr<bool> done) {
  try {
    co_await std::move(task);
  } catch (...) {
  }
  *done = true;
}

// Drops the loaded value so that loads with different result types fit the one signature of
// UserSwitchCase::load. An exception still passes through, up to finish().
template <class T>
QCoro::Task<> ignoreValue(QCoro::Task<T> task) {
  co_await std::move(task);
}

// One per-user service: how to load it and whose data it holds (the rider's
// id, or empty for none). Sign-out runs the registry's per-user resets, as
// the auth listener does.
struct UserSwitchCase {
  const char* name;
  QString path;    // the request the first user's load waits on
  QString filter;  // the query parameter that names the rider; empty when only the token does
  std::function<QCoro::Task<>()> load;
  std::function<QString()> holds;
};

// Runs process-wide singletons next to a cache and a team service that are members of the fixture
// and stand in as the global instances. What SetUp puts in place globally, TearDown has to take
// back.
class UserSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConnectionStatus::setInstanceForTesting(&status);
    setPrefsForTesting(&prefs);
    ASSERT_TRUE(backend.listen());
    // The id is given outright, so the user id that the backend sees on a request equals the rider
    // id in the rows and can be compared with the constants.
    for (const QString& id : {kRiderA, kRiderB})
      backend.auth().addUser(id + QStringLiteral("@example.com"), QStringLiteral("pw"), {}, id);
    // Each rider's own rows, told apart by the rider's id in them.
    backend.setTable(QStringLiteral("rider_milestones"),
                     QJsonArray{QJsonObject{{"rider_id", kRiderA}, {"key", kRiderA}},
                                QJsonObject{{"rider_id", kRiderB}, {"key", kRiderB}}});
    // Two cases read this table. The onboarding case tells the riders apart by the completed flag
    // (true for A, false for B), the team context case by a display name equal to the id.
    backend.setTable(QStringLiteral("riders"), QJsonArray{QJsonObject{{"id", kRiderA},
                                                                      {"display_name", kRiderA},
                                                                      {"avatar_url", QJsonValue()},
                                                                      {"onboarding_completed", true}},
                                                          QJsonObject{{"id", kRiderB},
                                                                      {"display_name", kRiderB},
                                                                      {"avatar_url", QJsonValue()},
                                                                      {"onboarding_completed", false}}});
    // The team context's other reads answer at once (a failure would be retried for seconds).
    backend.setTable(QStringLiteral("rider_roles"),
                     QJsonArray{QJsonObject{{"rider_id", kRiderA}, {"role", "press"}, {"scope_type", "league"}}});
    backend.setRpcResult(QStringLiteral("fn_my_capabilities"), QJsonArray{});
    backend.setRpcResult(QStringLiteral("fn_current_team_riders"), QJsonArray{});
    backend.setTable(QStringLiteral("team_riders"), QJsonArray{});
    // Each team carries its owner's id as its own id, so the owned club's id that the league cache
    // returns reads directly as a rider.
    backend.setTable(QStringLiteral("teams"), QJsonArray{QJsonObject{{"id", kRiderA},
                                                                     {"owner_id", kRiderA},
                                                                     {"dissolved_at", QJsonValue()},
                                                                     {"created_at", "2026-01-01T00:00:00Z"}},
                                                         QJsonObject{{"id", kRiderB},
                                                                     {"owner_id", kRiderB},
                                                                     {"dissolved_at", QJsonValue()},
                                                                     {"created_at", "2026-01-01T00:00:00Z"}}});
    // The call names no rider, so the answer follows the signed-in user of the request: 1 for A, 2
    // for B, and 0 for anyone else, which the case below reads as nobody.
    backend.onRpc(QStringLiteral("fn_my_zwift_status"), [](const QJsonObject&, const test::FakeRequest& r) {
      const qint64 zwiftId = r.userId == kRiderA ? 1 : r.userId == kRiderB ? 2 : 0;
      return test::FakeReply::json(QJsonObject{{"status", "verified"}, {"zwift_id", zwiftId}});
    });
    SupabaseService::Options options;
    options.projectUrl = backend.url();
    options.publishableKey = QStringLiteral("sb_publishable_test");
    options.secrets = &secrets;
    test::run(SupabaseService::initializeWith(std::move(options)));
    LeagueCache::setInstanceForTesting(&cache);
    TeamContextService::setInstanceForTesting(&team);
    ZwiftIdApi::instance().resetForTesting();
    auto& registry = FeatureRegistry::instance();
    // The registry is process-wide; hooks left in it by another test would run along with the ones
    // installed here.
    registry.clear();
    installTeam(registry);
    installAccount(registry);
    installLeague(registry);
    installZwift(registry);
  }
  // The members are destroyed only after TearDown, so the global pointers to them are reset here
  // while they still exist. The singletons live on into the next test and are emptied instead.
  void TearDown() override {
    FeatureRegistry::instance().clear();
    MilestoneService::instance().clear();
    OnboardingStatusService::instance().clear();
    ZwiftIdApi::instance().resetForTesting();
    TeamContextService::setInstanceForTesting(nullptr);
    LeagueCache::setInstanceForTesting(nullptr);
    SupabaseService::resetForTesting();
    setPrefsForTesting(nullptr);
    ConnectionStatus::setInstanceForTesting(nullptr);
  }

  void signIn(const QString& id) {
    test::run(
        SupabaseService::client().auth().signInWithPassword(id + QStringLiteral("@example.com"), QStringLiteral("pw")));
  }
  void signOut() { test::run(SupabaseService::client().auth().signOut()); }

  // The lambdas capture the fixture, so the list may not outlive it. Each holds() turns what its
  // service has stored into a rider's id, and a state that fits neither rider into an empty
  // string.
  std::vector<UserSwitchCase> cases() {
    auto riderOf = [](const std::optional<QString>& id) { return id.value_or(QString()); };
    return {
        {"milestones", QStringLiteral("/rest/v1/rider_milestones"), QStringLiteral("rider_id"),
         [] { return MilestoneService::instance().refresh(); },
         [] {
           // Only a set of exactly one key names a rider; a mix of both riders' milestones counts
           // as nobody's and fails the test as well.
           const auto& keys = MilestoneService::instance().keys();
           return keys.size() == 1 ? *keys.begin() : QString();
         }},
        {"onboarding status", QStringLiteral("/rest/v1/riders"), QStringLiteral("id"),
         [] { return OnboardingStatusService::instance().refresh(); },
         [] {
           // The status carries no id, so the rider is inferred from the rows in SetUp: done can
           // only come from A's row, needed only from B's.
           switch (OnboardingStatusService::instance().status()) {
             case OnboardingStatus::done:
               return kRiderA;
             case OnboardingStatus::needed:
               return kRiderB;
             case OnboardingStatus::unknown:
               break;
           }
           return QString();
         }},
        {"team context", QStringLiteral("/rest/v1/riders"), QStringLiteral("id"),
         [this] { return ignoreValue(team.load()); },
         [this] {
           // Id and name have to agree. A context with the id rider-b but the name rider-a gives
           // an empty string, so half-replaced data is caught too.
           const auto& ctx = team.contextNotifier().value();
           return ctx && ctx->displayName == ctx->riderId ? ctx->riderId : QString();
         }},
        {"zwift status", QStringLiteral("/rest/v1/rpc/fn_my_zwift_status"), QString(),
         [] { return ignoreValue(ZwiftIdApi::instance().myStatus()); },
         [] {
           // A cached answer is served without a request; its Zwift ID tells whose it is.
           const auto status = test::run(ZwiftIdApi::instance().myStatus());
           // An absent status or Zwift ID stays nullopt, which equals neither 1 nor 2 and so ends
           // as the empty string.
           const auto id = status ? status->zwiftId : std::nullopt;
           return id == 1 ? kRiderA : id == 2 ? kRiderB : QString();
         }},
        {"league cache (owned club)", QStringLiteral("/rest/v1/teams"), QStringLiteral("owner_id"),
         [this] { return ignoreValue(cache.myOwnedClubId().task()); },
         [this, riderOf] {
           // Looks at the hit alone and does not await the task, so a value that is not in the
           // cache yet counts as none. A hit can itself hold no club, hence the second unwrapping
           // in riderOf.
           const auto read = cache.myOwnedClubId();
           return read.hitValue() ? riderOf(*read.hitValue()) : QString();
         }},
    };
  }

  ConnectionStatus status;
  MemoryPrefs prefs;
  MemorySecretStore secrets;
  test::FakeBackend backend;
  LeagueCache cache;
  TeamContextService team;
};

// In each case A's request is held at the backend, A signs out, B signs in and loads, and only
// then A's answer is let go. The cases share one fixture, so each round has to leave it as it
// found it.
TEST_F(UserSwitchTest, ALoadStartedForTheLastUserIsNotStoredForTheNext) {
  for (const UserSwitchCase& c : cases()) {
    SCOPED_TRACE(c.name);
    signIn(kRiderA);
    // Just one reply is held, so B's later request to the same path is answered at once. It is set
    // after the sign-in, so that a request made by signing in could not use it up.
    backend.stallReplies(c.path, 1);
    auto firstDone = std::make_shared<bool>(false);
    // The task is not awaited: the load runs on by itself and firstDone reports its end.
    finish(c.load(), firstDone);
    // A's request has to be at the backend before the sign-out; otherwise the load might not have
    // begun and the test would show nothing.
    ASSERT_TRUE(test::waitUntil([&] { return backend.stalledCount() == 1; })) << "the first user's load waits";

    signOut();
    FeatureRegistry::instance().runUserHooks(backend::AuthEvent::SignedOut);
    signIn(kRiderB);
    // Forgets what was sent up to and including B's sign-in, so the requests checked below cannot
    // include A's.
    backend.clearRequests();
    auto secondDone = std::make_shared<bool>(false);
    finish(c.load(), secondDone);
    // A's reply is still held here, so a second load that joined the first one would run into this
    // time limit.
    EXPECT_TRUE(test::waitUntil([&] { return *secondDone; }, 2000))
        << "the second user's load does not wait for the first user's";

    // Released only after B's load, which is the order in which a late answer could overwrite the
    // new user's data.
    backend.releaseStalled();
    ASSERT_TRUE(test::waitUntil([&] { return *firstDone && *secondDone; })) << "both loads end";
    EXPECT_EQ(c.holds(), kRiderB) << "the first user's answer came last and was dropped";

    const auto sent = backend.requestsTo(c.path);
    ASSERT_FALSE(sent.isEmpty()) << "the second user's load asked the backend itself";
    // Token and filter are checked apart, since a request could carry B's token and still ask for
    // A's rows; the filter has to read eq.rider-b.
    for (const auto& r : sent) {
      EXPECT_EQ(r.userId, kRiderB);
      if (!c.filter.isEmpty()) {
        EXPECT_EQ(r.queryValue(c.filter), QStringLiteral("eq.") + kRiderB);
      }
    }

    // The next case starts signed out, with the per-user state reset and no reply held back.
    signOut();
    FeatureRegistry::instance().runUserHooks(backend::AuthEvent::SignedOut);
    backend.clearFaults();
  }
}

// A sign-in over another user's session (no sign-out between): the refresh
// that the sign-in makes does not join the last user's milestone load.
TEST_F(UserSwitchTest, ASignInOverAnotherUserLoadsTheNewUsersMilestones) {
  auto& milestones = MilestoneService::instance();
  signIn(kRiderA);
  backend.stallReplies(QStringLiteral("/rest/v1/rider_milestones"), 1);
  auto firstDone = std::make_shared<bool>(false);
  finish(milestones.refresh(), firstDone);
  ASSERT_TRUE(test::waitUntil([&] { return backend.stalledCount() == 1; }));

  // The test runs no sign-out hooks here, so A's load is still under way in the service when B's
  // refresh begins.
  signIn(kRiderB);
  // Can end only with a request of its own: the reply to A's request is held until further down.
  test::run(milestones.refresh());
  EXPECT_EQ(milestones.keys(), QSet<QString>{kRiderB});
  backend.releaseStalled();
  ASSERT_TRUE(test::waitUntil([&] { return *firstDone; }));
  EXPECT_EQ(milestones.keys(), QSet<QString>{kRiderB}) << "the last user's answer is dropped";
}

}  // namespace
}  // namespace qor
