// The tactics screen over the demo league: the manager's next stage with its
// line-up and plan, "Open stage" through the app's router, each reason there
// is nothing to plan, the failure with "Retry", and what does not reload it.
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/account/account_install.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/features/lineup_board/lineup_board_api.h"
#include "app/features/race_plan/race_plan_api.h"
#include "app/features/stage_lineups/stage_lineups_api.h"
#include "app/features/stage_page/screens/stage_detail_screen.h"
#include "app/features/stage_page/stage_page_api.h"
#include "app/features/tactics/screens/tactics_screen.h"
#include "app/features/tactics/tactics_api.h"
#include "app/features/tactics/views/next_stage_header.h"
#include "lib/base/notifier.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/routing/ticker_mode.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/stage_page/stage_page_fixture.h"

namespace qor {
// Drives the tactics screen as a user meets it: a test signs in, arranges the fake backend, lets
// open() place the screen and wait out its load, and then reads widgets by object name and counts
// requests. The screen's own load decides between content and error; the line-up and plan sections
// come afterwards and are awaited separately. The app router and the feature registry are shared
// by the whole process, so they are put back after each test.
void installStagePageFeature(FeatureRegistry& registry);

namespace {

class TacticsScreenTest : public test::StagePageTest {
 protected:
  // The window goes first, because it may hold a RouterView that points at the app router; the
  // router and the registry are dropped once nothing on view uses them.
  void TearDown() override {
    window.reset();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    StagePageTest::TearDown();
  }
  // An error ends the wait just as content does, so callers check the state themselves. A timeout
  // is only recorded as a failure, and the screen is still returned.
  TacticsScreen* open() {
    auto* screen = place(new TacticsScreen);
    EXPECT_TRUE(waitFor([&] { return screen->state() != QorScreen::State::loading && !screen->isLoading(); }));
    settle();
    return screen;
  }
  // The sections fill in step by step, so each poll fetches the pointers anew and tests each one
  // before going through it. The plan counts as ready only when it has stopped loading and has an
  // editor.
  bool sectionsReady(TacticsScreen* screen) {
    return waitFor([&] {
      StageTacticsView* t = screen->tacticsView();
      return t && t->lineupSection() && t->lineupSection()->picker() && t->planSection() &&
             !t->planSection()->loading() && t->planSection()->editor();
    });
  }
};

TEST_F(TacticsScreenTest, TheManagerPreparesTheNextStageAndOpensItsPage) {
  signInAs("manager@demo.qorvane.test");
  FeatureRegistry::instance().clear();
  installAccount(FeatureRegistry::instance());
  installStagePageFeature(FeatureRegistry::instance());
  // The start location is what "Open stage" is pushed over; canPop() below depends on it.
  test::useSignedInAppRouter(QStringLiteral("/next-race"));
  auto* routerView = new routing::RouterView(&appRouter(), window.get());
  // Hidden while the screen, placed directly in the window, is checked at each width; it is shown
  // again once the route has changed.
  routerView->hide();

  for (const int width : {600, 840, 1280}) {
    SCOPED_TRACE(width);
    window->resize(width, 1000);
    auto* screen = open();
    ASSERT_EQ(screen->state(), QorScreen::State::content);
    ASSERT_TRUE(screen->data()->stage);
    EXPECT_EQ(screen->data()->stage->id, QString::fromLatin1(kStage4)) << "stages 1 to 3 are raced";
    EXPECT_EQ(screen->data()->teamId, QString::fromLatin1(kTeam));
    EXPECT_EQ(textOf("next-stage-title"), "Stage 4 — Royal Pump Room 8");
    EXPECT_EQ(textOf("next-stage-facts"),
              QLocale(QLocale::English).toString(clock.nowDateTime().addSecs(45 * 60), "ddd d MMM") +
                  "  ·  Yorkshire  ·  21.2 km");
    ASSERT_TRUE(sectionsReady(screen));
    StageTacticsView* tactics = screen->tacticsView();
    EXPECT_EQ(tactics->team(), QString::fromLatin1(kTeam));
    EXPECT_TRUE(tactics->lineupSection()->picker()->isVisibleTo(window.get()));
    EXPECT_TRUE(shown(QStringLiteral("plan-") + kStage4 + "-" + kTeam));
    EXPECT_LE(shown("next-stage-header")->width(), 1200) << "the page's content is at most 1200 wide";
    // The earlier screens go, so that lookups by object name meet a single one. The last stays,
    // because its button is clicked after the loop.
    if (width != 1280) delete screen;
  }

  click(QStringLiteral("next-stage-open"));
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation().startsWith("/stage/"); }));
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/stage/") + kStage4);
  EXPECT_TRUE(appRouter().canPop()) << "pushed over the page it came from";
  routerView->show();
  ASSERT_TRUE(waitFor([&] { return routerView->findChild<StageDetailScreen*>() != nullptr; }))
      << "the registered stage page answers the route";
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores. The key is the object name of the empty state expected on view.
struct EmptyCase {
  const char* name;
  const char* email;
  std::function<void(test::FakeBackend&)> arrange;
  const char* key;
  const char* title;
};

class TacticsEmptyTest : public TacticsScreenTest, public ::testing::WithParamInterface<EmptyCase> {};

// Having nothing to plan is an answer, not a failure: the state is content, no sections are built,
// and there is no "Retry". The arrangement has to come before open(), which starts the load.
TEST_P(TacticsEmptyTest, SaysWhyThereIsNothingToPlan) {
  signInAs(GetParam().email);
  GetParam().arrange(backend);
  auto* screen = open();
  EXPECT_EQ(screen->state(), QorScreen::State::content);
  EXPECT_TRUE(shown(QString::fromLatin1(GetParam().key)));
  EXPECT_EQ(textOf("empty-state-title"), QString::fromUtf8(GetParam().title));
  EXPECT_EQ(screen->tacticsView(), nullptr);
  EXPECT_FALSE(shown<QAbstractButton>("tactics-retry")) << "only the failure offers an action";
}

QJsonObject pausedSeason() {
  return QJsonObject{{"season_id", "10000000-0000-4000-8000-000000000002"}, {"name", "Spring 2026"},
                     {"status", "active"}, {"phase", "paused"}, {"on_hold", true}};
}

// toObject() gives a copy, so the changed object is assigned back through the reference to reach
// the array, and the array is then stored as the new table.
void allRaced(test::FakeBackend& backend) {
  QJsonArray rows = backend.table(QStringLiteral("stages"));
  for (QJsonValueRef row : rows) {
    QJsonObject o = row.toObject();
    o.insert(QStringLiteral("status"), QStringLiteral("completed"));
    row = o;
  }
  backend.setTable(QStringLiteral("stages"), rows);
}

// The newcomer has no team in either of two cases: with the season paused the pause is named, and
// with the season running the missing team is. So the pause takes precedence over the team.
INSTANTIATE_TEST_SUITE_P(
    States, TacticsEmptyTest,
    ::testing::Values(
        EmptyCase{"NoSeason", "manager@demo.qorvane.test",
                  [](test::FakeBackend& b) { b.setRpcResult(QStringLiteral("fn_league_season"), QJsonValue()); },
                  "tactics-no-season", "No season yet"},
        EmptyCase{"OnHoldEvenWithoutATeam", "newcomer@demo.qorvane.test",
                  [](test::FakeBackend& b) { b.setRpcResult(QStringLiteral("fn_league_season"), pausedSeason()); },
                  "tactics-on-hold", "Season paused — Qorvane Dizuro is in development"},
        EmptyCase{"NoTeam", "newcomer@demo.qorvane.test", [](test::FakeBackend&) {}, "tactics-no-team",
                  "No team yet"},
        EmptyCase{"NoUpcomingStage", "manager@demo.qorvane.test", allRaced, "tactics-no-stage", "No upcoming stage"}),
    [](const ::testing::TestParamInfo<EmptyCase>& info) { return std::string(info.param.name); });

TEST_F(TacticsScreenTest, AFailedLoadSaysSoAndRetryLoadsAgain) {
  signInAs("manager@demo.qorvane.test");
  // Fails one request only, so the retry below gets a real answer.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_league_season"), 500, R"({"message":"boom"})", 1);
  auto* screen = open();
  ASSERT_EQ(screen->state(), QorScreen::State::error);
  EXPECT_TRUE(shown("tactics-failed"));
  EXPECT_EQ(textOf("empty-state-title"), "Couldn't load tactics");
  EXPECT_EQ(textOf("empty-state-message"), "Check your connection and try again.");
  const int asked = calls(QStringLiteral("fn_league_season"));

  // Holds the stages reply so that the reload stops halfway: the season has been asked for again
  // by then, and the spinner can be checked without racing the answer.
  backend.stallReplies(QStringLiteral("/rest/v1/stages"), 1);
  click(QStringLiteral("tactics-retry"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_EQ(calls(QStringLiteral("fn_league_season")), asked + 1) << "Retry asks again";
  EXPECT_TRUE(shown("tactics-loading")) << "with the spinner while it loads";
  EXPECT_FALSE(shown("tactics-failed"));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content && !screen->isLoading(); }));
  EXPECT_EQ(screen->data()->stage->id, QString::fromLatin1(kStage4));
}

// The count of stage requests is taken once the sections are ready and compared at the end. Each
// settle() gives a reload, if one were triggered, the time to send its request before the next
// event.
TEST_F(TacticsScreenTest, NothingButRetryLoadsAgain) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  ASSERT_TRUE(sectionsReady(screen));
  StageTacticsView* tactics = screen->tacticsView();
  const qsizetype asked = tableRequests(QStringLiteral("stages")).size();

  // Hidden and shown again long after, a league cache change while hidden, a palette change.
  routing::TickerMode::setEnabled(window.get(), false);
  settle();
  // Invalidated while the screen is switched off, so a reload put off until it is shown again
  // would be caught as well.
  cache.invalidateSeason();
  clock.advance(std::chrono::minutes(5));
  routing::TickerMode::setEnabled(window.get(), true);
  settle();
  qorThemeChanges().notify();
  settle();
  EXPECT_EQ(tableRequests(QStringLiteral("stages")).size(), asked);
  // Compares the pointer, not the contents: a view rebuilt with equal data would still lose what
  // is being edited.
  EXPECT_EQ(screen->tacticsView(), tactics) << "the sections stay, with whatever is being edited";
  EXPECT_EQ(screen->state(), QorScreen::State::content);
}

}  // namespace
}  // namespace qor
