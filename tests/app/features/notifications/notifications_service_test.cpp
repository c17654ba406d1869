// The feed of new notices over the real realtime stack against the demo
// league's local backend, attached and detached through the shell's hooks
// as sign-ins and sign-outs make the shell call them.
#include "app/core/feature/feature_registry.h"
#include "app/core/feature/screen_registry.h"
#include "app/core/feedback/qor_moment_host.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/shell/shell_services.h"
#include "app/features/notifications/services/notifications_service.h"
#include "lib/backend/realtime_socket.h"
#include "lib/routing/back_dispatcher.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_notifications.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace qor {
void installNotificationsFeature(FeatureRegistry& registry);
namespace test {
namespace {

const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");

class NotificationsServiceTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    loadDemoLeague();
    saved = ShellHooks::instance();
    installNotificationsShellHooks();
    NotificationsService::instance().setToastForTesting([this](const NotificationItem& item) { toasts << item; });
  }
  void TearDown() override {
    run(NotificationsService::instance().detach());
    NotificationsService::instance().setToastForTesting({});
    ShellHooks::instance() = saved;
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // What the shell does on a sign-in and on a sign-out.
  void signedIn(const char* email) {
    signInAs(email);
    ShellHooks::instance().attachNotifications();
  }
  void signedOut() {
    ShellHooks::instance().detachNotifications();
    run(SupabaseService::client().auth().signOut());
    settle();
  }
  static QString topic(const QString& rider) { return QStringLiteral("realtime:notifications:") + rider; }
  bool joined(const QString& rider) {
    return waitUntil([&] { return backend.realtime().subscriberCount(topic(rider)) == 1; });
  }
  QStringList toastTitles() const {
    QStringList out;
    for (const NotificationItem& i : toasts) out << i.title;
    return out;
  }
  QJsonObject notice(const QString& rider, const char* title) {
    return fakeNotify(backend, QJsonObject{{"rider_id", rider}, {"category", "dm"}, {"title", title}, {"route", "/mail"}});
  }

  ShellHooks saved;
  QList<NotificationItem> toasts;
};

TEST_F(NotificationsServiceTest, HandsTheSignedInRidersNewNoticesToTheToastAndNoOneElses) {
  signedIn("manager@demo.qorvane.test");
  ASSERT_TRUE(joined(kMara));
  notice(kMara, "For Mara");
  ASSERT_TRUE(waitUntil([&] { return toasts.size() == 1; }));
  EXPECT_EQ(toasts.first().category, NotificationCategory::dm);
  EXPECT_EQ(toasts.first().route, "/mail");

  signedOut();
  ASSERT_TRUE(waitUntil([&] { return backend.realtime().subscriberCount(topic(kMara)) == 0; }));
  EXPECT_FALSE(NotificationsService::instance().attached());

  signedIn("rider@demo.qorvane.test");
  ASSERT_TRUE(joined(kTomas));
  notice(kMara, "Also for Mara");
  notice(kTomas, "For Tomas");
  ASSERT_TRUE(waitUntil([&] { return toasts.size() >= 2; }));
  settle();
  EXPECT_EQ(toastTitles(), (QStringList{"For Mara", "For Tomas"}));
  EXPECT_EQ(backend.realtime().subscriberCount(topic(kMara)), 0);
}

TEST_F(NotificationsServiceTest, ASecondAttachOpensNoSecondChannelAndSignedOutOpensNone) {
  ShellHooks::instance().attachNotifications();  // nobody signed in
  EXPECT_FALSE(NotificationsService::instance().attached());
  signedIn("rider@demo.qorvane.test");
  ASSERT_TRUE(joined(kTomas));
  ShellHooks::instance().attachNotifications();
  settle();
  EXPECT_EQ(backend.realtime().frames(topic(kTomas), QStringLiteral("phx_join")).size(), 1);
  notice(kTomas, "Once");
  ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
  settle();
  EXPECT_EQ(toasts.size(), 1);
}

TEST_F(NotificationsServiceTest, AnUnreadableRowIsLoggedAndTheFeedGoesOn) {
  signedIn("rider@demo.qorvane.test");
  ASSERT_TRUE(joined(kTomas));
  fakeNotify(backend, QJsonObject{{"id", 42}, {"rider_id", kTomas}, {"title", "bad id"}});
  notice(kTomas, "Good");
  ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
  settle();
  EXPECT_EQ(toastTitles(), QStringList{"Good"});
}

// The rows of the feed table follow row security: a rider reads only their own.
TEST_F(NotificationsServiceTest, ARiderReadsOnlyTheirOwnNotices) {
  signInAs("rider@demo.qorvane.test");
  const backend::RestResult read =
      run(SupabaseService::client().from(QStringLiteral("notifications")).select(QStringLiteral("rider_id")).execute());
  ASSERT_FALSE(read.rows().isEmpty());
  for (const QJsonValue& v : read.rows()) EXPECT_EQ(v.toObject().value("rider_id").toString(), kTomas);
  // Clients write no notices.
  QCoro::Task<backend::RestResult> insert = SupabaseService::client()
                                               .from(QStringLiteral("notifications"))
                                               .insert(QJsonObject{{"id", "x"}, {"rider_id", kTomas}})
                                               .execute();
  const Settled<backend::RestResult> inserted = run(qor::settle(std::move(insert)));
  EXPECT_TRUE(inserted.failure);
}

// A notice that arrives over realtime reaches the local toast, which shows
// nothing: the shell's moment host shows no toast and files nothing for
// later, also for a notice whose route the app does not open.
TEST_F(NotificationsServiceTest, ANewNoticeShowsNoToastInTheShell) {
  NotificationsService::instance().setToastForTesting({});  // the real toast
  QStringList opened;
  routing::BackDispatcher back;
  openWindow({900, 700});
  auto* host = place(new QorMomentHost(
      new QWidget, [&opened](const QString& route) { opened << route; }, &back));
  host->setMinimumSize(800, 600);
  // The host goes before the dispatcher and the list it was given.
  const auto unmount = qScopeGuard([this, host] {
    delete host;
    closeWindow();
  });
  settle();
  ASSERT_TRUE(MomentLedger::instance().hostReady());
  signedIn("rider@demo.qorvane.test");
  ASSERT_TRUE(joined(kTomas));
  fakeNotify(backend, QJsonObject{{"rider_id", kTomas}, {"category", "race_lifecycle"}, {"title", "Line-ups are open"},
                                  {"body", "Stage 5: pick your riders."}, {"route", "/mail"}});
  fakeNotify(backend, QJsonObject{{"rider_id", kTomas}, {"title", "Odd"}, {"route", "https://evil.example/x"}});
  // Long enough for both notices to come in over the loopback socket.
  EXPECT_FALSE(waitUntil([this] { return shown(QStringLiteral("moment-toast-title")) != nullptr; }, 1500));
  EXPECT_FALSE(MomentLedger::instance().toast().value().has_value());
  EXPECT_TRUE(MomentLedger::instance().away().value().isEmpty());
  EXPECT_TRUE(opened.isEmpty());
}

// The feature's install gives the settings route its screen (the notices have
// no page of their own) and the shell its hooks.
TEST_F(NotificationsServiceTest, TheInstallRegistersTheSettingsPageAndFillsTheShellHooks) {
  ShellHooks::instance().attachNotifications = {};
  ShellHooks::instance().detachNotifications = {};
  FeatureRegistry registry;
  installNotificationsFeature(registry);
  EXPECT_TRUE(ScreenRegistry::instance().hasScreen(QStringLiteral("NotificationPrefsScreen")));
  EXPECT_FALSE(ScreenRegistry::instance().hasScreen(QStringLiteral("NotificationsScreen")));
  ASSERT_TRUE(ShellHooks::instance().attachNotifications && ShellHooks::instance().detachNotifications);
  signedIn("rider@demo.qorvane.test");
  ASSERT_TRUE(joined(kTomas));
  signedOut();
  ASSERT_TRUE(waitUntil([&] { return backend.realtime().subscriberCount(topic(kTomas)) == 0; }));
}

}  // namespace
}  // namespace test
}  // namespace qor
