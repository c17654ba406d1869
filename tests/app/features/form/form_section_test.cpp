/*
 * Runs a FormSection in a test window against the fake backend and samples pixels of the fitness
 * curve it draws. A section test signs in, sets up the tables or faults it needs and then mounts
 * the section, since mounting starts the first load by itself. Later loads are started by hand
 * with load(), or by closing the connect sheet. The checks compare the section's own state (form,
 * history, failure, empty reason) with the widgets the window shows by key. The curve test needs
 * neither window nor backend and paints straight into an image.
 */
#include "app/core/rider/views/rider_training_seams.h"
#include "app/features/form/views/fitness_curve_chart.h"
#include "app/features/form/views/form_badge.h"
#include "app/features/form/views/form_section.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractButton>
#include <QImage>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

const QString kDemoRiderId = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kNewcomerId = QStringLiteral("60000000-0000-4000-8000-000000000003");
// A rider of the league with no training link, whose form only races could give.
const QString kUnlinkedRiderId = QStringLiteral("50000000-0000-4000-8000-00000000000c");

// Gives each test a demo league and an open window with motion reduced, and undoes these in
// reverse order, so that neither a fault nor the motion setting reaches the next test.
class FormSectionTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    setPlatformReduceMotionForTesting(true);
    loadDemoLeague();
    openWindow({600, 900});
  }
  void TearDown() override {
    // Faults go and held replies are let out before settling, so a reply that a test stalled
    // arrives while the window still exists.
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    closeWindow();
    setPlatformReduceMotionForTesting(std::nullopt);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Returns once the first load has ended, whether in a form, an empty state or a failure, so the
  // caller must check which. It uses EXPECT because ASSERT cannot leave a function that returns a
  // value; after a timeout the section still comes back.
  FormSection* mount(const QString& rider) {
    auto* section = place(new FormSection(rider));
    EXPECT_TRUE(waitFor([&] { return !section->loading(); }));
    settle();
    return section;
  }
};

TEST_F(FormSectionTest, TheDemoRiderShowsTheBadgeTheCurveAndItsSource) {
  signInAs("rider@demo.qorvane.test");
  FormSection* section = mount(kDemoRiderId);
  ASSERT_FALSE(section->failed());
  ASSERT_TRUE(section->form().has_value());
  auto* badge = shown<FormBadge>(QStringLiteral("form-badge"));
  ASSERT_NE(badge, nullptr);
  // Only the end of the text is fixed: a form of 12 must end in " · 12", whatever words stand
  // before it.
  EXPECT_TRUE(badge->text().endsWith(QStringLiteral(" · ") + QString::number(section->form()->value)));
  EXPECT_GE(section->history().size(), 12);
  // Strictly rising starts mean the history runs oldest first and holds no week twice.
  for (qsizetype i = 1; i < section->history().size(); ++i)
    EXPECT_LT(section->history()[i - 1].weekStart, section->history()[i].weekStart);
  EXPECT_NE(shown(QStringLiteral("form-fitness-curve")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("form-source-caption")), QStringLiteral("Fitness from Intervals.icu training"));
  // One read of the attributes row says both whether there is a reading and what it is.
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/rider_attributes")).size(), 1);
}

TEST_F(FormSectionTest, AnotherRidersSectionExplainsWithoutAButton) {
  signInAs("rider@demo.qorvane.test");
  // With no attributes row there is no reading for the rider. The signed-in rider is not the one
  // shown, which is why the empty state comes without the connect button.
  backend.setTable(QStringLiteral("rider_attributes"), QJsonArray{});
  FormSection* section = mount(kUnlinkedRiderId);
  ASSERT_TRUE(section->emptyReason().has_value());
  EXPECT_EQ(textOf(QStringLiteral("form-empty-title")), QStringLiteral("No form data yet"));
  EXPECT_TRUE(textOf(QStringLiteral("form-empty-message")).startsWith(QStringLiteral("No form data for this rider yet.")));
  EXPECT_EQ(shown(QStringLiteral("form-connect-intervals")), nullptr);
}

// The section shows the rider it was made for (it takes no other), and of
// two loads the newer one decides: a slow older answer never lands over it.
TEST_F(FormSectionTest, TheNewerOfTwoLoadsDecidesAndAnOlderAnswerNeverLands) {
  signInAs("rider@demo.qorvane.test");
  FormSection* section = mount(kDemoRiderId);
  ASSERT_FALSE(section->history().isEmpty());

  // Holds back just one reply, that of the load started next; the second load's request passes and
  // meets the fault set below.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_rider_fitness_history"), 1);
  section->load();
  // The first request must be held before the fault is set, or the fault could hit that one
  // instead of the second.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_rider_fitness_history"), 500,
                   R"({"code":"XX000","message":"boom","details":null,"hint":null})", 1);
  section->load();
  ASSERT_TRUE(waitFor([&] { return section->failed(); }));
  // The held reply is a good one. The newer load was made to fail so that the two outcomes differ:
  // if the old answer landed, failed() would turn false and the curve would return.
  backend.releaseStalled();
  settle();
  clock.advance(std::chrono::seconds(1));
  settle();
  EXPECT_EQ(section->riderId(), kDemoRiderId);
  EXPECT_TRUE(section->failed()) << "the older answer was dropped";
  EXPECT_EQ(shown(QStringLiteral("form-fitness-curve")), nullptr);
}

TEST_F(FormSectionTest, AFailedLoadSaysSoAndOffersNoRetry) {
  signInAs("rider@demo.qorvane.test");
  // The fault is spent after one request, so the load() further down succeeds without clearing it.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_rider_fitness_history"), 500,
                   R"({"code":"XX000","message":"boom","details":null,"hint":null})", 1);
  FormSection* section = mount(kDemoRiderId);
  ASSERT_TRUE(section->failed());
  EXPECT_EQ(textOf(QStringLiteral("form-load-failed")), QStringLiteral("Form could not be loaded right now."));
  EXPECT_EQ(shown(QStringLiteral("form-badge")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("form-retry")), nullptr);
  // Looks at the buttons by type as well, so a retry under another key would be noticed too.
  for (QAbstractButton* b : section->findChildren<QAbstractButton*>()) EXPECT_FALSE(b->isVisible());
  // It keeps this state until it loads again.
  section->load();
  // Not having failed is not enough here, as an empty form is no failure either; the history shows
  // that real data came.
  ASSERT_TRUE(waitFor([&] { return !section->failed() && !section->history().isEmpty(); }));
  settle();
  EXPECT_NE(shown(QStringLiteral("form-fitness-curve")), nullptr);
}

// A reload that fails shows only the caption and its line, not the form of before.
TEST_F(FormSectionTest, AFailedReloadShowsOnlyTheCaptionAndTheFailure) {
  signInAs("rider@demo.qorvane.test");
  FormSection* section = mount(kDemoRiderId);
  ASSERT_NE(shown(QStringLiteral("form-fitness-curve")), nullptr);
  ASSERT_TRUE(section->form().has_value());
  // Set after mounting, so the first load succeeds and leaves a form that the failed reload has to
  // remove.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_rider_fitness_history"), 500,
                   R"({"code":"XX000","message":"boom","details":null,"hint":null})", 1);
  section->load();
  ASSERT_TRUE(waitFor([&] { return section->failed(); }));
  settle();
  // The value itself is dropped, not just its badge hidden.
  EXPECT_FALSE(section->form().has_value());
  EXPECT_EQ(shown(QStringLiteral("form-badge")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("form-fitness-curve")), nullptr);
  EXPECT_NE(shown(QStringLiteral("form-caption")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("form-load-failed")), QStringLiteral("Form could not be loaded right now."));
  EXPECT_EQ(shown(QStringLiteral("form-retry")), nullptr);
  section->load();
  ASSERT_TRUE(waitFor([&] { return !section->failed(); }));
  settle();
  EXPECT_EQ(shown(QStringLiteral("form-load-failed")), nullptr);
  EXPECT_NE(shown(QStringLiteral("form-fitness-curve")), nullptr);
}

// Whether the rider raced decides the empty words; a failed read of it is a
// failed load, never "not raced yet".
TEST_F(FormSectionTest, AFailedRaceReadIsAFailureNotAnEmptyForm) {
  signInAs("rider@demo.qorvane.test");
  backend.setTable(QStringLiteral("rider_attributes"), QJsonArray{});
  // The history call is left working: the failure comes from the race read alone, which matters
  // because this rider has no attributes row.
  backend.failWith(QStringLiteral("/rest/v1/stage_results"), 500,
                   R"({"code":"XX000","message":"boom","details":null,"hint":null})", 1);
  FormSection* section = mount(kUnlinkedRiderId);
  EXPECT_TRUE(section->failed());
  EXPECT_FALSE(section->emptyReason().has_value());
  EXPECT_EQ(shown(QStringLiteral("form-empty-title")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("form-load-failed")), QStringLiteral("Form could not be loaded right now."));
  section->load();
  ASSERT_TRUE(waitFor([&] { return !section->failed(); }));
  settle();
  EXPECT_TRUE(section->emptyReason().has_value());
  EXPECT_EQ(textOf(QStringLiteral("form-empty-title")), QStringLiteral("No form data yet"));
}

// Here the signed-in rider and the rider shown are the same, so the empty state carries the
// connect action.
TEST_F(FormSectionTest, TheOwnSectionOffersTheConnectSheetAndReloadsWhenItCloses) {
  signInAs("newcomer@demo.qorvane.test");
  backend.setTable(QStringLiteral("rider_attributes"), QJsonArray{});
  FormSection* section = mount(kNewcomerId);
  ASSERT_TRUE(section->emptyReason().has_value());
  EXPECT_TRUE(section->emptyReason()->showAction);
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("form-connect-intervals"))->text(), QStringLiteral("Connect Intervals"));
  // Counted after the first load, so one more request can only come from closing the sheet.
  const int before = backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_rider_fitness_history")).size();
  click(QStringLiteral("form-connect-intervals"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("form-intervals-card")) != nullptr; }));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("iv-key-field")) != nullptr; }));
  // The sheet is left with nothing connected, and the section still reloads.
  topLayer()->dismiss(QorModal::DismissBy::escape);
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  ASSERT_TRUE(waitFor([&] {
    return backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_rider_fitness_history")).size() == before + 1;
  }));
}

TEST(FitnessCurveTest, PointsGrowFromTheLeftAndTakeTheirBandsColours) {
  const auto week = [](int day, int form) {
    FitnessSnapshot s;
    s.weekStart = QDateTime(QDate(2026, 3, day), QTime(0, 0), QTimeZone::utc());
    s.form = form;
    return s;
  };
  QImage image(200, 180, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The painter lives in its own block so that it has finished with the image before the pixels
    // are read.
    QPainter p(&image);
    paintFitnessCurve(p, image.size(), {week(3, 75)}, 1.0);
  }
  // One week sits at half the width, at its form's height: 75 is peak (the accent).
  const QColor single = image.pixelColor(100, int(180 - (75 + 100) / 200.0 * 180));
  // Forms from -100 to 100 map from the bottom edge to the top: 75 gives 180 - 175 / 200 * 180 =
  // 22.5, so row 22. An unpainted pixel would read as black.
  EXPECT_EQ(single.rgb(), bandColor(FormBand::peak).rgb());
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    paintFitnessCurve(p, image.size(), {week(3, 75), week(10, -5)}, 1.0);
  }
  // Of two weeks the later one ends at the right edge, column 199 of 200. A form of -5 gives 180 -
  // 95 / 200 * 180 = 94.5, so row 94.
  const QColor last = image.pixelColor(199, int(180 - (-5 + 100) / 200.0 * 180));
  EXPECT_EQ(last.rgb(), bandColor(FormBand::exhausted).rgb());
}

}  // namespace
}  // namespace qor::test
