// The scripted demo race as a live race source: its frames on the view's
// elapsed time, the story they tell, and the same frames sent as a broadcast
// among hostile ones.
#include "app/features/ds_live/services/simulated_race_source.h"
#include "app/features/ds_live/services/broadcast_race_source.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace qor::test {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;

class SimulatedRaceSourceTest : public VirtualTimeTest {
 protected:
  void begin() {
    source.start([this](const LiveFrame& f) { frames.append(f); });
  }
  QList<qint64> seqs() const {
    QList<qint64> out;
    for (const LiveFrame& f : frames) out << f.seq;
    return out;
  }
  static const LiveRiderSample& rider(const LiveFrame& f, int slot) { return f.riders.at(slot - 1); }
  // How many seconds behind the head of the race a distance is at second x.
  static double secondsBehind(double x, double d) {
    double s = 0;
    while (SimulatedRaceSource::headM(x - s) > d + 0.01 && s < 200) s += 0.05;
    return s;
  }

  SimulatedRaceSource source;
  QList<LiveFrame> frames;
};

TEST_F(SimulatedRaceSourceTest, FramesFollowTheElapsedTimeAndCatchUp) {
  source.tick(seconds(5));
  EXPECT_TRUE(frames.isEmpty()) << "nothing before start";
  EXPECT_EQ(source.status().value(), LiveSourceStatus::connecting);
  begin();
  EXPECT_EQ(seqs(), QList<qint64>({1008}));
  EXPECT_EQ(frames.first().at, SimulatedRaceSource::raceStart().addSecs(2460 + 16));
  EXPECT_EQ(source.status().value(), LiveSourceStatus::live);
  source.tick(seconds(5));
  EXPECT_EQ(seqs(), QList<qint64>({1008, 1009, 1010}));
  EXPECT_EQ(source.now(), SimulatedRaceSource::raceStart().addSecs(2460 + 21));

  const QList<LiveFrame> past = source.backfill();
  ASSERT_EQ(past.size(), 300);
  EXPECT_EQ(past.first().seq, 708);
  EXPECT_EQ(past.first().at, SimulatedRaceSource::raceStart().addSecs(1876));
  EXPECT_EQ(past.last().seq, 1007);

  run(source.stop());
  source.tick(seconds(60));
  EXPECT_EQ(frames.size(), 3) << "no frame after stop";
  EXPECT_EQ(source.status().value(), LiveSourceStatus::live);
}

// The view ticks every 100 ms of virtual time, as its ticker does; the race
// runs from its first frame to the finish at scenario speed.
TEST_F(SimulatedRaceSourceTest, TheDemoRaceRunsToTheFinishOnTheClock) {
  const double endS = SimulatedRaceSource::endS();
  ASSERT_GT(endS, 606) << "the finish lies after the script's last key";
  ASSERT_LT(endS, 1300);
  int finishedChanges = 0;
  QObject::connect(&source.status(), &Notifier::changed, [&] {
    if (source.status().value() == LiveSourceStatus::finished) ++finishedChanges;
  });
  const microseconds t0 = clock.monotonic();
  begin();
  TimerHandle ticker = clock.periodic(milliseconds(100), [&] { source.tick(clock.monotonic() - t0); });
  clock.advance(seconds(300 - 16));
  EXPECT_EQ(frames.last().seq, 1150) << "second 300 at 284 s of elapsed time";
  clock.advance(seconds(int(endS) + 30 - 300));
  ticker.cancel();

  EXPECT_EQ(source.status().value(), LiveSourceStatus::finished);
  EXPECT_EQ(finishedChanges, 1);
  EXPECT_EQ(frames.size(), int(std::floor((endS - 16) / 2)) + 1);
  for (qsizetype i = 1; i < frames.size(); ++i) ASSERT_EQ(frames[i].seq, frames[i - 1].seq + 1);
  EXPECT_LE(frames.last().riders.first().d, source.course().lengthM);
  EXPECT_EQ(SimulatedRaceSource::frameAt(300), frames[142]) << "the same second always gives the same frame";
}

TEST_F(SimulatedRaceSourceTest, TheFramesTellTheScriptsStory) {
  const LiveRoster& roster = SimulatedRaceSource::roster();
  ASSERT_EQ(roster.riders.size(), 5);
  EXPECT_EQ(roster.bySlot(5)->name, "Hanne Vold");
  EXPECT_EQ(source.course().route, "Hilly Route");
  EXPECT_EQ(source.course().laps, 3);

  // The climber goes at the foot of the last KOM, with the leader.
  const LiveFrame attack = SimulatedRaceSource::frameAt(30);
  EXPECT_GT(rider(attack, 2).wkg.value(), 6.0);
  EXPECT_NEAR(rider(attack, 2).d - rider(attack, 4).d,
              SimulatedRaceSource::headM(30 + 6.4) - SimulatedRaceSource::headM(30 - 1.8), 0.01);
  // The domestique is a minute behind by second 300.
  const LiveFrame dropped = SimulatedRaceSource::frameAt(300);
  EXPECT_NEAR(secondsBehind(300, rider(dropped, 3).d), 60, 0.1);
  // The move is caught between 470 and 500.
  EXPECT_GT(secondsBehind(470, rider(SimulatedRaceSource::frameAt(470), 4).d), 1.5);
  EXPECT_LT(std::abs(rider(SimulatedRaceSource::frameAt(500), 2).d - rider(SimulatedRaceSource::frameAt(500), 4).d),
            20);
  // The sprinter leads at the line, ahead of the head of the race.
  const LiveFrame finale = SimulatedRaceSource::frameAt(SimulatedRaceSource::endS());
  EXPECT_GT(rider(finale, 4).d, SimulatedRaceSource::headM(SimulatedRaceSource::endS()));
  EXPECT_GT(rider(finale, 4).wkg.value(), 8.0);

  for (double x = -584; x <= SimulatedRaceSource::endS(); x += 2) {
    const LiveFrame f = SimulatedRaceSource::frameAt(x);
    ASSERT_EQ(f.fieldM.size(), 25);
    for (const LiveRiderSample& s : f.riders) {
      ASSERT_GE(*s.cad, 62) << x;
      ASSERT_LE(*s.cad, 118) << x;
      ASSERT_LE(*s.dw, 1.5 * *s.w + 1) << x;
    }
    if (x > 30) {
      ASSERT_EQ(rider(f, 3).dw, 0) << "no shelter once dropped";
    }
  }
  // Hanne Vold has no maximum heart rate: 190, and the cast's 66 kg.
  const LiveRiderSample hanne = rider(SimulatedRaceSource::frameAt(200), 5);
  EXPECT_NEAR(*hanne.w / *hanne.wkg, 66, 0.5);
  EXPECT_LE(*hanne.hr, std::lround(190 * 0.985 + 1.5));
  EXPECT_EQ(SimulatedRaceSource::headM(-5000), SimulatedRaceSource::headM(-660));
  EXPECT_EQ(SimulatedRaceSource::headM(1e6), SimulatedRaceSource::headM(1400));
}

// The demo race sent as a broadcast, 300 ms late, with forged and broken
// messages among its frames: the viewer gets the demo's frames, in order, on
// the demo's clock.
TEST_F(SimulatedRaceSourceTest, HostileFramesChangeNeitherTheClockNorTheStream) {
  struct Channel : LiveChannel {
    MessageHandler onMessage;
    void join(QString, MessageHandler m, StatusHandler) override { onMessage = std::move(m); }
    QCoro::Task<> leave() override { co_return; }
  };
  auto owned = std::make_unique<Channel>();
  Channel* channel = owned.get();
  BroadcastRaceSource viewer(nullptr, QStringLiteral("ds-live:demo"), std::move(owned));
  QList<qint64> delivered;
  viewer.start([&](const LiveFrame& f) { delivered.append(f.seq); });

  QList<qint64> sent;
  for (double x = 16; x <= 200; x += 2) {
    const LiveFrame frame = SimulatedRaceSource::frameAt(x);
    clock.setNow(fromDateTime(frame.at.addMSecs(300)));
    QJsonObject message = frame.toJson();
    channel->onMessage(message, QJsonDocument(message).toJson(QJsonDocument::Compact).size());
    sent.append(frame.seq);
    if (int(x) % 20 != 0) continue;
    // A replay stamped an hour ahead: late, whatever its time says.
    QJsonObject ahead = message;
    ahead.insert("ts", frame.at.toMSecsSinceEpoch() + 3600 * 1000);
    QJsonObject jump = message;
    jump.insert("seq", frame.seq + 1000000000);
    QJsonObject nan = message;
    nan.insert("ts", "NaN");
    nan.insert("seq", frame.seq + 1);
    QJsonObject inf = message;
    inf.insert("seq", "inf");
    QJsonObject huge = message;
    huge.insert("seq", 1e300);
    for (const QJsonObject& hostile : {ahead, jump, nan, inf, huge}) channel->onMessage(hostile, 1000);
    EXPECT_EQ(viewer.now().msecsTo(frame.at), 0) << x;
  }
  EXPECT_EQ(delivered, sent);
  EXPECT_EQ(viewer.offset(), milliseconds(300));
}

}  // namespace
}  // namespace qor::test
