// The notification settings page against the demo league's local backend:
// the switches save in order and the stored row ends as the page shows it,
// a failed save takes back only its own change, the pop-up switches stay on
// this device, and the devices list reads, removes and retries.
#include "app/core/moments/pop_up_prefs.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/qor_switch.h"
#include "app/features/notifications/screens/notification_prefs_screen.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Runs the settings page in a real window against the fake backend and compares three things: what
// the switches show, what the backend's tables hold and which requests were sent. Most tests go
// through open(), which signs a rider in, places the page and waits until its reads have ended,
// and then act by clicking widgets by name. Failures are queued on the backend ahead of the
// request they should hit. Pop-up choices, the permission hook and the active palette are shared
// by the whole process, so TearDown puts them back.
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kInes = QStringLiteral("60000000-0000-4000-8000-000000000003");
const QString kTomasDesktop = QStringLiteral("4e000000-0000-4000-8000-000000000001");
const QString kPrefsPath = QStringLiteral("/rest/v1/notification_preferences");

class NotificationPrefsScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    PopUpPrefs::instance().resetForTesting();
    // The hook is a shared function returned by reference, and this one captures the fixture.
    // TearDown must empty it, or it would point at a fixture that is gone.
    NotificationPrefsScreen::permissionAsker() = [this] { ++permissionAsks; };
    openWindow({900, 1400});
  }
  void TearDown() override {
    closeWindow();
    clock.advance(std::chrono::seconds(10));
    settle();
    NotificationPrefsScreen::permissionAsker() = {};
    PopUpPrefs::instance().resetForTesting();
    // The rendering test ends on the light palette, which would otherwise carry over into the
    // tests that run after it.
    QorColors::activate(QorPalette::dark());
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // The waits ask only that loading has ended, not that it succeeded, so tests with queued
  // failures can use this too. Those failures must be set before the call, since the reads start
  // here.
  NotificationPrefsScreen* open(const char* email) {
    signInAs(email);
    screen = place(new NotificationPrefsScreen);
    EXPECT_TRUE(waitFor([&] { return !screen->loading(); }));
    // The devices section reads its list once the preferences are in.
    EXPECT_TRUE(waitFor([&] { return !shown(QStringLiteral("notification-devices-loading")) && !replyOnItsWay(); }));
    settle();
    return screen;
  }
  // A switch that is not on the page fails the test and reads as off, so an EXPECT_FALSE on a
  // missing switch does not pass unnoticed.
  bool checked(const QString& key) const {
    auto* s = shown<QorSwitch>(key);
    EXPECT_NE(s, nullptr) << key.toStdString();
    return s && s->isChecked();
  }
  // An empty result means the rider has no row at all, which differs from a row that holds the
  // default values.
  std::optional<QJsonObject> storedRow(const QString& rider) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("notification_preferences")))
      if (v.toObject().value("rider_id").toString() == rider) return v.toObject();
    return std::nullopt;
  }
  // The page's five switches against the stored row's columns.
  void expectRowMatchesScreen(const QString& rider) {
    // This ASSERT leaves only the helper, not the test that called it; it is here so the row is
    // not dereferenced when missing.
    const std::optional<QJsonObject> row = storedRow(rider);
    ASSERT_TRUE(row.has_value());
    const struct {
      const char* key;
      const char* column;
    } pairs[] = {{"prefs-in-app", "in_app_enabled"},
                 {"prefs-push", "push_enabled"},
                 {"prefs-mute-dm", "mute_dm"},
                 {"prefs-mute-race", "mute_race_lifecycle"},
                 {"prefs-mute-team", "mute_team"}};
    // Columns and switches have the same sense: a mute column that is true matches a mute switch
    // that is on. A missing or null column reads as false.
    for (const auto& p : pairs)
      EXPECT_EQ(row->value(QLatin1StringView(p.column)).toBool(), checked(QString::fromLatin1(p.key))) << p.column;
  }
  void waitSaved() {
    EXPECT_TRUE(waitFor([&] { return !screen->saving(); }));
    settle();
  }
  QStringList deviceTitles() const { return textsOf(QStringLiteral("notification-device-title")); }

  // Null until open() or the rendering test places a page, so waitSaved() may only be called after
  // that.
  NotificationPrefsScreen* screen = nullptr;
  int permissionAsks = 0;
};

TEST_F(NotificationPrefsScreenTest, ShowsTheStoredRowAndTheRidersDevicesNewestFirst) {
  open("rider@demo.qorvane.test");
  EXPECT_EQ(textOf(QStringLiteral("notifications-title")), "NOTIFICATIONS");
  EXPECT_TRUE(checked(QStringLiteral("prefs-in-app")));
  EXPECT_TRUE(checked(QStringLiteral("prefs-push")));
  EXPECT_FALSE(checked(QStringLiteral("prefs-mute-dm")));
  EXPECT_TRUE(checked(QStringLiteral("prefs-mute-race")));  // Tomas mutes race updates
  EXPECT_FALSE(checked(QStringLiteral("prefs-mute-team")));
  EXPECT_EQ(deviceTitles(), (QStringList{"Tomas's desktop", "Tomas's phone"}));
  EXPECT_EQ(textsOf(QStringLiteral("notification-device-seen")),
            (QStringList{"Last seen 2 hours ago", "Last seen 3 days ago"}));
  auto* remove = shown<QPushButton>(QStringLiteral("notification-device-remove"));
  ASSERT_NE(remove, nullptr);
  EXPECT_EQ(remove->toolTip().isEmpty(), false);
  EXPECT_EQ(remove->accessibleName(), "Remove this device");
  EXPECT_FALSE(shown(QStringLiteral("notification-prefs-saving")));
}

// A device without a label shows its platform word.
TEST_F(NotificationPrefsScreenTest, ADeviceWithoutALabelShowsItsPlatform) {
  // Qt's JSON arrays and objects are values, so each changed device goes back into the array and
  // the array back into the backend. This has to happen before open(), which reads the list.
  QJsonArray devices = backend.table(QStringLiteral("notification_devices"));
  for (qsizetype i = 0; i < devices.size(); ++i) {
    QJsonObject d = devices[i].toObject();
    if (d.value("platform").toString() == u"android") d.insert("device_label", QJsonValue::Null);
    devices[i] = d;
  }
  backend.setTable(QStringLiteral("notification_devices"), devices);
  open("rider@demo.qorvane.test");
  EXPECT_EQ(deviceTitles(), (QStringList{"Tomas's desktop", "android"}));
}

TEST_F(NotificationPrefsScreenTest, QuickSwitchingEndsWithTheStoredRowAsTheScreenShowsIt) {
  open("manager@demo.qorvane.test");
  // Drops the requests made while opening, so the count below covers only the clicks.
  backend.clearRequests();
  // Taps faster than the saves answer: each one queues behind the one running.
  for (const char* key : {"prefs-mute-dm", "prefs-mute-dm", "prefs-push", "prefs-mute-dm", "prefs-mute-team",
                          "prefs-push", "prefs-mute-race"})
    click(QString::fromLatin1(key));
  // Checked before any waiting, while the saves are still outstanding.
  EXPECT_TRUE(screen->saving());
  EXPECT_TRUE(shown(QStringLiteral("notification-prefs-saving")));
  waitSaved();
  // Three taps take this switch from off to on, off and on again; push is tapped twice and ends
  // where it began.
  EXPECT_TRUE(checked(QStringLiteral("prefs-mute-dm")));
  EXPECT_TRUE(checked(QStringLiteral("prefs-push")));
  EXPECT_TRUE(checked(QStringLiteral("prefs-mute-team")));
  EXPECT_TRUE(checked(QStringLiteral("prefs-mute-race")));
  expectRowMatchesScreen(kMara);
  // Every write sent the seven page columns; Mara's Discord switches stay as stored.
  const QList<FakeRequest> writes = backend.requestsTo(kPrefsPath);
  // Seven taps give seven writes: the queue neither merges them nor drops a pair that cancels out.
  EXPECT_EQ(writes.size(), 7);
  for (const FakeRequest& w : writes) EXPECT_EQ(w.json().toObject().size(), 8);  // rider_id and the seven
  const QJsonObject row = *storedRow(kMara);
  EXPECT_EQ(row.value("discord_dm_enabled"), true);
  EXPECT_EQ(row.value("discord_presence_visible"), true);
  EXPECT_FALSE(shown(QStringLiteral("notification-prefs-saving")));
}

TEST_F(NotificationPrefsScreenTest, AFailedSaveTakesBackOnlyItsOwnChange) {
  open("rider@demo.qorvane.test");
  // The last argument limits the failure to one request, so the first save fails and the next one
  // goes through.
  backend.failWith(kPrefsPath, 500, R"({"code":"XX000","message":"boom"})", 1);
  click(QStringLiteral("prefs-mute-dm"));    // this save fails
  click(QStringLiteral("prefs-mute-team"));  // this one, sent after it, succeeds
  // The switch shows the new value at once, before the save has been answered.
  EXPECT_TRUE(checked(QStringLiteral("prefs-mute-dm")));
  waitSaved();
  EXPECT_FALSE(checked(QStringLiteral("prefs-mute-dm")));
  EXPECT_TRUE(checked(QStringLiteral("prefs-mute-team")));
  EXPECT_TRUE(snackText().startsWith("Could not save. ")) << snackText().toStdString();
  EXPECT_FALSE(snackIsFailure());  // the plain bar
  // Each save sends all the page's columns, so the second must not carry the mute_dm value that
  // was taken back. If it did, the row would say true while the switch shows off.
  expectRowMatchesScreen(kTomas);
}

TEST_F(NotificationPrefsScreenTest, AUserWithoutARowSeesTheDefaultsAndTheFirstChangeCreatesIt) {
  QJsonArray rows;
  // Leaves out the newcomer's row, so the page finds nothing stored for this rider.
  for (const QJsonValue& v : backend.table(QStringLiteral("notification_preferences")))
    if (v.toObject().value("rider_id").toString() != kInes) rows.append(v);
  backend.setTable(QStringLiteral("notification_preferences"), rows);
  open("newcomer@demo.qorvane.test");
  EXPECT_TRUE(checked(QStringLiteral("prefs-in-app")));
  EXPECT_TRUE(checked(QStringLiteral("prefs-push")));
  EXPECT_FALSE(checked(QStringLiteral("prefs-mute-dm")) || checked(QStringLiteral("prefs-mute-race")) ||
               checked(QStringLiteral("prefs-mute-team")));
  EXPECT_TRUE(textOf(QStringLiteral("notification-devices-empty")).startsWith("Mobile devices appear here"));
  click(QStringLiteral("prefs-mute-race"));
  waitSaved();
  ASSERT_TRUE(storedRow(kInes).has_value());
  expectRowMatchesScreen(kInes);
  // The page has no switch for this column among the five compared above, yet the new row must
  // hold an explicit false; a missing value would not equal it.
  EXPECT_EQ(storedRow(kInes)->value("mute_task"), false);
}

TEST_F(NotificationPrefsScreenTest, TurningPushOnAsksForThePermissionEachTimeAndOffNever) {
  open("rider@demo.qorvane.test");
  // Tomas's stored row has push on, so the first click turns it off, and the four clicks contain
  // two that turn it on.
  click(QStringLiteral("prefs-push"));  // off
  EXPECT_EQ(permissionAsks, 0);
  click(QStringLiteral("prefs-push"));  // on
  click(QStringLiteral("prefs-push"));  // off
  click(QStringLiteral("prefs-push"));  // on
  // Counted before waiting for the saves: the question is asked on the click, not on the backend's
  // answer.
  EXPECT_EQ(permissionAsks, 2);
  waitSaved();
  expectRowMatchesScreen(kTomas);
}

TEST_F(NotificationPrefsScreenTest, PopUpSwitchesStayOnThisDeviceAndFollowItsChoices) {
  open("rider@demo.qorvane.test");
  backend.clearRequests();
  for (const char* kind : {"offers", "lineup", "raceStart", "results", "teamMessages"})
    EXPECT_TRUE(checked(QStringLiteral("prefs-popup-") + QLatin1StringView(kind))) << kind;
  click(QStringLiteral("prefs-popup-results"));
  settle();
  EXPECT_FALSE(PopUpPrefs::instance().allows(PopUpKind::results));
  EXPECT_TRUE(PopUpPrefs::instance().allows(PopUpKind::offers));
  EXPECT_FALSE(checked(QStringLiteral("prefs-popup-results")));
  // Requests were cleared after the page opened, so an empty list shows that the pop-up click
  // wrote nothing to the stored preferences.
  EXPECT_TRUE(backend.requestsTo(kPrefsPath).isEmpty());
  click(QStringLiteral("prefs-popup-results"));
  settle();
  EXPECT_TRUE(PopUpPrefs::instance().allows(PopUpKind::results));
}

TEST_F(NotificationPrefsScreenTest, RemovingADeviceDeletesOnlyThatRowAndReadsTheListAgain) {
  open("rider@demo.qorvane.test");
  // Kept from before the click, since the check below needs to see the number rise when the list
  // is read again.
  const int generation = screen->devicesGeneration();
  click(QStringLiteral("notification-device-remove"));  // the desktop, first in the list
  ASSERT_TRUE(waitFor([&] { return deviceTitles() == QStringList{"Tomas's phone"}; }));
  EXPECT_GT(screen->devicesGeneration(), generation);
  QStringList left;
  for (const QJsonValue& v : backend.table(QStringLiteral("notification_devices"))) left << v.toObject().value("id").toString();
  EXPECT_FALSE(left.contains(kTomasDesktop));
  // The demo table starts with two devices, so one left, and not the desktop, means a single row
  // was deleted.
  EXPECT_EQ(left.size(), 1);
}

TEST_F(NotificationPrefsScreenTest, AFailedRemovalKeepsTheListAndSaysSo) {
  open("rider@demo.qorvane.test");
  backend.failWith(QStringLiteral("/rest/v1/notification_devices"), 500, R"({"code":"XX000","message":"boom"})", 1);
  click(QStringLiteral("notification-device-remove"));
  ASSERT_TRUE(waitFor([&] { return snackText().startsWith("Could not remove it. "); }));
  EXPECT_EQ(deviceTitles(), (QStringList{"Tomas's desktop", "Tomas's phone"}));
  // The button works again after the failure, so the rider can try once more.
  EXPECT_TRUE(enabled(QStringLiteral("notification-device-remove")));
  EXPECT_EQ(backend.table(QStringLiteral("notification_devices")).size(), 2);
}

TEST_F(NotificationPrefsScreenTest, FailedReadsShowTheirErrorsAndRetryReadsAgain) {
  // Both failures are set for one request each, so the first read of either list fails and a retry
  // gets through.
  backend.failWith(kPrefsPath, 500, R"({"code":"XX000","message":"boom"})", 1);
  backend.failWith(QStringLiteral("/rest/v1/notification_devices"), 500, R"({"code":"XX000","message":"boom"})", 1);
  open("rider@demo.qorvane.test");
  EXPECT_TRUE(textOf(QStringLiteral("notification-prefs-error")).startsWith("Could not load your preferences. "));
  EXPECT_FALSE(shown(QStringLiteral("prefs-mute-dm")));
  click(QStringLiteral("notification-prefs-retry"));
  ASSERT_TRUE(waitFor([&] { return !screen->loading() && shown(QStringLiteral("prefs-mute-dm")); }));
  // The devices read failed the first time its section was built.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("load-error-retry")) || !deviceTitles().isEmpty(); }));
  // Either outcome is accepted, as the devices may already have been read again by now. The next
  // test pins the devices error on its own.
  if (shown(QStringLiteral("load-error-retry"))) {
    EXPECT_TRUE(textOf(QStringLiteral("load-error-text")).startsWith("Could not load your devices. "));
    click(QStringLiteral("load-error-retry"));
  }
  ASSERT_TRUE(waitFor([&] { return deviceTitles().size() == 2; }));
  EXPECT_TRUE(checked(QStringLiteral("prefs-mute-race")));
}

TEST_F(NotificationPrefsScreenTest, TheDevicesSectionShowsItsOwnErrorWithRetry) {
  backend.failWith(QStringLiteral("/rest/v1/notification_devices"), 500, R"({"code":"XX000","message":"boom"})", 1);
  open("rider@demo.qorvane.test");
  EXPECT_TRUE(textOf(QStringLiteral("load-error-text")).startsWith("Could not load your devices. "));
  // Only the devices read failed, so the preference switches stay usable beside the error.
  EXPECT_TRUE(shown(QStringLiteral("prefs-mute-dm")));
  click(QStringLiteral("load-error-retry"));
  ASSERT_TRUE(waitFor([&] { return deviceTitles().size() == 2; }));
}

// The page as the app draws it at three widths in both palettes (pictures under QOR_TEST_OUTPUT).
TEST_F(NotificationPrefsScreenTest, RendersAtThreeWidthsInBothPalettes) {
  // Signs in once and places the pages itself instead of using open(), because every pass needs a
  // new page made after the palette and width are set.
  signInAs("rider@demo.qorvane.test");
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    for (int width : {600, 900, 1400}) {
      window->resize(width, 1500);
      screen = place(new NotificationPrefsScreen);
      ASSERT_TRUE(waitFor([&] { return !screen->loading() && deviceTitles().size() == 2; }));
      settle();
      for (QWidget* w : screen->findChildren<QWidget*>())
        if (w->isVisible() && qobject_cast<QorSwitch*>(w)) {
          // Maps the switch's right edge into window coordinates: in the 600 pass it may not lie
          // beyond x = 600, where it would be cut off.
          EXPECT_LE(w->mapTo(window.get(), QPoint(w->width(), 0)).x(), width) << width;
        }
      grabAsShown(QStringLiteral("notification_prefs_%1_%2").arg(width).arg(palette == &QorPalette::dark() ? "dark" : "light"));
      // Each page is removed before the next is placed, so lookups by name cannot find the old
      // one's widgets.
      layout->removeWidget(screen);
      delete screen;
      screen = nullptr;
    }
  }
}

}  // namespace
}  // namespace qor::test
