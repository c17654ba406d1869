// The preference and device services against the demo league's local
// backend, whose row security keeps every rider to their own rows: writes
// ask for their rows back, so one that landed nowhere is a failure.
#include "app/core/account/notification_prefs_service.h"
#include "app/features/notifications/services/notification_devices_service.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kTomasPhone = QStringLiteral("4e000000-0000-4000-8000-000000000002");
const QString kMaraDevice = QStringLiteral("4e000000-0000-4000-8000-0000000000aa");

class NotificationServicesTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    QJsonArray devices = backend.table(QStringLiteral("notification_devices"));
    devices.append(QJsonObject{{"id", kMaraDevice}, {"rider_id", kMara}, {"platform", "ios"},
                               {"device_label", "Mara's phone"}, {"last_seen_at", "2026-12-30T10:00:00Z"}});
    backend.setTable(QStringLiteral("notification_devices"), devices);
  }
  void TearDown() override {
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  template <class T>
  std::exception_ptr failure(QCoro::Task<T> task) {
    return run(qor::settle(std::move(task))).failure;
  }
  QStringList deviceIds() const {
    QStringList out;
    for (const QJsonValue& v : backend.table(QStringLiteral("notification_devices"))) out << v.toObject().value("id").toString();
    return out;
  }
  std::optional<QJsonObject> prefsRow(const QString& rider) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("notification_preferences")))
      if (v.toObject().value("rider_id").toString() == rider) return v.toObject();
    return std::nullopt;
  }
};

TEST_F(NotificationServicesTest, SignedOutReadsDefaultsAndNothingAndWritesNothing) {
  EXPECT_EQ(run(NotificationPrefsService::load()), NotificationPrefs{});
  EXPECT_TRUE(run(NotificationDevicesService::instance().list()).isEmpty());
  for (std::exception_ptr e : {failure(NotificationPrefsService::save({})),
                               failure(NotificationPrefsService::setDiscordDmEnabled(false)),
                               failure(NotificationPrefsService::setDiscordPresenceVisible(false)),
                               failure(NotificationDevicesService::instance().remove(kTomasPhone))}) {
    ASSERT_TRUE(e);
    EXPECT_TRUE(errorText(e).endsWith("Sign in required")) << errorText(e).toStdString();
  }
  EXPECT_TRUE(deviceIds().contains(kTomasPhone));
}

TEST_F(NotificationServicesTest, ARiderListsAndRemovesOnlyTheirOwnDevices) {
  signInAs("rider@demo.qorvane.test");
  QStringList listed;
  for (const NotificationDevice& d : run(NotificationDevicesService::instance().list())) listed << d.id;
  EXPECT_EQ(listed.size(), 2);
  EXPECT_FALSE(listed.contains(kMaraDevice));
  // Another rider's device: the delete matches no row of Tomas's, and says so.
  EXPECT_TRUE(failure(NotificationDevicesService::instance().remove(kMaraDevice)));
  EXPECT_TRUE(deviceIds().contains(kMaraDevice));
  // An id that does not exist is no removal either.
  EXPECT_TRUE(failure(NotificationDevicesService::instance().remove(QStringLiteral("no-such-device"))));
  // The delete names the rider as well as the device and asks for the id back.
  backend.clearRequests();
  EXPECT_FALSE(failure(NotificationDevicesService::instance().remove(kTomasPhone)));
  const FakeRequest del = backend.lastRequest();
  EXPECT_EQ(del.method, "DELETE");
  EXPECT_EQ(del.queryValue(u"rider_id"), "eq." + kTomas);
  EXPECT_EQ(del.queryValue(u"id"), "eq." + kTomasPhone);
  EXPECT_EQ(del.queryValue(u"select"), "id");
  EXPECT_TRUE(del.header("Prefer").contains("return=representation")) << del.header("Prefer").toStdString();
  EXPECT_FALSE(deviceIds().contains(kTomasPhone));
}

TEST_F(NotificationServicesTest, AWriteTheBackendKeptNoRowOfIsAFailure) {
  signInAs("rider@demo.qorvane.test");
  // A backend that answers the upsert without its row: the write did not land.
  backend.failWith(QStringLiteral("/rest/v1/notification_preferences"), 201, "[]", 2);
  EXPECT_TRUE(failure(NotificationPrefsService::save({})));
  EXPECT_TRUE(failure(NotificationPrefsService::setDiscordDmEnabled(true)));
}

TEST_F(NotificationServicesTest, DiscordSwitchesAndPageSavesKeepEachOthersColumns) {
  signInAs("manager@demo.qorvane.test");
  NotificationPrefs p = run(NotificationPrefsService::load());
  EXPECT_EQ(p.discordDmEnabled, true);
  EXPECT_FALSE(failure(NotificationPrefsService::save(p.copyWith({.muteDm = true}))));
  EXPECT_FALSE(failure(NotificationPrefsService::setDiscordPresenceVisible(false)));
  const QJsonObject row = *prefsRow(kMara);
  EXPECT_EQ(row.value("mute_dm"), true);
  EXPECT_EQ(row.value("discord_dm_enabled"), true);
  EXPECT_EQ(row.value("discord_presence_visible"), false);
  EXPECT_TRUE(run(NotificationPrefsService::load()).muteDm);
  // Tomas's row is none of Mara's business: her write with his id is refused.
  QCoro::Task<backend::RestResult> foreign = SupabaseService::client()
                                                 .from(QStringLiteral("notification_preferences"))
                                                 .upsert(QJsonObject{{"rider_id", kTomas}, {"mute_dm", true}})
                                                 .execute();
  EXPECT_TRUE(run(qor::settle(std::move(foreign))).failure);
  EXPECT_EQ(prefsRow(kTomas)->value("mute_dm"), false);
}

}  // namespace
}  // namespace qor::test
