// The notices page at "/notifications" through the app's router against the
// demo league's local backend: the signed-in rider's own notices, newest
// first, a failed read with Retry, a notice that opens its page, a new
// rider's own feed after a sign-in, the empty page and the named cap.
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/notifications/screens/notification_prefs_screen.h"
#include "app/features/notifications/screens/notifications_screen.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

namespace qor {
void installNotificationsFeature(FeatureRegistry& registry);
namespace test {
namespace {

const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");

QJsonObject notice(const QString& id, const QString& rider, const QString& title, const QString& at, QJsonValue route) {
  return QJsonObject{{"id", id},           {"rider_id", rider},           {"category", "dm"},
                     {"title", title},     {"body", QString(QStringLiteral("About ") + title)}, {"route", route},
                     {"created_at", at}};
}

class NotificationsScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    FeatureRegistry::instance().clear();
    installNotificationsFeature(FeatureRegistry::instance());
    openWindow({900, 1000});
  }
  void TearDown() override {
    closeWindow();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  void open(const QString& at = QStringLiteral("/notifications")) {
    useSignedInAppRouter(at);
    place(new routing::RouterView(&appRouter(), window.get()));
    if (at != QStringLiteral("/notifications")) return;
    ASSERT_TRUE(waitFor([&] { return screen() != nullptr; })) << appRouter().currentLocation().toStdString();
    ASSERT_TRUE(waitSettled());
  }
  NotificationsScreen* screen() const { return shown<NotificationsScreen>(QStringLiteral("notifications-screen")); }
  bool waitSettled() {
    const bool done = waitFor([&] {
      return screen() && !screen()->isLoading() && screen()->state() != QorScreen::State::idle &&
             screen()->state() != QorScreen::State::loading;
    });
    settle();
    return done;
  }
  QStringList titles() const {
    QStringList out;
    for (int i = 0; shown(QStringLiteral("notice-%1").arg(i)); ++i) out << textOf(QStringLiteral("notice-title-%1").arg(i));
    return out;
  }
  TapTarget* row(int index) const { return shown<TapTarget>(QStringLiteral("notice-%1").arg(index)); }
  // A click on a tappable view as a user makes it.
  void tap(const QString& key) {
    auto* target = shown<TapTarget>(key);
    ASSERT_NE(target, nullptr) << key.toStdString();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    settle();
  }
};

// Only the rider's own notices, newest first; a failed first read is the
// error with Retry, never an empty page; a notice opens its own page only
// through the route allow-list.
TEST_F(NotificationsScreenTest, ListsTheRidersOwnNewestFirstAndANoticeOpensItsPage) {
  backend.setTable(QStringLiteral("notifications"),
                   QJsonArray{notice("n1", kTomas, "Oldest", "2026-12-01T10:00:00Z", "/mail"),
                              notice("n2", kTomas, "Newest", "2026-12-03T10:00:00Z", "https://evil.example/"),
                              notice("n3", kMara, "Not his", "2026-12-04T10:00:00Z", "/mail"),
                              notice("n4", kTomas, "Middle", "2026-12-02T10:00:00Z", QJsonValue::Null)});
  backend.failWith(QStringLiteral("/rest/v1/notifications"), 500, R"({"code":"XX000","message":"boom"})", 1);
  signInAs("rider@demo.qorvane.test");
  open();
  EXPECT_EQ(screen()->state(), QorScreen::State::error);
  EXPECT_TRUE(textOf(QStringLiteral("load-error-text")).startsWith("Could not load your notices. "));
  EXPECT_EQ(row(0), nullptr) << "a failure is no empty list";
  EXPECT_EQ(shown(QStringLiteral("screen-empty")), nullptr);

  click(QStringLiteral("load-error-retry"));
  ASSERT_TRUE(waitSettled());
  EXPECT_EQ(titles(), (QStringList{"Newest", "Middle", "Oldest"})) << "another rider's notice is not read";
  EXPECT_EQ(textOf(QStringLiteral("notice-body-2")), QStringLiteral("About Oldest"));
  EXPECT_EQ(textOf(QStringLiteral("notice-at-2")), formatDateAndTime(QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC)));
  EXPECT_EQ(shown(QStringLiteral("notices-cap")), nullptr);
  EXPECT_FALSE(row(0)->isTappable()) << "a refused route opens nothing";
  EXPECT_FALSE(row(1)->isTappable()) << "no route, nothing to open";
  ASSERT_TRUE(row(2)->isTappable());

  tap(QStringLiteral("notice-2"));
  ASSERT_TRUE(waitFor([] { return appRouter().currentLocation() == QStringLiteral("/mail"); }))
      << appRouter().currentLocation().toStdString();
}

// The notices page is reached from the notification settings, not only from
// a toast: their "Your notices" opens it above them, and Back returns.
TEST_F(NotificationsScreenTest, TheNotificationSettingsLeadToTheNoticesPage) {
  signInAs("rider@demo.qorvane.test");
  open(QStringLiteral("/settings/notifications"));
  ASSERT_TRUE(waitFor([&] { return shown<NotificationPrefsScreen>("notification-prefs-screen") != nullptr; }));
  tap(QStringLiteral("prefs-open-notices"));
  ASSERT_TRUE(waitFor([&] { return screen() != nullptr; })) << appRouter().currentLocation().toStdString();
  ASSERT_TRUE(waitSettled());
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/notifications"));
  EXPECT_EQ(titles(), (QStringList{"New message", "Line-up published"}));
  run(appRouter().pop());
  settle();
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/settings/notifications"));
  EXPECT_NE(shown<NotificationPrefsScreen>("notification-prefs-screen"), nullptr);
}

// A sign-in as another rider reads that rider's notices: the page never
// keeps the last rider's; Refresh reads a notice written since.
TEST_F(NotificationsScreenTest, AnotherRiderSignedInSeesOnlyTheirOwnAndRefreshReadsNewOnes) {
  signInAs("rider@demo.qorvane.test");
  open();
  // The demo league's notices of Tomas, newest first.
  EXPECT_EQ(titles(), (QStringList{"New message", "Line-up published"}));

  signInAs("manager@demo.qorvane.test");
  ASSERT_TRUE(waitFor([&] { return titles() == QStringList{"New application"}; })) << titles().join(", ").toStdString();

  QJsonArray rows = backend.table(QStringLiteral("notifications"));
  rows.append(notice("n9", kMara, "Offer accepted", "2099-01-01T10:00:00Z", "/mail"));
  rows.append(notice("n10", kTomas, "For Tomas", "2099-01-02T10:00:00Z", "/mail"));
  backend.setTable(QStringLiteral("notifications"), rows);
  tap(QStringLiteral("notifications-refresh"));
  ASSERT_TRUE(waitFor([&] { return titles().size() == 2; }));
  EXPECT_EQ(titles(), (QStringList{"Offer accepted", "New application"}));
}

// No notice yet says so; a full page names the cap instead of pretending to
// be the whole feed.
TEST_F(NotificationsScreenTest, NoNoticeSaysSoAndAFullPageNamesItsCap) {
  backend.setTable(QStringLiteral("notifications"), QJsonArray{});
  signInAs("rider@demo.qorvane.test");
  open();
  EXPECT_EQ(screen()->state(), QorScreen::State::empty);
  EXPECT_NE(shown(QStringLiteral("screen-empty")), nullptr);
  EXPECT_EQ(row(0), nullptr);

  QJsonArray many;
  for (int i = 0; i < NotificationsScreen::kLimit + 5; ++i)
    many.append(notice(QStringLiteral("m%1").arg(i), kTomas, QStringLiteral("Notice %1").arg(i),
                       QDateTime(QDate(2026, 11, 1), QTime(0, 0), Qt::UTC).addSecs(60 * i).toString(Qt::ISODate),
                       "/mail"));
  backend.setTable(QStringLiteral("notifications"), many);
  tap(QStringLiteral("notifications-refresh"));
  ASSERT_TRUE(waitFor([&] { return screen()->state() == QorScreen::State::content; }));
  ASSERT_TRUE(waitSettled());
  const QStringList shownTitles = titles();
  ASSERT_EQ(shownTitles.size(), NotificationsScreen::kLimit);
  EXPECT_EQ(shownTitles.front(), QStringLiteral("Notice %1").arg(NotificationsScreen::kLimit + 4));
  EXPECT_EQ(textOf(QStringLiteral("notices-cap")), QStringLiteral("Your 50 newest notices"));
}

}  // namespace
}  // namespace test
}  // namespace qor
