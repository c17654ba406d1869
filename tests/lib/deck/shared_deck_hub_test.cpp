/*
 * Checks how handles share a single hub server: the first start makes it, later starts join it,
 * and the stop of the last holder ends it. The fixture gives SharedDeckHub a factory that counts
 * the servers made and can hold back or fail their start. Tests launch starts without waiting,
 * look at the user count while the gate is shut, then complete the gate and compare the answers.
 * The factory reads the fixture's fields at each call, so they must be set before the start that
 * makes the server.
 */
#include "lib/deck/shared_deck_hub.h"
#include "lib/base/log.h"
#include "tests/lib/deck/deck_hub_test_support.h"

#include <QFile>

namespace qor::deck::test {
namespace {

// A server whose start waits for the test, or throws, before it binds.
class GatedServer : public DeckHubServer {
 public:
  GatedServer(DeckHubKeyLoader keys, std::optional<QString> folder, std::optional<Completer<>> gate, bool throws)
      : DeckHubServer(std::move(keys), std::move(folder)), gate_(std::move(gate)), throws_(throws) {}

  QCoro::Task<bool> start() override {
    // The gate comes before the throw: with both set, the start hangs until the test completes the
    // gate and then fails, so several handles can already be waiting when the error comes.
    if (gate_) {
      const Completer<> wait = *gate_;
      co_await wait;
    }
    if (throws_) throw Error(QStringLiteral("StateError"), QStringLiteral("no socket"));
    co_return co_await DeckHubServer::start();
  }

 private:
  std::optional<Completer<>> gate_;
  bool throws_;
};

// Runs a task on without waiting for it; its answer lands in the returned slot.
template <class T>
QCoro::Task<> into(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> out) {
  // Both parameters are taken by value, because this coroutine can outlive its caller. The slot is
  // filled after the await, so an empty slot means there is no answer yet.
  out->emplace(co_await std::move(task));
}
std::shared_ptr<std::optional<bool>> launch(QCoro::Task<bool> task) {
  auto out = std::make_shared<std::optional<bool>>();
  // The task runs up to its first suspension right here, so counts may be checked straight after
  // launch. Callers write **a: once through the pointer, once through the optional.
  startDetached(into(std::move(task), out));
  return out;
}

class SharedDeckHubTest : public DeckHubTest {
 protected:
  // The factory uses fields declared below it, which are not yet initialised while this member is
  // constructed; it may run only once the fixture is complete.
  SharedDeckHub shared{[this]() -> std::unique_ptr<DeckHubServer> {
    ++made;
    return std::make_unique<GatedServer>([this] { return fetchKeys(); },
                                         noFolder ? std::nullopt : std::optional<QString>(dir.path()), startGate,
                                         throwOnStart);
  }};
  int made = 0;
  bool noFolder = false;
  bool throwOnStart = false;
  std::optional<Completer<>> startGate;
};

TEST_F(SharedDeckHubTest, HandlesShareOneServerThatStopsWithTheLast) {
  auto race = shared.handle();
  auto briefing = shared.handle();
  ASSERT_TRUE(qor::test::run(race->start()));
  ASSERT_TRUE(qor::test::run(briefing->start()));
  ASSERT_TRUE(qor::test::run(race->start()));  // already holding: no second place
  EXPECT_EQ(made, 1);
  EXPECT_EQ(shared.users(), 2);
  // Copied while the server lives, since server() is null after the last stop and the path is
  // still needed to check that the file is gone.
  const QString file = *shared.server()->discoveryFile();

  qor::test::run(race->stop());
  qor::test::run(race->stop());  // once is enough
  EXPECT_EQ(shared.users(), 1);
  ASSERT_TRUE(shared.server());
  EXPECT_TRUE(shared.server()->port());
  EXPECT_FALSE(qor::test::run(race->start()));  // a stopped handle stays stopped

  auto never = shared.handle();
  // A handle that never started holds no place, so its stop must leave the count at 1.
  qor::test::run(never->stop());
  EXPECT_EQ(shared.users(), 1);

  qor::test::run(briefing->stop());
  EXPECT_EQ(shared.users(), 0);
  EXPECT_FALSE(shared.server());
  EXPECT_FALSE(QFile::exists(file));

  // The next start is a new run with a server of its own.
  auto later = shared.handle();
  // A new handle is needed because the stopped ones refuse to start again.
  EXPECT_TRUE(qor::test::run(later->start()));
  EXPECT_EQ(made, 2);
}

TEST_F(SharedDeckHubTest, StartsThatOverlapShareOneStartAndItsAnswer) {
  struct Case {
    const char* name;
    bool noFolder;
    bool throws;
    bool answer;
  };
  for (const Case& c : {Case{"listens", false, false, true}, Case{"no folder", true, false, false},
                        Case{"start throws", false, true, false}}) {
    LogCapture logs;
    // The three rounds share one fixture, so the counter starts afresh. Each round ends with no
    // users and no server, which is why the next one makes exactly one again.
    made = 0;
    noFolder = c.noFolder;
    throwOnStart = c.throws;
    // A fresh gate for each round, as the previous one is already complete and would let the start
    // straight through.
    startGate = Completer<>();
    auto first = shared.handle();
    auto second = shared.handle();
    const auto a = launch(first->start());
    const auto b = launch(second->start());
    // Both starts are held at this point: the second has joined the first's server and already
    // counts as a user.
    EXPECT_EQ(made, 1) << c.name;
    EXPECT_EQ(shared.users(), 2) << c.name;
    startGate->complete();
    ASSERT_TRUE(qor::test::waitUntil([&] { return a->has_value() && b->has_value(); })) << c.name;
    EXPECT_EQ(**a, c.answer) << c.name;
    EXPECT_EQ(**b, c.answer) << c.name;
    // A failed start gives back the places of both handles, so the count drops from 2 to 0 without
    // a stop.
    EXPECT_EQ(shared.users(), c.answer ? 2 : 0) << c.name;
    EXPECT_EQ(shared.server() != nullptr, c.answer) << c.name;
    // The missing folder also answers false but leaves no such line; a thrown error is logged and
    // turned into false, not passed on to the handles.
    EXPECT_EQ(logs.contains(u"[DeckHub] start: StateError: no socket"), c.throws) << c.name;
    qor::test::run(first->stop());
    // Stopping after a failed start must not take the count below 0.
    qor::test::run(second->stop());
    EXPECT_EQ(shared.users(), 0) << c.name;
  }
}

TEST_F(SharedDeckHubTest, AHandleStoppedDuringItsStartGivesItsPlaceBack) {
  auto running = shared.handle();
  // No gate is set yet, so this start runs through.
  ASSERT_TRUE(qor::test::run(running->start()));

  // Alone: the start it waited for ends, and so does the run it began.
  qor::test::run(running->stop());
  startGate = Completer<>();
  auto alone = shared.handle();
  const auto answer = launch(alone->start());
  // The stop has to finish while the start is still held, since the gate opens only on the next
  // line.
  qor::test::run(alone->stop());
  startGate->complete();
  ASSERT_TRUE(qor::test::waitUntil([&] { return answer->has_value(); }));
  EXPECT_FALSE(**answer);
  EXPECT_EQ(shared.users(), 0);
  EXPECT_FALSE(shared.server());

  // Beside a handle that waits for the same start: the count goes back to that one.
  startGate = Completer<>();
  auto holder = shared.handle();
  auto quitter = shared.handle();
  const auto held = launch(holder->start());
  const auto late = launch(quitter->start());
  // The count goes from 2 to 1. The server still comes up for the holder, yet the quitter's start
  // answers false because it has given up its place.
  qor::test::run(quitter->stop());
  startGate->complete();
  ASSERT_TRUE(qor::test::waitUntil([&] { return held->has_value() && late->has_value(); }));
  EXPECT_TRUE(**held);
  EXPECT_FALSE(**late);
  EXPECT_EQ(shared.users(), 1);
}

TEST_F(SharedDeckHubTest, HandlesHearClientsOnlyWhileTheyHoldTheHub) {
  auto holder = shared.handle();
  auto idle = shared.handle();
  QStringList heardByHolder;
  QStringList heardByIdle;
  QObject::connect(holder.get(), &DeckHubHandle::message,
                   [&](const DeckHubMessage& m) { heardByHolder.append(m.data.value("action").toString()); });
  QObject::connect(idle.get(), &DeckHubHandle::message,
                   [&](const DeckHubMessage& m) { heardByIdle.append(m.data.value("action").toString()); });
  ASSERT_TRUE(qor::test::run(holder->start()));
  // Hides the fixture's port, which startHub would fill; this test starts through a handle
  // instead.
  const int port = *shared.server()->port();

  DeckPlugin plugin;
  ASSERT_TRUE(plugin.join(kKeyA, port));
  holder->send(QStringLiteral("select"), {{QStringLiteral("rk"), QStringLiteral("r9")}});
  // Must go nowhere, as this handle holds no place. The plugin then has challenge, welcome and one
  // select, three messages in all, and the last one carries r9.
  idle->send(QStringLiteral("select"), {{QStringLiteral("rk"), QStringLiteral("nobody")}});
  plugin.sendText(R"({"type":"press","action":"open.hud"})");
  ASSERT_TRUE(qor::test::waitUntil([&] { return !heardByHolder.isEmpty(); }));
  ASSERT_TRUE(plugin.waitForMessages(3));
  EXPECT_EQ(plugin.received.last().value("rk").toString(), QStringLiteral("r9"));
  EXPECT_EQ(heardByHolder, QStringList{"open.hud"});
  EXPECT_TRUE(heardByIdle.isEmpty());

  // A user change reaches the running server.
  shared.userChanged();
  ASSERT_TRUE(plugin.waitClosed());
  // 1008 is the WebSocket close code for a policy violation.
  EXPECT_EQ(plugin.closeCode, 1008);
}

}  // namespace
}  // namespace qor::deck::test
