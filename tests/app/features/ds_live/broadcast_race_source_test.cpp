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

class BroadcastRaceSourceTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    auto owned = std::make_unique<ScriptedChannel>();
    channel = owned.get();
    source = std::make_unique<BroadcastRaceSource>(testCourse(), QStringLiteral("ds-live:stage:s:t"), std::move(owned));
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
  void send(const QJsonObject& message) { channel->onMessage(message); }
  qint64 behindMs() const { return source->now().msecsTo(clock.nowDateTime()); }
  LiveSourceStatus status() const { return source->status().value(); }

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

TEST_F(BroadcastRaceSourceTest, AFrameFarAheadOfTheLocalClockMovesNothing) {
  send(frame(1, -400));
  send(frame(2, 61 * 1000));
  send(frame(3, 3600 * 1000));
  EXPECT_EQ(behindMs(), 400);
  EXPECT_EQ(source->lastSeq(), 1);
  send(frame(2, -400));
  EXPECT_EQ(delivered, QList<qint64>({1, 2})) << "the stream goes on";
}

TEST_F(BroadcastRaceSourceTest, AHugeSequenceJumpIsRefusedUnlessTheFrameIsNewerToo) {
  send(frame(10, -400));
  send(frame(10 + 100001, -500));  // older than the last frame
  send(frame(11, -300));
  EXPECT_EQ(delivered, QList<qint64>({10, 11}));
  send(frame(11 + 100000, -200));  // a jump of exactly the limit
  clock.advance(std::chrono::seconds(2));
  send(frame(5000000, -100));  // newer
  EXPECT_EQ(delivered, QList<qint64>({10, 11, 100011, 5000000}));
}

TEST_F(BroadcastRaceSourceTest, AnOversizedMessageIsRefusedWhole) {
  LogCapture logs;
  QJsonObject big = frame(1, -100);
  big.insert("pad", QString(LiveFrameLimits::maxEncodedBytes, QLatin1Char('x')));
  send(big);
  EXPECT_TRUE(delivered.isEmpty());
  EXPECT_EQ(status(), LiveSourceStatus::connecting);
  EXPECT_TRUE(logs.contains(u"[DsLive] frame refused"));
  send(frame(1, -100));
  EXPECT_EQ(delivered, QList<qint64>({1}));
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
