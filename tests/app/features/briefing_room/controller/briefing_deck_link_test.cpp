// The briefing deck link against a real shared hub on the loopback, with a
// Stream Deck plugin doing the signed handshake, and a context channel the
// test speaks for.
#include "app/features/briefing_room/live/briefing_deck_link.h"

#include "app/features/race_calls/race_calls_api.h"
#include "lib/deck/shared_deck_hub.h"
#include "tests/lib/deck/deck_hub_test_support.h"

#include <QTemporaryDir>

namespace qor::test {
namespace {

using deck::test::DeckPlugin;
using deck::test::kKeyA;

const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");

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

// What the link did with its context channel.
struct ContextSide {
  MeContextChannel::Callback callback;
  QStringList joinedFor;
  int leaves = 0;
};

class TestContextChannel : public MeContextChannel {
 public:
  explicit TestContextChannel(ContextSide* side) : side_(side) {}
  void join(Callback callback, QString userId) override {
    side_->callback = std::move(callback);
    side_->joinedFor.append(userId);
  }
  QCoro::Task<> leave() override {
    ++side_->leaves;
    side_->callback = {};
    co_return;
  }

 private:
  ContextSide* side_;
};

QCoro::Task<> startInto(BriefingDeckLink* link, bool* done) {
  co_await link->start(RaceDayKind::stage, kStage4);
  *done = true;
}

QCoro::Task<> startHandle(deck::DeckHubHandle* handle, std::optional<bool>* out) {
  *out = co_await handle->start();
}

class BriefingDeckLinkTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  void TearDown() override {
    for (auto& link : links) run(link->dispose());
    links.clear();
    if (gate) gate->complete();
    pumpEvents();
    EXPECT_EQ(DeckPressFocus::size(), 0);
  }

  BriefingDeckLink& makeLink(std::optional<QString> userId, bool withHub = true) {
    links.push_back(std::make_unique<BriefingDeckLink>(
        [this](const QString& action) { presses.append(action); }, withHub ? hub.handle() : nullptr,
        std::make_unique<TestContextChannel>(&context), std::move(userId)));
    return *links.back();
  }
  int port() const { return *hub.server()->port(); }
  static QList<QJsonObject> of(const DeckPlugin& plugin, const char* type) {
    QList<QJsonObject> out;
    for (const QJsonObject& m : plugin.received)
      if (m.value(u"type") == QLatin1String(type)) out.append(m);
    return out;
  }
  void press(DeckPlugin& plugin, const char* action) {
    plugin.sendJson({{"type", "press"}, {"action", action}});
  }

  QTemporaryDir dir;
  std::optional<Completer<>> gate;
  deck::SharedDeckHub hub{[this]() -> std::unique_ptr<deck::DeckHubServer> {
    return std::make_unique<GatedServer>([] { return keysA(); }, dir.path(), gate);
  }};
  std::vector<std::unique_ptr<BriefingDeckLink>> links;
  QStringList presses;
  ContextSide context;
};

// Started once: the race is announced, presses reach the briefing while it
// holds the deck press focus, the user's briefing context is relayed, and
// dispose tells the deck the briefing is over.
TEST_F(BriefingDeckLinkTest, PressesAndContextFlowWhileTheBriefingHoldsTheDeck) {
  BriefingDeckLink& link = makeLink(QString("u1"));
  run(link.start(RaceDayKind::stage, kStage4));
  run(link.start(RaceDayKind::stage, kStage4));
  EXPECT_EQ(hub.users(), 1);
  EXPECT_EQ(context.joinedFor, QStringList{"u1"});
  DeckPlugin plugin;
  ASSERT_TRUE(plugin.join(kKeyA, port()));
  ASSERT_EQ(of(plugin, "race").size(), 1) << "started twice, announced once";
  EXPECT_EQ(of(plugin, "race").first(), QJsonObject({{"type", "race"}, {"kind", "stage"}, {"id", kStage4}}));

  // Another owner on top of the focus (a race day opened over the briefing) takes the presses.
  int raceDay = 0;
  press(plugin, "briefing.next");
  ASSERT_TRUE(waitUntil([&] { return presses.size() == 1; }));
  DeckPressFocus::enter(&raceDay);
  press(plugin, "briefing.prev");
  press(plugin, "open.cockpit");
  plugin.settle();
  pumpEvents();
  DeckPressFocus::leave(&raceDay);
  press(plugin, "briefing.hand");
  ASSERT_TRUE(waitUntil([&] { return presses.size() == 2; }));
  plugin.settle();
  EXPECT_EQ(presses, QStringList({"briefing.next", "briefing.hand"}));

  struct Case {
    QJsonObject payload;
    bool relayed;
  };
  const Case cases[] = {
      {{{"v", 1}, {"context", "briefing"}, {"race", kStage4}}, true},
      {{{"v", 1}, {"context", "race"}}, false},
      {{{"v", 1}}, false},
      {{{"v", 1}, {"context", "none"}}, true},
  };
  ASSERT_TRUE(context.callback);
  int relayed = 0;
  for (const Case& c : cases) context.callback(c.payload);
  for (const Case& c : cases) relayed += c.relayed ? 1 : 0;
  ASSERT_TRUE(waitUntil([&] { return of(plugin, "context").size() == relayed; }));
  plugin.settle();
  ASSERT_EQ(of(plugin, "context").size(), relayed);
  EXPECT_EQ(of(plugin, "context")[0].value("payload"), cases[0].payload);
  EXPECT_EQ(of(plugin, "context")[1].value("payload"), cases[3].payload);

  run(link.dispose());
  EXPECT_EQ(hub.users(), 0);
  EXPECT_EQ(context.leaves, 1);
  EXPECT_EQ(DeckPressFocus::size(), 0);
  ASSERT_TRUE(waitUntil([&] { return of(plugin, "context").size() == relayed + 1 || plugin.closed; }));
  if (of(plugin, "context").size() == relayed + 1) {
    EXPECT_EQ(of(plugin, "context").last().value("payload"), QJsonObject({{"v", 1}, {"context", "none"}}));
  }
  run(link.start(RaceDayKind::stage, kStage4));
  EXPECT_EQ(hub.users(), 0) << "a disposed link never starts again";
}

// Disposed while its hub starts: the hub it started is stopped at once, it
// never takes the focus, announces nothing and joins no context channel.
TEST_F(BriefingDeckLinkTest, ALinkDisposedWhileItsHubStartsKeepsNothingStarted) {
  gate.emplace();
  // Another screen holds the hub, so its server outlives the link.
  std::unique_ptr<deck::DeckHubHandle> other = hub.handle();
  std::optional<bool> otherStarted;
  startDetached(startHandle(other.get(), &otherStarted));
  BriefingDeckLink& link = makeLink(QString("u1"));
  bool linkStarted = false;
  startDetached(startInto(&link, &linkStarted));
  EXPECT_EQ(hub.users(), 2);

  run(link.dispose());
  gate->complete();
  ASSERT_TRUE(waitUntil([&] { return linkStarted && otherStarted; }));
  EXPECT_TRUE(*otherStarted);
  ASSERT_TRUE(waitUntil([&] { return hub.users() == 1; }));
  EXPECT_FALSE(link.hubStarted());
  EXPECT_TRUE(context.joinedFor.isEmpty());
  EXPECT_EQ(context.leaves, 0);
  EXPECT_EQ(DeckPressFocus::size(), 0);
  DeckPlugin plugin;
  ASSERT_TRUE(plugin.join(kKeyA, port()));
  plugin.settle();
  EXPECT_EQ(plugin.types(), QStringList({"challenge", "welcome"})) << "no race, no context was ever sent";
  run(other->stop());
  EXPECT_EQ(hub.users(), 0);
}

// Without a signed-in user the race is still announced but no context
// channel is joined; without a hub nothing starts and dispose only leaves.
TEST_F(BriefingDeckLinkTest, WithoutAUserOrAHubTheLinkDoesWhatItCan) {
  BriefingDeckLink& signedOut = makeLink(std::nullopt);
  run(signedOut.start(QString("stage"), kStage4));
  EXPECT_TRUE(signedOut.hubStarted());
  EXPECT_FALSE(signedOut.contextJoined());
  DeckPlugin plugin;
  ASSERT_TRUE(plugin.join(kKeyA, port()));
  EXPECT_EQ(of(plugin, "race").size(), 1);
  run(signedOut.dispose());
  EXPECT_EQ(context.leaves, 0);

  BriefingDeckLink& noHub = makeLink(QString("u1"), false);
  run(noHub.start(RaceDayKind::stage, kStage4));
  EXPECT_TRUE(noHub.isStarted());
  EXPECT_FALSE(noHub.hubStarted());
  EXPECT_TRUE(context.joinedFor.isEmpty());
  run(noHub.dispose());
  EXPECT_EQ(hub.users(), 0);
}

}  // namespace
}  // namespace qor::test
