/*
 * Checks how feature flags move between three places: the stored copy in the preferences, the
 * server's answer and the debug overrides. loadCached applies the stored copy, refresh asks the
 * server, applies the answer and stores it, and isOn reads the result with an override taking
 * precedence. The HTTP replies are scripted.
 */
#include "app/core/config/app_flags.h"

#include "lib/base/log.h"
#include "lib/net/net_errors.h"
#include "tests/app/core/backend/scripted_backend_fixture.h"

namespace qor {
namespace {

using test::ScriptedReply;

class AppFlagsTest : public test::ScriptedBackendTest {
 protected:
  // AppFlags is one shared instance and its overrides are shared too, so both are emptied before
  // and after a test. Otherwise a flag set in one test would still be on in the next.
  void SetUp() override {
    ScriptedBackendTest::SetUp();
    flags().flags().setValue({});
    AppFlags::debugOverrides().clear();
  }
  void TearDown() override {
    AppFlags::debugOverrides().clear();
    flags().flags().setValue({});
    ScriptedBackendTest::TearDown();
  }
  static AppFlags& flags() { return AppFlags::instance(); }
};

TEST_F(AppFlagsTest, EveryFlagIsOffWithAnEmptyStoreAndNoNetwork) {
  http->setHandler([](const net::HttpRequest&) {
    return ScriptedReply::fail(net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("refused")));
  });
  // The capture has to exist before the refresh whose log line it is to hold.
  LogCapture logs;
  test::run(flags().loadCached());
  test::run(flags().refresh());
  for (const auto& info : appFlagInfos()) EXPECT_FALSE(flags().isOn(info.flag)) << info.key.toStdString();
  EXPECT_TRUE(logs.contains(u"[AppFlags] refresh failed (keeping the last values): "));
  // A failed refresh must not write a stored copy, not even an empty one.
  EXPECT_FALSE(prefs.contains(AppFlags::prefsKey()));
}

TEST_F(AppFlagsTest, StoredFlagsApplyBeforeAnyAnswer) {
  prefs.setString(AppFlags::prefsKey(), QStringLiteral("{\"ds_live\": true}"));
  test::run(flags().loadCached());
  EXPECT_TRUE(flags().isOn(AppFlag::dsLive));
  EXPECT_TRUE(http->requests().isEmpty());

  // Broken JSON leaves the flag loaded a moment ago switched on; it is not taken as an empty set.
  prefs.setString(AppFlags::prefsKey(), QStringLiteral("{not json"));
  test::run(flags().loadCached());
  EXPECT_TRUE(flags().isOn(AppFlag::dsLive)) << "a bad stored copy changes nothing";
}

TEST_F(AppFlagsTest, RefreshKeepsOnlyBooleansStoresTheAnswerAndNotifiesOnce) {
  http->setHandler([](const net::HttpRequest&) {
    return ScriptedReply::json(200, QJsonObject{{"ds_live", "yes"}, {"briefing_room", true}});
  });
  int changes = 0;
  QObject context;  // ends the connection with the test
  QObject::connect(&flags().flags(), &Notifier::changed, &context, [&] { ++changes; });
  test::run(flags().refresh());
  test::run(flags().refresh());
  // Both refreshes reach the server, but the second brings the same value and so does not notify
  // again. The text "yes" is dropped, not read as true, and is missing from the stored copy as
  // well.
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(flags().isOn(AppFlag::briefingRoom));
  EXPECT_FALSE(flags().isOn(AppFlag::dsLive));
  EXPECT_EQ(prefs.getString(AppFlags::prefsKey()), QStringLiteral("{\"briefing_room\":true}"));
  const auto calls = requestsTo(QStringLiteral("/rest/v1/rpc/fn_app_flags"));
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls.first().method, QByteArray("POST"));
  EXPECT_EQ(calls.first().body, QByteArray("{}"));
}

// An answer that is no object counts as one without flags: it clears the values and overwrites the
// stored copy. A failed request differs, as it keeps the last values.
TEST_F(AppFlagsTest, AListAnswerClearsEveryFlagAndStoresAnEmptyObject) {
  flags().flags().setValue({{"ds_live", true}});
  http->setHandler([](const net::HttpRequest&) { return ScriptedReply::json(200, QJsonArray{1, 2}); });
  test::run(flags().refresh());
  EXPECT_FALSE(flags().isOn(AppFlag::dsLive));
  EXPECT_EQ(prefs.getString(AppFlags::prefsKey()), QStringLiteral("{}"));
}

TEST_F(AppFlagsTest, AnOverrideWinsOverTheServer) {
  flags().flags().setValue({{"ds_live", true}});
  AppFlags::debugOverrides().insert(AppFlag::dsLive, false);
  EXPECT_FALSE(flags().isOn(AppFlag::dsLive));
}

TEST(AppFlagInfoTest, FlagsKeepTheirOrderKeysAndTexts) {
  QStringList keys;
  for (const auto& info : appFlagInfos()) keys << info.key;
  EXPECT_EQ(keys, (QStringList{"zwift_fetcher_live", "invite_link_live", "team_page_live", "short_team_link_live",
                               "ds_live", "briefing_room", "logo_intro"}));
  EXPECT_EQ(appFlagInfo(AppFlag::dsLive).description,
            QStringLiteral("The race-day \"Live cockpit\" button and practice mode. Turn on once the broadcaster sends "
                           "live frames."));
}

}  // namespace
}  // namespace qor
