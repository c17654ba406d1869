/*
 * Checks the league settings service against a scripted backend, then the presence words, the
 * signed-out behaviour of the status and last-seen services, and the presence and mode colours.
 * Loading settings combines two answers, the stored row and a procedure that reports the transfer
 * window; a bad row is logged and leaves the settings as they were. Saving sends the row and
 * passes a failure on to the caller. The services are shared instances that outlive a test, so
 * state is reset by hand where a later test could see it.
 */
#include "app/core/account/last_seen_service.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/account/user_status_service.h"

#include "lib/base/log.h"
#include "lib/net/net_errors.h"
#include "tests/app/core/backend/scripted_backend_fixture.h"

#include <QJsonDocument>

#include <limits>

using namespace std::chrono_literals;

namespace qor {
namespace {

using test::ScriptedReply;

// A connection that fails outright, so there is no HTTP status or body to read.
ScriptedReply refused() {
  return ScriptedReply::fail(net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("refused")));
}

class LeagueSettingsTest : public test::ScriptedBackendTest {
 protected:
  void SetUp() override {
    ScriptedBackendTest::SetUp();
    // Puts the defaults back before each test, as the instance still holds what the previous test
    // loaded or saved.
    service().settings().setValue({});
  }
  static LeagueSettingsService& service() { return LeagueSettingsService::instance(); }
  // Answers the settings row read and the transfer-window procedure.
  void answer(std::optional<QJsonObject> row, ScriptedReply window) {
    // The handler runs after this function has returned, so it keeps its own copies of the row and
    // the reply. Calling answer() again replaces both answers. A request for anything but the
    // procedure gets the row, or an empty list when there is none.
    http->setHandler([row, window](const net::HttpRequest& r) {
      if (r.url.path().endsWith(QStringLiteral("/rpc/fn_league_transfer_window_open"))) return window;
      return ScriptedReply::json(200, row ? QJsonArray{*row} : QJsonArray{});
    });
  }
};

TEST_F(LeagueSettingsTest, NoDefaultRowKeepsTheDefaultsUnloaded) {
  answer(std::nullopt, ScriptedReply::json(200, true));
  test::run(service().load());
  EXPECT_EQ(service().settings().value(), LeagueSettings{});
  const auto reads = requestsTo(QStringLiteral("/rest/v1/league_settings"));
  ASSERT_EQ(reads.size(), 1);
  // The encoded form shows the star of the select as %2A.
  EXPECT_EQ(reads.first().url.query(QUrl::FullyEncoded), QStringLiteral("select=%2A&id=eq.default"));
}

TEST_F(LeagueSettingsTest, TheProcedureDecidesTheTransferWindowUnlessItFails) {
  // The row says the window is open and the procedure says closed, and the procedure wins. The row
  // has no prize pool, so the default of 5000 stays.
  const QJsonObject row{{"id", "default"}, {"transfer_window_open", true}, {"maintenance_mode", true}};
  answer(row, ScriptedReply::json(200, false));
  test::run(service().load());
  EXPECT_FALSE(service().transferWindowOpen());
  EXPECT_TRUE(service().maintenanceMode());
  EXPECT_EQ(service().settings().value().prizePool, 5000);
  EXPECT_TRUE(service().settings().value().loaded);

  answer(row, refused());
  // The load before left the window closed, so open here must come from the row's own column.
  test::run(service().load());
  EXPECT_TRUE(service().transferWindowOpen());
  // A reply that succeeds but is not a boolean counts as a failed procedure, and the row decides
  // again.
  answer(row, ScriptedReply::json(200, "open"));
  test::run(service().load());
  EXPECT_TRUE(service().transferWindowOpen());
}

TEST_F(LeagueSettingsTest, AWronglyTypedColumnIsLoggedAndChangesNothing) {
  answer(QJsonObject{{"prize_pool", "lots"}}, ScriptedReply::json(200, true));
  LogCapture logs;
  // load() does not throw on a bad row; the log line and the unset loaded flag are the signs of
  // it.
  test::run(service().load());
  EXPECT_FALSE(service().settings().value().loaded);
  EXPECT_TRUE(logs.contains(u"[LeagueSettingsService] load failed: "));
}

// The pool is read as the integer the row holds: exactly past 2^53, and a
// number no 64-bit integer holds fails the read like a wrong type.
TEST_F(LeagueSettingsTest, ThePrizePoolIsAnIntegerInRange) {
  // The row is kept as JSON text so that the JSON parser reads the digits, as it would in a real
  // reply.
  struct Case {
    const char* row;
    std::optional<qint64> pool;  // none: the read fails
  };
  // 9007199254740993 is 2^53 + 1, which a double would turn into ...992. The lowest 64-bit value
  // is accepted, while 9223372036854775808 is one above the highest and fails. 12.5 fails too and
  // is not cut down to 12.
  const Case cases[] = {
      {R"({"prize_pool":7000})", 7000},
      {R"({"prize_pool":9007199254740993})", 9007199254740993LL},
      {R"({"prize_pool":-9223372036854775808})", std::numeric_limits<qint64>::min()},
      {R"({"prize_pool":1e20})", std::nullopt},
      {R"({"prize_pool":-1e20})", std::nullopt},
      {R"({"prize_pool":9223372036854775808})", std::nullopt},
      {R"({"prize_pool":12.5})", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // A failed load changes nothing, so without this reset the loaded flag of an earlier good case
    // would still be set.
    service().settings().setValue({});
    answer(QJsonDocument::fromJson(c.row).object(), ScriptedReply::json(200, true));
    // A new capture for each case, so that a message from an earlier one is not counted.
    LogCapture logs;
    test::run(service().load());
    EXPECT_EQ(service().settings().value().loaded, c.pool.has_value());
    if (c.pool) {
      EXPECT_EQ(service().settings().value().prizePool, *c.pool);
    }
    EXPECT_EQ(logs.contains(u"[LeagueSettingsService] load failed: "), !c.pool);
  }
}

TEST_F(LeagueSettingsTest, SaveAllUpsertsAndMarksTheRecordUnloaded) {
  http->setHandler([](const net::HttpRequest&) { return ScriptedReply::text(201, ""); });
  test::run(service().saveAll(true, 7000));
  const auto& r = http->last();
  EXPECT_EQ(r.method, QByteArray("POST"));
  // This preference turns the insert into an update when the row with the same id already exists.
  EXPECT_TRUE(r.headers.valueOr("Prefer").contains("resolution=merge-duplicates"));
  const QJsonObject body = test::ScriptedHttpClient::jsonBody(r).toObject();
  EXPECT_EQ(body.value("id").toString(), QStringLiteral("default"));
  EXPECT_EQ(body.value("prize_pool").toInt(), 7000);
  EXPECT_EQ(body.value("updated_at").toString(), QStringLiteral("2026-01-01T00:00:00.000Z"));
  // The saved value shows at once, with no read after the POST, but the record does not count as
  // loaded.
  EXPECT_TRUE(service().maintenanceMode());
  EXPECT_FALSE(service().settings().value().loaded);

  http->setHandler([](const net::HttpRequest&) { return ScriptedReply::json(400, QJsonObject{{"message", "no"}}); });
  // Unlike load(), a failed save reaches the caller, and the maintenance mode from the first save
  // stays on.
  EXPECT_ANY_THROW(test::run(service().saveAll(false, 1)));
  EXPECT_TRUE(service().maintenanceMode()) << "a failed save changes nothing";
}

TEST(UserPresenceTest, StatusWordsReadAndWrite) {
  // Several words share one presence, so reading and writing are not mirror images: "busy" is read
  // as busy but written back as "dnd". A word without a presence of its own, such as "training",
  // reads as online.
  const std::pair<const char*, UserPresence> reads[] = {
      {"online", UserPresence::online},   {"away", UserPresence::away},       {"dnd", UserPresence::busy},
      {"busy", UserPresence::busy},       {"offline", UserPresence::offline}, {"invisible", UserPresence::offline},
      {"training", UserPresence::online}, {"", UserPresence::online},
  };
  for (const auto& [word, presence] : reads) EXPECT_EQ(presenceOf(QString::fromLatin1(word)), presence) << word;
  EXPECT_EQ(statusWord(UserPresence::busy), QStringLiteral("dnd"));
}

// Signed out: neither service sends anything.
TEST_F(LeagueSettingsTest, SignedOutStatusAndLastSeenSendNothing) {
  // The chosen presence is kept locally even though nothing is sent. The settings fixture is used
  // here for its scripted client, which records the requests.
  test::run(UserStatusService::instance().persistStatus(UserPresence::busy));
  EXPECT_EQ(UserStatusService::instance().presence().value(), UserPresence::busy);
  test::run(UserStatusService::instance().loadStatus());
  LastSeenService::instance().resetForTesting();
  EXPECT_FALSE(test::run(LastSeenService::instance().touch()));
  EXPECT_TRUE(http->requests().isEmpty());
  // SetUp() resets the league settings but not the presence, so it is put back by hand.
  UserStatusService::instance().presence().setValue(UserPresence::online);
}

}  // namespace
}  // namespace qor

#include "app/core/navigation/app_mode.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_rule_colors.h"

namespace qor {
namespace {

// Compares with the palette's own functions and not with fixed colour values, so the test holds
// whichever palette is active.
TEST(PresenceColourTest, ColoursComeFromTheActivePalette) {
  EXPECT_EQ(presenceColor(UserPresence::online), QorColors::success());
  EXPECT_EQ(presenceColor(UserPresence::away), QorColors::jerseyYellow());
  EXPECT_EQ(presenceColor(UserPresence::busy), QorColors::error());
  EXPECT_EQ(presenceColor(UserPresence::offline), QorColors::textMuted());
  EXPECT_EQ(appModeColor(AppMode::league), QorColors::jerseyYellow());
  EXPECT_EQ(appModeColor(AppMode::admin), QorColors::secondary());
}

}  // namespace
}  // namespace qor
