#include "app/features/race_calls/controllers/race_calls_controller.h"

#include "app/features/race_calls/services/race_call_api.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "tests/support/harness/test_helpers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <deque>

namespace qor::test {
namespace {

// Answers as the test says: a context at once, sends and answers when the test completes them.
class ScriptedCallApi : public RaceCallApi {
 public:
  std::optional<RaceCallContext> context_;
  struct Request {
    QString what;  // the call word, or "answer:<call id>:<answer>"
    Completer<RaceCallResult> result;
  };
  std::deque<Request> requests;

  QCoro::Task<std::optional<RaceCallContext>> context(RaceDayKind, QString) override {
    std::optional<RaceCallContext> answer = context_;  // a copy: the next load answers the same
    co_return answer;
  }
  QCoro::Task<RaceCallResult> send(RaceDayKind, QString, QString call, QJsonObject) override {
    requests.push_back({call, {}});
    Completer<RaceCallResult> done = requests.back().result;
    co_return co_await done;
  }
  QCoro::Task<RaceCallResult> answer(QString callId, RaceCallAnswer answer) override {
    requests.push_back({"answer:" + callId + ":" + raceCallAnswerKey(answer), {}});
    Completer<RaceCallResult> done = requests.back().result;
    co_return co_await done;
  }
};

// Delivers what the test pushes, as the channel would.
class ScriptedCallFeed : public RaceCallFeed {
 public:
  EventCallback onEvent;
  StatusCallback onStatus;
  QDateTime since;
  int joins = 0;
  void join(EventCallback e, StatusCallback s, QDateTime from, QString) override {
    onEvent = std::move(e);
    onStatus = std::move(s);
    since = from;
    ++joins;
  }
  QCoro::Task<> leave() override {
    onEvent = {};
    onStatus = {};
    co_return;
  }
};

const QDateTime kStart = QDateTime::fromString("2026-06-07T19:00:00Z", Qt::ISODate);

QJsonObject callFor(const char* id, qint64 seq, const char* rk, const char* at, const char* byRk = "ds") {
  QJsonObject o{{"id", id},
                {"seq", seq},
                {"call", "go"},
                {"target", QJsonObject{{"kind", "rider"}, {"rk", rk}}},
                {"by", QJsonObject{{"name", "Ann"}, {"role", "ds"}, {"rk", byRk}}}};
  if (at) o.insert("at", at);
  return o;
}

class RaceCallsControllerTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    RaceCallContext c;
    c.raceId = "r";
    c.topic = "race-calls:r";
    c.open = true;
    c.startsAt = kStart;
    c.meRk = "me";
    c.meInLineup = true;
    c.sender = true;
    api.context_ = c;
    auto owned = std::make_unique<ScriptedCallFeed>();
    feed = owned.get();
    controller =
        std::make_unique<RaceCallsController>(RaceDayKind::stage, "r", &api, std::move(owned), [this] { ++buzzes; });
  }
  void load() { run(controller->load(), &clock); }

  ScriptedCallApi api;
  ScriptedCallFeed* feed = nullptr;
  std::unique_ptr<RaceCallsController> controller;
  int buzzes = 0;
};

// A call for me is history when it carries a time more than 5 s before the
// join; how it arrived (replayed, before the feed was live, an old sequence)
// does not decide. A call without a time alerts on its first delivery.
TEST_F(RaceCallsControllerTest, ACallForMeIsHistoryOnlyByItsTimeBeforeTheJoin) {
  clock.setNow(fromDateTime(kStart));  // the join: 19:00:00
  load();
  EXPECT_EQ(feed->since, kStart.addSecs(-3600));
  feed->onStatus(RaceCallFeedStatus::connecting);
  const struct {
    const char* what;
    QJsonObject payload;
    RaceCallDelivery delivery;
    bool live;  // the feed says it is live before the event
    int buzzes;
  } steps[] = {
      {"stamped 6 s before the join", callFor("old", 5, "me", "2026-06-07T18:59:54Z"), {}, false, 0},
      {"stamped 4 s before the join, before the feed is live", callFor("near", 6, "me", "2026-06-07T18:59:56Z"), {},
       false, 1},
      {"replayed, stamped after the join", callFor("replayed", 7, "me", "2026-06-07T19:00:01Z"), {true}, true, 2},
      {"an older sequence, stamped after the join", callFor("old-seq", 1, "me", "2026-06-07T19:00:02Z"), {}, true, 3},
      {"live, stamped long before the join", callFor("late", 9, "me", "2026-06-07T18:40:00Z"), {}, true, 3},
      {"the same call again", callFor("near", 6, "me", "2026-06-07T18:59:56Z"), {}, true, 3},
      {"for someone else", callFor("other", 10, "jon", nullptr), {}, true, 3},
      {"my own call to me", callFor("own", 11, "me", nullptr, "me"), {}, true, 3},
      {"without a time", callFor("untimed", 12, "me", nullptr), {true}, true, 4},
  };
  for (const auto& s : steps) {
    if (s.live) feed->onStatus(RaceCallFeedStatus::live);
    feed->onEvent("call", s.payload, s.delivery);
    EXPECT_EQ(buzzes, s.buzzes) << s.what;
  }
  EXPECT_EQ(controller->state().events().size(), 8) << "history is shown, only not alerted";
}

// Quick taps on ROGER then NEGATIVE send two answers: there is no hold
// while one is under way. The ack each request brought back is applied, and
// the feed keeps the newest answer by its time.
TEST_F(RaceCallsControllerTest, AnswersAreNotHeldWhileOneIsUnderWay) {
  load();
  feed->onStatus(RaceCallFeedStatus::live);
  feed->onEvent("call", callFor("c1", 1, "me", nullptr), {});

  QCoro::Task<std::optional<QString>> roger = controller->answer("c1", RaceCallAnswer::roger);
  QCoro::Task<std::optional<QString>> negative = controller->answer("c1", RaceCallAnswer::negative);
  ASSERT_EQ(api.requests.size(), 2u) << "the second tap is sent too";
  EXPECT_EQ(api.requests[0].what, "answer:c1:roger");
  EXPECT_EQ(api.requests[1].what, "answer:c1:negative");

  // The later answer's result comes first; the earlier one's does not replace it.
  RaceCallResult second;
  second.ok = true;
  second.ack = QJsonObject{{"id", "c1"}, {"rk", "me"}, {"answer", "negative"}, {"at", "2026-06-07T19:00:02Z"}};
  api.requests[1].result.complete(second);
  EXPECT_EQ(run(std::move(negative), &clock), std::nullopt);
  EXPECT_EQ(controller->state().myAnswer("c1", QString("me")), RaceCallAnswer::negative);
  RaceCallResult first;
  first.ok = true;
  first.ack = QJsonObject{{"id", "c1"}, {"rk", "me"}, {"answer", "roger"}, {"at", "2026-06-07T19:00:01Z"}};
  api.requests[0].result.complete(first);
  EXPECT_EQ(run(std::move(roger), &clock), std::nullopt);
  EXPECT_EQ(controller->state().myAnswer("c1", QString("me")), RaceCallAnswer::negative)
      << "the newest answer by its time stays";
}

TEST_F(RaceCallsControllerTest, SendsGoOutOneAtATimeAndADisposedControllerStaysQuiet) {
  load();
  QCoro::Task<std::optional<QString>> first = controller->send("attack", QJsonObject{{"all", true}});
  EXPECT_TRUE(controller->sending());
  EXPECT_EQ(run(controller->send("crash", QJsonObject{{"all", true}}), &clock), std::nullopt);
  ASSERT_EQ(api.requests.size(), 1u);

  QSignalSpy changes(controller.get(), &RaceCallsController::changed);
  controller->dispose();
  RaceCallResult ok;
  ok.ok = true;
  ok.call = QJsonObject{{"id", "a"}, {"seq", 1}, {"call", "attack"}};
  api.requests[0].result.complete(ok);
  EXPECT_EQ(run(std::move(first), &clock), std::nullopt);
  EXPECT_EQ(changes.count(), 0);
  EXPECT_FALSE(controller->sending());
}

TEST_F(RaceCallsControllerTest, RetryJoinsAgainAndAReplayedCallDoesNotAlertTwice) {
  load();
  feed->onStatus(RaceCallFeedStatus::live);
  feed->onEvent("call", callFor("c1", 1, "me", nullptr), {});
  EXPECT_EQ(buzzes, 1);
  run(controller->retry(), &clock);
  EXPECT_EQ(feed->joins, 2) << "a retry rejoins even while live";
  feed->onStatus(RaceCallFeedStatus::live);
  feed->onEvent("call", callFor("c1", 1, "me", nullptr), {true});
  EXPECT_EQ(buzzes, 1);
}

// A call or an answer that the line-up this client holds says cannot be
// right is dropped and logged: a call from someone who is neither staff nor
// a road captain of the line-up, an answer in another rider's name or from a
// rider the call does not reach.
TEST_F(RaceCallsControllerTest, DropsWhatTheLineUpSaysCannotBeRight) {
  RaceCallContext& c = *api.context_;
  c.targets = {RaceCallRider{"Me", "me", 1}, RaceCallRider{"Jon", "jon", 2},
               RaceCallRider{"Rita", "rita", 3, std::nullopt, RaceRole::roadCaptain}};
  c.roadCaptain = c.targets[2];
  load();
  feed->onStatus(RaceCallFeedStatus::live);
  const auto call = [](const char* id, qint64 seq, QJsonObject by) {
    return QJsonObject{
        {"id", id}, {"seq", seq}, {"call", "attack"}, {"target", QJsonObject{{"kind", "all"}}}, {"by", by}};
  };
  const auto ack = [](const char* callId, const char* rk, QJsonObject extra = {}) {
    QJsonObject o{{"id", callId}, {"rk", rk}, {"answer", "roger"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) o.insert(it.key(), it.value());
    return o;
  };
  feed->onEvent("call", callFor("to-me", 1, "me", nullptr), {});
  LogCapture logs;
  const struct {
    const char* what;
    const char* event;
    QJsonObject payload;
    bool kept;
  } cases[] = {
      {"the manager", "call", call("m", 2, {{"name", "Mara"}, {"role", "manager"}}), true},
      {"the road captain", "call", call("rc", 3, {{"name", "Rita"}, {"role", "road_captain"}, {"rk", "rita"}}), true},
      {"a rider in the line-up calling as a rider", "call", call("jon", 4, {{"name", "Jon"}, {"rk", "jon"}}), false},
      {"a road captain who does not ride", "call",
       call("x", 5, {{"name", "X"}, {"role", "road_captain"}, {"rk", "stranger"}}), false},
      {"no sender at all", "call", call("anon", 6, {}), false},
      {"a hand-over by a rider", "handover",
       QJsonObject{{"id", "h"},
                   {"seq", 7},
                   {"call", "handover"},
                   {"target", QJsonObject{{"kind", "none"}}},
                   {"by", QJsonObject{{"name", "Jon"}, {"role", "rider"}, {"rk", "jon"}}}},
       false},
      {"my answer", "ack", ack("to-me", "me"), true},
      {"an answer in my name sent by Jon", "ack", ack("to-me", "me", {{"by", "jon"}}), false},
      {"Jon answering a call for me", "ack", ack("to-me", "jon"), false},
      {"a rider of no line-up", "ack", ack("m", "stranger"), false},
      {"Jon answering the call to everybody", "ack", ack("m", "jon"), true},
  };
  for (const auto& s : cases) {
    const RaceCallFeedState before = controller->state();
    feed->onEvent(s.event, s.payload, {});
    EXPECT_EQ(!controller->state().sameAs(before), s.kept) << s.what;
  }
  EXPECT_EQ(controller->state().events().size(), 3);
  EXPECT_EQ(controller->state().answersFor("to-me").size(), 1);
  EXPECT_TRUE(logs.contains(u"[RaceCalls] dropped \"call\" from jon: the sender is neither staff nor a road captain"))
      << logs.lines().join('\n').toStdString();
  EXPECT_TRUE(logs.contains(u"dropped \"ack\" from jon: the call does not reach the rider"));
}

}  // namespace
}  // namespace qor::test
