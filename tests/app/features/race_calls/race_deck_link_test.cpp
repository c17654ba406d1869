// The race deck link against a real shared hub on the loopback (with a
// Stream Deck plugin doing the signed handshake) and the local backend for
// the user's deck channel and the deck service.
#include "app/features/race_calls/race_calls_api.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_socket.h"
#include "lib/deck/shared_deck_hub.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/lib/deck/deck_hub_test_support.h"

#include <QJsonArray>
#include <QTemporaryDir>

namespace qor::test {
namespace {

using deck::test::DeckPlugin;
using deck::test::kKeyA;

const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
const QString kCleo = QStringLiteral("50000000-0000-4000-8000-000000000002");
const QString kElin = QStringLiteral("50000000-0000-4000-8000-000000000004");

// A server whose start waits for the test before it binds.
class GatedServer : public deck::DeckHubServer {
 public:
  GatedServer(deck::DeckHubKeyLoader keys, QString folder, std::optional<Completer<>> gate)
      : DeckHubServer(std::move(keys), std::move(folder)), gate_(std::move(gate)) {}
  QCoro::Task<bool> start() override {
    if (gate_) {
      const Completer<> wait = *gate_;
      co_await wait;
    }
    co_return co_await DeckHubServer::start();
  }

 private:
  std::optional<Completer<>> gate_;
};

QCoro::Task<QList<deck::DeckHubKey>> keysA() {
  co_return QList<deck::DeckHubKey>{kKeyA};
}

QCoro::Task<> startInto(deck::DeckHubHandle* handle, std::optional<bool>* out) {
  *out = co_await handle->start();
}

QCoro::Task<> startLinkInto(RadeVaziLink* link, bool* done) {
  co_await link->start(RaceDayKind::stage, kStage4);
  *done = true;
}

// The user's deck channel, counting what it handed to the link (so a test
// knows an event that changed nothing has arrived) and keeping its status.
class CountingChannel : public DeckMeChannel {
 public:
  CountingChannel(int* count, RaceCallFeedStatus* status) : count_(count), status_(status) {}
  void join(EventCallback onEvent, StatusCallback onStatus, QString riderId) override {
    int* count = count_;
    RaceCallFeedStatus* status = status_;
    inner_.join(
        [onEvent, count](const QString& event, const QJsonObject& payload) {
          onEvent(event, payload);
          ++*count;
        },
        [onStatus, status](RaceCallFeedStatus s) {
          *status = s;
          onStatus(s);
        },
        std::move(riderId));
  }
  QCoro::Task<> leave() override { return inner_.leave(); }

 private:
  SupabaseDeckMeChannel inner_;
  int* count_;
  RaceCallFeedStatus* status_;
};

// The deck service, answering each selection report only when the test says.
class HeldDeckApi : public SupabaseDeckApi {
 public:
  QCoro::Task<> appSelect(std::optional<QString> rk) override { return held(this, std::move(rk)); }
  // Answers the report in flight, if any.
  void answer() {
    if (auto gate = std::exchange(open, std::nullopt)) gate->complete();
  }

  QList<std::optional<QString>> calls;
  int inFlight = 0;
  int mostInFlight = 0;
  std::optional<Completer<>> open;

 private:
  static QCoro::Task<> held(HeldDeckApi* api, std::optional<QString> rk) {
    api->calls.append(rk);
    api->mostInFlight = std::max(api->mostInFlight, ++api->inFlight);
    const Completer<> gate;
    api->open = gate;
    co_await gate;
    --api->inFlight;
  }
};

class RaceDeckLinkTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    loadDemoLeague();
  }
  void TearDown() override {
    for (auto& link : links) run(link->dispose());
    links.clear();
    if (gate) gate->complete();
    settle();
    run(SupabaseService::client().realtime().removeAllChannels());
    settle();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }

  RadeVaziLink& makeLink(std::optional<QString> riderId) {
    links.push_back(std::make_unique<RadeVaziLink>(
        std::make_unique<CountingChannel>(&deckMeEvents, &deckMeStatus), hub.handle(),
        [this, n = links.size()](const QString& action) { presses.append(QString::number(n) + ':' + action); },
        riderId));
    return *links.back();
  }
  RadeVaziLink& startLink(std::optional<QString> riderId) {
    RadeVaziLink& link = makeLink(std::move(riderId));
    run(link.start(RaceDayKind::stage, kStage4));
    return link;
  }
  int port() const { return *hub.server()->port(); }
  // The plugin's messages of a type after the handshake, in order.
  static QList<QJsonObject> of(const DeckPlugin& plugin, const char* type) {
    QList<QJsonObject> out;
    for (const QJsonObject& m : plugin.received)
      if (m.value(u"type") == QLatin1String(type)) out.append(m);
    return out;
  }
  QList<QJsonValue> reported() const {
    QList<QJsonValue> out;
    for (const FakeRequest& r : backend.requestsTo(QStringLiteral("/functions/v1/deck-api/app/select")))
      out.append(r.json().toObject().value(u"rk"));
    return out;
  }
  QString deckMeTopic() const { return QStringLiteral("realtime:deck-me:") + *riderId(); }
  static std::optional<QString> riderId() { return currentDeckUserId(); }
  void joinedDeckMe() {
    // Live: the join was answered, so what is broadcast now is delivered.
    ASSERT_TRUE(waitUntil([&] { return deckMeStatus == RaceCallFeedStatus::live; }));
    EXPECT_EQ(backend.realtime().subscriberCount(deckMeTopic()), 1);
  }

  QTemporaryDir dir;
  std::optional<Completer<>> gate;
  deck::SharedDeckHub hub{[this]() -> std::unique_ptr<deck::DeckHubServer> {
    return std::make_unique<GatedServer>([] { return keysA(); }, dir.path(), gate);
  }};
  // Broadcasts on the user's deck channel, once the link has handled all of them.
  void deckMe(const char* event, const QJsonObject& payload) {
    const int before = deckMeEvents;
    backend.realtime().broadcast(deckMeTopic(), QString::fromLatin1(event), payload);
    ASSERT_TRUE(waitUntil([&] { return deckMeEvents > before; }));
  }

  std::vector<std::unique_ptr<RadeVaziLink>> links;
  QStringList presses;
  int deckMeEvents = 0;
  RaceCallFeedStatus deckMeStatus = RaceCallFeedStatus::idle;
};

TEST_F(RaceDeckLinkTest, SelectionsTravelOneWayFromEachSource) {
  signInAs("manager@demo.qorvane.test");
  RadeVaziLink& link = startLink(riderId());
  joinedDeckMe();
  DeckPlugin plugin;
  ASSERT_TRUE(plugin.join(kKeyA, port()));
  ASSERT_EQ(of(plugin, "race").size(), 1);
  EXPECT_EQ(of(plugin, "race").first(), QJsonObject({{"type", "race"}, {"kind", "stage"}, {"id", kStage4}}));

  // The call pad: to the deck clients and to the deck service.
  link.selection().setValue(kCleo);
  ASSERT_TRUE(plugin.waitForMessages(4));
  EXPECT_EQ(of(plugin, "select").last().value(u"rk"), kCleo);
  ASSERT_TRUE(waitFor([&] { return reported().size() == 1; }));
  EXPECT_EQ(reported().last(), kCleo);

  // A deck client: to the call pad and the deck service, never back to the deck
  // (the service hears at most one report a gap, so the wait lets virtual time run).
  plugin.sendJson({{"type", "select"}, {"rk", kElin}});
  ASSERT_TRUE(waitUntil([&] { return link.selection().value() == kElin; }));
  ASSERT_TRUE(waitFor([&] { return reported().size() == 2; }));
  EXPECT_EQ(reported().last(), kElin);
  plugin.settle();
  EXPECT_EQ(of(plugin, "select").size(), 1);

  // Another device, on the deck channel: to the call pad and the deck, not to the service.
  deckMe("select", {{"rk", kCleo}});
  EXPECT_EQ(link.selection().value(), kCleo);
  ASSERT_TRUE(plugin.waitForMessages(5));
  EXPECT_EQ(of(plugin, "select").last().value(u"rk"), kCleo);
  settle();
  EXPECT_EQ(reported().size(), 2);

  // The same value again, from any side, goes nowhere.
  deckMe("select", {{"rk", kCleo}});
  plugin.sendJson({{"type", "select"}, {"rk", kCleo}});
  link.selection().setValue(kCleo);
  plugin.settle();
  settle();
  EXPECT_EQ(of(plugin, "select").size(), 2);
  EXPECT_EQ(reported().size(), 2);

  // Clearing in the app sends null both ways.
  link.selection().setValue(std::nullopt);
  ASSERT_TRUE(plugin.waitForMessages(6));
  EXPECT_TRUE(of(plugin, "select").last().value(u"rk").isNull());
  ASSERT_TRUE(waitFor([&] { return reported().size() == 3; }));
  EXPECT_TRUE(reported().last().isNull());
}

// One report at a time, the newest waiting selection next; no spacing
// between them beyond the answer of the one in flight.
TEST_F(RaceDeckLinkTest, ADeckStreamingSelectionsReachesTheServiceOneAtATimeNewestNext) {
  HeldDeckApi api;
  DeckApi::setInstanceForTesting(&api);
  struct Restore {
    ~Restore() { DeckApi::setInstanceForTesting(nullptr); }
  } restore;
  signInAs("manager@demo.qorvane.test");
  RadeVaziLink& link = startLink(riderId());
  DeckPlugin plugin;
  ASSERT_TRUE(plugin.join(kKeyA, port()));
  auto rider = [](int i) { return QStringLiteral("rk-%1").arg(i); };
  auto streamFromDeck = [&](int first, int last) {
    for (int i = first; i <= last; ++i) plugin.sendJson({{"type", "select"}, {"rk", rider(i)}});
    ASSERT_TRUE(waitUntil([&] { return link.selection().value() == rider(last); }));
  };

  // Five at once: the first goes out, the rest wait for it; only the newest of them follows, at once.
  ASSERT_NO_FATAL_FAILURE(streamFromDeck(1, 5));
  EXPECT_EQ(api.calls, (QList<std::optional<QString>>{rider(1)}));
  api.answer();
  settle();
  EXPECT_EQ(api.calls, (QList<std::optional<QString>>{rider(1), rider(5)})) << "no wait after the answer";

  // Each selection answered at once goes out at once, however quickly they come.
  const int before = static_cast<int>(api.calls.size());
  api.answer();
  settle();
  for (int i = 0; i < 5; ++i) {
    ASSERT_NO_FATAL_FAILURE(streamFromDeck(100 + i, 100 + i));
    settle();
    api.answer();
    settle();
  }
  EXPECT_EQ(static_cast<int>(api.calls.size()) - before, 5);
  EXPECT_EQ(api.calls.last(), rider(104));
  EXPECT_EQ(api.mostInFlight, 1);

  // A change still waiting when the race screen goes is sent, not lost.
  ASSERT_NO_FATAL_FAILURE(streamFromDeck(200, 200));
  ASSERT_NO_FATAL_FAILURE(streamFromDeck(201, 201));
  api.answer();
  run(link.dispose());
  settle();
  EXPECT_EQ(api.calls.last(), rider(201));
  api.answer();
  settle();
}

TEST_F(RaceDeckLinkTest, DeckChannelSelectionsOfTheWrongShapeAreIgnored) {
  signInAs("manager@demo.qorvane.test");
  RadeVaziLink& link = startLink(riderId());
  joinedDeckMe();
  struct Case {
    QJsonObject payload;
    std::optional<QString> after;
  };
  const Case cases[] = {
      {{{"rk", kCleo}}, kCleo},
      {{{"rk", 7}}, kCleo},  // a number is no rider key
      {{{"rk", QJsonArray{kElin}}}, kCleo},
      {{{"rk", QJsonValue::Null}}, std::nullopt},  // null clears
      {{{"rk", kElin}}, kElin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QJsonDocument(c.payload).toJson(QJsonDocument::Compact).toStdString());
    deckMe("select", c.payload);
    EXPECT_EQ(link.selection().value(), c.after);
  }
  // A self test press is not a selection.
  deckMe("selftest", {{"rk", kCleo}});
  EXPECT_EQ(link.selection().value(), kElin);
}

TEST_F(RaceDeckLinkTest, PressesGoToTheLinkThatTookTheDeckLast) {
  signInAs("manager@demo.qorvane.test");
  RadeVaziLink& first = startLink(riderId());
  RadeVaziLink& second = startLink(riderId());
  EXPECT_EQ(hub.users(), 2);
  DeckPlugin plugin;
  ASSERT_TRUE(plugin.join(kKeyA, port()));

  plugin.sendJson({{"type", "press"}, {"action", "open.cockpit"}});
  ASSERT_TRUE(waitUntil([&] { return !presses.isEmpty(); }));
  plugin.settle();
  EXPECT_EQ(presses, QStringList({"1:open.cockpit"}));

  run(second.dispose());
  EXPECT_EQ(hub.users(), 1);
  plugin.sendJson({{"type", "press"}, {"action", "open.briefing"}});
  ASSERT_TRUE(waitUntil([&] { return presses.size() == 2; }));
  plugin.settle();
  EXPECT_EQ(presses, QStringList({"1:open.cockpit", "0:open.briefing"}));
  EXPECT_TRUE(DeckPressFocus::has(&first));
  run(first.dispose());
  EXPECT_EQ(DeckPressFocus::size(), 0);
}

TEST_F(RaceDeckLinkTest, ALinkDisposedWhileItsHubStartsTakesNothing) {
  signInAs("manager@demo.qorvane.test");
  gate.emplace();
  // Another screen holds the hub, so its server outlives the link.
  std::unique_ptr<deck::DeckHubHandle> briefing = hub.handle();
  std::optional<bool> briefingStarted;
  startDetached(startInto(briefing.get(), &briefingStarted));
  RadeVaziLink& link = makeLink(riderId());
  bool linkStarted = false;
  startDetached(startLinkInto(&link, &linkStarted));
  EXPECT_EQ(hub.users(), 2);

  run(link.dispose());
  gate->complete();
  ASSERT_TRUE(waitUntil([&] { return linkStarted && briefingStarted; }));
  EXPECT_TRUE(*briefingStarted);
  EXPECT_EQ(hub.users(), 1);
  EXPECT_EQ(DeckPressFocus::size(), 0);
  DeckPlugin plugin;
  ASSERT_TRUE(plugin.join(kKeyA, port()));
  plugin.settle();
  EXPECT_EQ(plugin.types(), QStringList({"challenge", "welcome"}));  // no "race" was ever sent
  run(briefing->stop());
  EXPECT_EQ(hub.users(), 0);
}

TEST_F(RaceDeckLinkTest, ASignedOutLinkAnnouncesTheRaceButCallsNoBackend) {
  ASSERT_FALSE(currentDeckUserId());
  RadeVaziLink& link = startLink(currentDeckUserId());
  DeckPlugin plugin;
  ASSERT_TRUE(plugin.join(kKeyA, port()));
  EXPECT_EQ(of(plugin, "race").size(), 1);

  link.selection().setValue(kCleo);
  plugin.sendJson({{"type", "select"}, {"rk", kElin}});
  ASSERT_TRUE(waitUntil([&] { return link.selection().value() == kElin; }));
  run(link.dispose());
  settle();
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/functions/v1/deck-api/app/select")).isEmpty());
  for (const FakeRealtime::Frame& f : backend.realtime().frames())
    EXPECT_FALSE(f.topic.startsWith(u"realtime:deck-me:")) << f.text.toStdString();
}

TEST_F(RaceDeckLinkTest, OnlyTheUserJoinsTheirDeckChannel) {
  signInAs("manager@demo.qorvane.test");
  const QString mine = *riderId();
  struct Case {
    QString riderId;
    RaceCallFeedStatus status;
  };
  const Case cases[] = {
      {mine, RaceCallFeedStatus::live},
      {QStringLiteral("60000000-0000-4000-8000-000000000002"), RaceCallFeedStatus::unavailable},
  };
  for (const Case& c : cases) {
    SupabaseDeckMeChannel channel;
    QList<RaceCallFeedStatus> statuses;
    channel.join(
        {}, [&](RaceCallFeedStatus s) { statuses.append(s); }, c.riderId);
    ASSERT_TRUE(waitUntil([&] { return statuses.size() == 2; })) << c.riderId.toStdString();
    EXPECT_EQ(statuses.first(), RaceCallFeedStatus::connecting);
    EXPECT_EQ(statuses.last(), c.status) << c.riderId.toStdString();
    run(channel.leave());
  }
}

}  // namespace
}  // namespace qor::test
