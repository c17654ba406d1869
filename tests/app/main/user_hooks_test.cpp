// What each auth change calls, through the hooks the module's installs put
// into the feature registry: the services' own requests to the fake backend
// tell which ran; the sign-out's drop runs in its fixed order.
#include "app/core/account/last_seen_service.h"
#include "app/core/account/milestone_service.h"
#include "app/core/account/onboarding_status_service.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/main/module_install.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

namespace qor {
namespace {

using backend::AuthEvent;

class UserHooksTest : public test::FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    // The settings as a start meets them before any read: a sign-in reads them.
    LeagueSettingsService::instance().resetForTesting();
    installModule(registry);
    const QString id = signIn();
    backend.setTable(QStringLiteral("riders"), QJsonArray{QJsonObject{{"id", id}, {"onboarding_completed", true}}});
    backend.setTable(QStringLiteral("rider_statuses"), QJsonArray{QJsonObject{{"rider_id", id}, {"status", "away"}}});
    backend.setTable(QStringLiteral("rider_milestones"), QJsonArray{QJsonObject{{"rider_id", id}, {"key", "first"}}});
    backend.setRpcResult(QStringLiteral("bump_last_seen"), QJsonValue::Null);
  }
  void TearDown() override {
    drain();
    MilestoneService::instance().clear();
    OnboardingStatusService::instance().clear();
    LastSeenService::instance().resetForTesting();
    ZwiftIdApi::instance().resetForTesting();
    registry.clear();
    FakeBackendServiceTest::TearDown();
  }

  // Lets the started calls send and finish. Their answers come in real time:
  // each round waits for those on their way rather than count on turns of the
  // event loop to bring them.
  void drain() {
    for (int i = 0; i < 20; ++i) {
      test::pumpEvents();
      clock.advance(std::chrono::milliseconds(50));
      EXPECT_TRUE(test::waitUntil([] { return !test::replyOnItsWay(); })) << "an answer that never came";
    }
  }

  // The services `event` called, named by what they asked the backend for
  // (and the Zwift ID by its revision), in the order they first asked.
  QStringList calledBy(AuthEvent event) {
    LastSeenService::instance().resetForTesting();
    backend.clearRequests();
    const int zwift = zwiftStatusRevision().value();
    registry.runUserHooks(event);
    drain();
    QStringList called;
    if (zwiftStatusRevision().value() != zwift) called << QStringLiteral("zwift id invalidated");
    for (const test::FakeRequest& r : backend.requests()) {
      QString name = r.path;
      if (r.path == u"/rest/v1/rpc/bump_last_seen") name = QStringLiteral("last seen touched");
      if (r.path == u"/rest/v1/rider_statuses") name = QStringLiteral("user status loaded");
      if (r.path == u"/rest/v1/rider_milestones") name = QStringLiteral("milestones refreshed");
      if (r.path == u"/rest/v1/riders") name = QStringLiteral("onboarding status refreshed");
      if (r.path == u"/rest/v1/league_settings") name = QStringLiteral("league settings read again");
      if (!called.contains(name)) called << name;
    }
    return called;
  }

  FeatureRegistry registry;
};

// In the order they start: the Zwift ID goes before the user's loads.
TEST_F(UserHooksTest, EachAuthChangeCallsItsServicesInOrder) {
  struct Case {
    AuthEvent event;
    QStringList calls;
  };
  const Case cases[] = {
      {AuthEvent::InitialSession, {"onboarding status refreshed"}},
      // The league settings have not been read here (a failed read): a sign-in reads them again.
      {AuthEvent::SignedIn,
       {"zwift id invalidated", "league settings read again", "last seen touched", "user status loaded",
        "milestones refreshed", "onboarding status refreshed"}},
      {AuthEvent::UserUpdated,
       {"user status loaded", "last seen touched", "milestones refreshed", "onboarding status refreshed"}},
      {AuthEvent::TokenRefreshed, {}},
      {AuthEvent::PasswordRecovery, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(backend::authEventName(c.event).toStdString());
    const QStringList called = calledBy(c.event);
    EXPECT_EQ(called, c.calls) << called.join(u',').toStdString();
  }
  EXPECT_EQ(OnboardingStatusService::instance().status(), OnboardingStatus::done);
  EXPECT_TRUE(MilestoneService::instance().keys().contains("first"));
}

TEST_F(UserHooksTest, SignOutDropsEveryUsersStateInItsOrderAndAsksForNothing) {
  EXPECT_EQ(registry.userResetOwners(), (QStringList{"milestones", "onboarding status", "league cache", "team context",
                                                     "zwift id", "home layout hints",
                                                     // what the session opened over the pages
                                                     "session overlays",
                                                     // the own team's season objectives the home reads
                                                     "own season slate",
                                                     // team Discord prompts still on their way
                                                     "discord prompts",
                                                     // the home's race reminders and official mail count
                                                     "home",
                                                     // the invite code a signed-in user left on the device
                                                     "pending invite",
                                                     // which teams' invite cards were opened
                                                     "invite cards",
                                                     // the user's guided journey
                                                     "journey",
                                                     // the mail cache and badge
                                                     "mail",
                                                     // the recipients held for the user and their drafts
                                                     "mail compose",
                                                     // remembered senders and signed file links
                                                     "direct messages",
                                                     // when the user last asked for a Zwift lookup
                                                     "zwift lookup",
                                                     // the staff contacts looked up for the viewer
                                                     "peloton",
                                                     // the standings history cache
                                                     "standings"}));

  calledBy(AuthEvent::SignedIn);
  ASSERT_EQ(OnboardingStatusService::instance().status(), OnboardingStatus::done);
  ASSERT_FALSE(MilestoneService::instance().keys().isEmpty());
  prefs.setString(QStringLiteral("home_hints.user"), QStringLiteral("someone"));
  prefs.setBool(QStringLiteral("home_hints.zrl_card"), true);
  prefs.setString(QStringLiteral("elsewhere"), QStringLiteral("kept"));
  prefs.setString(QStringLiteral("qor.pending_invite"), QStringLiteral("ABCD2345"));
  prefs.setString(QStringLiteral("zwift_lookup_asked_at"), QStringLiteral("2026-12-30T10:00:00Z"));

  EXPECT_EQ(calledBy(AuthEvent::SignedOut), QStringList{"zwift id invalidated"});
  EXPECT_EQ(OnboardingStatusService::instance().status(), OnboardingStatus::unknown);
  EXPECT_TRUE(MilestoneService::instance().keys().isEmpty());
  EXPECT_EQ(prefs.keys(QStringLiteral("home_hints.")), QStringList()) << "the home layout hints are gone";
  EXPECT_EQ(prefs.getString(QStringLiteral("elsewhere")), QStringLiteral("kept"));
  // The next user's onboarding must not lead to the last user's invite or lookup.
  EXPECT_FALSE(prefs.getString(QStringLiteral("qor.pending_invite")));
  EXPECT_FALSE(prefs.getString(QStringLiteral("zwift_lookup_asked_at")));
}

}  // namespace
}  // namespace qor
