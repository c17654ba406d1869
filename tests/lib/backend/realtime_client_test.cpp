/*
 * Drives a realtime client over local sockets against a fake server that records the frames it
 * gets, and checks what goes out on the wire, what each channel is told and when connections open,
 * close or come back. Timers follow a clock the tests move by hand, while socket traffic takes
 * real time. So a test moves the clock to fire a heartbeat or a retry, then waits for a frame or
 * status before moving it again. Subscribing opens the shared socket, and the channel join follows
 * on it. Several tests hold replies back or stop the server answering to reach states that a
 * normal exchange passes through too quickly.
 */
#include "tests/lib/backend/realtime_test_fixture.h"

#include "lib/base/log.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>

using namespace std::chrono_literals;

namespace qor::backend::test {
namespace {

using State = RealtimeClient::ConnectionState;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class RealtimeClientTest : public RealtimeFixture {};

TEST_F(RealtimeClientTest, ConnectsOnFirstSubscribeWithKeyAndVersionAndSendsTheExactJoinFrame) {
  RealtimeChannel* ch = client->channel(QStringLiteral("room"));
  ch->onPostgresChanges(QStringLiteral("INSERT"), QStringLiteral("public"), QStringLiteral("notifications"),
                        QStringLiteral("rider_id=eq.r1"), &context, [](const PostgresChange&) {});
  EXPECT_EQ(client->connectionState(), State::Disconnected);  // nothing before a subscribe

  subscribe(ch);
  ASSERT_TRUE(waitFor([&] { return log(ch).has(RealtimeStatus::Subscribed); }));

  // Stops the test on a mismatch, because the next lines index the list.
  ASSERT_EQ(fake.requestUrls().size(), 1);
  EXPECT_EQ(fake.requestUrls()[0].path(), QStringLiteral("/realtime/v1/websocket"));
  EXPECT_EQ(fake.requestUrls()[0].query(), QStringLiteral("apikey=pk-test&vsn=1.0.0"));

  const auto joins = fake.frames(QStringLiteral("phx_join"));
  ASSERT_EQ(joins.size(), 1);
  // The whole text is compared, not the parsed JSON, so the order of keys counts. QJsonObject
  // writes its keys sorted, which is why access_token comes before config, but the outer frame
  // runs topic, event, payload, ref, join_ref and so does not follow that order. A join uses its
  // own ref as join_ref, here 1 for the first frame of the client.
  EXPECT_EQ(
      joins[0].text,
      QStringLiteral(
          R"({"topic":"realtime:room","event":"phx_join","payload":{"access_token":"pk-test","config":{"broadcast":)"
          R"({"ack":false,"self":false},"postgres_changes":[{"event":"INSERT","filter":"rider_id=eq.r1","schema":"public",)"
          R"("table":"notifications"}],"presence":{"enabled":true,"key":""},"private":false}},"ref":"1","join_ref":"1"})"));
  EXPECT_EQ(ch->joinRef(), QStringLiteral("1"));
  EXPECT_EQ(ch->state(), RealtimeChannel::State::Joined);
}

// The socket library's calls, counted on their way through.
struct CountedSockets {
  // Static because the replacement create captures nothing, yet must reach the real table and the
  // counter.
  static inline const realtime_socket::Calls* real = nullptr;
  static inline int creates = 0;
  // Copies the real table and swaps only create, so the other calls go straight to the library. It
  // dereferences real, which must be set first.
  static realtime_socket::Calls calls() {
    realtime_socket::Calls c = *real;
    c.create = [](RealtimeSocketEvents events, QObject* parent) {
      ++creates;
      return real->create(std::move(events), parent);
    };
    return c;
  }
};

TEST_F(RealtimeClientTest, TheSocketIsCreatedOnTheFirstSubscribeAndSharedByLaterOnes) {
  QString error;
  CountedSockets::real = realtime_socket::calls(&error);
  ASSERT_NE(CountedSockets::real, nullptr) << error.toStdString();
  // Statics outlive a test, so a repeated run in the same process would otherwise start from the
  // old count.
  CountedSockets::creates = 0;
  // Static so that the table whose address is handed over next outlives the test body; the
  // fixture's client is torn down only after the body returns.
  static const realtime_socket::Calls counted = CountedSockets::calls();
  realtime_socket::setCallsForTesting(&counted);

  RealtimeChannel* a = client->channel(QStringLiteral("a"));
  RealtimeChannel* b = client->channel(QStringLiteral("b"));
  a->onBroadcast(QStringLiteral("x"), &context, [](const QJsonObject&) {});
  client->setAuth(QStringLiteral("token"));
  // Lets queued work run, so that a socket created late through the event loop would be caught
  // too.
  qor::test::pumpEvents();
  EXPECT_EQ(CountedSockets::creates, 0) << "channels, handlers and tokens alone create no socket";
  EXPECT_EQ(fake.connectionCount(), 0);

  subscribe(a);
  // There is no wait before this check: the socket has to be created within the subscribe call
  // itself.
  EXPECT_EQ(CountedSockets::creates, 1);
  ASSERT_TRUE(waitFor([&] { return log(a).has(RealtimeStatus::Subscribed); }));
  subscribe(b);
  ASSERT_TRUE(waitFor([&] { return log(b).has(RealtimeStatus::Subscribed); }));
  // The second channel joined over the open socket, so both the count of created sockets and the
  // server's count of connections stay at one.
  EXPECT_EQ(CountedSockets::creates, 1);
  EXPECT_EQ(fake.connectionCount(), 1);
}

TEST_F(RealtimeClientTest, WithoutTheSocketLibraryAJoinFailsLikeAnUnreachableServer) {
  // A path that does not exist makes loading fail, so no connection can be attempted at all.
  realtime_socket::setLibraryForTesting(QStringLiteral("/nonexistent/qor_realtime_socket"));
  LogCapture logs;
  RealtimeChannel* ch = client->channel(QStringLiteral("a"));
  subscribe(ch);
  // Even with no library the client first reports Connecting. The failure comes later through the
  // event loop, so a caller sees the same sequence as with a server that does not answer.
  EXPECT_EQ(client->connectionState(), State::Connecting);
  ASSERT_TRUE(waitFor([&] { return log(ch).has(RealtimeStatus::ChannelError); }));
  EXPECT_EQ(client->connectionState(), State::Disconnected);
  EXPECT_TRUE(logs.contains(u"[Realtime] no realtime socket: ")) << logs.lines().join(u'\n').toStdString();
  // It retries with back-off, as after a lost connection, until told to stop.
  auto attempts = [&] { return logs.lines().filter(QStringLiteral("no realtime socket")).size(); };
  EXPECT_EQ(attempts(), 1);
  // One second is the first back-off step. The second attempt shows up as a second log line, since
  // no connection reaches the fake server to be counted.
  clock.advance(1s);
  ASSERT_TRUE(waitFor([&] { return attempts() == 2; }));
  client->disconnect();
  EXPECT_EQ(client->connectionState(), State::Disconnected);
  // Far beyond the longest back-off step of 10 s, so a retry timer left running by disconnect
  // would have fired.
  clock.advance(60s);
  qor::test::pumpEvents();
  EXPECT_EQ(client->connectionState(), State::Disconnected);
  EXPECT_EQ(attempts(), 2);
  EXPECT_EQ(fake.connectionCount(), 0);
}

TEST_F(RealtimeClientTest, JoinCarriesEveryChannelOption) {
  ChannelOptions o;
  o.broadcastSelf = true;
  o.broadcastAck = true;
  o.presenceKey = QStringLiteral("rider-7");
  o.isPrivate = true;
  // Too large for 32 bits, so the expected text also shows that the value is written out in full
  // as an integer.
  o.replaySinceMs = 1767225600123;
  o.replayLimit = 25;
  o.presenceEnabled = false;
  join(QStringLiteral("race:1"), o);
  const auto joins = fake.frames(QStringLiteral("phx_join"));
  ASSERT_EQ(joins.size(), 1);
  // The replay settings sit inside broadcast. A join without them leaves the replay object out, as
  // the exact frame in the first test shows.
  EXPECT_EQ(QJsonDocument(joins[0].payload.value(QStringLiteral("config")).toObject()).toJson(QJsonDocument::Compact),
            QByteArray(R"({"broadcast":{"ack":true,"replay":{"limit":25,"since":1767225600123},"self":true},)"
                       R"("postgres_changes":[],"presence":{"enabled":false,"key":"rider-7"},"private":true})"));
  EXPECT_EQ(joins[0].topic, QStringLiteral("realtime:race:1"));
}

TEST_F(RealtimeClientTest, SocketUrlEncodesTheKey) {
  config.projectUrl = QUrl(QStringLiteral("https://abc.example.co/"));
  config.publishableKey = QStringLiteral("pk+/=&x");
  RealtimeClient c(config);
  // The https scheme turns into wss, and the trailing slash of the project URL does not double up.
  // The key's reserved characters must be escaped: a raw & would end the apikey value early, and a
  // raw + can be read as a space. So + / = & become %2B %2F %3D %26.
  EXPECT_EQ(c.socketUrl().toString(QUrl::FullyEncoded),
            QStringLiteral("wss://abc.example.co/realtime/v1/websocket?apikey=pk%2B%2F%3D%26x&vsn=1.0.0"));
}

TEST_F(RealtimeClientTest, RepliesAreMatchedByRef) {
  // Keeps the server silent on this join, so the test can send both replies itself in a chosen
  // order.
  fake.queueJoinReply(QStringLiteral("realtime:room"), qor::test::FakeRealtime::JoinReply::noReply());
  RealtimeChannel* ch = client->channel(QStringLiteral("room"));
  subscribe(ch);
  ASSERT_TRUE(waitFrames(QStringLiteral("phx_join"), 1));

  // A refusal for another ref is not this join's answer; the real one follows.
  fake.sendRaw(QStringLiteral("realtime:room"), QStringLiteral("phx_reply"),
               {{"status", "error"}, {"response", QJsonObject{{"reason", "Unauthorized: not yours"}}}},
               QStringLiteral("99"), QStringLiteral("99"));
  fake.sendRaw(QStringLiteral("realtime:room"), QStringLiteral("phx_reply"),
               {{"status", "ok"}, {"response", QJsonObject{{"postgres_changes", QJsonArray{}}}}}, ch->joinRef(),
               ch->joinRef());
  // Waits for any status rather than for Subscribed. The refusal travels first on the same
  // connection, so if it were taken for the answer, ChannelError would end the wait and fail the
  // comparison below.
  ASSERT_TRUE(waitFor([&] { return !log(ch).statuses.isEmpty(); }));
  EXPECT_EQ(log(ch).statuses, QList<RealtimeStatus>{RealtimeStatus::Subscribed});
}

TEST_F(RealtimeClientTest, SetAuthSendsTheTokenToEveryJoinedChannelAndLaterJoinsCarryIt) {
  LogCapture logs;
  RealtimeChannel* a = join(QStringLiteral("a"));
  RealtimeChannel* b = join(QStringLiteral("b"));

  client->setAuth(QStringLiteral("jwt-secret-1"));
  // An extra frame from this call may not be seen by the next wait, but it would break the exact
  // total of five further down.
  client->setAuth(QStringLiteral("jwt-secret-1"));  // unchanged: nothing to send
  ASSERT_TRUE(waitFrames(QStringLiteral("access_token"), 2));

  RealtimeChannel* c = join(QStringLiteral("c"));
  EXPECT_EQ(
      fake.frames(QStringLiteral("realtime:c"), QStringLiteral("phx_join"))[0].payload.value("access_token").toString(),
      QStringLiteral("jwt-secret-1"));

  client->setAuth(QString());  // signed out: back to the key
  // Two frames from the first token plus three from signing out, since c has joined by now. The
  // join of c adds none, because it carried the token in its own payload.
  ASSERT_TRUE(waitFrames(QStringLiteral("access_token"), 5));

  const auto tokens = fake.frames(QStringLiteral("access_token"));
  ASSERT_EQ(tokens.size(), 5);
  // Channels are served in the order they were created: a and b for the first token, then a, b and
  // c for the return to the key. Each frame must carry the join ref of its own channel.
  const QList<RealtimeChannel*> order{a, b, a, b, c};
  QSet<QString> refs;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(tokens[i].topic, order[i]->topic());
    EXPECT_EQ(tokens[i].joinRef, order[i]->joinRef());
    EXPECT_EQ(tokens[i].payload, (QJsonObject{{"access_token", i < 2 ? "jwt-secret-1" : "pk-test"}}));
    refs.insert(tokens[i].ref);
  }
  // A set drops duplicates, so five entries mean that no two pushes shared a ref.
  EXPECT_EQ(refs.size(), 5);
  EXPECT_EQ(fake.accessToken(QStringLiteral("realtime:c")), QStringLiteral("pk-test"));
  // Neither the user's token nor the key may appear in a log line, even though both were sent in
  // frames during this test.
  for (const auto& line : logs.lines()) {
    EXPECT_FALSE(line.contains(QStringLiteral("jwt-secret-1"))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("pk-test"))) << line.toStdString();
  }
}

TEST_F(RealtimeClientTest, ATokenThatChangesWhileJoiningFollowsTheJoin) {
  // With the reply held back, setAuth can be called between the sending of the join and its
  // answer.
  fake.queueJoinReply(QStringLiteral("realtime:room"), qor::test::FakeRealtime::JoinReply::noReply());
  RealtimeChannel* ch = client->channel(QStringLiteral("room"));
  subscribe(ch);
  ASSERT_TRUE(waitFrames(QStringLiteral("phx_join"), 1));
  client->setAuth(QStringLiteral("jwt-late"));  // the join on its way still carries the key
  fake.sendRaw(ch->topic(), QStringLiteral("phx_reply"), {{"status", "ok"}, {"response", QJsonObject{}}}, ch->joinRef(),
               ch->joinRef());
  // The join went out with the key, so once it is accepted the client has to push the newer token.
  // Without that push the channel would stay on the key until the next token change.
  ASSERT_TRUE(waitFrames(QStringLiteral("access_token"), 1));
  EXPECT_EQ(fake.frames(QStringLiteral("access_token"))[0].payload.value("access_token").toString(),
            QStringLiteral("jwt-late"));
  EXPECT_EQ(fake.frames(QStringLiteral("access_token"))[0].joinRef, ch->joinRef());
}

TEST_F(RealtimeClientTest, HeartbeatsEvery25sAndAMissedOneReconnectsAndRejoins) {
  RealtimeChannel* ch = join(QStringLiteral("room"));
  int pings = 0;
  ch->onBroadcast(QStringLiteral("ping"), &context, [&](const QJsonObject&) { ++pings; });

  clock.advance(25s);
  ASSERT_TRUE(waitFrames(QStringLiteral("heartbeat"), 1));
  // The ref is 2 because heartbeats draw from the same counter as the join, which took 1. There is
  // no join_ref, as the frame goes to the phoenix topic and belongs to no channel.
  EXPECT_EQ(fake.frames(QStringLiteral("heartbeat"))[0].text,
            QStringLiteral(R"({"topic":"phoenix","event":"heartbeat","payload":{},"ref":"2"})"));
  // The reply travels ahead of this broadcast, so once it arrives the heartbeat is answered.
  fake.broadcast(ch->topic(), QStringLiteral("ping"), {});
  // The clock must not move before the reply has been read: the next tick treats an unanswered
  // heartbeat as a dead connection and would close a healthy one.
  ASSERT_TRUE(waitFor([&] { return pings == 1; }));

  clock.advance(25s);
  ASSERT_TRUE(waitFrames(QStringLiteral("heartbeat"), 2));
  EXPECT_TRUE(client->isOpen());

  // The second heartbeat has already reached the server, so the third is the first to go
  // unanswered.
  fake.setAnswerHeartbeats(false);
  fake.broadcast(ch->topic(), QStringLiteral("ping"), {});
  ASSERT_TRUE(waitFor([&] { return pings == 2; }));  // the second heartbeat's answer is in
  clock.advance(25s);
  ASSERT_TRUE(waitFrames(QStringLiteral("heartbeat"), 3));
  EXPECT_TRUE(client->isOpen());
  clock.advance(25s);  // the third is still unanswered
  // Checked without a wait: the tick at 100 s finds the heartbeat of 75 s unanswered and drops the
  // connection itself, without waiting for the server to close it.
  EXPECT_EQ(client->connectionState(), State::Disconnected);
  EXPECT_EQ(log(ch).statuses.last(), RealtimeStatus::ChannelError);
  EXPECT_EQ(frameCount(QStringLiteral("heartbeat")), 3);  // no fourth on a dead socket
  ASSERT_TRUE(waitFor([&] { return fake.openConnections() == 0; }));

  fake.setAnswerHeartbeats(true);
  const QString oldRef = ch->joinRef();
  // The first back-off step applies here as well, so a missed heartbeat is retried like any other
  // lost connection.
  clock.advance(1s);
  EXPECT_EQ(client->connectionState(), State::Connecting);
  ASSERT_TRUE(waitFor([&] { return log(ch).count(RealtimeStatus::Subscribed) == 2; }));
  EXPECT_EQ(fake.connectionCount(), 2);
  // A join ref names one join. A fresh one keeps replies meant for the old join from matching the
  // new one.
  EXPECT_NE(ch->joinRef(), oldRef);
  EXPECT_EQ(fake.frames(QStringLiteral("phx_join")).last().connection, 2);
}

TEST_F(RealtimeClientTest, DroppedSocketReconnectsWithBackoffAndRejoinsWithFreshRefs) {
  RealtimeChannel* a = join(QStringLiteral("a"));
  RealtimeChannel* b = join(QStringLiteral("b"));
  const QString refA = a->joinRef();
  const QString refB = b->joinRef();

  // Set before the drop, so that the very first retry is already refused.
  fake.setRefuseConnections(true);
  fake.dropAll();
  ASSERT_TRUE(waitFor([&] { return client->connectionState() == State::Disconnected; }));
  EXPECT_EQ(log(a).statuses.last(), RealtimeStatus::ChannelError);
  EXPECT_EQ(log(b).statuses.last(), RealtimeStatus::ChannelError);

  // The wait before each attempt grows to 10 s and stays there; the repeated last value checks the
  // cap.
  const std::vector<std::chrono::milliseconds> waits{1s, 2s, 5s, 10s, 10s};
  for (size_t i = 0; i < waits.size(); ++i) {
    SCOPED_TRACE(i);
    // Stopping 1 ms short and then adding it pins the delay from both sides: no attempt at 999 ms,
    // one at 1000 ms.
    clock.advance(waits[i] - 1ms);
    EXPECT_EQ(client->connectionState(), State::Disconnected);
    clock.advance(1ms);
    EXPECT_EQ(client->connectionState(), State::Connecting);
    // The refusal arrives through real socket traffic, and the next wait counts from that failure.
    // Moving the clock earlier would advance it before the next retry is scheduled.
    ASSERT_TRUE(waitFor([&] { return client->connectionState() == State::Disconnected; }));
  }
  EXPECT_EQ(fake.refusedCount(), 5);
  // A failed attempt does not report the channels again.
  EXPECT_EQ(log(a).count(RealtimeStatus::ChannelError), 1);

  fake.setRefuseConnections(false);
  // The sixth attempt still waits the capped 10 s, as nothing has succeeded since the drop.
  clock.advance(10s);
  ASSERT_TRUE(waitFor(
      [&] { return log(a).count(RealtimeStatus::Subscribed) == 2 && log(b).count(RealtimeStatus::Subscribed) == 2; }));
  EXPECT_NE(a->joinRef(), refA);
  EXPECT_NE(b->joinRef(), refB);
  EXPECT_NE(a->joinRef(), b->joinRef());
  const auto joins = fake.frames(QStringLiteral("phx_join"));
  // Two joins from the start and two from the rejoin, so index 2 is the first frame sent after the
  // drop. It has connection number 2 although five attempts failed in between, so refused ones are
  // not numbered.
  ASSERT_EQ(joins.size(), 4);
  EXPECT_EQ(joins[2].connection, 2);
  EXPECT_EQ(joins[2].ref, joins[2].joinRef);

  // A good connection starts the back-off over.
  fake.dropAll();
  ASSERT_TRUE(waitFor([&] { return client->connectionState() == State::Disconnected; }));
  // Had the back-off carried on, the client would still be waiting out 10 s here.
  clock.advance(1s);
  EXPECT_EQ(client->connectionState(), State::Connecting);
}

TEST_F(RealtimeClientTest, RejoinAfterDropResyncsPresenceAndTracksAgain) {
  const QString topic = QStringLiteral("realtime:radio");
  // Present before the client joins and untouched by the drop, so this entry must cause no event
  // on the rejoin.
  fake.trackPresence(topic, QStringLiteral("other"), {{"name", "Bo"}});
  QStringList events;
  RealtimeChannel* ch = join(QStringLiteral("radio"), {}, [&](RealtimeChannel* c) {
    c->onPresenceJoin(&context,
                      [&](const QString& key, const PresenceMetas&, const PresenceMetas&) { events << "join:" + key; });
    c->onPresenceLeave(
        &context, [&](const QString& key, const PresenceMetas&, const PresenceMetas&) { events << "leave:" + key; });
    c->onPresenceSync(&context, [&] { events << QStringLiteral("sync"); });
  });
  EXPECT_EQ(qor::test::run(ch->track({{"name", "Me"}})), PushStatus::Ok);
  ASSERT_TRUE(waitFor([&] { return ch->presenceState().size() == 2; }));
  // The channel asked for no presence key, so it appears under one given by the server, which
  // changes with the connection.
  EXPECT_EQ(ch->presenceState().keys(), (QStringList{"key-1", "other"}));
  // Only the events of the reconnect are compared below.
  events.clear();

  fake.dropAll();
  ASSERT_TRUE(waitFor([&] { return client->connectionState() == State::Disconnected; }));
  clock.advance(1s);
  ASSERT_TRUE(waitFor([&] { return ch->presenceState().contains(QStringLiteral("key-2")); }));

  // The fresh state drops our old connection's key; the track sent again adds the new one.
  EXPECT_EQ(events, (QStringList{"leave:key-1", "sync", "join:key-2", "sync"}));
  EXPECT_EQ(ch->presenceState().keys(), (QStringList{"key-2", "other"}));
  EXPECT_EQ(ch->presenceState().value("key-2").first().value("name").toString(), QStringLiteral("Me"));
  const auto tracks = fake.frames(topic, QStringLiteral("presence"));
  // The test called track once; the second frame is the client repeating it after the rejoin.
  ASSERT_EQ(tracks.size(), 2);
  EXPECT_EQ(tracks[1].connection, 2);
  EXPECT_EQ(tracks[1].joinRef, ch->joinRef());
}

TEST_F(RealtimeClientTest, RemoveChannelLeavesAndTheLastOneClosesTheSocket) {
  RealtimeChannel* a = join(QStringLiteral("a"));
  RealtimeChannel* b = join(QStringLiteral("b"));
  QPointer<RealtimeChannel> guardA(a);
  const QString joinRefA = a->joinRef();

  qor::test::run(client->removeChannel(a));
  const auto leaves = fake.frames(QStringLiteral("phx_leave"));
  ASSERT_EQ(leaves.size(), 1);
  // The leave has a ref of its own, for matching its reply, and repeats the join ref to say which
  // join it ends.
  EXPECT_EQ(leaves[0].text,
            QStringLiteral(R"({"topic":"realtime:a","event":"phx_leave","payload":{},"ref":"%1","join_ref":"%2"})")
                .arg(leaves[0].ref, joinRefA));
  EXPECT_EQ(log(a).statuses.last(), RealtimeStatus::Closed);
  EXPECT_EQ(client->channels(), QList<RealtimeChannel*>{b});
  EXPECT_TRUE(client->isOpen());
  // The channel is deleted through the event loop rather than inside removeChannel, so the pointer
  // could still be used for the log above but not after this.
  qor::test::pumpEvents();
  EXPECT_TRUE(guardA.isNull());
  EXPECT_EQ(fake.subscriberCount(QStringLiteral("realtime:a")), 0);

  qor::test::run(client->removeAllChannels());
  EXPECT_TRUE(client->channels().isEmpty());
  EXPECT_EQ(client->connectionState(), State::Disconnected);
  ASSERT_TRUE(waitFor([&] { return fake.openConnections() == 0; }));
  // No heartbeat and no reconnect without channels.
  clock.advance(60s);
  EXPECT_EQ(client->connectionState(), State::Disconnected);
  EXPECT_EQ(frameCount(QStringLiteral("heartbeat")), 0);
}

TEST_F(RealtimeClientTest, DisconnectStopsReconnectingAndASubscribeRejoinsEverything) {
  RealtimeChannel* a = join(QStringLiteral("a"));
  client->disconnect();
  EXPECT_EQ(client->connectionState(), State::Disconnected);
  // Waits for the server to see the close, so that the count of subscribers at the end comes from
  // the new join alone.
  ASSERT_TRUE(waitFor([&] { return fake.openConnections() == 0; }));
  clock.advance(60s);
  EXPECT_EQ(client->connectionState(), State::Disconnected);
  EXPECT_EQ(log(a).statuses, QList<RealtimeStatus>{RealtimeStatus::Subscribed});  // a chosen close reports nothing

  join(QStringLiteral("b"));
  // Disconnect keeps channel a registered, so opening the socket for b joins a again without a
  // second subscribe on it.
  ASSERT_TRUE(waitFor([&] { return log(a).count(RealtimeStatus::Subscribed) == 2; }));
  EXPECT_EQ(fake.subscriberCount(QStringLiteral("realtime:a")), 1);
}

TEST_F(RealtimeClientTest, DestroyingTheClientFinishesWhatWaitsOnIt) {
  RealtimeChannel* a = join(QStringLiteral("a"));
  ChannelOptions acked;
  // With acks on, the send stays pending until the server answers, which gives the destructor
  // something to finish.
  acked.broadcastAck = true;
  RealtimeChannel* b = join(QStringLiteral("b"), acked);
  auto removal = client->removeChannel(a);                   // leave sent, answer not read yet
  auto sending = b->sendBroadcast(QStringLiteral("x"), {});  // ack not read yet
  // No event loop has run since the two calls, so both are still waiting. Destroying the client
  // has to complete them, or the waits below would never get a result.
  client.reset();
  EXPECT_EQ(qor::test::run(std::move(sending)), PushStatus::Closed);
  qor::test::run(std::move(removal));
  // Runs work still queued by the destroyed client, which must not reach back into it.
  qor::test::pumpEvents();
}

TEST_F(RealtimeClientTest, AcceptsSocketsHandedOverWithTheUpgradeAlreadyBuffered) {
  qor::test::FakeRealtime handed;
  QTcpServer front;
  // Port 0 lets the system pick a free port, which the project URL below then uses.
  ASSERT_TRUE(front.listen(QHostAddress::LocalHost, 0));
  QList<QTcpSocket*> waiting;
  // One signal can stand for several waiting connections, so the handler loops until none is left.
  QObject::connect(&front, &QTcpServer::newConnection, &context, [&] {
    while (QTcpSocket* s = front.nextPendingConnection()) waiting.append(s);
  });
  config.projectUrl = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(front.serverPort()));
  // Declared after both servers and so destroyed before them.
  RealtimeClient c(config);
  RealtimeChannel* ch = c.channel(QStringLiteral("room"));
  subscribe(ch);

  // The front server only looks at the request (as an HTTP server would) before handing it on.
  ASSERT_TRUE(waitFor([&] { return !waiting.isEmpty() && waiting[0]->bytesAvailable() > 0; }));
  // The upgrade request already sits in the socket's buffer, and no further readyRead comes for
  // bytes that have arrived. The server must read what is there on taking over, or the handshake
  // would hang.
  handed.handleConnection(waiting[0]);
  ASSERT_TRUE(waitFor([&] { return log(ch).has(RealtimeStatus::Subscribed); }));
  EXPECT_EQ(handed.requestUrls()[0].path(), QStringLiteral("/realtime/v1/websocket"));
  EXPECT_EQ(handed.subscriberCount(QStringLiteral("realtime:room")), 1);
}

}  // namespace
}  // namespace qor::backend::test
