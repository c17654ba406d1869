/*
 * Checks the Discord service against a fake backend, and the shared availability flag on a virtual
 * clock. A service test registers procedure answers or table rows, awaits one call, then looks at
 * the result and often at the requests that reached the backend. Most of those tests sign in
 * first, since some calls act differently without a user. The availability tests swap in a reader
 * that waits until the test answers it, so the moment when a reading starts, ends or goes stale is
 * under their control. The availability is a single shared instance, so it is reset before and
 * after each of them.
 */
#include "app/core/discord/discord_availability.h"
#include "app/core/discord/discord_service.h"
#include "app/core/discord/views/discord_live_builder.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

class DiscordServiceTest : public FakeBackendServiceTest {
 protected:
  SupabaseDiscordService service;
};

// The 250 ids are passed twice, 500 entries in all. Chunks of 100, 100 and 50 show that repeats
// are dropped before the list is split; splitting first would give five chunks of 100.
TEST_F(DiscordServiceTest, RidersLinkedAsksEachIdOnceInChunksOfAHundred) {
  signIn();
  QList<int> chunks;
  backend.onRpc("fn_riders_discord_linked", [&](const QJsonObject& args, const FakeRequest&) {
    const QJsonArray riders = args.value("p_riders").toArray();
    chunks << int(riders.size());
    QJsonArray out;
    // Only ids ending in 7 are reported as linked, which is why r17 reads true and r18 false
    // below.
    for (const QJsonValue& id : riders) out.append(QJsonObject{{"rider_id", id}, {"linked", id.toString().endsWith('7')}});
    return FakeReply::json(out);
  });
  QStringList ids;
  for (int i = 0; i < 250; ++i) ids << QStringLiteral("r%1").arg(i);
  const QHash<QString, bool> linked = await(service.ridersLinked(ids + ids));
  EXPECT_EQ(chunks, (QList<int>{100, 100, 50}));
  EXPECT_EQ(linked.size(), 250);
  EXPECT_TRUE(linked.value(QStringLiteral("r17")));
  EXPECT_FALSE(linked.value(QStringLiteral("r18")));
  // Emptied so that the last check sees only what the empty list sends.
  chunks.clear();
  EXPECT_TRUE(await(service.ridersLinked({})).isEmpty());
  EXPECT_TRUE(chunks.isEmpty()) << "an empty list makes no call";
}

// The delete is filtered by the user's own rider_id, so the row of "other" must survive. The
// second signed-in call matches no row, and that is reported as DiscordUnlinkRefused instead of
// passing as success.
TEST_F(DiscordServiceTest, UnlinkDeletesTheOwnRowAndFailsWhenNoneWent) {
  // Signed out: no call, no failure.
  EXPECT_NO_THROW(await(service.unlink()));
  EXPECT_TRUE(tableRequests("discord_links").isEmpty());

  const QString me = signIn();
  backend.setTable("discord_links", QJsonArray{QJsonObject{{"rider_id", me}}, QJsonObject{{"rider_id", "other"}}});
  EXPECT_NO_THROW(await(service.unlink()));
  EXPECT_EQ(backend.table("discord_links"), (QJsonArray{QJsonObject{{"rider_id", "other"}}}));
  const FakeRequest del = tableRequests("discord_links").last();
  EXPECT_EQ(del.method, "DELETE");
  EXPECT_EQ(del.queryValue(u"rider_id"), QStringLiteral("eq.") + me);
  EXPECT_THROW(await(service.unlink()), DiscordUnlinkRefused) << "no row left to delete";
}

// Tolerance differs by call. The link calls and retryFailed throw on a wrong JSON type, even for
// the text "3" where a number is due. resyncAll accepts a fraction and cuts 12.7 to 12. sendTestDm
// and dmPeer do not throw but give a negative or empty result.
TEST_F(DiscordServiceTest, AnswersOfTheWrongShapeFailTheCall) {
  signIn();
  backend.setRpcResult("fn_discord_my_link", QJsonArray{});
  EXPECT_THROW(await(service.myLink()), RecordFormatError);
  backend.setRpcResult("fn_discord_begin_link", 5);
  EXPECT_THROW(await(service.beginLink()), RecordFormatError);
  backend.setRpcResult("fn_admin_discord_retry_failed", QStringLiteral("3"));
  EXPECT_THROW(await(service.retryFailed()), RecordFormatError);
  backend.setRpcResult("fn_admin_discord_resync_all", 12.7);
  EXPECT_EQ(await(service.resyncAll()), 12);
  backend.setRpcResult("fn_discord_send_test_dm", QStringLiteral("true"));
  EXPECT_FALSE(await(service.sendTestDm())) << "only JSON true";
  backend.setRpcResult("fn_discord_dm_peer", QStringLiteral("https://discord.com/users/1234"));
  EXPECT_FALSE(await(service.dmPeer(QStringLiteral("c1"))));
}

// The token holds characters with a meaning of their own in an address: unescaped, & would start a
// second item and # would move the rest into the fragment. One decoded pair and an empty fragment
// show that it was escaped.
TEST_F(DiscordServiceTest, TheConnectAddressCarriesTheTokenAsOneQueryValue) {
  signIn();
  backend.setRpcResult("fn_discord_begin_link", QStringLiteral("a&b=c+d#e"));
  const QUrl url = await(service.beginLink());
  EXPECT_EQ(url.scheme(), backend.url().scheme());
  EXPECT_EQ(url.host(), backend.url().host());
  EXPECT_EQ(url.port(), backend.url().port());
  EXPECT_EQ(url.path(), QStringLiteral("/functions/v1/discord-link"));
  const QUrlQuery query(url);
  EXPECT_EQ(query.queryItems(QUrl::FullyDecoded),
            (QList<QPair<QString, QString>>{{QStringLiteral("start"), QStringLiteral("a&b=c+d#e")}}));
  EXPECT_TRUE(url.fragment().isEmpty());
}

TEST_F(DiscordServiceTest, TheSwitchesWriteTheUsersPreferencesRow) {
  EXPECT_THROW(await(service.setDmEnabled(true)), Error) << "Sign in required";
  backend.setTable("notification_preferences", QJsonArray{});
  // Makes rider_id the row's identity in the fake table. The two switches below must land in one
  // row, and the second write must leave the column set by the first as it was.
  backend.rest().setPrimaryKey("notification_preferences", {"rider_id"});
  const QString me = signIn();
  await(service.setDmEnabled(false));
  await(service.setPresenceVisible(true));
  const QJsonArray rows = backend.table("notification_preferences");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].toObject().value("rider_id").toString(), me);
  EXPECT_EQ(rows[0].toObject().value("discord_dm_enabled"), QJsonValue(false));
  EXPECT_EQ(rows[0].toObject().value("discord_presence_visible"), QJsonValue(true));
}

// The availability: one reading shared by its callers, fresh 600 s after a
// success and 60 s after a failure, on the monotonic clock.
class DiscordAvailabilityTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    availability().resetForTesting();
    // Each reading is counted when it starts and then waits. The test ends reading n through
    // pending[n], so the stored copy of the Completer must share its state with the local one that
    // is awaited here.
    availability().setReader([this]() -> QCoro::Task<bool> {
      ++reads;
      Completer<bool> answer;
      pending.push_back(answer);
      co_return co_await answer.future();
    });
  }
  void TearDown() override {
    // Lets readings that are still waiting run to their end. It also reaches entries the test has
    // already answered, so a repeated complete has to be accepted.
    for (auto& p : pending) p.complete(false);
    // The reader captures this fixture, so it must not stay in the shared instance after the test.
    availability().resetForTesting();
  }
  static DiscordAvailability& availability() { return DiscordAvailability::instance(); }
  int reads = 0;
  std::vector<Completer<bool>> pending;
};

TEST_F(DiscordAvailabilityTest, SharesOneReadingAndKeepsItFresh) {
  std::optional<bool> first, second;
  // The answers go through parameters: a coroutine lambda's captures die with
  // the lambda, before the reading ends.
  const auto refreshInto = [](std::optional<bool>* out) -> QCoro::Task<> { *out = co_await availability().refresh(); };
  startDetached(refreshInto(&first));
  startDetached(refreshInto(&second));
  EXPECT_EQ(reads, 1) << "two callers during one reading share it";
  int changes = 0;
  QObject context;
  // Connected after both callers have started but before the answer arrives, so the count shows
  // that one shared reading gives one change, not one for each caller.
  QObject::connect(&availability().live(), &Notifier::changed, &context, [&] { ++changes; });
  pending[0].complete(true);
  pumpEvents();
  EXPECT_EQ(first, true);
  EXPECT_EQ(second, true);
  EXPECT_TRUE(availability().live().value());
  EXPECT_EQ(changes, 1);

  clock.advance(std::chrono::seconds(599));
  EXPECT_TRUE(run(availability().refresh()));
  EXPECT_EQ(reads, 1) << "599 s after a success the cached answer";
  // Now exactly 600 s after the success: the limit itself already counts as stale, and reading 2
  // starts.
  clock.advance(std::chrono::seconds(1));
  startDetached(availability().refresh());
  EXPECT_EQ(reads, 2);
  pending[1].fail(std::make_exception_ptr(std::runtime_error("down")));
  pumpEvents();
  EXPECT_FALSE(availability().live().value()) << "a failure counts as not live";
  clock.advance(std::chrono::seconds(59));
  EXPECT_FALSE(run(availability().refresh()));
  EXPECT_EQ(reads, 2);
  clock.advance(std::chrono::seconds(2));
  startDetached(availability().refresh());
  EXPECT_EQ(reads, 3) << "61 s after a failure it reads again";
}

// Each builder runs its function once when created, with the flag false and a null widget as
// result, and once more when the flag turns true. Two builders times two runs give the four
// builds.
TEST_F(DiscordAvailabilityTest, LiveBuildersFollowTheFlagAndShareTheReading) {
  QWidget host;
  int builds = 0;
  const auto builder = [&](QWidget*, bool live) -> QWidget* {
    ++builds;
    return live ? new QLabel(QStringLiteral("Discord")) : nullptr;
  };
  auto* a = new DiscordLiveBuilder(builder, &host);
  auto* b = new DiscordLiveBuilder(builder, &host);
  EXPECT_EQ(reads, 1) << "several builders, one reading";
  EXPECT_EQ(a->current(), nullptr);
  pending[0].complete(true);
  pumpEvents();
  EXPECT_NE(a->current(), nullptr);
  EXPECT_NE(b->current(), nullptr);
  EXPECT_EQ(builds, 4);
}

}  // namespace
}  // namespace qor::test
