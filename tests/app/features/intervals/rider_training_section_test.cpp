#include "app/features/intervals/views/rider_training_section.h"
#include "app/features/intervals/views/training_charts.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

const QString kDemoRiderId = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kNewcomerId = QStringLiteral("60000000-0000-4000-8000-000000000003");

class RiderTrainingSectionTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    setPlatformReduceMotionForTesting(true);
    loadDemoLeague();
    openWindow({600, 1400});
  }
  void TearDown() override {
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    closeWindow();
    setPlatformReduceMotionForTesting(std::nullopt);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  RiderTrainingSection* mount(const QString& rider, std::optional<bool> isSelf = std::nullopt) {
    auto* section = place(new RiderTrainingSection(rider, isSelf));
    EXPECT_TRUE(waitFor([&] { return section->loaded(); }));
    settle();
    return section;
  }
};

TEST_F(RiderTrainingSectionTest, TheOwnSectionShowsBothChartsAndTheLinkedCard) {
  signInAs("rider@demo.qorvane.test");
  RiderTrainingSection* section = mount(kDemoRiderId);
  EXPECT_TRUE(section->isSelf());
  EXPECT_TRUE(section->linked());
  EXPECT_NE(shown(QStringLiteral("iv-form-chart")), nullptr);
  EXPECT_TRUE(textOf(QStringLiteral("iv-form-caption")).startsWith(QStringLiteral("From Intervals.icu · ")));
  EXPECT_NE(shown(QStringLiteral("iv-power-chart")), nullptr);
  // "90 days" first and chosen, then "Season" and "All time".
  EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("iv-pp-90d"))->isChecked());
  click(QStringLiteral("iv-pp-all"));
  settle();
  EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("iv-pp-all"))->isChecked());
  EXPECT_EQ(textOf(QStringLiteral("iv-pp-tick-1200")), QStringLiteral("20m"));
  EXPECT_EQ(textOf(QStringLiteral("iv-pp-tick-3600")), QStringLiteral("1h"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("iv-athlete")) != nullptr; }));
  EXPECT_NE(shown(QStringLiteral("iv-profile-card")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("iv-nudge")), nullptr);
  // The card's status read is the section's too.
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_intervals_my_status")).size(), 1);
}

// A curve row whose lists differ in length draws the points both hold.
TEST_F(RiderTrainingSectionTest, AMismatchedCurveFromTheBackendDrawsWithoutACrash) {
  signInAs("rider@demo.qorvane.test");
  backend.setTable(QStringLiteral("rider_power_profile"),
                   QJsonArray{QJsonObject{{"rider_id", kDemoRiderId},
                                          {"window", "90d"},
                                          {"secs", QJsonArray{1, 5, 60, 300, 1200, 3600}},
                                          {"watts", QJsonArray{950, 820, 430}},
                                          {"sampled_at", QJsonValue::Null}}});
  RiderTrainingSection* section = mount(kDemoRiderId);
  ASSERT_EQ(section->profiles().size(), 1);
  EXPECT_EQ(section->profiles().first().secs.size(), 3);
  ASSERT_NE(shown(QStringLiteral("iv-power-chart")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("iv-pp-tick-1200")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("iv-power-caption")), QStringLiteral("Best power in watts · 950 W peak"));
  EXPECT_FALSE(window->grab().isNull());
}

TEST_F(RiderTrainingSectionTest, AnotherRidersSectionWithNothingSharedTakesNoSpace) {
  signInAs("newcomer@demo.qorvane.test");
  RiderTrainingSection* section = mount(kDemoRiderId, false);
  // The demo rider shares: the newcomer sees the days, never a card.
  EXPECT_NE(shown(QStringLiteral("iv-form-chart")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("iv-profile-card")), nullptr);
  backend.setTable(QStringLiteral("rider_power_profile"), QJsonArray{});
  delete section;
  // A rider of the league with no training link at all.
  section = mount(QStringLiteral("50000000-0000-4000-8000-00000000000c"), false);
  settle();
  EXPECT_EQ(shown(QStringLiteral("iv-form-chart")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("iv-power-chart")), nullptr);
  EXPECT_LE(section->sizeHint().height(), 1);
}

// The section shows the rider it was made for (it takes no other); of two
// loads the newer decides, and a slow older answer never lands over it.
TEST_F(RiderTrainingSectionTest, TheNewerOfTwoLoadsDecidesAndAnOlderAnswerNeverLands) {
  signInAs("rider@demo.qorvane.test");
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_rider_training_days"), 1);
  auto* section = place(new RiderTrainingSection(kDemoRiderId, false));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_rider_training_days"), 500,
                   R"({"code":"XX000","message":"boom","details":null,"hint":null})", 1);
  section->load();
  ASSERT_TRUE(waitFor([&] { return section->loaded(); }));
  backend.releaseStalled();
  settle();
  clock.advance(std::chrono::seconds(1));
  settle();
  EXPECT_EQ(section->riderId(), kDemoRiderId);
  EXPECT_TRUE(section->days().isEmpty()) << "the older answer was dropped";
  EXPECT_EQ(shown(QStringLiteral("iv-form-chart")), nullptr);
}

TEST_F(RiderTrainingSectionTest, TheNudgeShowsForTheOwnUnlinkedSectionWhenTheHomeRowWasHidden) {
  signInAs("newcomer@demo.qorvane.test");
  prefs.setBool(QStringLiteral("get_started.intervals.hidden"), true);
  RiderTrainingSection* section = mount(kNewcomerId);
  EXPECT_FALSE(section->linked());
  ASSERT_NE(shown(QStringLiteral("iv-nudge")), nullptr);
  EXPECT_NE(shown(QStringLiteral("iv-profile-card")), nullptr);
}

// A status that could not be read is not "not linked": no nudge to link,
// the card's own failure line with Retry instead.
TEST_F(RiderTrainingSectionTest, AFailedStatusReadShowsTheCardsRetryNotTheNudge) {
  signInAs("newcomer@demo.qorvane.test");
  prefs.setBool(QStringLiteral("get_started.intervals.hidden"), true);
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_intervals_my_status"), 500,
                   R"({"code":"XX000","message":"boom","details":null,"hint":null})", 1);
  RiderTrainingSection* section = mount(kNewcomerId);
  EXPECT_FALSE(section->linked());
  EXPECT_EQ(shown(QStringLiteral("iv-nudge")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("iv-status")), QStringLiteral("Couldn't load your Intervals.icu connection."));
  click(QStringLiteral("iv-retry-btn"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("iv-nudge")) != nullptr; }));
  EXPECT_FALSE(section->linked());
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_intervals_my_status")).size(), 2);
}

// A failed read of the days or the curves is not told to the viewer: that
// chart is left out; a failure on a reload keeps what is shown.
TEST_F(RiderTrainingSectionTest, AFailedReadReportsNothingAndLeavesItsChartOutAlsoInAReload) {
  signInAs("rider@demo.qorvane.test");
  const QByteArray boom = R"({"code":"XX000","message":"boom","details":null,"hint":null})";
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_rider_training_days"), 500, boom, 1);
  RiderTrainingSection* section = mount(kDemoRiderId, false);
  EXPECT_TRUE(section->failed());
  EXPECT_EQ(shown(QStringLiteral("iv-form-chart")), nullptr);
  EXPECT_NE(shown(QStringLiteral("iv-power-chart")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("iv-training-error")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("load-error-text")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("load-error-retry")), nullptr);
  section->load();
  ASSERT_TRUE(waitFor([&] { return !section->failed(); }));
  settle();
  EXPECT_NE(shown(QStringLiteral("iv-form-chart")), nullptr);

  // A part whose read fails in a reload becomes empty; the other stays.
  backend.failWith(QStringLiteral("/rest/v1/rider_power_profile"), 500, boom, 1);
  section->load();
  ASSERT_TRUE(waitFor([&] { return section->failed(); }));
  settle();
  EXPECT_NE(shown(QStringLiteral("iv-form-chart")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("iv-power-chart")), nullptr);
  EXPECT_TRUE(section->profiles().isEmpty());
  EXPECT_EQ(shown(QStringLiteral("load-error-text")), nullptr);
}

}  // namespace
}  // namespace qor::test
