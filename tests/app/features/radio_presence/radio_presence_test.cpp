/*
 * Runs RadioPresence and RadioSpeakingRequest on a virtual clock against a scripted API and a
 * scripted topic. load() reads a snapshot, and one with a topic makes the presence join the feed;
 * events then change the state while the poll goes on reading. Tests move time with clock.advance
 * and count reads, joins and change notices to see what happened and what did not. The last part
 * covers the provider, which shares one presence per team among its holders, and the repeated
 * request for speaking.
 */
#include "app/features/radio_presence/radio_presence_api.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

using namespace std::chrono_literals;

QJsonObject object(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The bot lists two members and the poll one, so the number of members tells which of the two is
// being shown.
const char* kLive = R"({"linked": true, "topic": "radio:30000000-0000-4000-8000-000000000001",
    "bot": {"speaking": true, "members": [{"name": "Ada", "k": "a"}, {"name": "Me", "k": "m", "me": true}]},
    "poll": {"members": [{"name": "Ada"}]}})";

// Answers the team's reads from a script: each after its delay on the
// virtual clock, an answer or a failure; the last one again once the script is done.
class ScriptedRadioApi : public RadioPresenceApi {
 public:
  // One scripted reply. A json that is no valid snapshot is not the same as none: the read then
  // succeeds with an empty result instead of throwing.
  struct Answer {
    std::chrono::milliseconds after{0};
    std::optional<QJsonObject> json;  // none: the read fails
  };
  // Must hold at least one entry before the first read. With two entries the reads take 0, 1, 1, 1
  // and so on.
  QList<Answer> script;
  int reads = 0;
  QList<std::pair<RaceDayKind, QString>> wants;
  QList<std::optional<RadioPoolState>> poolScript;  // none: the call fails
  // Holds for each wantSpeaking call made while it is set; a call already waiting keeps the delay
  // it started with.
  std::chrono::milliseconds wantAfter{0};

  // The entry is picked and counted at the call, before any delay, so two reads under way at once
  // get different answers and a read counts even if its answer is dropped.
  QCoro::Task<std::optional<RadioPresenceSnapshot>> read(QString) override {
    const Answer a = script.at(std::min<int>(reads, int(script.size()) - 1));
    ++reads;
    return answer(a);
  }
  QCoro::Task<RadioPoolState> wantSpeaking(RaceDayKind kind, QString raceId) override {
    // The index is the number of calls so far, taken before this one is added. Clearing wants
    // therefore starts the script again from its first entry. An empty script answers listening.
    const std::optional<RadioPoolState> pool = poolScript.isEmpty()
                                                   ? RadioPoolState::listening
                                                   : poolScript.at(std::min<int>(wants.size(), poolScript.size() - 1));
    wants.push_back({kind, raceId});
    return poolAnswer(pool, wantAfter);
  }

 private:
  // Takes the answer by value: the coroutine may wait long after read() has returned, and a
  // reference to its local would dangle. With no delay it does not suspend, so the result is there
  // as soon as the call returns, which lets tests check right after an event.
  static QCoro::Task<std::optional<RadioPresenceSnapshot>> answer(Answer a) {
    if (a.after.count() > 0) co_await delay(a.after);
    if (!a.json) throw Error(QStringLiteral("network"), QStringLiteral("offline"));
    co_return RadioPresenceSnapshot::fromJson(*a.json);
  }
  static QCoro::Task<RadioPoolState> poolAnswer(std::optional<RadioPoolState> pool, std::chrono::milliseconds after) {
    if (after.count() > 0) co_await delay(after);
    if (!pool) throw Error(QStringLiteral("network"), QStringLiteral("offline"));
    co_return *pool;
  }
};

// The topic as a test drives it.
class ScriptedFeed : public RadioPresenceFeed {
 public:
  QStringList joins;
  int leaves = 0;
  EventCallback onEvent;
  StatusCallback onStatus;
  // Reports connecting from inside join, so the presence must cope with a status before join has
  // returned. Going live is left to the test.
  void join(EventCallback e, StatusCallback s, QString topic) override {
    joins << topic;
    onEvent = std::move(e);
    onStatus = std::move(s);
    onStatus(RadioFeedStatus::connecting);
  }
  // Forgets the callbacks, so event() does nothing from here on. onStatus has no such guard: a
  // test may call it only while the feed is joined.
  void leave() override {
    ++leaves;
    onEvent = {};
    onStatus = {};
  }
  void event(const char* name, const char* payload) {
    if (onEvent) onEvent(QString::fromLatin1(name), object(payload));
  }
};

class RadioPresenceTest : public test::VirtualTimeTest {
 protected:
  // The presence owns the feed; the raw pointer is valid only as long as that presence lives.
  // Calling this again replaces both, while notes and api.reads count on.
  void make() {
    auto f = std::make_unique<ScriptedFeed>();
    feed = f.get();
    presence = std::make_unique<RadioPresence>(QStringLiteral("team"), &api, std::move(f));
    QObject::connect(presence.get(), &Notifier::changed, [this] { ++notes; });
  }
  // The load has to finish first: it is what joins the topic, and before that onStatus is empty.
  void makeLive() {
    api.script = {{0ms, object(kLive)}};
    make();
    test::run(presence->load());
    feed->onStatus(RadioFeedStatus::live);
  }
  // The presence goes first, then the clock runs on so that delays still pending end while the API
  // they came from exists.
  void TearDown() override {
    presence.reset();
    clock.advance(10min);
  }

  // Declared before the presence, which holds a pointer to it, so it is destroyed after it.
  ScriptedRadioApi api;
  ScriptedFeed* feed = nullptr;
  std::unique_ptr<RadioPresence> presence;
  int notes = 0;
};

// One failed read at the start must not switch the radio off for the whole
// race: the poll keeps trying, and the next answer brings the radio back.
TEST_F(RadioPresenceTest, AFailedFirstReadStillPolls) {
  // Fails once, then answers. The first load must end normally all the same, with the failure
  // visible only as the unavailable state.
  api.script = {{0ms, std::nullopt}, {0ms, object(kLive)}};
  make();
  test::run(presence->load());
  EXPECT_EQ(presence->state().source, RadioPresenceSource::unavailable);
  EXPECT_TRUE(presence->polling());
  clock.advance(RadioPresence::kPollPeriod);
  EXPECT_EQ(api.reads, 2);
  EXPECT_EQ(presence->state().source, RadioPresenceSource::live);
  EXPECT_EQ(feed->joins, QStringList{"radio:30000000-0000-4000-8000-000000000001"});
}

TEST_F(RadioPresenceTest, AFailedLaterReadKeepsWhatIsShown) {
  api.script = {{0ms, object(kLive)}, {0ms, std::nullopt}};
  make();
  test::run(presence->load());
  clock.advance(RadioPresence::kPollPeriod);
  EXPECT_EQ(api.reads, 2);
  EXPECT_EQ(presence->state().source, RadioPresenceSource::live);
  EXPECT_EQ(presence->state().members.size(), 2);
}

TEST_F(RadioPresenceTest, OnlyTheNewestReadApplies) {
  // The first read needs 300 ms and the second 100 ms, so they arrive in reverse order. Both are
  // started detached because running the first to its end would leave no overlap.
  api.script = {{300ms, object(R"({"linked": false})")}, {100ms, object(kLive)}};
  make();
  startDetached(presence->load());
  startDetached(presence->load());
  clock.advance(1s);
  EXPECT_EQ(presence->state().source, RadioPresenceSource::live) << "the older answer, arriving last, is dropped";
}

TEST_F(RadioPresenceTest, APollAnswerDoesNotOverruleALiveTopic) {
  makeLive();
  feed->event("presence", R"({"speaking": true, "members": [{"name": "Ada", "k": "a"}, {"name": "Cy", "k": "c"}]})");
  clock.advance(RadioPresence::kPollPeriod);
  EXPECT_EQ(api.reads, 2);
  EXPECT_EQ(presence->state().members.size(), 2);
  // The count alone would not show it: the polled snapshot has two members as well, but its second
  // one is Me.
  EXPECT_EQ(presence->state().members.at(1).name, "Cy") << "the topic's members stay";
  EXPECT_EQ(feed->joins.size(), 1) << "the same topic is not joined again";
}

// On at 0 s and again at 29 s. At 58 s the first hold would be long over, yet Ada still speaks;
// the second one ends at 59 s.
TEST_F(RadioPresenceTest, SpeakingIsHeldThirtySeconds) {
  makeLive();
  feed->event("speaking", R"({"k": "a", "on": true})");
  EXPECT_EQ(presence->state().speaking().size(), 1);
  clock.advance(29s);
  feed->event("speaking", R"({"k": "a", "on": true})");
  clock.advance(29s);
  EXPECT_EQ(presence->state().speaking().size(), 1) << "a second event starts the hold anew";
  clock.advance(1s);
  EXPECT_TRUE(presence->state().speaking().isEmpty());

  feed->event("speaking", R"({"k": "zz", "on": true})");
  feed->event("speaking", R"({"k": 7, "on": true})");
  feed->event("speaking", R"({"k": "a", "on": "yes"})");
  EXPECT_TRUE(presence->state().speaking().isEmpty()) << "unknown keys, a number, \"on\" that is no boolean";
}

TEST_F(RadioPresenceTest, APresenceWithoutSpeakingEndsEveryHold) {
  makeLive();
  feed->event("speaking", R"({"k": "a", "on": true})");
  feed->event("presence", R"({"speaking": false, "members": [{"name": "Ada", "k": "a"}]})");
  EXPECT_TRUE(presence->state().speaking().isEmpty());
  // Speech is followed again and Ada is back, so a timer left from the first hold would have
  // something to change; the 31 seconds would let it run out.
  feed->event("presence", R"({"speaking": true, "members": [{"name": "Ada", "k": "a"}]})");
  const int before = notes;
  clock.advance(31s);
  EXPECT_EQ(notes, before) << "no hold was left to run out";
}

TEST_F(RadioPresenceTest, StatusEventsAndTheTopicFailing) {
  makeLive();
  feed->event("status", R"({})");
  feed->event("status", R"({"live": true})");
  EXPECT_EQ(api.reads, 1) << "absent or true \"live\" does nothing";
  EXPECT_EQ(presence->state().source, RadioPresenceSource::live);

  feed->event("status", R"({"live": false})");
  EXPECT_EQ(api.reads, 2) << "it reads again at once";

  // Replaces the presence with a fresh live one, so the failing topic is tested apart from the
  // status events above.
  makeLive();
  feed->onStatus(RadioFeedStatus::unavailable);
  EXPECT_EQ(presence->state().source, RadioPresenceSource::polled);
  EXPECT_EQ(presence->state().members.size(), 1) << "the last snapshot's poll";
}

// The user's own key comes from their own snapshot; a broadcast "me" says nothing.
TEST_F(RadioPresenceTest, TheUserIsKnownByTheirOwnRead) {
  makeLive();
  // The payload marks Ada as the user, but the snapshot read in makeLive gave the key "m", and
  // that one decides.
  feed->event("presence",
              R"({"speaking": true, "members": [{"name": "Ada", "k": "a", "me": true}, {"name": "Me", "k": "m"}]})");
  ASSERT_EQ(presence->state().members.size(), 2);
  EXPECT_FALSE(presence->state().members.at(0).me);
  EXPECT_TRUE(presence->state().members.at(1).me);
}

TEST_F(RadioPresenceTest, DeckTalkHolds) {
  makeLive();
  // "ttl_ms" is kept between 1000 and 30000: 0 becomes 1000 and 90000 becomes 30000. A string or
  // no value gives the full 30000. 2500.9 loses its fraction, and 1e300 ends at the upper limit
  // although it fits no integer type.
  const struct {
    const char* payload;
    std::chrono::milliseconds heldFor;
  } cases[] = {
      {R"({"rk": "r1", "on": true, "ttl_ms": 0})", 1000ms},
      {R"({"rk": "r1", "on": true, "ttl_ms": 90000})", 30000ms},
      {R"({"rk": "r1", "on": true, "ttl_ms": "5000"})", 30000ms},
      {R"({"rk": "r1", "on": true})", 30000ms},
      {R"({"rk": "r1", "on": true, "ttl_ms": 2500.9})", 2500ms},
      {R"({"rk": "r1", "on": true, "ttl_ms": 1e300})", 30000ms},
  };
  for (const auto& c : cases) {
    feed->event("deck_talk", c.payload);
    // Looks one millisecond before the end and again at the end, for instance at 2499 and 2500.
    // The hold is then over, so the next case starts with none.
    clock.advance(c.heldFor - 1ms);
    EXPECT_TRUE(presence->deckTalking(QStringLiteral("Ada"), QStringLiteral("r1"))) << c.payload;
    clock.advance(1ms);
    EXPECT_FALSE(presence->deckTalking(QStringLiteral("Ada"), QStringLiteral("r1"))) << c.payload;
  }

  // With a rider key the name in the event is ignored: any name finds the hold as long as "r2" is
  // asked for. The event without "rk" is filed under its name, trimmed and in any case.
  feed->event("deck_talk", R"({"rk": "r2", "name": "Bo", "on": true})");
  EXPECT_TRUE(presence->deckTalking(QStringLiteral("whoever"), QStringLiteral("r2")));
  EXPECT_FALSE(presence->deckTalking(QStringLiteral("Bo"))) << "kept under the rider key only";
  feed->event("deck_talk", R"({"name": "  BO ", "on": true})");
  EXPECT_TRUE(presence->deckTalking(QStringLiteral("bo")));

  int before = notes;
  feed->event("deck_talk", R"({"name": "Nobody", "on": false})");
  EXPECT_EQ(notes, before) << "nothing held, nothing to tell";
  feed->event("deck_talk", R"({"name": "bo", "on": false})");
  // Ending a hold that exists tells the listeners once; the switch-off for Nobody before it told
  // them nothing.
  EXPECT_EQ(notes, before + 1);
  EXPECT_FALSE(presence->deckTalking(QStringLiteral("bo")));
  feed->event("deck_talk", R"({"rk": "", "name": " ", "on": true})");
  EXPECT_EQ(notes, before + 1) << "no key: ignored";
}

// A member tells only of himself: a "speaking" or "deck_talk" whose sender
// claims to speak for someone else is dropped and logged; one that names no
// sender, or the one it is about, counts.
TEST_F(RadioPresenceTest, WhatSpeaksForSomeoneElseIsDropped) {
  makeLive();
  LogCapture logs;
  // The sender may stand under "by", "from" or "sender", as plain text or as an object with "rk"
  // or "id". It is compared with whom the event is about: "rk" for deck_talk, "user_id" for
  // speaking.
  const struct {
    const char* event;
    const char* payload;
    bool counts;
  } cases[] = {
      {"deck_talk", R"({"rk": "r1", "on": true, "by": "r2"})", false},
      {"deck_talk", R"({"rk": "r1", "on": true, "from": {"rk": "r2"}})", false},
      {"deck_talk", R"({"rk": "r1", "on": true, "sender": "r1"})", true},
      {"deck_talk", R"({"rk": "r1", "on": true})", true},
      {"speaking", R"({"k": "a", "on": true, "user_id": "u-ada", "sender": "u-bo"})", false},
      {"speaking", R"({"k": "a", "on": true, "user_id": "u-ada", "by": {"id": "u-ada"}})", true},
      {"speaking", R"({"k": "a", "on": true})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    feed->event(c.event, c.payload);
    if (QByteArray(c.event) == "deck_talk")
      EXPECT_EQ(presence->deckTalking(QStringLiteral("Ada"), QStringLiteral("r1")), c.counts);
    else
      EXPECT_EQ(presence->state().speaking().size(), c.counts ? 1 : 0);
    // Outlasts the longest hold, so a case that counted cannot make the next one look as if it
    // did.
    clock.advance(31s);
  }
  EXPECT_TRUE(logs.contains(u"[RadioPresence] dropped \"deck_talk\" from r2: speaks for someone else"))
      << logs.lines().join('\n').toStdString();
  EXPECT_TRUE(logs.contains(u"dropped \"speaking\" from u-bo"));
}

TEST_F(RadioPresenceTest, NothingChangesAfterDispose) {
  makeLive();
  feed->event("speaking", R"({"k": "a", "on": true})");
  feed->event("deck_talk", R"({"rk": "r1", "on": true})");
  auto* f = feed;
  // Disposed but not destroyed: the object can still send notices, so the count would show one.
  // Both holds and the poll were running, and five minutes are enough for the holds to end.
  presence->dispose();
  EXPECT_EQ(f->leaves, 1);
  const int before = notes;
  clock.advance(5min);
  EXPECT_EQ(notes, before);
  EXPECT_EQ(api.reads, 1) << "the poll stopped";
}

class RadioPresenceProviderTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    api.script = {{0ms, object(R"({"linked": false})")}};
    // The provider is given only a team id and finds the API by itself, so the scripted one has to
    // be set as the shared instance.
    RadioPresenceApi::setInstanceForTesting(&api);
  }
  void TearDown() override {
    RadioPresenceApi::setInstanceForTesting(nullptr);
    // Objects released with deleteLater wait for an event loop; their deletion is forced here so
    // that none lives on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ScriptedRadioApi api;
};

TEST_F(RadioPresenceProviderTest, OnePresenceATeamWhileHeld) {
  std::shared_ptr<RadioPresence> a = radioPresenceProvider(QStringLiteral("t1"));
  std::shared_ptr<RadioPresence> b = radioPresenceProvider(QStringLiteral("t1"));
  std::shared_ptr<RadioPresence> other = radioPresenceProvider(QStringLiteral("t2"));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, other);
  EXPECT_EQ(api.reads, 2) << "each made presence reads once";
  EXPECT_EQ(a->state().source, RadioPresenceSource::notLinked);
  EXPECT_EQ(radioPresenceProviderCount(), 2);

  QPointer<RadioPresence> first(a.get());
  a.reset();
  EXPECT_FALSE(first->disposed()) << "still held";
  b.reset();
  // Either is right: the object may be gone already or be disposed and waiting for its deletion.
  // The QPointer turns null in the first case, so it can be asked safely.
  EXPECT_TRUE(first.isNull() || first->disposed()) << "released with its last holder";
  EXPECT_EQ(radioPresenceProviderCount(), 1);
  std::shared_ptr<RadioPresence> again = radioPresenceProvider(QStringLiteral("t1"));
  EXPECT_FALSE(again->disposed()) << "a new holder gets a new one";
  // One read each for the first t1, for t2 and for the new t1: a released presence is not taken up
  // again, and the new one reads for itself.
  EXPECT_EQ(api.reads, 3);
  other.reset();
  again.reset();
  EXPECT_EQ(radioPresenceProviderCount(), 0);
}

TEST_F(RadioPresenceProviderTest, TheSpeakingRequestBeatsEveryThirtySeconds) {
  RadioSpeakingRequest request(&api);
  int notes = 0;
  QObject::connect(&request, &Notifier::changed, [&] { ++notes; });
  request.start(RaceDayKind::stage, QStringLiteral("s4"));
  request.start(RaceDayKind::stage, QStringLiteral("s4"));
  EXPECT_EQ(api.wants.size(), 1) << "the same race again sends no extra beat";
  EXPECT_EQ(request.pool(), RadioPoolState::listening);
  EXPECT_EQ(notes, 1);
  clock.advance(RadioSpeakingRequest::kHeartbeat);
  EXPECT_EQ(api.wants.size(), 2);
  EXPECT_EQ(notes, 1) << "the same answer tells nobody";

  request.stop();
  EXPECT_EQ(request.pool(), RadioPoolState::off);
  EXPECT_EQ(notes, 2);
  request.stop();
  EXPECT_EQ(notes, 2) << "already off";
  clock.advance(2min);
  EXPECT_EQ(api.wants.size(), 2);

  // A failed beat counts as off; the heartbeat goes on and brings it back.
  api.poolScript = {std::nullopt, RadioPoolState::full};
  // The number of wants is the index into poolScript. With the two from above still counted, the
  // script would begin at its second entry and skip the failure.
  api.wants.clear();
  request.start(RaceDayKind::zrl, QStringLiteral("z1"));
  EXPECT_EQ(request.pool(), RadioPoolState::off);
  clock.advance(RadioSpeakingRequest::kHeartbeat);
  EXPECT_EQ(request.pool(), RadioPoolState::full);
  EXPECT_EQ(api.wants.at(0), (std::pair{RaceDayKind::zrl, QStringLiteral("z1")}));
  request.stop();
}

TEST_F(RadioPresenceProviderTest, ABeatAnsweredAfterStopIsDropped) {
  RadioSpeakingRequest request(&api);
  api.wantAfter = 5s;
  // The answer is due after 5 seconds, but the request is stopped at once. When it arrives during
  // the 10 seconds, the pool must stay off.
  request.start(RaceDayKind::stage, QStringLiteral("s4"));
  request.stop();
  clock.advance(10s);
  EXPECT_EQ(request.pool(), RadioPoolState::off);
  request.start(RaceDayKind::stage, QStringLiteral("s4"));
  // A different race replaces the one under way, unlike a second start for the same race, which
  // sends nothing.
  request.start(RaceDayKind::stage, QStringLiteral("s5"));
  clock.advance(5s);
  EXPECT_EQ(request.pool(), RadioPoolState::listening) << "the answer for s5";
  request.dispose();
  // Nothing is checked after this: the minute gives a leftover beat or answer the time to reach
  // the disposed request while it still exists.
  clock.advance(1min);
}

}  // namespace
}  // namespace qor
