/*
 * Runs a real hub on the loopback address and talks to it through raw sockets and DeckPlugin
 * clients: admission of connections, handshakes, the lock after repeated failures, message
 * traffic, re-reading and revoking of keys, user change and stop. Two kinds of time are at work.
 * The hub's limits follow the fixture's clock, which the tests move by hand, while socket traffic
 * needs the event loop, so they wait with waitUntil, waitClosed or settle. The fixture's keys,
 * fetches, failFetch and gate play the backend's key list.
 */
#include "lib/base/log.h"
#include "tests/lib/deck/deck_hub_test_support.h"

#include <QSignalSpy>

namespace qor::deck::test {
namespace {

using namespace std::chrono_literals;
using DeckHubServerTest = DeckHubTest;

const QString kNonce(32, QLatin1Char('1'));

// The rk alone is as long as the cap, so the JSON around it takes the whole text past it.
QString oversizeText() {
  return QStringLiteral("{\"type\":\"select\",\"rk\":\"") + QString(kDeckHubMaxMessageChars, QLatin1Char('r')) +
         QStringLiteral("\"}");
}

TEST_F(DeckHubServerTest, RequestsThatMustNotReachTheHubGetTheirStatusBeforeAnyUpgrade) {
  startHub();
  struct Case {
    const char* name;
    QByteArray request;
    int status;
  };
  // The last case is a good request with a query; it shows that the 4xx answers come from what is
  // wrong in the others.
  const QList<Case> cases{
      {"wrong path", upgradeRequest("/other"), 404},
      {"no upgrade", "GET /qor-deck HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 404},
      {"web page", upgradeRequest("/qor-deck", "Origin: https://example.com\r\n"), 403},
      {"malformed", "GET /qor-deck HTTP/1.1\r\nbroken\r\n\r\n", 400},
      {"accepted", upgradeRequest("/qor-deck?v=1"), 101},
  };
  for (const Case& c : cases) EXPECT_EQ(httpStatus(port, c.request), c.status) << c.name;
}

TEST_F(DeckHubServerTest, AConnectionThatNeverFinishesItsRequestHeadIsClosedAfterTenSeconds) {
  startHub();
  QTcpSocket slow;
  slow.connectToHost(QStringLiteral("127.0.0.1"), port);
  ASSERT_TRUE(qor::test::waitUntil([&] { return slow.state() == QAbstractSocket::ConnectedState; }));
  // The blank line that would end the head is left out, so the hub keeps waiting for more.
  slow.write("GET /qor-deck HTTP/1.1\r\nHost: 127.0.0.1\r\n");
  slow.flush();
  // Lets the hub take in the connection before the clock moves; its ten seconds should be running
  // from here.
  qor::test::pumpEvents();
  clock.advance(9s);
  qor::test::pumpEvents();
  EXPECT_EQ(slow.state(), QAbstractSocket::ConnectedState);
  // 9 s and 2 s make 11 s, past the limit of 10 s.
  clock.advance(2s);
  EXPECT_TRUE(qor::test::waitUntil([&] { return slow.state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(DeckHubServerTest, NinthConnectionGets429UntilTheSweepClosesStaleOnes) {
  startHub();
  DeckPlugin joined;
  ASSERT_TRUE(joined.join(kKeyA, port));
  std::vector<std::unique_ptr<DeckPlugin>> silent;
  // Seven silent connections and the joined one fill the eight places.
  for (int i = 0; i < 7; ++i) {
    silent.push_back(std::make_unique<DeckPlugin>());
    ASSERT_TRUE(silent.back()->open(port)) << i;
  }
  EXPECT_EQ(httpStatus(port, upgradeRequest("/qor-deck")), 429);

  // Silent for more than 10 s: their places are free again.
  clock.advance(11s);
  // This request does two things: it makes the hub sweep the seven stale connections, and then it
  // takes one of the freed places.
  EXPECT_EQ(httpStatus(port, upgradeRequest("/qor-deck")), 101);
  for (const auto& p : silent) {
    ASSERT_TRUE(p->waitClosed());
    EXPECT_EQ(p->closeCode, 1008);
  }
  // The joined client is just as old, but the sweep takes unfinished handshakes only.
  EXPECT_FALSE(joined.closed);
}

// No timer ends an unfinished handshake: the next upgrade request sweeps a
// connection that is more than 10 s old.
TEST_F(DeckHubServerTest, AnUnfinishedHandshakeIsClosedAtTheNextUpgradeAfterTenSeconds) {
  startHub();
  DeckPlugin joined;
  ASSERT_TRUE(joined.join(kKeyA, port));
  struct Case {
    const char* name;
    // True for a plugin that
    bool hello;  // said hello and got its challenge, but never answered it
  };
  const Case cases[] = {{"silent", false}, {"challenged", true}};
  for (const Case& c : cases) {
    DeckPlugin plugin;
    ASSERT_TRUE(plugin.open(port)) << c.name;
    if (c.hello) {
      plugin.hello(kKeyA.prefix);
      ASSERT_TRUE(plugin.challenge()) << c.name;
    }
    // Past the limit, but the clock alone closes nothing; the request below is what sets off the
    // sweep.
    clock.advance(11s);
    plugin.settle();
    EXPECT_FALSE(plugin.closed) << c.name << ": no request came that could sweep it";
    EXPECT_EQ(httpStatus(port, upgradeRequest("/qor-deck")), 101) << c.name;
    ASSERT_TRUE(plugin.waitClosed()) << c.name;
    EXPECT_EQ(plugin.closeCode, 1008) << c.name;
  }
  // The challenged one counted one failure; two more in a row would lock A, one does not.
  DeckPlugin again;
  EXPECT_TRUE(again.join(kKeyA, port));
  // Far beyond the ten seconds: a client that has finished its handshake is not bound by them.
  clock.advance(30s);
  joined.settle();
  EXPECT_FALSE(joined.closed);
  EXPECT_FALSE(again.closed);
}

TEST_F(DeckHubServerTest, NineRequestsAtOnceAdmitEight) {
  startHub();
  std::vector<std::unique_ptr<QTcpSocket>> sockets;
  for (int i = 0; i < 9; ++i) {
    sockets.push_back(std::make_unique<QTcpSocket>());
    sockets.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
  }
  // The nine are connected before the first one writes, so their requests reach the hub close
  // together and compete for the places.
  ASSERT_TRUE(qor::test::waitUntil([&] {
    return std::all_of(sockets.begin(), sockets.end(),
                       [](const auto& s) { return s->state() == QAbstractSocket::ConnectedState; });
  }));
  for (const auto& s : sockets) s->write(upgradeRequest("/qor-deck"));
  QMap<int, int> statuses;
  QList<QByteArray> answers(9);
  // An answer may come in pieces. Each is gathered until its first line is whole, as the status is
  // read from that line.
  ASSERT_TRUE(qor::test::waitUntil([&] {
    for (int i = 0; i < 9; ++i) answers[i] += sockets[i]->readAll();
    return std::all_of(answers.begin(), answers.end(), [](const QByteArray& a) { return a.contains("\r\n"); });
  }));
  // In "HTTP/1.1 101 ..." the second word is the status. Which socket gets the 429 is left open;
  // the test counts.
  for (const QByteArray& a : answers) ++statuses[a.split(' ').value(1).toInt()];
  EXPECT_EQ(statuses, (QMap<int, int>{{101, 8}, {429, 1}}));
}

TEST_F(DeckHubServerTest, BadHandshakesAreClosedWith1008) {
  startHub();
  struct Case {
    const char* name;
    std::function<void(DeckPlugin&)> act;
    // Whether the plugin gets as far as a challenge before it is closed.
    bool challenged;
    // 1008 is the hub's refusal. A frame beyond the socket's own cap ends with 1009, message too
    // big, instead.
    int code = 1008;
  };
  const QList<Case> cases{
      {"hello of protocol 2",
       [](DeckPlugin& p) {
         // Prefix and nonce are good here, so the protocol number alone is the reason for the
         // refusal.
         p.sendJson({{"type", "hello"}, {"protocol", 2}, {"prefix", kKeyA.prefix}, {"nonce_p", kNonce}});
       },
       false},
      {"unknown prefix", [](DeckPlugin& p) { p.hello(QStringLiteral("deck_zzzz")); }, false},
      {"binary frame", [](DeckPlugin& p) { p.sendBinary("{\"type\":\"hello\"}"); }, false},
      {"oversize frame", [](DeckPlugin& p) { p.sendText(oversizeText()); }, false},
      {"frame past the socket's cap", [](DeckPlugin& p) { p.sendText(QString(70000, QLatin1Char('x'))); }, false, 1009},
      {"not JSON", [](DeckPlugin& p) { p.sendText(QStringLiteral("hello")); }, false},
      {"bad MAC",
       [](DeckPlugin& p) {
         p.hello(kKeyA.prefix);
         ASSERT_TRUE(p.challenge());
         // Right in length and digits but not the MAC of this challenge, so it fails in the
         // comparison and not in the parsing.
         p.auth(QString(64, QLatin1Char('0')));
       },
       true},
      {"second hello",
       [](DeckPlugin& p) {
         p.hello(kKeyA.prefix);
         ASSERT_TRUE(p.challenge());
         // After the challenge an auth is due; a second hello does not start the handshake over.
         p.hello(kKeyA.prefix);
       },
       true},
  };
  for (const Case& c : cases) {
    DeckPlugin plugin;
    ASSERT_TRUE(plugin.open(port)) << c.name;
    c.act(plugin);
    ASSERT_TRUE(plugin.waitClosed()) << c.name;
    EXPECT_EQ(plugin.closeCode, c.code) << c.name;
    EXPECT_EQ(plugin.types(), c.challenged ? QStringList{"challenge"} : QStringList{}) << c.name;
    // Each bad connection here failed once at most, which locks nothing: A still joins.
    if (c.challenged) {
      DeckPlugin good;
      // The join also sets A's failure count back to zero, so the two challenged cases do not add
      // up.
      EXPECT_TRUE(good.join(kKeyA, port)) << c.name;
    }
  }
}

TEST_F(DeckHubServerTest, ThreeFailuresInARowLockThePrefixForAMinute) {
  startHub();
  // Each failure uses a connection of its own, so the count has to belong to the prefix. A failed
  // ASSERT leaves this lambda, not the test.
  auto failAfterChallenge = [&](const std::function<void(DeckPlugin&)>& wrong) {
    DeckPlugin p;
    ASSERT_TRUE(p.open(port));
    p.hello(kKeyA.prefix);
    ASSERT_TRUE(p.challenge());
    wrong(p);
    ASSERT_TRUE(p.waitClosed());
  };
  auto badMac = [](DeckPlugin& p) { p.auth(QString(64, QLatin1Char('0'))); };
  auto binary = [](DeckPlugin& p) { p.sendBinary("x"); };
  auto oversize = [](DeckPlugin& p) { p.sendText(oversizeText()); };
  // Locked means that a hello with the right prefix is closed with 1008 and gets no challenge.
  auto locked = [&] {
    DeckPlugin p;
    EXPECT_TRUE(p.open(port));
    p.hello(kKeyA.prefix);
    EXPECT_TRUE(p.waitClosed());
    return p.types().isEmpty() && p.closeCode == 1008;
  };

  // A success between failures starts the count again.
  failAfterChallenge(badMac);
  // The count for A runs 1, 2, back to 0 at the join, then 1 and 2 again, so there is no lock
  // before the "nope" below.
  failAfterChallenge(binary);
  DeckPlugin good;
  ASSERT_TRUE(good.join(kKeyA, port));
  failAfterChallenge(oversize);
  failAfterChallenge(badMac);
  DeckPlugin stillOpen;
  ASSERT_TRUE(stillOpen.open(port));
  // Has its challenge before the lock falls, so its wrong answer can be the third failure.
  stillOpen.hello(kKeyA.prefix);
  ASSERT_TRUE(stillOpen.challenge());

  // The third failure in a row locks; the lock holds for 60 s.
  stillOpen.auth(QStringLiteral("nope"));
  ASSERT_TRUE(stillOpen.waitClosed());
  EXPECT_TRUE(locked());
  clock.advance(59s);
  EXPECT_TRUE(locked());
  // 61 s after the lock. The refused tries in between did not make it longer, or this join would
  // fail.
  clock.advance(2s);
  DeckPlugin after;
  EXPECT_TRUE(after.join(kKeyA, port));
}

TEST_F(DeckHubServerTest, AfterTheWelcomeOnlyGoodMessagesReachTheAppAndBadOnesAreIgnored) {
  startHub();
  QList<DeckHubMessage> got;
  QObject::connect(hub.get(), &DeckHubServer::message, [&](const DeckHubMessage& m) { got.append(m); });
  DeckPlugin plugin;
  ASSERT_TRUE(plugin.join(kKeyA, port));
  // Four bad messages go first: too long, binary, rk of the wrong type, unknown action. Messages
  // on one connection arrive in order, so once the three good ones are in, the bad ones have been
  // dealt with.
  plugin.sendText(oversizeText());
  plugin.sendBinary("{\"type\":\"select\"}");
  plugin.sendText(R"({"type":"select","rk":42})");
  plugin.sendText(R"({"type":"press","action":"open.cokpit"})");
  plugin.sendText(R"({"type":"select"})");
  plugin.sendText(R"({"type":"press","action":"open.cockpit"})");
  plugin.sendText(QStringLiteral(R"({"type":"selftest","label":")") + QString(60, QLatin1Char('l')) + "\"}");
  ASSERT_TRUE(qor::test::waitUntil([&] { return got.size() >= 3; }));
  EXPECT_EQ(got, (QList<DeckHubMessage>{{"select", {{"rk", QJsonValue::Null}}},
                                        {"press", {{"action", "open.cockpit"}}},
                                        {"selftest", {{"label", QString(60, QLatin1Char('l'))}}}}));
  // After the welcome a bad message is dropped, while during the handshake it would have closed
  // the connection.
  EXPECT_FALSE(plugin.closed);
}

TEST_F(DeckHubServerTest, OnlyTheFiveAppTypesAreSentAndOnlyToAuthenticatedClients) {
  startHub();
  DeckPlugin joined;
  ASSERT_TRUE(joined.join(kKeyA, port));
  DeckPlugin waiting;
  // Connected but without a hello, so it should get nothing of what is sent next.
  ASSERT_TRUE(waiting.open(port));
  hub->send(QStringLiteral("welcome"), {});
  hub->send(QStringLiteral("challenge"), {});
  hub->send(QStringLiteral("numbers"), {{QStringLiteral("n"), 3}});
  // The three are the challenge and welcome of its own handshake, then numbers; the two sends
  // before that went nowhere.
  ASSERT_TRUE(joined.waitForMessages(3));
  EXPECT_EQ(joined.received.last(), (QJsonObject{{"type", "numbers"}, {"n", 3}}));
  waiting.hello(kKeyA.prefix);
  ASSERT_TRUE(waiting.challenge());
  // The challenge is the first thing this client sees, so numbers was not sent to it while it
  // waited.
  EXPECT_EQ(waiting.types(), QStringList{"challenge"});
}

TEST_F(DeckHubServerTest, ARevokedKeyStopsWorkingOnceTheListIsTenSecondsOld) {
  LogCapture logs;
  startHub();
  DeckPlugin live;
  ASSERT_TRUE(live.join(kKeyA, port));
  EXPECT_EQ(fetches, 1);

  // Within 10 s of the last fetch the list answers, known prefix or not.
  keys = {};
  clock.advance(5s);
  DeckPlugin unknown;
  ASSERT_TRUE(unknown.open(port));
  unknown.hello(kKeyB.prefix);
  // The list is 5 s old, so the unknown prefix is refused from it without a fetch.
  ASSERT_TRUE(unknown.waitClosed());
  EXPECT_EQ(fetches, 1);

  // Older than that, every hello fetches again: the revoked key is refused
  // and the client that joined with it is dropped.
  clock.advance(6s);
  DeckPlugin late;
  ASSERT_TRUE(late.open(port));
  late.hello(kKeyA.prefix);
  ASSERT_TRUE(late.waitClosed());
  EXPECT_EQ(late.types(), QStringList{});
  EXPECT_EQ(fetches, 2);
  ASSERT_TRUE(live.waitClosed());
  EXPECT_EQ(live.closeCode, 1008);

  // A failed fetch keeps the list it had, and says why in the log.
  keys = {kKeyA};
  clock.advance(11s);
  failFetch = true;
  DeckPlugin offline;
  ASSERT_TRUE(offline.open(port));
  offline.hello(kKeyA.prefix);
  ASSERT_TRUE(offline.waitClosed());
  EXPECT_EQ(fetches, 3);
  EXPECT_TRUE(logs.contains(u"[DeckHub] keys: "));
  // The captured log covers the whole run, fetches and refusals included, and no key hash may
  // appear in it.
  for (const QString& line : logs.lines()) {
    EXPECT_FALSE(line.contains(kKeyA.hash)) << line.toStdString();
    EXPECT_FALSE(line.contains(kKeyB.hash)) << line.toStdString();
  }
}

TEST_F(DeckHubServerTest, WhileAClientHoldsAKeyTheListIsReadAgainEveryMinute) {
  keys = {kKeyA, kKeyB};
  startHub();
  DeckPlugin a;
  ASSERT_TRUE(a.join(kKeyA, port));
  DeckPlugin b;
  ASSERT_TRUE(b.join(kKeyB, port));
  EXPECT_EQ(fetches, 1);

  // A revoked on another computer: no hello comes, yet within a minute it is out.
  keys = {kKeyB};
  clock.advance(59s);
  a.settle();
  EXPECT_EQ(fetches, 1);
  EXPECT_FALSE(a.closed);
  // The 60th second since the join brings the second read.
  clock.advance(1s);
  ASSERT_TRUE(a.waitClosed());
  EXPECT_EQ(a.closeCode, 1008);
  EXPECT_EQ(fetches, 2);
  b.settle();
  EXPECT_FALSE(b.closed);

  // A failed read keeps the list: B goes on.
  failFetch = true;
  clock.advance(60s);
  // Nothing closes on a failed read, so the test waits for the fetch itself before it looks at B.
  EXPECT_TRUE(qor::test::waitUntil([&] { return fetches == 3; }));
  b.settle();
  EXPECT_FALSE(b.closed);

  // With nobody left holding a key the reading stops.
  failFetch = false;
  keys = {};
  // The fourth read finds no keys and drops B, the last client.
  clock.advance(60s);
  ASSERT_TRUE(b.waitClosed());
  EXPECT_EQ(fetches, 4);
  // Time enough for five more reads if the minute timer were still running.
  clock.advance(std::chrono::minutes(5));
  qor::test::pumpEvents();
  EXPECT_EQ(fetches, 4);
}

TEST_F(DeckHubServerTest, ARevokedKeysSessionsCloseAtOnceAndItsPrefixStaysOut) {
  keys = {kKeyA, kKeyB};
  startHub();
  DeckPlugin a;
  ASSERT_TRUE(a.join(kKeyA, port));
  DeckPlugin b;
  ASSERT_TRUE(b.join(kKeyB, port));
  // Stopped halfway through its handshake, to show that a revocation also reaches clients that
  // have not joined yet.
  DeckPlugin challenged;
  ASSERT_TRUE(challenged.open(port));
  challenged.hello(kKeyA.prefix);
  ASSERT_TRUE(challenged.challenge());

  hub->revokeKey(kKeyA.prefix);
  ASSERT_TRUE(a.waitClosed());
  EXPECT_EQ(a.closeCode, 1008);
  ASSERT_TRUE(challenged.waitClosed());
  EXPECT_EQ(challenged.closeCode, 1008);
  EXPECT_EQ(fetches, 1);  // at once, not at a later read
  b.settle();
  EXPECT_FALSE(b.closed);

  // A list read before the revocation reached the backend still names A: it stays out.
  clock.advance(11s);
  // The fixture's list still holds A, and at 11 s this hello makes the hub fetch it. The hub has
  // to remember the revocation, or the fresh list would let A in again.
  DeckPlugin late;
  ASSERT_TRUE(late.open(port));
  late.hello(kKeyA.prefix);
  ASSERT_TRUE(late.waitClosed());
  EXPECT_EQ(late.types(), QStringList{});
  EXPECT_EQ(fetches, 2);
  b.settle();
  EXPECT_FALSE(b.closed);
}

TEST_F(DeckHubServerTest, HellosDuringAFetchShareItAndWaitForItsAnswer) {
  startHub();
  DeckPlugin first;
  ASSERT_TRUE(first.join(kKeyA, port));
  clock.advance(11s);
  // Holds the coming fetch open until the test completes it, which gives both hellos time to
  // arrive during it.
  gate = Completer<>();
  keys = {};
  DeckPlugin second;
  DeckPlugin third;
  ASSERT_TRUE(second.open(port));
  ASSERT_TRUE(third.open(port));
  second.hello(kKeyA.prefix);
  third.hello(kKeyA.prefix);
  ASSERT_TRUE(qor::test::waitUntil([&] { return fetches == 2; }));
  // Gives a wrong early challenge time to arrive; the old list still has A and would have produced
  // one.
  third.settle();
  EXPECT_EQ(third.types(), QStringList{});  // not answered from the old list meanwhile
  gate->complete();
  ASSERT_TRUE(second.waitClosed());
  ASSERT_TRUE(third.waitClosed());
  // Both were refused by the same answer, without a fetch of their own.
  EXPECT_EQ(fetches, 2);
  EXPECT_TRUE(third.types().isEmpty());
}

TEST_F(DeckHubServerTest, AUserChangeDropsKeysClientsAndKeptMessages) {
  startHub();
  // Kept for replay; the last check shows that the next user's client does not get it.
  hub->send(QStringLiteral("race"), {{QStringLiteral("kind"), QStringLiteral("stage")}, {QStringLiteral("id"), 4}});
  DeckPlugin a;
  ASSERT_TRUE(a.join(kKeyA, port));

  // A fetch for the user before that ends after the change stores nothing.
  clock.advance(11s);
  // Keeps the old user's fetch unanswered across the change of user.
  gate = Completer<>();
  DeckPlugin pending;
  ASSERT_TRUE(pending.open(port));
  pending.hello(kKeyA.prefix);
  ASSERT_TRUE(qor::test::waitUntil([&] { return fetches == 2; }));

  hub->userChanged();
  ASSERT_TRUE(a.waitClosed());
  EXPECT_EQ(a.closeCode, 1008);
  ASSERT_TRUE(pending.waitClosed());
  // The old fetch ends only now, after the change.
  gate->complete();
  // Without a gate the next fetch answers straight away.
  gate.reset();

  keys = {kKeyB};
  DeckPlugin again;
  ASSERT_TRUE(again.open(port));
  again.hello(kKeyA.prefix);
  ASSERT_TRUE(again.waitClosed());
  EXPECT_EQ(again.types(), QStringList{});
  // Had the late answer been stored, its list would count as fresh and there would be no third
  // fetch.
  EXPECT_EQ(fetches, 3);

  DeckPlugin b;
  ASSERT_TRUE(b.join(kKeyB, port));
  b.settle();
  // No race follows the welcome: the old user's message is gone.
  EXPECT_EQ(b.types(), (QStringList{"challenge", "welcome"}));
}

TEST_F(DeckHubServerTest, StopClosesClientsWith1001AndEndsTheStream) {
  startHub();
  // Watches from before the stop, so that the single signal is counted.
  QSignalSpy closed(hub.get(), &DeckHubServer::streamClosed);
  DeckPlugin plugin;
  ASSERT_TRUE(plugin.join(kKeyA, port));
  qor::test::run(hub->stop());
  ASSERT_TRUE(plugin.waitClosed());
  EXPECT_EQ(plugin.closeCode, 1001);
  EXPECT_FALSE(hub->port());
  EXPECT_FALSE(hub->isStreamOpen());
  EXPECT_EQ(closed.count(), 1);
  // A stopped hub does not start again.
  EXPECT_FALSE(qor::test::run(hub->start()));
}

}  // namespace
}  // namespace qor::deck::test
