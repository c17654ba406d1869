/*
 * Exercises a realtime channel client against a scripted fake server: broadcasts, presence, row
 * changes, join failures, closes and unsubscribing. A typical test registers handlers on a
 * channel, subscribes it, then makes the server answer or push frames and compares what the
 * handlers and the channel's status log recorded. Two mechanisms drive progress: waitFor and
 * waitFrames wait for traffic to arrive, while clock.advance moves the timers for timeouts and
 * rejoins, so a test waits for a frame before it moves the clock past a deadline that depends on
 * it. Absence is mostly proved by order: a later frame that must be delivered is awaited, and then
 * the exact list or count is checked.
 */
#include "tests/lib/backend/realtime_test_fixture.h"

#include <QJsonDocument>

using namespace std::chrono_literals;

namespace qor::backend::test {
namespace {

using JoinReply = qor::test::FakeRealtime::JoinReply;
using ChState = RealtimeChannel::State;

class RealtimeChannelTest : public RealtimeFixture {};

// --- broadcast -------------------------------------------------------------------

TEST_F(RealtimeChannelTest, BroadcastsReachOtherSubscribersByEventNameAndStar) {
  QStringList gotA, gotB;
  RealtimeChannel* a = join(QStringLiteral("room"), {}, [&](RealtimeChannel* c) {
    c->onBroadcast(QStringLiteral("*"), &context, [&](const QJsonObject& m) { gotA << m.value("event").toString(); });
  });
  // This subscriber sits on a second client, so delivery across connections is tested. Its "other"
  // handler must stay silent, and a call to it would show up in gotB.
  RealtimeChannel* b = join(otherClient(), QStringLiteral("room"), {}, [&](RealtimeChannel* c) {
    c->onBroadcast(QStringLiteral("wave"), &context, [&](const QJsonObject& m) {
      gotB << "wave:" + QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact));
    });
    c->onBroadcast(QStringLiteral("other"), &context, [&](const QJsonObject&) { gotB << QStringLiteral("other"); });
    c->onBroadcast(QStringLiteral("*"), &context,
                   [&](const QJsonObject& m) { gotB << "*:" + m.value("event").toString(); });
  });

  // Without an ack, Ok says nothing about delivery, so the arrival is awaited separately below.
  EXPECT_EQ(qor::test::run(a->sendBroadcast(QStringLiteral("wave"), {{"n", 1}})), PushStatus::Ok);  // no ack asked
  ASSERT_TRUE(waitFor([&] { return gotB.size() == 2; }));
  // The handler gets the whole envelope, not just the inner payload. QJsonObject keeps its keys
  // sorted, which fixes the text as event, payload, type. The named handler was registered before
  // the star one and is expected to run first.
  EXPECT_EQ(gotB, (QStringList{R"(wave:{"event":"wave","payload":{"n":1},"type":"broadcast"})", "*:wave"}));
  const auto sent = fake.frames(QStringLiteral("broadcast"));
  ASSERT_EQ(sent.size(), 1);
  // The raw text is compared, so the key order of the frame counts as well. The ref is copied from
  // the frame itself and proves nothing, but the join_ref comes from the channel and is really
  // checked.
  EXPECT_EQ(sent[0].text, QStringLiteral(R"({"topic":"realtime:room","event":"broadcast","payload":{"event":"wave",)"
                                         R"("payload":{"n":1},"type":"broadcast"},"ref":"%1","join_ref":"%2"})")
                              .arg(sent[0].ref, a->joinRef()));

  // This also serves as a marker: an echo of "wave" to its sender would have been listed in gotA
  // too. In gotB the third entry comes from the star handler, since "note" matches neither named
  // one.
  fake.broadcast(b->topic(), QStringLiteral("note"), {});  // from the server: everyone
  ASSERT_TRUE(waitFor([&] { return gotB.size() == 3 && gotA.size() == 1; }));
  EXPECT_EQ(gotA, QStringList{"note"});  // not its own "wave": self is off
}

TEST_F(RealtimeChannelTest, SelfAndAckEchoAndConfirmOwnBroadcasts) {
  ChannelOptions o;
  o.broadcastSelf = true;
  o.broadcastAck = true;
  int echoes = 0;
  RealtimeChannel* ch = join(QStringLiteral("echo"), o, [&](RealtimeChannel* c) {
    c->onBroadcast(QStringLiteral("ping"), &context, [&](const QJsonObject&) { ++echoes; });
  });
  EXPECT_EQ(qor::test::run(ch->sendBroadcast(QStringLiteral("ping"), {})), PushStatus::Ok);
  // The send result and the echo are separate outcomes, so the echo has its own wait.
  ASSERT_TRUE(waitFor([&] { return echoes == 1; }));
}

TEST_F(RealtimeChannelTest, BroadcastWaitsForTheJoinAndNeedsASubscription) {
  // A channel that was never subscribed has no join to wait for, so the send ends as Closed
  // instead of being held.
  RealtimeChannel* idle = client->channel(QStringLiteral("idle"));
  EXPECT_EQ(qor::test::run(idle->sendBroadcast(QStringLiteral("x"), {})), PushStatus::Closed);

  // A queued reply is used up by one join. The first join hangs, and the rejoin gets the standing
  // answer.
  fake.queueJoinReply(QStringLiteral("realtime:late"), JoinReply::noReply());
  // The options go in by position here, so a change to the order of the ChannelOptions fields
  // would change what this test asks for.
  RealtimeChannel* ch = client->channel(QStringLiteral("late"), ChannelOptions{false, true, {}, false, {}, {}});
  subscribe(ch);
  // The join has to be on its way before the clock moves, so that the 10s step below runs out its
  // timeout.
  ASSERT_TRUE(waitFrames(QStringLiteral("phx_join"), 1));
  auto sending = ch->sendBroadcast(QStringLiteral("x"), {});
  clock.advance(10s);  // the join times out, and so does the waiting broadcast
  EXPECT_EQ(qor::test::run(std::move(sending)), PushStatus::TimedOut);

  // The channel is now between two joins, not closed, so this send is held until the rejoin one
  // second later succeeds.
  auto second = ch->sendBroadcast(QStringLiteral("y"), {});
  clock.advance(1s);  // rejoin; the standing answer is ok
  EXPECT_EQ(qor::test::run(std::move(second)), PushStatus::Ok);
  const auto sent = fake.frames(QStringLiteral("broadcast"));
  // One frame in total shows that "x" was dropped when it timed out and not sent after the rejoin.
  // The join ref on "y" must be that of the second join, not of the one that failed.
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].payload.value("event").toString(), QStringLiteral("y"));
  EXPECT_EQ(sent[0].joinRef, ch->joinRef());
}

// --- presence --------------------------------------------------------------------

TEST_F(RealtimeChannelTest, TrackAndUntrackReachOthersAsJoinLeaveThenSync) {
  ChannelOptions ann;
  // A fixed key makes the entry predictable in the events and in presenceState.
  ann.presenceKey = QStringLiteral("ann");
  RealtimeChannel* a = join(QStringLiteral("radio"), ann);
  QStringList events;
  RealtimeChannel* b = join(otherClient(), QStringLiteral("radio"), {}, [&](RealtimeChannel* c) {
    // The size of current is recorded to pin down what the list holds: the metas present before
    // the join here, and those that remain after the leave in the next handler.
    c->onPresenceJoin(&context, [&](const QString& key, const PresenceMetas& current, const PresenceMetas& joined) {
      events << QStringLiteral("join:%1:%2:%3")
                    .arg(key)
                    .arg(current.size())
                    .arg(joined.first().value("status").toString());
    });
    c->onPresenceLeave(&context, [&](const QString& key, const PresenceMetas& current, const PresenceMetas& left) {
      events << QStringLiteral("leave:%1:%2:%3").arg(key).arg(current.size()).arg(left.size());
    });
    c->onPresenceSync(&context, [&] { events << QStringLiteral("sync"); });
  });
  // An empty state gives a sync with no joins. Waiting for it first gives the later event counts a
  // fixed start of one.
  ASSERT_TRUE(waitFor([&] { return events == QStringList{"sync"}; }));  // the empty state at join

  EXPECT_EQ(qor::test::run(a->track({{"status", "online"}})), PushStatus::Ok);
  ASSERT_TRUE(waitFor([&] { return events.size() == 3; }));
  // Tracking adds two events to the first sync. "join:ann:0:online" reads as key ann, no metas
  // held before, and a joined meta with status online; the sync follows once the state is updated.
  EXPECT_EQ(events, (QStringList{"sync", "join:ann:0:online", "sync"}));
  ASSERT_EQ(b->presenceState().value("ann").size(), 1);
  const QJsonObject meta = b->presenceState().value("ann").first();
  EXPECT_EQ(meta.value("status").toString(), QStringLiteral("online"));
  EXPECT_FALSE(meta.value("phx_ref").toString().isEmpty());
  // The tracking channel has no presence handlers at all, yet it still keeps the state.
  ASSERT_TRUE(waitFor([&] { return a->presenceState().contains("ann"); }));  // one sees oneself too

  const auto track = fake.frames(QStringLiteral("presence")).first();
  EXPECT_EQ(track.payload,
            (QJsonObject{{"type", "presence"}, {"event", "track"}, {"payload", QJsonObject{{"status", "online"}}}}));

  EXPECT_EQ(qor::test::run(a->untrack()), PushStatus::Ok);
  ASSERT_TRUE(waitFor([&] { return events.size() == 5; }));
  // "leave:ann:0:1" means that no metas remain and one left. When the last meta of a key goes, the
  // key itself is removed, which is why the state is empty and does not hold ann with an empty
  // list.
  EXPECT_EQ(events.mid(3), (QStringList{"leave:ann:0:1", "sync"}));
  EXPECT_TRUE(b->presenceState().isEmpty());
  EXPECT_EQ(fake.frames(QStringLiteral("presence")).last().payload,
            (QJsonObject{{"type", "presence"}, {"event", "untrack"}}));
}

TEST_F(RealtimeChannelTest, DiffsBeforeTheStateAreReplayedAfterIt) {
  const QString topic = QStringLiteral("realtime:radio");
  // With no automatic reply, the test decides the order in which the reply, the diff and the state
  // arrive.
  fake.queueJoinReply(topic, JoinReply::noReply());
  QStringList events;
  RealtimeChannel* ch = client->channel(QStringLiteral("radio"));
  ch->onPresenceJoin(&context,
                     [&](const QString& key, const PresenceMetas&, const PresenceMetas&) { events << "join:" + key; });
  ch->onPresenceLeave(
      &context, [&](const QString& key, const PresenceMetas&, const PresenceMetas&) { events << "leave:" + key; });
  ch->onPresenceSync(&context, [&] { events << QStringLiteral("sync"); });
  subscribe(ch);
  ASSERT_TRUE(waitFrames(QStringLiteral("phx_join"), 1));

  // Answer by hand: ok, then a diff, then the state it belongs after.
  const QString ref = ch->joinRef();
  // The last two arguments both carry the ref of the pending join, so the client can match this
  // reply to it.
  fake.sendRaw(topic, QStringLiteral("phx_reply"), {{"status", "ok"}, {"response", QJsonObject{}}}, ref, ref);
  // The diff adds b and removes a, but the client knows nothing of a yet. Applied at once, the
  // removal would find nothing, and the state that follows would bring a back and lose b. It has
  // to be held until the state is in.
  fake.sendRaw(topic, QStringLiteral("presence_diff"),
               QJsonDocument::fromJson(
                   R"({"joins":{"b":{"metas":[{"phx_ref":"2"}]}},"leaves":{"a":{"metas":[{"phx_ref":"1"}]}}})")
                   .object());
  fake.sendRaw(topic, QStringLiteral("presence_state"),
               QJsonDocument::fromJson(R"({"a":{"metas":[{"phx_ref":"1"}]}})").object());
  ASSERT_TRUE(waitFor([&] { return events.contains(QStringLiteral("sync")); }));
  // The state gives join:a, then the held diff gives join:b and leave:a. A single sync closes the
  // whole batch, so a listener is not told to read the state halfway, while a is still in it.
  EXPECT_EQ(events, (QStringList{"join:a", "join:b", "leave:a", "sync"}));
  EXPECT_EQ(ch->presenceState().keys(), QStringList{"b"});
}

// --- row changes -----------------------------------------------------------------

TEST_F(RealtimeChannelTest, RowChangesAreRoutedByIdAndEvent) {
  QStringList got;
  // Builds a handler that tags its entries with a name, so the list shows which binding was called
  // and not just which change came.
  auto record = [&got](const char* name) {
    return [&got, name](const PostgresChange& c) {
      // The arg overload with several strings fills all places in one pass, so a percent sign
      // inside the JSON text would not be taken for another place marker. A DELETE has its data in
      // oldRecord, hence the choice of record.
      got << QStringLiteral("%1:%2:%3:%4")
                 .arg(QString::fromUtf8(name), c.eventType, c.table,
                      QString::fromUtf8(QJsonDocument(c.eventType == "DELETE" ? c.oldRecord : c.record)
                                            .toJson(QJsonDocument::Compact)));
    };
  };
  RealtimeChannel* ch = join(QStringLiteral("mail:r1"), {}, [&](RealtimeChannel* c) {
    c->onPostgresChanges("INSERT", "public", "notifications", "rider_id=eq.r1", &context, record("ins"));
    c->onPostgresChanges("UPDATE", "public", "notifications", "rider_id=eq.r1", &context, record("upd"));
    c->onPostgresChanges("*", "public", "messages", {}, &context, record("all"));
  });
  // The ids follow the order of registration: ids[0] is "ins", ids[1] is "upd" and ids[2] is
  // "all". The second half of the test relies on this.
  const QList<int> ids = fake.postgresChangeIds(ch->topic());
  ASSERT_EQ(ids.size(), 3);

  fake.emitRowChange("public", "notifications", "INSERT", {{"rider_id", "r1"}, {"id", 1}});
  fake.emitRowChange("public", "notifications", "INSERT",
                     {{"rider_id", "r2"}, {"id", 2}});  // filtered out by the server
  fake.emitRowChange("public", "notifications", "UPDATE", {{"rider_id", "r1"}, {"id", 1}}, {{"id", 1}});
  // The deleted row is passed as the old record, with an empty new one. Being the last change
  // sent, it also shows that the r2 row was not delivered, since that would stand between the
  // "ins" and "upd" entries.
  fake.emitRowChange("public", "messages", "DELETE", {}, {{"id", 7}});
  ASSERT_TRUE(waitFor([&] { return got.size() >= 3; }));
  EXPECT_EQ(got,
            (QStringList{R"(ins:INSERT:notifications:{"id":1,"rider_id":"r1"})",
                         R"(upd:UPDATE:notifications:{"id":1,"rider_id":"r1"})", R"(all:DELETE:messages:{"id":7})"}));
  got.clear();

  // The client itself routes: an id it holds whose event differs goes nowhere, an unknown id neither.
  const QString topic = ch->topic();
  // Writes the frame directly, so the ids and the type can be combined in ways the row change
  // helper would not produce. The table is "t", which no binding names, yet changes are still
  // delivered: the client goes by id and event and leaves table and filter to the server.
  auto change = [&](QJsonArray idList, const char* type) {
    fake.sendRaw(
        topic, QStringLiteral("postgres_changes"),
        {{"ids", idList},
         {"data",
          QJsonObject{{"schema", "public"}, {"table", "t"}, {"type", type}, {"record", QJsonObject{{"k", type}}}}}});
  };
  change({ids[0], ids[1]}, "UPDATE");  // binding 1 is INSERT only: binding 2 alone
  // Sent between two changes that must arrive, so a wrong delivery would appear in the middle of
  // the list.
  change({999}, "INSERT");
  change({ids[2]}, "INSERT");  // "*" takes any type
  ASSERT_TRUE(waitFor([&] { return got.size() >= 2; }));
  EXPECT_EQ(got, (QStringList{R"(upd:UPDATE:t:{"k":"UPDATE"})", R"(all:INSERT:t:{"k":"INSERT"})"}));
}

// One wrong answer to a join. The name becomes part of the test's name, so it must be unique among
// the cases and hold just letters, digits and underscores; serverAnswer is a JSON array of the
// bindings the server claims to have made.
struct MismatchCase {
  const char* name;
  const char* serverAnswer;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MismatchCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const MismatchCase& c, std::ostream* os) {
  *os << c.name;
}

class RealtimeMismatchTest : public RealtimeFixture, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(RealtimeMismatchTest, AnAnswerThatDoesNotMatchTheRequestIsAChannelError) {
  const QString topic = QStringLiteral("realtime:dm:c1");
  // The server accepts the join here. It is the client that compares the returned bindings with
  // its own and turns the success into an error.
  fake.queueJoinReply(topic, JoinReply::okWith(QJsonDocument::fromJson(GetParam().serverAnswer).array()));
  RealtimeChannel* ch = client->channel(QStringLiteral("dm:c1"));
  // The order of these two registrations matters, because the answers are compared with them by
  // position.
  ch->onPostgresChanges("INSERT", "public", "messages", "conversation_id=eq.c1", &context,
                        [](const PostgresChange&) {});
  ch->onPostgresChanges("DELETE", "public", "messages", {}, &context, [](const PostgresChange&) {});
  subscribe(ch);
  ASSERT_TRUE(waitFor([&] { return !log(ch).statuses.isEmpty(); }));
  EXPECT_EQ(log(ch).statuses, QList<RealtimeStatus>{RealtimeStatus::ChannelError});
  EXPECT_EQ(log(ch).errors.first(), QStringLiteral("mismatch between server and client bindings for postgres changes"));
  EXPECT_EQ(ch->state(), ChState::Errored);
  // The server regards the join as good, so the client has to leave it explicitly, under the same
  // join ref.
  ASSERT_TRUE(waitFrames(QStringLiteral("phx_leave"), 1));
  EXPECT_EQ(fake.frames(QStringLiteral("phx_leave"))[0].joinRef, ch->joinRef());
  // Far longer than the rejoin delays of 1s, 2s and 5s seen after timeouts, so a scheduled retry
  // would have shown up as a second join frame.
  clock.advance(60s);  // not retried on a timer
  EXPECT_EQ(frameCount(QStringLiteral("phx_join")), 1);
}

// Each case departs from a matching answer in one way. In "swapped_order" both entries are right
// but reversed, which must fail because matching goes by position; "one_missing" is right as far
// as it goes but too short; "no_id" leaves a binding that changes could not be routed to. The
// lambda at the end names the tests after the cases instead of numbering them.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealtimeMismatchTest,
    ::testing::Values(
        MismatchCase{"other_table",
                     R"([{"id":1,"event":"INSERT","schema":"public","table":"other","filter":"conversation_id=eq.c1"},
                                         {"id":2,"event":"DELETE","schema":"public","table":"messages"}])"},
        MismatchCase{
            "other_filter",
            R"([{"id":1,"event":"INSERT","schema":"public","table":"messages","filter":"conversation_id=eq.c2"},
                                          {"id":2,"event":"DELETE","schema":"public","table":"messages"}])"},
        MismatchCase{"swapped_order", R"([{"id":2,"event":"DELETE","schema":"public","table":"messages"},
                                           {"id":1,"event":"INSERT","schema":"public","table":"messages","filter":"conversation_id=eq.c1"}])"},
        MismatchCase{
            "one_missing",
            R"([{"id":1,"event":"INSERT","schema":"public","table":"messages","filter":"conversation_id=eq.c1"}])"},
        MismatchCase{"no_id",
                     R"([{"event":"INSERT","schema":"public","table":"messages","filter":"conversation_id=eq.c1"},
                                   {"id":2,"event":"DELETE","schema":"public","table":"messages"}])"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- join answers and lifecycle ----------------------------------------------------

TEST_F(RealtimeChannelTest, JoinTimeOutsRejoinWithBackoffAndFreshRefs) {
  const QString topic = QStringLiteral("realtime:room");
  // Three unanswered joins match the three backoff steps below. The fourth join gets the standing
  // ok answer and ends the series.
  for (int i = 0; i < 3; ++i) fake.queueJoinReply(topic, JoinReply::noReply());
  RealtimeChannel* ch = client->channel(QStringLiteral("room"));
  subscribe(ch);
  ASSERT_TRUE(waitFrames(QStringLiteral("phx_join"), 1));

  // Collects the join refs so far, so that each rejoin can be checked for a ref that was not used
  // before.
  QStringList refs{ch->joinRef()};
  const std::vector<std::chrono::milliseconds> backoff{1s, 2s, 5s};
  // Each round is one timeout and one delay. For i = 1, the second join times out after 10s, the
  // channel stays errored for 2s, and then the third join goes out.
  for (size_t i = 0; i < backoff.size(); ++i) {
    SCOPED_TRACE(i);
    // Stopping one millisecond short and then taking the last step pins the deadline from both
    // sides: the count is i before it and i + 1 after.
    clock.advance(10s - 1ms);
    EXPECT_EQ(log(ch).count(RealtimeStatus::TimedOut), static_cast<int>(i));
    clock.advance(1ms);
    EXPECT_EQ(log(ch).count(RealtimeStatus::TimedOut), static_cast<int>(i + 1));
    EXPECT_EQ(ch->state(), ChState::Errored);
    // The server is told to drop the join it may still finish.
    ASSERT_TRUE(waitFrames(QStringLiteral("phx_leave"), static_cast<qsizetype>(i + 1)));
    // The leave must name the join that timed out. Its ref is still the last in the list, since
    // the next one is not made until the rejoin.
    EXPECT_EQ(fake.frames(QStringLiteral("phx_leave")).last().joinRef, refs.last());

    clock.advance(backoff[i] - 1ms);
    EXPECT_EQ(ch->state(), ChState::Errored);
    clock.advance(1ms);
    // The state changes as soon as the clock moves, but the frame still has to reach the server,
    // so that is awaited below.
    EXPECT_EQ(ch->state(), ChState::Joining);
    EXPECT_FALSE(refs.contains(ch->joinRef()));
    refs << ch->joinRef();
    // The first join plus i + 1 rejoins makes i + 2 frames: two in the first round, four in the
    // last.
    ASSERT_TRUE(waitFrames(QStringLiteral("phx_join"), static_cast<qsizetype>(i + 2)));
    EXPECT_EQ(fake.frames(QStringLiteral("phx_join")).last().joinRef, ch->joinRef());
  }
  ASSERT_TRUE(waitFor([&] { return log(ch).has(RealtimeStatus::Subscribed); }));
  EXPECT_EQ(log(ch).statuses, (QList<RealtimeStatus>{RealtimeStatus::TimedOut, RealtimeStatus::TimedOut,
                                                     RealtimeStatus::TimedOut, RealtimeStatus::Subscribed}));
}

TEST_F(RealtimeChannelTest, RefusedJoinIsAChannelErrorRetriedOnANewToken) {
  const QString topic = QStringLiteral("realtime:private:1");
  // This sets the standing answer rather than queueing one, so a retry would be refused as well,
  // until the answer is changed below.
  fake.setJoinReply(
      topic,
      JoinReply::error(QStringLiteral("Unauthorized: You do not have permissions to read from this Channel topic")));
  ChannelOptions o;
  o.isPrivate = true;
  RealtimeChannel* ch = client->channel(QStringLiteral("private:1"), o);
  subscribe(ch);
  ASSERT_TRUE(waitFor([&] { return !log(ch).statuses.isEmpty(); }));
  EXPECT_EQ(log(ch).statuses, QList<RealtimeStatus>{RealtimeStatus::ChannelError});
  EXPECT_EQ(log(ch).errors.first(),
            QStringLiteral("Unauthorized: You do not have permissions to read from this Channel topic"));
  clock.advance(60s);
  // The frame count is the real proof here, because a silent second refusal could be missed when
  // looking at the log alone.
  EXPECT_EQ(frameCount(QStringLiteral("phx_join")), 1);

  // The answer must be changed before the token, as setAuth is what sets off the rejoin.
  fake.setJoinReply(topic, JoinReply::ok());
  client->setAuth(QStringLiteral("jwt-2"));
  ASSERT_TRUE(waitFor([&] { return log(ch).has(RealtimeStatus::Subscribed); }));
  // The rejoin must carry the new token in its payload, not the one from the refused attempt.
  EXPECT_EQ(fake.frames(QStringLiteral("phx_join")).last().payload.value("access_token").toString(),
            QStringLiteral("jwt-2"));
}

TEST_F(RealtimeChannelTest, CloseAndErrorOfAnOlderJoinAreIgnored) {
  int pings = 0;
  RealtimeChannel* ch = join(QStringLiteral("room"), {}, [&](RealtimeChannel* c) {
    c->onBroadcast(QStringLiteral("ping"), &context, [&](const QJsonObject&) { ++pings; });
  });
  const QString topic = ch->topic();
  // The ref "77" stands for a join that is not the channel's current one. The ping sent after both
  // frames shows, once it arrives, that they were taken in without effect.
  fake.sendRaw(topic, QStringLiteral("phx_error"), {}, QStringLiteral("77"), QStringLiteral("77"));
  fake.sendRaw(topic, QStringLiteral("phx_close"), {}, QStringLiteral("77"), QStringLiteral("77"));
  fake.broadcast(topic, QStringLiteral("ping"), {});
  ASSERT_TRUE(waitFor([&] { return pings == 1; }));
  EXPECT_EQ(ch->state(), ChState::Joined);
  EXPECT_EQ(log(ch).statuses, QList<RealtimeStatus>{RealtimeStatus::Subscribed});

  // The current join's error: errored, then rejoined after a second.
  const QString before = ch->joinRef();
  fake.sendToSubscribers(topic, QStringLiteral("phx_error"), {});
  ASSERT_TRUE(waitFor([&] { return log(ch).has(RealtimeStatus::ChannelError); }));
  EXPECT_EQ(ch->state(), ChState::Errored);
  clock.advance(1s);
  // The log keeps the first Subscribed, so the count must reach two; has() would be true at once.
  ASSERT_TRUE(waitFor([&] { return log(ch).count(RealtimeStatus::Subscribed) == 2; }));
  EXPECT_NE(ch->joinRef(), before);

  // The current join's close: closed for good.
  fake.sendToSubscribers(topic, QStringLiteral("phx_close"), {});
  ASSERT_TRUE(waitFor([&] { return log(ch).has(RealtimeStatus::Closed); }));
  EXPECT_EQ(ch->state(), ChState::Closed);
  clock.advance(60s);
  // The two joins are the first one and the rejoin after the error. A close, unlike an error,
  // starts no retry, even after 60s.
  EXPECT_EQ(frameCount(QStringLiteral("phx_join")), 2);
}

// The hosted server holds one channel a topic on a connection: a second
// join of the topic ends the first (its phx_close, under its own join ref,
// follows the second's answer), so the first hears nothing more. A rejoin of
// one channel is such a join too, and the close of its old join passes it by.
TEST_F(RealtimeChannelTest, ASecondJoinOfATopicOnOneConnectionClosesTheFirst) {
  int first = 0, second = 0;
  RealtimeChannel* a = join(QStringLiteral("room"), {}, [&](RealtimeChannel* c) {
    c->onBroadcast(QStringLiteral("*"), &context, [&](const QJsonObject&) { ++first; });
  });
  // Both channels come from the same client, so they share a connection. Two channel objects exist
  // for one topic, and each keeps its own state and log.
  RealtimeChannel* b = join(QStringLiteral("room"), {}, [&](RealtimeChannel* c) {
    c->onBroadcast(QStringLiteral("*"), &context, [&](const QJsonObject&) { ++second; });
  });
  ASSERT_TRUE(waitFor([&] { return log(a).has(RealtimeStatus::Closed); }));
  EXPECT_EQ(a->state(), ChState::Closed);
  EXPECT_EQ(b->state(), ChState::Joined);
  EXPECT_EQ(log(b).statuses, QList<RealtimeStatus>{RealtimeStatus::Subscribed});
  EXPECT_EQ(fake.subscriberCount(b->topic()), 1);
  EXPECT_EQ(fake.duplicateJoins(), 1);

  fake.broadcast(b->topic(), QStringLiteral("ping"), {});
  ASSERT_TRUE(waitFor([&] { return second == 1; }));
  // Gives a stray delivery to the first channel the chance to come in before its count is checked.
  qor::test::pumpEvents();
  EXPECT_EQ(first, 0);

  // The same channel joins again after an error: its old join is closed, it is not.
  fake.sendToSubscribers(b->topic(), QStringLiteral("phx_error"), {});
  ASSERT_TRUE(waitFor([&] { return log(b).has(RealtimeStatus::ChannelError); }));
  clock.advance(1s);
  ASSERT_TRUE(waitFor([&] { return log(b).count(RealtimeStatus::Subscribed) == 2; }));
  // One duplicate came from b joining over a, the other from b's rejoin over its own earlier join.
  EXPECT_EQ(fake.duplicateJoins(), 2);
  fake.broadcast(b->topic(), QStringLiteral("ping"), {});
  ASSERT_TRUE(waitFor([&] { return second == 2; }));
  EXPECT_EQ(b->state(), ChState::Joined);
  // Checked after the broadcast has arrived, when the close of the old join has had its chance to
  // be taken for the current one.
  EXPECT_FALSE(log(b).has(RealtimeStatus::Closed));
}

TEST_F(RealtimeChannelTest, SystemErrorIsAChannelErrorAndTheCloseAfterItClosesTheChannel) {
  RealtimeChannel* ch = join(QStringLiteral("room"));
  // A system message with status ok must leave no trace in the log, which the exact list of three
  // statuses below confirms.
  fake.sendToSubscribers(ch->topic(), QStringLiteral("system"),
                         {{"extension", "postgres_changes"},
                          {"status", "ok"},
                          {"message", "Subscribed to PostgreSQL"},
                          {"channel", "room"}});
  fake.sendToSubscribers(ch->topic(), QStringLiteral("system"),
                         {{"extension", "postgres_changes"},
                          {"status", "error"},
                          {"message", "Unable to subscribe to changes"},
                          {"channel", "room"}});
  fake.sendToSubscribers(ch->topic(), QStringLiteral("phx_close"), {});
  ASSERT_TRUE(waitFor([&] { return log(ch).has(RealtimeStatus::Closed); }));
  EXPECT_EQ(log(ch).statuses,
            (QList<RealtimeStatus>{RealtimeStatus::Subscribed, RealtimeStatus::ChannelError, RealtimeStatus::Closed}));
  // The errors run parallel to the statuses: index 0 belongs to Subscribed, index 1 to the
  // ChannelError.
  EXPECT_EQ(log(ch).errors[1], QStringLiteral("Unable to subscribe to changes"));
}

TEST_F(RealtimeChannelTest, ListenersOfAGoneContextAreDropped) {
  int calls = 0;
  auto owner = std::make_unique<QObject>();
  // Both handlers raise the same counter, so a result of 2 would mean that the one tied to the
  // destroyed owner was still called.
  RealtimeChannel* ch = join(QStringLiteral("room"), {}, [&](RealtimeChannel* c) {
    c->onBroadcast(QStringLiteral("*"), owner.get(), [&](const QJsonObject&) { ++calls; });
    c->onBroadcast(QStringLiteral("*"), &context, [&](const QJsonObject&) { ++calls; });
  });
  owner.reset();
  fake.broadcast(ch->topic(), QStringLiteral("x"), {});
  ASSERT_TRUE(waitFor([&] { return calls >= 1; }));
  // The wait above ends at the first call, so events are pumped once more to let a second one show
  // itself.
  qor::test::pumpEvents();
  EXPECT_EQ(calls, 1);
}

TEST_F(RealtimeChannelTest, UnsubscribeEndsDelivery) {
  int calls = 0;
  // Counts deliveries on a channel that stays open, to show when a frame sent after the unwanted
  // one has been handled.
  int sentinel = 0;
  RealtimeChannel* ch = join(QStringLiteral("room"), {}, [&](RealtimeChannel* c) {
    c->onBroadcast(QStringLiteral("*"), &context, [&](const QJsonObject&) { ++calls; });
  });
  RealtimeChannel* other = join(QStringLiteral("other"), {}, [&](RealtimeChannel* c) {
    c->onBroadcast(QStringLiteral("*"), &context, [&](const QJsonObject&) { ++sentinel; });
  });
  EXPECT_EQ(qor::test::run(ch->unsubscribe()), PushStatus::Ok);
  EXPECT_EQ(ch->state(), ChState::Closed);
  EXPECT_EQ(log(ch).statuses.last(), RealtimeStatus::Closed);

  const QJsonObject late{{"type", "broadcast"}, {"event", "late"}, {"payload", QJsonObject{}}};
  // The order of these two sends matters. The frame for the closed channel goes first, so once the
  // other channel has received its own, the first has already passed through the client.
  fake.sendRaw(ch->topic(), QStringLiteral("broadcast"), late);
  fake.sendRaw(other->topic(), QStringLiteral("broadcast"), late);
  ASSERT_TRUE(waitFor([&] { return sentinel == 1; }));
  EXPECT_EQ(calls, 0);
  // After unsubscribing, a send is turned down just as on a channel that was never subscribed; it
  // does not wait for a join.
  EXPECT_EQ(qor::test::run(ch->sendBroadcast(QStringLiteral("x"), {})), PushStatus::Closed);
}

}  // namespace
}  // namespace qor::backend::test
