// The demo race through the live engine on virtual time: the groups, gaps and
// alerts its story tells appear at their seconds.
#include "app/features/ds_live/logic/live_engine.h"
#include "app/features/ds_live/services/simulated_race_source.h"
#include "tests/support/harness/test_helpers.h"

#include <map>

namespace qor::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

const QString kTove = QStringLiteral("a1f0c3d29b10");
const QString kKai = QStringLiteral("b27e55c0d4a8");
const QString kPavel = QStringLiteral("c90d1e7f3b22");
const QString kRuben = QStringLiteral("e4c2a9b81f07");

class DemoRaceEngineTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    for (const LiveFrame& f : source.backfill()) engine.ingest(f);
    const auto t0 = clock.monotonic();
    source.start([this](const LiveFrame& f) { bySecond[secondOf(f)] = engine.ingest(f); });
    TimerHandle ticker = clock.periodic(milliseconds(100), [&] { source.tick(clock.monotonic() - t0); });
    clock.advance(seconds(int(SimulatedRaceSource::endS()) + 20));
    ticker.cancel();
  }
  static int secondOf(const LiveFrame& f) { return int(SimulatedRaceSource::raceStart().secsTo(f.at)) - 2460; }
  const LiveSnapshot& at(int second) const { return *bySecond.at(second); }
  // The first scenario second whose snapshot holds an alert of that kind naming the rider.
  // (any rider when `rk` is empty).
  std::optional<int> firstAlert(LiveAlertKind kind, const QString& rk = {}) const {
    for (const auto& [second, snap] : bySecond)
      for (const LiveAlert& a : snap->alerts)
        if (a.kind == kind && (rk.isEmpty() || a.rks.contains(rk))) return second;
    return std::nullopt;
  }
  std::optional<QString> groupOf(int second, const QString& rk) const { return at(second).rider(rk)->groupId; }

  SimulatedRaceSource source;
  LiveEngine engine{SimulatedRaceSource::demoCourse(), SimulatedRaceSource::roster()};
  std::map<int, std::shared_ptr<const LiveSnapshot>> bySecond;
};

TEST_F(DemoRaceEngineTest, TheStoryShowsAtItsSeconds) {
  ASSERT_EQ(source.status().value(), LiveSourceStatus::finished);
  ASSERT_EQ(bySecond.begin()->first, 16);

  // The climber attacks at the foot of the last KOM, the leader goes with
  // him, and a gap opens behind them.
  EXPECT_EQ(firstAlert(LiveAlertKind::attack, kKai), 18);
  EXPECT_LE(firstAlert(LiveAlertKind::attack, kTove).value_or(999), 24);
  const std::optional<int> gap = firstAlert(LiveAlertKind::gapOpening, kKai);
  ASSERT_TRUE(gap);
  EXPECT_GE(*gap, 20);
  EXPECT_LE(*gap, 30);
  EXPECT_EQ(at(200).groups.first().rks, QStringList({kKai, kTove}));
  EXPECT_NEAR(*at(200).rider(kRuben)->gapS, 23.4 + 1.8, 3) << "the bunch 25 s behind the move";

  // The domestique drops back, a minute behind the bunch by second 300.
  EXPECT_LE(firstAlert(LiveAlertKind::dropped, kPavel).value_or(999), 40);
  const std::optional<QString> bunch = groupOf(300, kRuben);
  ASSERT_TRUE(bunch);
  EXPECT_NEAR(*at(300).rider(kPavel)->gapS - at(300).group(*bunch)->gapS, 60, 3);

  // The move is caught between 470 and 500, the merge raised as it closes.
  const std::optional<int> merged = firstAlert(LiveAlertKind::merged);
  ASSERT_TRUE(merged);
  EXPECT_GE(*merged, 450);
  EXPECT_LE(*merged, 500);
  EXPECT_NE(groupOf(440, kKai), groupOf(440, kRuben));
  EXPECT_EQ(groupOf(500, kKai), groupOf(500, kRuben));

  // The sprinter heads the race at the line.
  const LiveSnapshot& last = *bySecond.rbegin()->second;
  EXPECT_EQ(last.groups.first().rks.first(), kRuben);
}

}  // namespace
}  // namespace qor::test
