// The interim stage page over the demo league: the tactics tab with the
// line-up picker and the plan editor, the results tab with the review, an
// unknown stage, and reloads that keep what is shown.
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/services/services_install.h"
#include "app/features/lineup_board/lineup_board_api.h"
#include "app/features/race_plan/race_plan_api.h"
#include "app/features/stage_lineups/stage_lineups_api.h"
#include "app/features/stage_page/screens/stage_detail_screen.h"
#include "app/features/stage_page/stage_page_api.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/stage_page/stage_page_fixture.h"

#include <QTabBar>

namespace qor {
void installStagePageFeature(FeatureRegistry& registry);

namespace {

class StageDetailScreenTest : public test::StagePageTest {
 protected:
  StageDetailScreen* open(const char* stage, int tab = 0, int width = 1280) {
    window->resize(width, 1000);
    auto* screen = place(new StageDetailScreen(QString::fromLatin1(stage), tab, std::nullopt));
    EXPECT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content && !screen->isLoading(); }));
    settle();
    return screen;
  }
  bool tacticsReady(StageDetailScreen* screen) {
    return waitFor([&] {
      StageTacticsView* t = screen->tactics();
      return t && t->lineupSection() && !t->lineupSection()->loading() && t->lineupSection()->picker() &&
             t->planSection() && !t->planSection()->loading() && t->planSection()->editor();
    });
  }
};

TEST_F(StageDetailScreenTest, TheManagerPreparesStage4AtEveryWidth) {
  signInAs("manager@demo.qorvane.test");
  for (const int width : {600, 840, 1280}) {
    SCOPED_TRACE(width);
    auto* screen = open(kStage4, 0, width);
    ASSERT_TRUE(tacticsReady(screen));
    settle();
    EXPECT_EQ(textOf("stage-page-title"), "Stage 4 — Stage 4 · Royal Pump Room 8");
    EXPECT_EQ(textOf("stage-page-facts"), "Yorkshire · Royal Pump Room 8");
    EXPECT_EQ(textOf("stage-page-date"),
              QLocale(QLocale::English).toString(clock.nowDateTime().addSecs(45 * 60), "ddd d MMM, HH:mm"));
    EXPECT_EQ(screen->currentTab(), 0);
    EXPECT_EQ(shown<QTabBar>("stage-page-tabs")->tabText(0), "Race plan");
    EXPECT_EQ(screen->tactics()->team(), QString::fromLatin1(kTeam)) << "the user's own team, from the team context";
    EXPECT_TRUE(screen->tactics()->lineupSection()->picker()->isVisibleTo(window.get()));
    EXPECT_TRUE(screen->tactics()->planSection()->editor()->isVisibleTo(window.get()));
    EXPECT_TRUE(shown(QStringLiteral("plan-") + kStage4 + "-" + kTeam));
    delete screen;
  }
}

TEST_F(StageDetailScreenTest, TheRoutesTabOpensItsTab) {
  signInAs("manager@demo.qorvane.test");
  const struct {
    int routeTab;
    int shown;
  } cases[] = {{0, 0}, {1, 0}, {StageDetailScreen::kRacePlanTabIndex, 0}, {3, 0}, {StageDetailScreen::kResultsTabIndex, 1}};
  for (const auto& c : cases) {
    auto* screen = open(kStage4, c.routeTab);
    EXPECT_EQ(screen->currentTab(), c.shown) << c.routeTab;
    delete screen;
  }
}

TEST_F(StageDetailScreenTest, TheResultsTabOfStage3ShowsTheTeamsReview) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open(kStage3, StageDetailScreen::kResultsTabIndex);
  EXPECT_EQ(screen->currentTab(), 1);
  ASSERT_TRUE(waitFor([&] { return shown("review-panel") != nullptr; }));
  EXPECT_EQ(textOf("review-summary"), "4 of 5 starters finished · best 2nd");
  shown<QTabBar>("stage-page-tabs")->setCurrentIndex(0);
  settle();
  EXPECT_EQ(shown("review-panel"), nullptr) << "the review belongs to the results tab";
}

TEST_F(StageDetailScreenTest, AnUnknownStageIsNotFoundAndLeadsToTheNextRace) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open("40000000-0000-4000-8000-000000000099");
  EXPECT_FALSE(screen->data()->stage);
  EXPECT_TRUE(shown("stage-page-not-found"));
  EXPECT_EQ(textOf("stage-page-title"), "Stage");
  EXPECT_TRUE(shownTexts().contains("This stage may have been removed or the link is incorrect."));
  EXPECT_EQ(calls("fn_stage_my_status"), 0) << "nothing more is asked about a stage that is not there";
}

TEST_F(StageDetailScreenTest, AFailedReloadKeepsThePageAndAGoodOneKeepsTheSectionsAndTab) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open(kStage4);
  ASSERT_TRUE(tacticsReady(screen));
  StageTacticsView* tactics = screen->tactics();
  LineupPicker* picker = tactics->lineupSection()->picker();
  PlanEditor* editor = tactics->planSection()->editor();
  shown<QTabBar>("stage-page-tabs")->setCurrentIndex(1);

  backend.failWith(QStringLiteral("/rest/v1/stages"), 500, R"({"message":"boom"})", 1);
  test::run(screen->load({.force = true, .silent = true}));
  settle();
  EXPECT_EQ(screen->state(), QorScreen::State::content);
  EXPECT_EQ(screen->tactics(), tactics);
  EXPECT_EQ(textOf("stage-page-title"), "Stage 4 — Stage 4 · Royal Pump Room 8");

  test::run(screen->load({.force = true, .silent = true}));
  settle();
  EXPECT_EQ(screen->state(), QorScreen::State::content);
  EXPECT_EQ(screen->currentTab(), 1) << "a reload keeps the selected tab";
  EXPECT_EQ(screen->tactics(), tactics);
  EXPECT_EQ(tactics->lineupSection()->picker(), picker) << "the same stage and team: no new picker";
  EXPECT_EQ(tactics->planSection()->editor(), editor) << "an edit in progress would survive";
}

TEST_F(StageDetailScreenTest, OnlyTheNewestLoadApplies) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open(kStage4);
  backend.stallReplies(QStringLiteral("/rest/v1/stages"), 1);
  screen->reload({.force = true, .silent = true});
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  test::run(screen->load({.force = true, .silent = true}));
  settle();
  // The older load's answer, taken now, would say the stage is gone.
  backend.setTable(QStringLiteral("stages"), QJsonArray{});
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !screen->isLoading(); }));
  settle();
  EXPECT_EQ(shown("stage-page-not-found"), nullptr) << "the older answer is dropped";
  EXPECT_EQ(textOf("stage-page-title"), "Stage 4 — Stage 4 · Royal Pump Room 8");
}

TEST_F(StageDetailScreenTest, TheRoutesTeamIsPlannedForAndTheStatusOfAnotherTeamIsNotHandedOn) {
  signInAs("manager@demo.qorvane.test");
  const QString other = QStringLiteral("30000000-0000-4000-8000-000000000002");
  window->resize(1280, 1000);
  auto* screen = place(new StageDetailScreen(QString::fromLatin1(kStage4), 2, other));
  ASSERT_TRUE(waitFor([&] { return screen->tactics() != nullptr; }));
  EXPECT_EQ(screen->tactics()->team(), other);
  ASSERT_TRUE(screen->data()->status);
  EXPECT_EQ(screen->data()->status->teamId, QString::fromLatin1(kTeam));
  EXPECT_TRUE(shown(QStringLiteral("plan-") + kStage4 + "-" + other)) << "the plan of the route's team";
}

// The page as the router shows it: its back button.
class StageDetailBackTest : public StageDetailScreenTest {
 protected:
  void TearDown() override {
    window.reset();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    StageDetailScreenTest::TearDown();
  }
  routing::RouterView* routeTo(const QString& first) {
    FeatureRegistry::instance().clear();
    installServices(FeatureRegistry::instance());
    installStagePageFeature(FeatureRegistry::instance());
    AppRouterOptions options;
    options.noTransition = true;
    options.initialLocation = first;
    options.inputs.signedIn = [] { return true; };
    options.inputs.status = [] { return OnboardingStatus::done; };
    options.inputs.loading = [] { return false; };
    setAppRouterForTesting(makeAppRouter(std::move(options)));
    window->resize(1280, 1000);
    auto* view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    settle();
    return view;
  }
  StageDetailScreen* page(routing::RouterView* view) {
    StageDetailScreen* found = nullptr;
    waitFor([&] {
      found = nullptr;
      for (auto* s : view->findChildren<StageDetailScreen*>())
        if (s->isVisible() && s->state() == QorScreen::State::content) found = s;
      return found != nullptr;
    });
    return found;
  }
};

TEST_F(StageDetailBackTest, BackReturnsWhereThePageWasOpenedFromElseToTheNextRace) {
  signInAs("manager@demo.qorvane.test");
  routing::RouterView* view = routeTo(QStringLiteral("/stage/") + kStage3);
  ASSERT_TRUE(page(view));
  startDetached(appRouter().push(QStringLiteral("/stage/") + kStage4));
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == QStringLiteral("/stage/") + kStage4; }));
  ASSERT_TRUE(page(view));
  click(QStringLiteral("stage-page-back"));
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == QStringLiteral("/stage/") + kStage3; }))
      << "back to the page it was pushed over";
  settle();
  ASSERT_FALSE(appRouter().canPop());
  click(QStringLiteral("stage-page-back"));
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == QStringLiteral("/next-race"); }))
      << "with nothing below, back leads to the next race";
}

}  // namespace
}  // namespace qor
