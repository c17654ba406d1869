// The race's broadcast as a live race source: which frames reach the
// controller, the race clock they set, and the status a viewer sees, over a
// channel the test drives and over the local backend's private topic.
#include "app/features/ds_live/services/broadcast_race_source.h"
#include "app/features/ds_live/services/ds_live_api.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_socket.h"
#include "lib/base/log.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace qor::test {
namespace {

// A channel whose messages and outcomes the test hands in.
struct ScriptedChannel : LiveChannel {
  MessageHandler onMessage;
  StatusHandler onStatus;
  int joins = 0, leaves = 0;

  void join(QString, MessageHandler m, StatusHandler s) override {
    ++joins;
    onMessage = std::move(m);
    onStatus = std::move(s);
    onStatus(LiveSourceStatus::connecting);
  }
  QCoro::Task<> leave() override {
    ++leaves;
    co_return;
  }
};

// The broadcast source only hands its course on.
std::shared_ptr<const LiveCourse> testCourse() {
  return nullptr;
}

// The size a message has on the wire when it is sent as it stands.
qsizetype wireSize(const QJsonObject& message) {
  return QJsonDocument(message).toJson(QJsonDocument::Compact).size();
}

class BroadcastRaceSourceTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    makeSource();
  }
  // A fresh source on the team's topic, as after opening the live view.
  void makeSource() {
    delivered.clear();
    auto owned = std::make_unique<ScriptedChannel>();
    channel = owned.get();
    source = std::make_unique<BroadcastRaceSource>(testCourse(), QStringLiteral("ds-live:stage:s:t"), std::move(owned),
                                                   QStringLiteral("t"));
    source->start([this](const LiveFrame& f) { delivered.append(f.seq); });
  }
  // A frame message stamped `aheadMs` after the local time (negative: sent earlier).
  QJsonObject frame(qint64 seq, qint64 aheadMs, QJsonObject extra = {}) const {
    const qint64 ts = clock.nowDateTime().toMSecsSinceEpoch() + aheadMs;
    QJsonObject m{{"v", 1},
                  {"type", "frame"},
                  {"seq", seq},
                  {"ts", ts},
                  {"riders", QJsonArray{QJsonObject{{"rk", "a1"}, {"d", 1200.5}}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it) m.insert(it.key(), it.value());
    return m;
  }
  void send(const QJsonObject& message) { channel->onMessage(message, wireSize(message)); }
  qint64 behindMs() const { return source->now().msecsTo(clock.nowDateTime()); }
  LiveSourceStatus status() const { return source->status().value(); }
  int linesWith(QStringView fragment) const {
    return int(std::count_if(logs.lines().begin(), logs.lines().end(),
                             [&](const QString& line) { return line.contains(fragment); }));
  }

  LogCapture logs;
  ScriptedChannel* channel = nullptr;
  std::unique_ptr<BroadcastRaceSource> source;
  QList<qint64> delivered;
};

TEST_F(BroadcastRaceSourceTest, OnlyFramesNewerThanAllBeforeReachTheController) {
  for (qint64 seq : {5, 7, 6, 7, 8}) send(frame(seq, -100));
  EXPECT_EQ(delivered, QList<qint64>({5, 7, 8}));
  send(frame(9, 0, {{"v", 2}}));
  EXPECT_EQ(source->lastSeq(), 8) << "another format version changes nothing";
}

TEST_F(BroadcastRaceSourceTest, TheRaceClockRunsOnTheFastestRecentFrame) {
  EXPECT_EQ(behindMs(), 0) << "no frame yet";
  send(frame(1, -800));
  EXPECT_EQ(behindMs(), 800);
  send(frame(2, -1500));
  EXPECT_EQ(behindMs(), 800) << "a slower frame leaves the clock";
  send(frame(3, -300));
  EXPECT_EQ(behindMs(), 300);
  send(frame(4, 20000));
  EXPECT_EQ(behindMs(), -20000) << "a sender ahead within a minute sets the clock ahead";
  for (int i = 0; i < BroadcastRaceSource::kOffsetWindow; ++i) send(frame(5 + i, -500));
  EXPECT_EQ(behindMs(), 500) << "one odd frame ages out of the window";
}

TEST_F(BroadcastRaceSourceTest, AFrameFarAheadOfTheLocalClockIsTakenForItsDataAlone) {
  send(frame(1, -400));
  send(frame(2, 61 * 1000));
  send(frame(3, 3600 * 1000));
  EXPECT_EQ(delivered, QList<qint64>({1, 2, 3}));
  EXPECT_EQ(behindMs(), 400) << "the race clock stays where the honest frames put it";
  send(frame(4, -400));
  send(frame(5, 3600 * 1000));
  EXPECT_EQ(delivered, QList<qint64>({1, 2, 3, 4, 5}));
  EXPECT_EQ(behindMs(), 400);
}

// This computer's clock runs minutes behind the broadcaster's: every frame
// comes stamped ahead of it. The race still shows on the honest clock, and
// the log says so once.
TEST_F(BroadcastRaceSourceTest, AComputerClockBehindTheSenderStillShowsTheRace) {
  struct Case {
    qint64 aheadMs;
    bool beyond;
  };
  for (const Case c : {Case{7 * 60'000 - 300, true}, Case{90'000, true}, Case{61'000, true}, Case{-25 * 60'000, false}}) {
    SCOPED_TRACE(c.aheadMs);
    makeSource();
    logs.clear();
    for (int i = 1; i <= 6; ++i) {
      send(frame(i, c.aheadMs - (i % 2) * 200));
      clock.advance(std::chrono::seconds(1));
    }
    EXPECT_EQ(delivered.size(), 6) << "every frame is taken";
    if (!c.beyond) {
      EXPECT_EQ(behindMs(), 25 * 60'000) << "a clock ahead is what the offset corrects";
      EXPECT_EQ(linesWith(u"ahead of this computer's clock"), 0);
      continue;
    }
    EXPECT_EQ(behindMs(), 0) << "no offset from frames stamped that far ahead";
    EXPECT_EQ(linesWith(u"ahead of this computer's clock"), 1) << logs.lines().join('\n').toStdString();
  }
}

TEST_F(BroadcastRaceSourceTest, AHugeSequenceCostsTheStreamAFewSecondsAtMost) {
  const auto sendEverySecond = [&](qint64 from, int count) {
    for (int i = 0; i < count; ++i) {
      send(frame(from + i, -100));
      clock.advance(std::chrono::seconds(1));
    }
  };
  // A forged number as the very first frame: the honest ones after it are
  // late until the stream has been held for kSeqResetAfter.
  send(frame(9'000'000'000'000, -100));
  sendEverySecond(100, 7);
  EXPECT_EQ(delivered, QList<qint64>({9'000'000'000'000, 9'000'000'000'001, 9'000'000'000'002}))
      << "held for five seconds, then the stream goes on, still rising";
  EXPECT_EQ(source->lastSeq(), 106);
  EXPECT_EQ(linesWith(u"sequence reset"), 1);

  // Once the stream stands, a far jump is refused whatever its time, and
  // the honest frames go on.
  delivered.clear();
  send(frame(106 + BroadcastRaceSource::kMaxSeqJump + 1, 500));
  send(frame(107, -100));
  EXPECT_EQ(delivered.size(), 1);
  EXPECT_EQ(source->lastSeq(), 107);

  // The same on the first frame after a rejoin: the sequence outlives it.
  run(source->retry());
  send(frame(107 + BroadcastRaceSource::kMaxSeqJump + 1, 500));
  send(frame(108, -100));
  EXPECT_EQ(source->lastSeq(), 108);
  EXPECT_EQ(delivered.size(), 2);

  // A number no sender writes exactly is no sequence at all.
  send(frame(BroadcastRaceSource::kMaxSeq * 4, -100));
  EXPECT_EQ(source->lastSeq(), 108);
}

TEST_F(BroadcastRaceSourceTest, AFrameOfAnotherTeamIsDropped) {
  struct Case {
    QJsonValue team;
    bool taken;
  };
  qint64 seq = 0;
  for (const Case& c : {Case{QJsonValue(QJsonValue::Undefined), true}, Case{"t", true}, Case{"other", false},
                        Case{QJsonValue(QJsonValue::Null), false}, Case{7, false}, Case{"T", false}}) {
    SCOPED_TRACE(QJsonDocument(QJsonObject{{"team", c.team}}).toJson().toStdString());
    QJsonObject extra;
    if (!c.team.isUndefined()) extra.insert("team", c.team);
    const qsizetype before = delivered.size();
    send(frame(++seq, -100, extra));
    EXPECT_EQ(delivered.size() > before, c.taken);
    clock.advance(std::chrono::seconds(2));
  }
  EXPECT_EQ(linesWith(u"[DsLive]"), 0) << "dropped silently";
}

TEST_F(BroadcastRaceSourceTest, AnOversizedMessageIsRefusedOnItsSizeOnTheWire) {
  // Small once read, large as it came (padding, repeated keys): the wire counts.
  channel->onMessage(frame(1, -100), LiveFrameLimits::maxEncodedBytes + 1);
  EXPECT_TRUE(delivered.isEmpty());
  EXPECT_EQ(status(), LiveSourceStatus::connecting);
  EXPECT_EQ(linesWith(u"[DsLive]"), 0) << "dropped silently";
  channel->onMessage(frame(1, -100), LiveFrameLimits::maxEncodedBytes);
  EXPECT_EQ(delivered, QList<qint64>({1}));
}

TEST_F(BroadcastRaceSourceTest, RefusedFramesAreDroppedSilently) {
  send(frame(5, -100));
  for (int i = 0; i < 10; ++i) send(frame(4, -100));
  send(QJsonObject{{"v", 1}});
  clock.advance(std::chrono::seconds(1));
  send(frame(3, -100));
  send(QJsonObject{{"v", 1}});
  EXPECT_EQ(delivered, QList<qint64>({5}));
  EXPECT_EQ(linesWith(u"[DsLive]"), 0) << logs.lines().join('\n').toStdString();
}

TEST_F(BroadcastRaceSourceTest, TheStatusFollowsTheChannelAndTheFrames) {
  EXPECT_EQ(status(), LiveSourceStatus::connecting);
  channel->onStatus(LiveSourceStatus::waiting);
  EXPECT_EQ(status(), LiveSourceStatus::waiting);
  send(frame(1, -100));
  EXPECT_EQ(status(), LiveSourceStatus::live);
  channel->onStatus(LiveSourceStatus::waiting);
  EXPECT_EQ(status(), LiveSourceStatus::live) << "a rejoin while frames flow";
  send(frame(2, -100, {{"final", true}}));
  EXPECT_EQ(status(), LiveSourceStatus::finished);
  send(frame(3, -100, {{"final", "true"}}));
  EXPECT_EQ(status(), LiveSourceStatus::live);
  channel->onStatus(LiveSourceStatus::unavailable);
  send(frame(4, -100));
  EXPECT_EQ(status(), LiveSourceStatus::live);

  run(source->retry());
  EXPECT_EQ(status(), LiveSourceStatus::connecting);
  channel->onStatus(LiveSourceStatus::waiting);
  EXPECT_EQ(status(), LiveSourceStatus::waiting);
  send(frame(4, -100));
  EXPECT_EQ(status(), LiveSourceStatus::waiting) << "lastSeq survives the retry";
  send(frame(5, -100));
  EXPECT_EQ(status(), LiveSourceStatus::live);

  run(source->stop());
  EXPECT_EQ(channel->leaves, 1);
  run(source->retry());
  send(frame(6, -100));
  EXPECT_EQ(delivered, QList<qint64>({1, 2, 3, 4, 5})) << "no frame after stop";
}

// The demo league's Stage 4 topic over the local backend: the staff's
// client joins and gets the broadcaster's frames; a rider is kept out.
class BroadcastTopicTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    loadDemoLeague();
  }
  void TearDown() override {
    run(SupabaseService::client().realtime().removeAllChannels());
    settle();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  DsLiveContext contextAs(const char* email) {
    signInAs(email);
    SupabaseDsLiveApi api;
    const std::optional<DsLiveContext> context =
        run(api.context(RaceDayKind::stage, QStringLiteral("40000000-0000-4000-8000-000000000004")));
    EXPECT_TRUE(context);
    return context.value_or(DsLiveContext());
  }
};

TEST_F(BroadcastTopicTest, TheStaffFollowTheTeamTopicAndRidersAreKeptOut) {
  const DsLiveContext staff = contextAs("manager@demo.qorvane.test");
  BroadcastRaceSource source(testCourse(), staff.topic);
  QList<qint64> seqs;
  source.start([&](const LiveFrame& f) { seqs.append(f.seq); });
  ASSERT_TRUE(waitUntil([&] { return source.status().value() == LiveSourceStatus::waiting; }));
  const qint64 ts = clock.nowDateTime().toMSecsSinceEpoch() - 700;
  backend.realtime().broadcastPrivate(
      QStringLiteral("realtime:") + staff.topic, QStringLiteral("frame"),
      QJsonObject{{"v", 1}, {"seq", 41}, {"ts", ts}, {"riders", QJsonArray{QJsonObject{{"rk", "x"}, {"d", 10}}}}});
  ASSERT_TRUE(waitUntil([&] { return !seqs.isEmpty(); }));
  EXPECT_EQ(seqs, QList<qint64>({41}));
  EXPECT_EQ(source.status().value(), LiveSourceStatus::live);

  // The size limit holds for the frame as it came over the socket, envelope
  // and all: a payload just under the limit in a frame over it is refused.
  QJsonObject big{{"v", 1}, {"seq", 42}, {"ts", ts}, {"pad", ""}};
  big.insert("pad", QString(LiveFrameLimits::maxEncodedBytes - 40 -
                                QJsonDocument(big).toJson(QJsonDocument::Compact).size(),
                            QLatin1Char('x')));
  ASSERT_LT(QJsonDocument(big).toJson(QJsonDocument::Compact).size(), LiveFrameLimits::maxEncodedBytes);
  LogCapture sizes;
  backend.realtime().broadcastPrivate(QStringLiteral("realtime:") + staff.topic, QStringLiteral("frame"), big);
  backend.realtime().broadcastPrivate(
      QStringLiteral("realtime:") + staff.topic, QStringLiteral("frame"),
      QJsonObject{{"v", 1}, {"seq", 43}, {"ts", ts}, {"riders", QJsonArray{QJsonObject{{"rk", "x"}, {"d", 11}}}}});
  ASSERT_TRUE(waitUntil([&] { return seqs.size() == 2; }));
  EXPECT_EQ(seqs, QList<qint64>({41, 43}));
  EXPECT_FALSE(sizes.contains(u"[DsLive]")) << "dropped silently: " << sizes.lines().join('\n').toStdString();
  run(source.stop());

  LogCapture logs;
  const DsLiveContext rider = contextAs("rider@demo.qorvane.test");
  EXPECT_FALSE(rider.watch);
  ASSERT_TRUE(rider.meTopic);
  BroadcastRaceSource outsider(testCourse(), rider.topic);
  outsider.start([](const LiveFrame&) {});
  ASSERT_TRUE(waitUntil([&] { return outsider.status().value() == LiveSourceStatus::unavailable; }));
  EXPECT_TRUE(logs.contains(u"[DsLive] channel: ")) << logs.lines().join('\n').toStdString();
  BroadcastRaceSource own(testCourse(), *rider.meTopic);
  own.start([](const LiveFrame&) {});
  EXPECT_TRUE(waitUntil([&] { return own.status().value() == LiveSourceStatus::waiting; }));
  run(outsider.stop());
  run(own.stop());
}

}  // namespace
}  // namespace qor::test
