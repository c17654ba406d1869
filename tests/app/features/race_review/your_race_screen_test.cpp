// The rider's own race page over the real HTTP stack against the fake
// backend, opened at its route through the feature's registration.
#include "app/core/feature/feature_registry.h"
#include "app/core/feedback/broadcast/lower_third.h"
#include "app/core/routing/app_router.h"
#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/home/home_api.h"
#include "app/features/race_review/screens/your_race_screen.h"
#include "app/features/race_review/views/last_race_card.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/economy/economy_view_fixture.h"
#include "tests/support/fake_backend/fake_race_review.h"

namespace qor {
// Opens the rider's own race page at its route and follows it from stored tables through real
// requests to the widgets. SetUp fills the fake backend with a season in which the user rides for
// team t1, and registers the feature so that the route is known. Tests then change a table or arm
// a failure, open the page and read what is shown. The router, the feature registry and the
// disclosure memory outlive a window, so TearDown resets them, and a second visit within one test
// goes through freshWindow().
void installRaceReviewFeature(FeatureRegistry& registry);

namespace {

class YourRaceScreenTest : public test::EconomyViewTest {
 protected:
  void SetUp() override {
    EconomyViewTest::SetUp();
    test::installFakeRaceReview(backend);
    // The fold state is kept outside the window, so a section closed by an earlier test would
    // otherwise start closed here.
    DisclosureMemory::instance().resetForTesting();
    FeatureRegistry::instance().clear();
    installRaceReviewFeature(FeatureRegistry::instance());
    // Has to come before the tables are filled: withMe and setReview put this id where their texts
    // say @me.
    me = signIn();
    backend.setTable("stages", rows(R"([{"id": "s2", "season_id": "se", "stage_number": 2, "name": "Stage 2"},
      {"id": "s3", "season_id": "se", "stage_number": 3, "name": "Stage 3",
      "route_name": "Innsbruckring", "race_date": "2026-03-18T19:00:00Z"},
      {"id": "s4", "season_id": "se", "stage_number": 4, "name": "Stage 4"}])"));
    // This 5 is the number that the rule line shows as the best 5 results; the other data tests
    // use 6.
    backend.setTable("seasons", rows(R"([{"id": "se", "max_race_lineup": 5}])"));
    backend.setTable("divisions", rows(R"([{"id": "d1", "season_id": "se", "name": "Pro Division", "tier": 1},
      {"id": "d2", "season_id": "se", "name": "Continental", "tier": 2}])"));
    // Stage 3 is raced by both divisions: the user's own decides.
    // The table's columns as the page data reads them (the event links are the stage page's).
    backend.setTable("stage_divisions", rows(R"([{"stage_id": "s3", "division_id": "d2", "zp_category": null,
      "zp_event_id": null, "zwift_event_url": null},
      {"stage_id": "s3", "division_id": "d1"}, {"stage_id": "s4", "division_id": "d1"}])"));
    // Tells the fake REST side that division_id points to a division's id, so that a request can
    // embed the division in the row. The enrollments need the same link below.
    backend.rest().joinEmbed(QStringLiteral("stage_divisions"), QStringLiteral("divisions"), QStringLiteral("division_id"),
                             QStringLiteral("id"), false);
    backend.rest().joinEmbed(QStringLiteral("team_division_enrollments"), QStringLiteral("divisions"),
                             QStringLiteral("division_id"), QStringLiteral("id"), false);
    // The user rides for t1 and t1 is enrolled in d1. Together the two rows pick Pro Division
    // where stage 3 offers two divisions.
    backend.setTable("team_riders", withMe(R"([{"team_id": "t1", "rider_id": "@me", "season_id": "se", "status": "active"}])"));
    backend.setTable("team_division_enrollments",
                     rows(R"([{"team_id": "t1", "division_id": "d1", "season_id": "se", "status": "active"}])"));
    // Cy's review result says null for "counted": read as not known, so his
    // results row decides; under the best-5 rule the results count him again
    // (a stored flag decides only on a line-up stage).
    backend.setTable("stage_results", withMe(R"([
      {"id": "r1", "stage_id": "s3", "division_id": "d1", "rider_id": "w", "team_id": "t2", "position": 1, "points": 40, "time_seconds": 2400},
      {"id": "r2", "stage_id": "s3", "division_id": "d1", "rider_id": "@me", "team_id": "t1", "position": 6, "points": 25,
       "time_seconds": 2465, "team_counted": true},
      {"id": "r3", "stage_id": "s3", "division_id": "d1", "rider_id": "cy", "team_id": "t1", "position": 9, "points": 8,
       "time_seconds": 2490, "team_counted": false}])"));
    backend.setTable("jersey_standings", withMe(R"([{"jersey": "yellow", "rider_id": "@me", "division_id": "d1",
      "after_stage_id": "s3", "position": 1}, {"jersey": "green", "rider_id": "@me", "division_id": "d1",
      "after_stage_id": "s3", "position": 1}])"));
    // Team t1 has 241 points against 280, so it is 39 behind 1st. It was 3rd after s2 and is 2nd
    // after s3, which gives the "up 1"; the s2 row is there for that comparison.
    backend.setTable("team_standings", rows(R"([
      {"team_id": "t2", "team_name": "Coastline", "season_id": "se", "division_id": "d1", "after_stage_id": "s3", "stage_number": 3, "position": 1, "total_points": 280},
      {"team_id": "t1", "team_name": "Harbour Flyers", "season_id": "se", "division_id": "d1", "after_stage_id": "s3", "stage_number": 3, "position": 2, "total_points": 241},
      {"team_id": "t1", "team_name": "Harbour Flyers", "season_id": "se", "division_id": "d1", "after_stage_id": "s2", "stage_number": 2, "position": 3, "total_points": 208}])"));
    setReview(true);
  }
  void TearDown() override {
    // The window holds a RouterView with a pointer to the router, so it is destroyed before the
    // router is taken away.
    window.reset();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    DisclosureMemory::instance().resetForTesting();
    EconomyViewTest::TearDown();
  }
  QJsonArray rows(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).array(); }
  // Swaps the user's id in for @me before parsing, so a row can name the signed-in user in any
  // column.
  QJsonArray withMe(const char* text) {
    return QJsonDocument::fromJson(QString::fromUtf8(text).replace("@me", me).toUtf8()).array();
  }
  // Stores the one review of stage 3, replacing the whole table. With member false the row lists
  // nobody who may read it, so the review is refused while the results tables still answer.
  void setReview(bool member) {
    QJsonObject row = json(R"({"team_id": "t1", "stage_id": "s3", "race_date": "2026-03-18T19:00:00Z",
      "debrief": {"note": "Good control on the climb.", "objective_met": "yes", "written_by_name": "Mara Lind",
                  "updated_at": "2026-03-19T08:30:00Z"},
      "review": {"team_name": "Harbour Flyers",
        "stage": {"stage_number": 3, "name": "Innsbruckring", "results_in": true, "division_name": "Pro Division"},
        "objective": {"objective": "Podium on the stage", "target": "top 3"},
        "lineup": {"starters": [
          {"rider_id": "@me", "name": "Tomas Reyes", "race_role": "road_captain",
           "result": {"division_position": 6, "stage_points": 25, "counted": true}},
          {"rider_id": "cy", "name": "Cy", "result": {"division_position": 9, "stage_points": 8, "counted": null}},
          {"rider_id": "el", "name": "Elin"}],
          "reserves": [{"rider_id": "fe", "name": "Felix"}]}}})")
                          .toObject();
    // The text was already parsed by json(), so the row is written out again to swap in the id and
    // then parsed once more.
    row = QJsonDocument::fromJson(QJsonDocument(row).toJson().replace("@me", me.toUtf8())).object();
    row.insert(QStringLiteral("member_ids"), member ? QJsonArray{me} : QJsonArray{});
    backend.setTable(QStringLiteral("race_reviews"), QJsonArray{row});
  }
  // Sets the width first, so the page is laid out at it from the start. A stage without results
  // and an unknown stage also end in the content state, so those tests can use this too; a page
  // that ends in an error needs its own wait. The result is null if no screen was found.
  YourRaceScreen* open(const QString& stage, int width = 900) {
    window->resize(width, 1000);
    test::useSignedInAppRouter(QStringLiteral("/stage/") + stage + QStringLiteral("/your-race"));
    place(new routing::RouterView(&appRouter(), window.get()));
    YourRaceScreen* screen = nullptr;
    EXPECT_TRUE(waitFor([&] {
      screen = window->findChild<YourRaceScreen*>();
      return screen && screen->state() == QorScreen::State::content;
    }));
    settle();
    return screen;
  }
  // A new window with nothing in it, as the fixture's first one.
  void freshWindow() {
    // Takes the old screen away with its window, because a second view in the same window would
    // leave two screens for findChild to choose from. The router follows after the view that
    // points to it, as in TearDown.
    window.reset();
    setAppRouterForTesting(nullptr);
    window = std::make_unique<QWidget>();
    // The old layout was deleted together with its window, so the fixture's pointer must be
    // renewed before another view is placed.
    layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    window->show();
    QApplication::setActiveWindow(window.get());
    test::pumpEvents();
  }
  QorCollapsibleSection* section(const char* key) { return shown<QorCollapsibleSection>(key); }
  QString me;
};

TEST_F(YourRaceScreenTest, TheRiderSeesTheirRaceAtEveryWidth) {
  // The same expectations hold at three widths, so the page may rearrange itself but must not drop
  // anything checked here. The trace adds the width to a failure message.
  for (const int width : {600, 840, 1280}) {
    SCOPED_TRACE(width);
    YourRaceScreen* screen = open(QStringLiteral("s3"), width);
    ASSERT_TRUE(screen);
    EXPECT_EQ(textOf("your-race-kicker"), "RESULTS IN · STAGE 3 · WED 18 MAR");
    auto* hero = shown("your-race-hero");
    ASSERT_TRUE(hero);
    const LowerThird::Fields fields = hero->findChild<LowerThird*>()->fields();
    EXPECT_EQ(fields.caption, "Your result · Pro Division");
    EXPECT_EQ(fields.name, "6th · Tomas Reyes");
    // The gap is 2465 - 2400 = 65 seconds, shown as +1:05. Place, points and time come with the
    // results, while the role is known only from the review.
    EXPECT_EQ(fields.subline, "Innsbruckring · 25 pts · +1:05 on the winner · Road captain");
    QStringList pills;
    for (RlPill* chip : window->findChildren<RlPill*>()) {
      // Chips that are hidden within the window are skipped, so the list holds what the user can
      // see.
      if (chip->isVisibleTo(window.get())) pills << chip->label();
    }
    // The counted pill carries its drawn check, not a character in its text.
    EXPECT_EQ(pills, (QStringList{"Counted for Harbour Flyers", "Yellow · GC jersey after this stage",
                                  "Green · points jersey after this stage"}));
    ASSERT_TRUE(section("your-race-debrief"));
    EXPECT_EQ(section("your-race-debrief")->options().subtitle, "Objective met · from Mara Lind, Thu");
    EXPECT_EQ(textOf("your-race-debrief-note"), "Good control on the climb.");
    ASSERT_TRUE(section("your-race-team"));
    // The team's two results bring 25 + 8 = 33 points on the stage against 40 for t2, which makes
    // it 2nd there as well as in the standings.
    EXPECT_EQ(section("your-race-team")->options().subtitle, "2nd on the stage · now 2nd (up 1)");
    EXPECT_EQ(textOf("your-race-standing"), "Pro Division: 2nd · 241 pts · 39 pts behind 1st");
    EXPECT_EQ(window->findChildren<QWidget*>("your-race-rider").size(), 3) << "Felix did not stand in";
    EXPECT_TRUE(shownTexts().contains("Tomas Reyes (you)"));
    EXPECT_TRUE(shownTexts().contains("—")) << "Elin has no place";
    EXPECT_TRUE(shownTexts().contains("no result"));
    EXPECT_EQ(textOf("your-race-count-rule"), "The best 5 results of the team count");
    QStringList marks;
    // The marks stand in row order: the user, Cy, Elin. Cy counts despite the stored false,
    // because the team has only two results and both are within the best 5. Elin has no result
    // that could count.
    for (QWidget* m : window->findChildren<QWidget*>("your-race-counted")) marks << m->accessibleName();
    EXPECT_EQ(marks, (QStringList{"counted", "counted", "not counted"}));
    // Leaves no screen of this width behind for the next round to find.
    freshWindow();
  }
}

TEST_F(YourRaceScreenTest, TheSectionsRememberTheirStateAndFullResultsOpensTheResultsTab) {
  open(QStringLiteral("s3"));
  ASSERT_TRUE(section("your-race-team")->isOpen());
  ASSERT_TRUE(section("your-race-debrief")->isOpen());
  QAbstractButton* header = section("your-race-team")->header();
  QTest::mouseClick(header, Qt::LeftButton, {}, header->rect().center());
  settle();
  EXPECT_FALSE(section("your-race-team")->isOpen());
  // The second argument is the answer for a section with nothing stored. It is true here, so the
  // false must have been stored by the click.
  EXPECT_FALSE(DisclosureMemory::instance().isOpen(QStringLiteral("your_race.team"), true));
  EXPECT_TRUE(DisclosureMemory::instance().isOpen(QStringLiteral("your_race.debrief"), true));

  // The page built again (a second visit) starts with the team result folded.
  freshWindow();
  open(QStringLiteral("s3"));
  EXPECT_FALSE(section("your-race-team")->isOpen());
  // Only the clicked section is remembered as closed; the state is kept per key, so the debrief
  // still opens.
  EXPECT_TRUE(section("your-race-debrief")->isOpen());
  click(QStringLiteral("your-race-full-results"));
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == QStringLiteral("/stage/s3?tab=results"); }));
}

TEST_F(YourRaceScreenTest, ARefusedReviewStillShowsTheRidersOwnResult) {
  // The result rows still answer when the review is refused, so the hero and the team summary
  // stay. The line-up is known only from the review, so the rider list goes together with the
  // debrief.
  setReview(false);
  open(QStringLiteral("s3"));
  EXPECT_TRUE(shown("your-race-hero"));
  EXPECT_FALSE(shown("your-race-debrief"));
  ASSERT_TRUE(section("your-race-team")) << "the results' team row still gives a summary";
  EXPECT_TRUE(window->findChildren<QWidget*>("your-race-rider").isEmpty());
}

TEST_F(YourRaceScreenTest, AStageWithoutResultsOffersTheStageAndAnUnknownOneSaysSo) {
  // The page can learn that results are in from the result rows or from the review. Stage s4 has
  // no result rows, and this takes the review away as well.
  backend.setTable("race_reviews", QJsonArray{});
  open(QStringLiteral("s4"));
  ASSERT_TRUE(shown("your-race-not-in"));
  click(QStringLiteral("your-race-open-stage"));
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == QStringLiteral("/stage/s4"); }))
      << "the stage page itself, not its results tab";

  freshWindow();
  // An unknown id ends in the content state with a message and not in the error state, which is
  // why open() works here.
  open(QStringLiteral("nope"));
  EXPECT_TRUE(shown("your-race-missing"));
  EXPECT_TRUE(shownTexts().contains("Stage not found"));
}

TEST_F(YourRaceScreenTest, AFailureShowsRetryAndAFailedReloadKeepsThePage) {
  // Fails just the first request for stages. open() cannot be used here, because it waits for
  // content and this page first ends in an error.
  backend.failWith(QStringLiteral("/rest/v1/stages"), 500, R"({"code": "XX000", "message": "down"})", 1);
  window->resize(900, 1000);
  test::useSignedInAppRouter(QStringLiteral("/stage/s3/your-race"));
  place(new routing::RouterView(&appRouter(), window.get()));
  YourRaceScreen* screen = nullptr;
  ASSERT_TRUE(waitFor([&] {
    screen = window->findChild<YourRaceScreen*>();
    return screen && screen->state() == QorScreen::State::error;
  }));
  // Armed before reload(), so the loading state lasts until the reply is released and cannot slip
  // by between two polls.
  backend.stallReplies(QStringLiteral("/rest/v1/stages"), 1);
  screen->reload();
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::loading; })) << "Retry shows loading again";
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(shown("your-race-loading")) << "the page's own placeholder";
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content; }));
  settle();
  ASSERT_TRUE(shown("your-race-hero"));

  // The same failure now meets a page that has content. test::run waits for the silent load to
  // finish, so the checks below see the page after the failure and not before it.
  backend.failWith(QStringLiteral("/rest/v1/stages"), 500, R"({"code": "XX000", "message": "down"})", 1);
  test::run(screen->load(QorScreen::LoadOptions{.silent = true}));
  settle();
  EXPECT_EQ(screen->state(), QorScreen::State::content);
  EXPECT_TRUE(shown("your-race-hero")) << "a failed reload keeps what is shown";
}

TEST_F(YourRaceScreenTest, TheLastRaceCardLinksToTheRidersRaceOnceThePageIsRegistered) {
  test::useSignedInAppRouter(QStringLiteral("/"));
  place(new routing::RouterView(&appRouter(), window.get()));
  // The results callback is left empty because the link under test goes through the app router.
  // The card names only its team; the one stored review, for s3, decides which stage the link
  // opens.
  auto* card = place(new LastRaceCard(QStringLiteral("t1"), {}));
  ASSERT_TRUE(waitFor([&] { return card->review().has_value(); }));
  settle();
  ASSERT_TRUE(shown("last-race-your-race"));
  click(QStringLiteral("last-race-your-race"));
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == QStringLiteral("/stage/s3/your-race"); }));
}

}  // namespace
}  // namespace qor
