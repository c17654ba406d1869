/*
 * Tests changing the password, first as a form placed straight into a window and then as a page
 * reached through the app's router. Both run against the fake backend with the demo league loaded,
 * and they check the requests sent as well as the texts shown. The first test walks through the
 * refusals made before anything is sent and then one from the server. The second holds back a
 * reply to look at the page in the middle of a change, then counts requests, sign-in events and
 * reloads. Both finish by signing in to see which password is in force.
 */
#include "app/core/account/account_install.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/features/settings/screens/change_password_screen.h"
#include "lib/backend/auth_client.h"
#include "lib/backend/backend_client.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace qor {
// Declared in qor and not in qor::test, since the namespace is part of the function's name and the
// linker would otherwise look for a different one.
void installSettingsFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

const QString kMail = QStringLiteral("rider@demo.qorvane.test");

class ChangePasswordTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({1000, 800});
  }
  // The window with its views closes first, and then the router and the registry entries that a
  // test may have set up are dropped. This also runs after the test that sets neither.
  void TearDown() override {
    closeWindow();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  void fill(const QString& current, const QString& next, const QString& confirmation) {
    type(QStringLiteral("current-password-field"), current);
    type(QStringLiteral("new-password-field"), next);
    type(QStringLiteral("confirm-password-field"), confirmation);
  }
  QString errorLine() const { return textOf(QStringLiteral("change-password-error")); }
  // Makes a real sign-in through the app's client and so sends requests of its own. Call it after
  // any check that counts requests or sign-ins.
  bool signsInWith(const QString& password) {
    return run(qor::settle(SupabaseService::client().auth().signInWithPassword(kMail, password))).failure == nullptr;
  }
};

// Refusals of the form and a wrong current password keep the page open
// with the reason; nothing changes on the server.
TEST_F(ChangePasswordTest, RefusalsAndAWrongPasswordSayWhy) {
  auto* screen = place(new ChangePasswordScreen);
  click(QStringLiteral("change-password-btn"));
  // The fields are empty too, so this shows that the missing sign-in is reported before any field
  // is looked at.
  EXPECT_EQ(errorLine(), QStringLiteral("You are not signed in."));
  signInAs(kMail.toLatin1().constData());
  // Signing in has just used the auth endpoints. Without the clearing, the check that refused
  // forms send nothing would find those requests.
  backend.clearRequests();
  struct Case {
    const char* current;
    const char* next;
    const char* confirmation;
    const char* error;
  };
  // Each row is built to fail at one check: "seven77" has 7 characters and matches its
  // confirmation, so the length alone is wrong. The trailing space in "eight888 " shows that
  // passwords are compared untrimmed. The last row is long enough and confirmed, but equals the
  // current password.
  const Case cases[] = {
      {"", "", "", "Enter your current password"},
      {"demo-league", "seven77", "seven77", "New password must be at least 8 characters"},
      {"demo-league", "eight888", "eight888 ", "New passwords do not match"},
      {"demo-league", "demo-league", "demo-league", "New password must be different from the current one"},
  };
  for (const Case& c : cases) {
    fill(QString::fromLatin1(c.current), QString::fromLatin1(c.next), QString::fromLatin1(c.confirmation));
    click(QStringLiteral("change-password-btn"));
    settle();
    EXPECT_EQ(errorLine(), QString::fromLatin1(c.error));
  }
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/auth/v1")).isEmpty()) << "a refused form sends nothing";

  // "eight888" has exactly the 8 characters required, so the form lets it through and the refusal
  // comes from the server's answer.
  fill(QStringLiteral("not-my-password"), QStringLiteral("eight888"), QStringLiteral("eight888"));
  click(QStringLiteral("change-password-btn"));
  ASSERT_TRUE(waitFor([&] { return !screen->saving() && !errorLine().isEmpty(); }));
  EXPECT_EQ(errorLine(), QStringLiteral("Wrong email or password."));
  EXPECT_EQ(shown<QLineEdit>(QStringLiteral("new-password-field"))->text(), QStringLiteral("eight888"))
      << "the fields keep what was typed";
  EXPECT_TRUE(signsInWith(QStringLiteral("demo-league"))) << "the old password is still in force";
  for (int width : {600, 1400}) {
    window->resize(width, 800);
    grabAsShown(QStringLiteral("change_password_%1").arg(width));
  }
}

// The whole change through the app's router: the current password is
// proved without a new sign-in (no second per-user attach, no per-user
// reloads), the new one is set, and the page lands on "/settings".
TEST_F(ChangePasswordTest, AChangeProvesTheOldPasswordWithoutSigningInAgain) {
  FeatureRegistry::instance().clear();
  installAccount(FeatureRegistry::instance());
  installSettingsFeature(FeatureRegistry::instance());
  signInAs(kMail.toLatin1().constData());
  const QString tokenBefore = SupabaseService::client().auth().currentSession()->accessToken;
  int signIns = 0;
  int reloads = 0;
  QObject watcher;
  SupabaseService::authStateChanges(&watcher, [&](backend::AuthChange change) {
    if (change.event == backend::AuthEvent::SignedIn) ++signIns;
  });
  // Watches the registry's side of a sign-in, while the subscription above watches the event
  // itself. Both count SignedIn and ignore other events.
  FeatureRegistry::instance().addUserReload(QStringLiteral("test watcher"), [&](backend::AuthEvent event) {
    if (event == backend::AuthEvent::SignedIn) ++reloads;
  });
  useSignedInAppRouter(QStringLiteral("/settings/password"));
  auto* view = new routing::RouterView(&appRouter(), window.get());
  layout->addWidget(view);
  view->show();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("change-password-btn")) != nullptr; }));
  // Drops whatever was announced while the page came up, so the count covers the change alone.
  signIns = 0;
  backend.clearRequests();
  fill(QStringLiteral("demo-league"), QStringLiteral("new-league-pass"), QStringLiteral("new-league-pass"));
  // Holds back the answer to the password proof, which keeps the change half done while the button
  // and a second Enter are tested.
  backend.stallReplies(QStringLiteral("/auth/v1/token"), 1);
  auto* confirm = shown<QLineEdit>(QStringLiteral("confirm-password-field"));
  ASSERT_NE(confirm, nullptr);
  QTest::keyClick(confirm, Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_FALSE(enabled(QStringLiteral("change-password-btn"))) << "off from the tap to the answer";
  // Pressed while the first proof is still waiting. It must start nothing, which the single token
  // request counted below confirms.
  QTest::keyClick(confirm, Qt::Key_Return);
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == u"/settings"; }));
  settle();
  EXPECT_EQ(momentLineText(QStringLiteral("password_changed")), QStringLiteral("Password changed"));
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/auth/v1/token")).size(), 1) << "one proof, even after a second Enter";
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/auth/v1/logout")).size(), 1) << "the proof's own session is ended";
  EXPECT_EQ(signIns, 0) << "the proof announces no sign-in";
  EXPECT_EQ(reloads, 0) << "nothing per user reloads";
  ASSERT_TRUE(SupabaseService::client().auth().currentSession().has_value()) << "still signed in";
  EXPECT_EQ(SupabaseService::currentUser()->email.value_or(QString()), kMail);
  Q_UNUSED(tokenBefore);
  // These come last because each attempt sends a token request, which would upset the counts
  // above. Together they show that the new password has replaced the old one and was not just
  // added.
  EXPECT_FALSE(signsInWith(QStringLiteral("demo-league")));
  EXPECT_TRUE(signsInWith(QStringLiteral("new-league-pass")));
}

}  // namespace
}  // namespace qor::test
