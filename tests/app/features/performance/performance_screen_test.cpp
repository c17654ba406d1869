/*
 * Drives the performance page in a test window over the demo league's local backend and checks
 * what a rider and a staff member see on it. A test starts with open(), which signs in, loads the
 * team context, opens the window, builds the page from its route and waits until its first load
 * has ended. From there the tests hold back or fail backend replies, press widgets by their key
 * and read the texts on show. The registries, the palette and the reduced-motion override are
 * shared by the whole process, so TearDown puts them back for the next test.
 */
#include "app/core/feature/feature_registry.h"
#include "app/core/rider/views/rider_training_seams.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/features/performance/screens/performance_screen.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace qor {
void installFormFeature(FeatureRegistry& registry);
void installIntervalsFeature(FeatureRegistry& registry);
void installPerformanceFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {
namespace {

const QString kDemoRiderId = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kNewcomerId = QStringLiteral("60000000-0000-4000-8000-000000000003");

class PerformanceScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // Forces reduced motion whatever the machine is set to, so that pictures and checks do not
    // depend on it. TearDown lifts the override with nullopt.
    setPlatformReduceMotionForTesting(true);
    loadDemoLeague();
    // Two more features are registered beside the page's own, because the first test also expects
    // the training section and a form chart on the page.
    installFormFeature(FeatureRegistry::instance());
    installIntervalsFeature(FeatureRegistry::instance());
    installPerformanceFeature(FeatureRegistry::instance());
  }
  void TearDown() override {
    // Faults and held replies are let go while the window still stands, and settle() lets the late
    // answers run out before closeWindow() takes the page away.
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    closeWindow();
    installRiderTrainingPieces({});
    FeatureRegistry::instance().clear();
    // grabBoth() switches a palette that outlives the test, so dark is put back here and announced
    // in the same two steps.
    QorColors::activate(QorPalette::dark());
    qorThemeChanges().notify();
    setPlatformReduceMotionForTesting(std::nullopt);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Loads the team context before the page is built, so that the first load already knows its
  // rider and team. It returns once loading() is false, whether that load succeeded or failed; the
  // test of a failing first load relies on this and checks failed() itself.
  PerformanceScreen* open(const char* email, QSize size = {1280, 1000}) {
    signInAs(email);
    run(TeamContextService::instance().load(), &clock);
    openWindow(size);
    ScreenRequest request;
    request.route = QStringLiteral("/perf-feedback");
    request.screen = QStringLiteral("PerformanceScreen");
    QWidget* page = ScreenRegistry::instance().build(request, [](const ScreenRequest&) { return nullptr; });
    auto* screen = qobject_cast<PerformanceScreen*>(page);
    EXPECT_NE(screen, nullptr);
    place(screen);
    EXPECT_TRUE(waitFor([&] { return !screen->loading(); }));
    settle();
    return screen;
  }
  // Takes four pictures for a name: "me" gives perf_me_600_light, perf_me_1280_light,
  // perf_me_600_dark and perf_me_1280_dark, in that order. The window is left dark and 1280 wide,
  // which the single picture of the training section counts on.
  void grabBoth(const QString& name) {
    for (bool light : {true, false}) {
      QorColors::activate(light ? QorPalette::light() : QorPalette::dark());
      qorThemeChanges().notify();
      for (int width : {600, 1280}) {
        window->resize(width, 1000);
        settle();
        // The first settle() deals with the new width; a second of virtual time then lets timed
        // changes come due before the picture is taken.
        clock.advance(std::chrono::seconds(1));
        settle();
        grabAsShown(QStringLiteral("perf_%1_%2_%3").arg(name).arg(width).arg(light ? u"light" : u"dark"));
      }
    }
  }
};

TEST_F(PerformanceScreenTest, TheRidersOwnPageWithoutATeamView) {
  PerformanceScreen* screen = open("rider@demo.qorvane.test");
  EXPECT_FALSE(screen->failed());
  EXPECT_EQ(screen->riderId(), kDemoRiderId);
  // With no staff team there is nothing to switch to, so the mode switch has to be absent from the
  // page.
  EXPECT_EQ(screen->staffTeam(), std::nullopt);
  EXPECT_EQ(shown(QStringLiteral("performance-mode")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("performance-name")), QStringLiteral("Tomas Reyes"));
  EXPECT_NE(shown(QStringLiteral("performance-zrs")), nullptr);
  EXPECT_NE(shown(QStringLiteral("performance-dossier")), nullptr);
  EXPECT_NE(shown(QStringLiteral("rider-training-section")), nullptr);
  // open() waits for the page's own load alone, so the chart is waited for separately.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("iv-form-chart")) != nullptr; }));
  EXPECT_NE(shown(QStringLiteral("performance-group-health")), nullptr);
  EXPECT_NE(shown(QStringLiteral("performance-group-races")), nullptr);
  grabBoth(QStringLiteral("me"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("iv-form-chart")) != nullptr; }));
  settle();
  grabAsShownToPng(shown(QStringLiteral("rider-training-section")), QStringLiteral("perf_training_1280_dark"), [this] { settle(); });
}

TEST_F(PerformanceScreenTest, StaffWithTrainingViewGetTheTeamViewFirst) {
  PerformanceScreen* screen = open("manager@demo.qorvane.test");
  ASSERT_TRUE(screen->staffTeam().has_value());
  ASSERT_NE(shown(QStringLiteral("performance-mode")), nullptr);
  EXPECT_TRUE(screen->teamMode());
  EXPECT_NE(shown(QStringLiteral("performance-team")), nullptr);
  // The two views replace each other, so both presses below are checked from both sides: one view
  // on show, the other gone.
  EXPECT_EQ(shown(QStringLiteral("performance-me")), nullptr);
  grabBoth(QStringLiteral("team"));
  click(QStringLiteral("performance-mode-me"));
  settle();
  EXPECT_NE(shown(QStringLiteral("performance-me")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("performance-team")), nullptr);
  click(QStringLiteral("performance-mode-team"));
  settle();
  EXPECT_NE(shown(QStringLiteral("performance-team")), nullptr);
}

TEST_F(PerformanceScreenTest, OnlyTheNewestLoadLandsAndAFailedRefreshIsTheErrorViewWithRetry) {
  PerformanceScreen* screen = open("rider@demo.qorvane.test");
  // Holds back one riders reply: the load started next hangs, and the load after it overtakes it.
  backend.stallReplies(QStringLiteral("/rest/v1/riders"), 1);
  screen->load();
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  int ended = 0;
  // Connected after the first load has stalled, so the count reaches 1 when the second load lands.
  QObject::connect(screen, &PerformanceScreen::loadEnded, screen, [&ended] { ++ended; });
  screen->load();
  ASSERT_TRUE(waitFor([&] { return ended == 1; }));
  // The name changes in the table after the second load has read it. If the page showed the new
  // name at the end, it could have come only from the overtaken load.
  QJsonArray riders = backend.table(QStringLiteral("riders"));
  for (qsizetype i = 0; i < riders.size(); ++i) {
    QJsonObject r = riders[i].toObject();
    if (r.value("id").toString() == kDemoRiderId) r.insert("display_name", "Stale Name");
    // toObject() gives a copy, so the changed row has to be written back into the array.
    riders[i] = r;
  }
  backend.setTable(QStringLiteral("riders"), riders);
  backend.releaseStalled();
  settle();
  clock.advance(std::chrono::seconds(1));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("performance-name")), QStringLiteral("Tomas Reyes"));

  // The last argument limits the fault to one request, so the load that Retry starts gets a proper
  // answer.
  backend.failWith(QStringLiteral("/rest/v1/riders"), 500, R"({"code":"XX000","message":"boom","details":null,"hint":null})", 1);
  screen->load();
  ASSERT_TRUE(waitFor([&] { return screen->failed(); }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("performance-error-title")), QStringLiteral("Could not load performance"));
  // The failed Refresh replaces the page with the error view.
  EXPECT_EQ(shown(QStringLiteral("performance-name")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("performance-dossier")), nullptr);
  click(QStringLiteral("performance-retry"));
  // Both conditions count: failed() could turn false as soon as the retry starts, with nothing
  // loaded yet to look at.
  ASSERT_TRUE(waitFor([&] { return !screen->failed() && !screen->loading(); }));
  settle();
  EXPECT_EQ(shown(QStringLiteral("performance-error-title")), nullptr);
}

// With nothing shown yet, a failed load is the page's error with Retry.
TEST_F(PerformanceScreenTest, AFirstLoadThatFailsShowsTheErrorInsteadOfAPage) {
  // The page's own read of the rating (the sign-in and the team context read the riders).
  backend.failWith(QStringLiteral("/rest/v1/rider_attributes"), 500, R"({"code":"XX000","message":"boom","details":null,"hint":null})", 1);
  PerformanceScreen* screen = open("rider@demo.qorvane.test");
  ASSERT_TRUE(screen->failed());
  EXPECT_EQ(textOf(QStringLiteral("performance-error-title")), QStringLiteral("Could not load performance"));
  EXPECT_EQ(shown(QStringLiteral("performance-name")), nullptr);
  click(QStringLiteral("performance-retry"));
  ASSERT_TRUE(waitFor([&] { return !screen->failed() && !screen->loading(); }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("performance-name")), QStringLiteral("Tomas Reyes"));
}

// A Refresh replaces what the page shows inside the one scroll area it
// keeps, so the reader stays where they were.
TEST_F(PerformanceScreenTest, ARefreshKeepsTheReadersPlace) {
  // The small window makes the page taller than its viewport, so that there is a place to keep.
  PerformanceScreen* screen = open("rider@demo.qorvane.test", {600, 500});
  const auto areaOf = [](QWidget* w) -> QScrollArea* {
    for (; w; w = w->parentWidget())
      if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
    return nullptr;
  };
  // QPointer turns null if the refresh deletes the scroll area, which the check further down tells
  // apart from a lost position.
  QPointer<QScrollArea> area = areaOf(shown(QStringLiteral("performance-me")));
  ASSERT_NE(area, nullptr);
  // setValue() cuts its argument to the bar's range, so the range has to reach past 300 before the
  // bar is set there.
  ASSERT_TRUE(waitFor([&] { return area->verticalScrollBar()->maximum() > 300; }));
  area->verticalScrollBar()->setValue(300);
  settle();
  int ended = 0;
  QObject::connect(screen, &PerformanceScreen::loadEnded, screen, [&ended] { ++ended; });
  click(QStringLiteral("performance-refresh"));
  ASSERT_TRUE(waitFor([&] { return ended == 1; }));
  ASSERT_TRUE(waitFor([&] { return area->verticalScrollBar()->maximum() > 300; }));
  settle();
  QWidget* list = shown(QStringLiteral("performance-me"));
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(area.isNull());
  EXPECT_EQ(areaOf(list), area.data());
  EXPECT_EQ(area->verticalScrollBar()->value(), 300);
}

// Another rider in the team context (a new sign-in on the same page) is
// shown at once, not the rider the page first loaded.
TEST_F(PerformanceScreenTest, TheMeViewFollowsTheContextsRider) {
  PerformanceScreen* screen = open("rider@demo.qorvane.test");
  ASSERT_EQ(screen->riderId(), kDemoRiderId);
  // The page stays open and load() is not called here, so the new rider can reach it only by way
  // of the session and the team context.
  run(SupabaseService::client().auth().signOut(), &clock);
  signInAs("newcomer@demo.qorvane.test");
  run(TeamContextService::instance().load(), &clock);
  ASSERT_TRUE(waitFor([&] { return screen->riderId() == kNewcomerId && !screen->loading(); }));
}

}  // namespace
}  // namespace qor::test
