// The "Stages" tab of "/next-race" over the demo league, in windows 600 and
// 1280 px wide (and a compact one): the next stage panel, the quick actions
// into the stage page, the stage list with its chips and the weekday opens.
#include "app/features/next_race/screens/next_race_overview.h"
#include "app/core/config/app_flags.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/routing/app_router.h"
#include "app/core/team/team_context.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/adaptive/responsive_grid.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/broadcast/broadcast_api.h"
#include "app/features/broadcast/views/season_opener_card.h"
#include "app/core/feedback/qor_moment_controller.h"
#include "app/features/next_race/screens/races_screen.h"
#include "app/features/next_race/views/action_grid.h"
#include "app/features/next_race/views/stage_list.h"
#include "app/features/next_race/views/stage_map_panel.h"
#include "app/features/next_race/views/weekday_opens_section.h"
#include "lib/routing/router_view.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/economy/economy_view_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QDir>
#include <QJsonArray>
#include <QPushButton>
#include <QScrollArea>
#include <QUuid>

namespace qor {
// Declared in qor itself, outside the unnamed namespace below; inside that one it would name a
// different function, local to this file, and would not link.
void installNextRaceFeature(FeatureRegistry& registry);

namespace {

const QString kSeason = QStringLiteral("10000000-0000-4000-8000-000000000002");
// The number fills the last digit of the id, so n has to stay between 1 and 9 for the text to keep
// the length of a UUID.
QString stageId(int n) {
  return QStringLiteral("40000000-0000-4000-8000-00000000000%1").arg(n);
}
const QString kManager = QStringLiteral("manager@demo.qorvane.test");
const QString kNewcomer = QStringLiteral("newcomer@demo.qorvane.test");
// The time the tests run at, 45 minutes before stage 4 starts at 12:45. London keeps UTC in
// December, so the league's clock and the rider's agree in the demo season.
const QDateTime kNow(QDate(2026, 12, 27), QTime(12, 0), Qt::UTC);

// Runs the page inside the real router over the seeded demo league. The parameter is the window's
// width in pixels, so each test holds for the compact and for the wide layout.
class NextRaceOverviewTest : public test::EconomyViewTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    EconomyViewTest::SetUp();
    // The clock is set before anything loads, because which stage comes next and which chip a
    // stage gets depend on the current time.
    clock.setNow(fromDateTime(kNow));
    backend.useStandaloneDefaults();
    const test::FakeSeedResult seeded = test::loadFakeSeedFile(test::fakeDemoLeagueSeedPath(), backend);
    // A fatal failure in SetUp keeps the test body from running, so a broken seed is reported once
    // here and not as a row of missing widgets.
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    test::installFakeProcedures(backend);
    // The opener plays by itself once a season; these tests are about the page.
    ledger.claimOnce(broadcast::SeasonOpener::onceKey(kSeason));
    // The registry is one object for the whole process; it is emptied first so that the feature is
    // installed into a clean one, whatever ran before.
    FeatureRegistry::instance().clear();
    installNextRaceFeature(FeatureRegistry::instance());
    window->resize(GetParam(), 1400);
  }
  void TearDown() override {
    // The window goes first, since the RouterView in it holds a pointer to the app router that the
    // next line takes away.
    window.reset();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    QorColors::activate(QorPalette::dark());
    EconomyViewTest::TearDown();
  }
  void signInAs(const QString& email) {
    test::run(SupabaseService::client().auth().signInWithPassword(email, QStringLiteral("demo-league")));
  }
  // Signs in, starts the router at "/next-race" and waits for the page. The result is null if the
  // page never appeared, so callers assert on it before using it.
  NextRaceOverview* open(const QString& email) {
    signInAs(email);
    test::useSignedInAppRouter(QStringLiteral("/next-race"));
    place(new routing::RouterView(&appRouter(), window.get()));
    NextRaceOverview* overview = nullptr;
    EXPECT_TRUE(waitFor([&] {
      // The router builds the page in its own time, so it is looked up again on each poll. Its
      // stages, the weekday opens and the last result tile load separately, and all three have to
      // be done before the tests read any text.
      overview = window->findChild<NextRaceOverview*>();
      return overview && !overview->state().loading && overview->weekdayOpens()->isLoaded() && lastResultLoaded();
    }));
    settle();
    return overview;
  }
  // False both while the tile is still loading and while it does not exist yet, so open() can poll
  // it from the start.
  bool lastResultLoaded() const {
    auto* tile = window->findChild<LastResultTile*>();
    return tile && tile->isLoaded();
  }
  // Merges the changes into one stage's row and leaves its other fields alone. A number without a
  // matching row changes nothing and reports nothing. The page reads the table when it loads, so
  // the tests call this before open().
  void setStage(int n, const QJsonObject& changes) {
    QJsonArray rows = backend.table(QStringLiteral("stages"));
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject row = rows.at(i).toObject();
      if (row.value(u"id").toString() != stageId(n)) continue;
      for (auto it = changes.begin(); it != changes.end(); ++it) row.insert(it.key(), it.value());
      // Both the row and the array are copies, so the change has to be put back into the array and
      // the array into the backend.
      rows.replace(i, row);
    }
    backend.setTable(QStringLiteral("stages"), rows);
  }
  static QString iso(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }
  // Hidden rows are left out, so an empty list means the reader sees no stages, even if row
  // widgets still exist.
  QStringList stageRowIds() const {
    QStringList ids;
    for (StageRow* row : window->findChildren<StageRow*>())
      if (row->isVisible()) ids << row->stage().id;
    return ids;
  }
  ActionTile* tile(const QString& key) const { return shown<ActionTile>(key); }
  // Clicks the tappable area of `widget` (itself or the one inside it).
  void tap(QWidget* widget) {
    ASSERT_TRUE(widget);
    if (!qobject_cast<TapTarget*>(widget) && !qobject_cast<QorRefreshButton*>(widget))
      widget = widget->findChild<TapTarget*>();
    ASSERT_TRUE(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle();
  }
  // Counts the reads so far; a test compares it before and after a step to tell that the page
  // really asked again.
  qsizetype stageReads() const { return tableRequests(QStringLiteral("stages")).size(); }
  // Saves pictures under the temporary directory. The width and palette are part of the name, so
  // the runs of the two widths and the two palette passes do not overwrite one another.
  void snapshot(const QString& name) {
    settle();
    const QString dir = QDir::temp().filePath(QStringLiteral("races_png"));
    QDir().mkpath(dir);
    const QString palette = QorColors::isDark() ? QStringLiteral("dark") : QStringLiteral("light");
    window->grab().save(dir + QStringLiteral("/%1_%2_%3.png").arg(name).arg(GetParam()).arg(palette));
    // The whole column, below the fold too, in a window tall enough for it.
    if (auto* scroll = shown<QScrollArea>("races-scroll")) {
      const QSize size = window->size();
      // Grows the window by the part of the content that does not fit, plus 40 px. With a window
      // of 1400, content of 2000 and a viewport of 1300 the height becomes 1400 + 2000 - 1300 + 40
      // = 2140.
      window->resize(size.width(), size.height() + scroll->widget()->height() - scroll->viewport()->height() + 40);
      settle();
      window->grab().save(dir + QStringLiteral("/%1_%2_%3_full.png").arg(name).arg(GetParam()).arg(palette));
      // The old size is put back because checks after the picture may depend on the layout at that
      // size.
      window->resize(size);
      settle();
    }
  }
};

TEST_P(NextRaceOverviewTest, ShowsTheNextStageTheSeasonsStagesAndTheWeekdayOpens) {
  // The same checks run in both palettes, each time on a window, router and page built anew.
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    NextRaceOverview* overview = open(kManager);
    ASSERT_TRUE(overview);
    ASSERT_TRUE(overview->state().nextStage);
    EXPECT_EQ(overview->state().nextStage->id, stageId(4)) << "the completed stages and the past ones are skipped";

    EXPECT_EQ(textOf("races-panel-title"), "Stage 4 \u2014 Royal Pump Room 8");
    EXPECT_EQ(textOf("races-panel-subtitle"), "Yorkshire  \u00b7  Royal Pump Room 8");
    auto* type = shown<QorTextBox>("races-panel-type");
    ASSERT_TRUE(type);
    EXPECT_EQ(type->label(), "TEAM TIME TRIAL");
    EXPECT_TRUE(shown<UpcomingBadge>("races-upcoming-badge"));
    EXPECT_EQ(shown<QorTextBox>("races-panel-date")->label(), "Sun 27 Dec");
    EXPECT_EQ(textOf("races-stat-distance"), "21 km") << "21.2 km rounds to whole kilometres in the panel";
    EXPECT_EQ(textOf("races-stat-elevation"), "256 m");
    EXPECT_EQ(textOf("races-stat-start"), "Sun 27 Dec \u00b7 12:45 \u00b7 league time")
        << "London reads as the rider's own clock in December";
    // Compared with the shared title function and not with a fixed text, so the caption has to
    // agree with whatever that function gives for the season.
    EXPECT_EQ(textOf("races-season-caption"), leagueSeasonTitle(*overview->state().season));

    // Eight stages, the next one marked alone, the raced and the called-off ones dimmed.
    EXPECT_EQ(stageRowIds().size(), 8);
    int marked = 0;
    for (StageRow* row : window->findChildren<StageRow*>()) {
      marked += row->isNext() ? 1 : 0;
      // Dimming is checked against each row's own stage, so a live stage that is dimmed fails as
      // much as a raced one that is not.
      EXPECT_EQ(row->isDimmed(), row->stage().isCompleted() || row->stage().isCancelled()) << row->stage().name.toStdString();
    }
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(shown("races-stage-next-" + stageId(4)));
    EXPECT_EQ(textOf("races-stage-detail-" + stageId(1)), "Watopia  \u00b7  24.9 km  \u00b7  236 m  \u00b7  Sun 6 Dec");
    EXPECT_EQ(shown<QorTextBox>("races-stage-type-" + stageId(4))->label(), "TEAM TIME TRIAL");
    EXPECT_EQ(shown<QorTextBox>("races-stage-type-" + stageId(1))->label(), "FLAT");

    // Two columns from 610 px of grid, one below.
    auto* first = shown<StageRow>("races-stage-" + stageId(1));
    auto* second = shown<StageRow>("races-stage-" + stageId(2));
    // Both positions are mapped to the window, since positions inside different parents could not
    // be compared. An equal y means that the two rows stand side by side.
    const bool sideBySide = first->mapTo(window.get(), QPoint()).y() == second->mapTo(window.get(), QPoint()).y();
    EXPECT_EQ(sideBySide, GetParam() >= 1280);

    // The quick actions: all four open, the profile tile with its figures.
    // Compact windows (below 600 px of the shell's content) get the short lines.
    const bool compact = isCompact(overview);
    // The limit of 1000 here merely separates the two widths of the suite. At 600 the window class
    // is already compact, because the page gets less than the window's full width.
    EXPECT_EQ(compact, GetParam() < 1000) << "the 600 px window's content is narrower than 600";
    // The tile keeps the decimal, 21.2 km, where the panel above rounds to 21 km.
    EXPECT_EQ(tile("races-tile-profile")->line(), compact ? "21.2 km \u00b7 256 m" : "21.2 km \u00b7 256 m gain");
    EXPECT_EQ(tile("races-tile-briefing")->line(), compact ? "Pre-race notes" : "Pre-race notes & route analysis");
    auto* briefing = tile("races-tile-briefing");
    auto* lastResult = tile("races-tile-last-result");
    // The briefing is the first tile and the last result the fourth, so they share a line only if
    // all four fit on it.
    EXPECT_EQ(briefing->mapTo(window.get(), QPoint()).y() == lastResult->mapTo(window.get(), QPoint()).y(), !compact)
        << "one line of four when wide, two lines of two when compact";
    for (const char* key :
         {"races-tile-briefing", "races-tile-tactics", "races-tile-profile", "races-tile-last-result"})
      EXPECT_TRUE(tile(key)->isTappable()) << key;
    EXPECT_TRUE(shown<QPushButton>("races-race-day"));

    // Weekday opens: every event with a live race, its start, fee, pool and chips.
    WeekdayOpensSection* weekday = overview->weekdayOpens();
    EXPECT_TRUE(weekday->showsAnything());
    EXPECT_EQ(textOf("weekday-heading"), "WEEKDAY OPENS");
    EXPECT_FALSE(shown("weekday-requests-link")) << "only league admins see the entry requests";
    EXPECT_FALSE(shown("weekday-event-wk-frosty-loop")) << "an event whose races were all cancelled";
    EXPECT_EQ(textOf("weekday-start-wk-midweek-tempo"), "Wed 13 Jan \u00b7 18:30 \u00b7 100 LC \u00b7 pool 4,500 LC");
    EXPECT_TRUE(textOf("weekday-start-wk-friday-free").contains(u"\u00b7 free \u00b7 pool"));
    // The line with the league's own time is shown when the two clocks differ; in January London
    // and the rider's UTC clock read the same.
    EXPECT_FALSE(shown("weekday-league-time-wk-midweek-tempo")) << "the league's clock reads the same";
    snapshot("overview");
    // Destroying the window also destroys the page, the router view and the layout, so a new
    // window and a new layout have to be in place before the next pass calls open().
    window.reset();
    window = std::make_unique<QWidget>();
    window->resize(GetParam(), 1400);
    layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    window->show();
    // The router comes down after the window that displayed it; open() installs another one for
    // the next palette.
    setAppRouterForTesting(nullptr);
  }
}

TEST_P(NextRaceOverviewTest, TheQuickActionsAndRowsOpenTheStagePageAndReloadQuietlyOnReturn) {
  NextRaceOverview* overview = open(kManager);
  ASSERT_TRUE(overview);
  const QString next = stageId(4);
  // Stage 3 is the latest raced stage, so the last result tile leads there while the other three
  // tiles lead to stage 4.
  const QString last = stageId(3);
  struct Case {
    QString key;
    QString location;
  };
  const Case cases[] = {
      {"races-tile-briefing", "/stage/" + next + "?tab=briefing"},
      {"races-tile-tactics", "/stage/" + next + "?tab=tactics"},
      {"races-tile-last-result", "/stage/" + last + "?tab=results"},
      {"races-tile-profile", "/stage/" + next + "?tab=profile"},
      {"races-stage-" + stageId(2), "/stage/" + stageId(2)},
  };
  for (const Case& c : cases) {
    QWidget* target = shown(c.key);
    ASSERT_TRUE(target) << c.key.toStdString();
    tap(target);
    ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == c.location; }))
        << c.key.toStdString() << " -> " << appRouter().currentLocation().toStdString();
    // Counted before going back, so that a read started by the return itself is not missed.
    const qsizetype before = stageReads();
    test::run(appRouter().pop());
    // The loading flag alone would not do: it is false before the reload has begun, and the wait
    // would end at once. A higher count shows that a read was made, and the flag that it is
    // finished.
    ASSERT_TRUE(waitFor([&] { return stageReads() > before && !overview->state().loading; })) << c.key.toStdString();
    settle();
    EXPECT_FALSE(shown("races-skeleton-stages")) << "a return reloads without skeletons";
    EXPECT_EQ(appRouter().currentLocation(), "/next-race");
  }
  // Left to the end, outside the table of cases, because the test does not come back from this
  // page.
  click("races-race-day");
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == "/race-day/stage/" + next; }))
      << appRouter().currentLocation().toStdString();
}

TEST_P(NextRaceOverviewTest, RowsShowRacingPendingAndCancelledStages) {
  // Stages in progress are told apart by the time since their start. Stage 5 began 3600 seconds
  // ago and still counts as racing; stage 6 began 7201 seconds ago, one second more than two
  // hours, and waits for its results.
  setStage(5, {{"status", "in_progress"}, {"race_date", iso(kNow.addSecs(-3600))}});
  setStage(6, {{"status", "in_progress"}, {"race_date", iso(kNow.addSecs(-7201))}});
  setStage(7, {{"cancelled_at", iso(kNow.addDays(-2))}});
  // Without a start time no elapsed time can be worked out; such a stage in progress shows as
  // racing, and its detail line ends before the date.
  setStage(8, {{"status", "in_progress"}, {"race_date", QJsonValue()}});
  ASSERT_TRUE(open(kManager));
  struct Case {
    int stage;
    QString chip;
    bool dimmed;
  };
  const Case cases[] = {
      {5, "RACING", false}, {6, "RESULTS PENDING", false}, {7, "CANCELLED", true}, {8, "RACING", false}};
  for (const Case& c : cases) {
    auto* chip = shown<StageStateChip>("races-stage-state-" + stageId(c.stage));
    ASSERT_TRUE(chip) << c.stage;
    EXPECT_EQ(chip->text(), c.chip) << c.stage;
    EXPECT_EQ(shown<StageRow>("races-stage-" + stageId(c.stage))->isDimmed(), c.dimmed) << c.stage;
    // The state chip takes the place of the type chip, so a row with a state shows no type.
    EXPECT_FALSE(shown("races-stage-type-" + stageId(c.stage))) << c.stage;
  }
  // The line closes with the climb: a null date leaves out the last part together with its
  // separator.
  EXPECT_EQ(textOf("races-stage-detail-" + stageId(8)), "Makuri Islands  \u00b7  25.4 km  \u00b7  105 m");
  snapshot("chips");
}

TEST_P(NextRaceOverviewTest, NoCurrentSeasonClearsTheSeasonShownBefore) {
  NextRaceOverview* overview = open(kManager);
  ASSERT_TRUE(overview);
  ASSERT_EQ(stageRowIds().size(), 8);
  // A null result is the backend's way of saying that there is no current season; it is a good
  // answer, not a failure, so the page must empty itself and show no error.
  backend.setRpcResult(QStringLiteral("fn_league_season"), QJsonValue());
  // Without this the season read by open() could be answered from the cache, and the refresh would
  // not see the change.
  cache.clear();
  tap(shown("races-refresh"));
  ASSERT_TRUE(waitFor([&] { return !overview->state().season && !overview->state().loading; }));
  settle();
  EXPECT_TRUE(stageRowIds().isEmpty()) << "the previous season's stages do not stay";
  EXPECT_EQ(textOf("races-stages-empty"), "No stages found for this season.");
  EXPECT_FALSE(shown("races-season-caption"));
  EXPECT_EQ(textOf("races-panel-title"), "No upcoming stage");
  EXPECT_EQ(textOf("races-panel-subtitle"), "Check back when the season schedule is published");
  EXPECT_EQ(shown<QorTextBox>("races-panel-type")->label(), "NO STAGE");
  EXPECT_FALSE(shown("races-upcoming-badge"));
  EXPECT_FALSE(shown("races-race-day"));
  // These three tiles need a next stage. Without one they take no taps and are dimmed, but they
  // keep their places.
  for (const char* key : {"races-tile-briefing", "races-tile-tactics", "races-tile-profile"}) {
    EXPECT_FALSE(tile(key)->isTappable()) << key;
    EXPECT_TRUE(tile(key)->isDimmed()) << key;
  }
  EXPECT_EQ(tile("races-tile-profile")->line(), "No upcoming stage");
  EXPECT_FALSE(tile("races-tile-last-result")->isDimmed()) << "the last result tile is never dimmed";
  snapshot("no_season");
}

TEST_P(NextRaceOverviewTest, AFailedRefreshShowsItsErrorInPlaceOfTheListWhileAQuietOneSaysNothing) {
  NextRaceOverview* overview = open(kManager);
  ASSERT_TRUE(overview);
  // Given no count, the fault has to outlast both the quiet reload and the refresh below; it is
  // lifted by clearFaults() before the retry.
  backend.failWith(QStringLiteral("/rest/v1/stages"), 500);
  // The argument asks for a quiet load, the kind that leaves the shown season in place when it
  // fails.
  test::run(overview->load(true));
  settle();
  EXPECT_EQ(stageRowIds().size(), 8) << "a quiet reload over a shown season changes nothing";
  EXPECT_FALSE(shown("races-error"));

  // The same failure, but this time the user asked for the refresh, so it has to be reported.
  tap(shown("races-refresh"));
  ASSERT_TRUE(waitFor([&] { return shown("races-error") != nullptr; }));
  EXPECT_EQ(textOf("races-error-text"), "Could not load the season.");
  EXPECT_EQ(stageRowIds().size(), 0) << "the error block replaces the stage list";
  EXPECT_TRUE(shown("races-next-panel")) << "the panel keeps what the last good load gave";
  EXPECT_EQ(textOf("races-panel-title"), "Stage 4 \u2014 Royal Pump Room 8");
  snapshot("error");

  backend.clearFaults();
  click("races-retry");
  // Read straight after the click with no wait in between, so the flag must already be set by
  // then.
  EXPECT_TRUE(overview->state().loading) << "the retry shows the skeletons at once";
  // The error block is part of the wait as well, since the state can be good again a moment before
  // the widgets follow it.
  ASSERT_TRUE(waitFor([&] { return !overview->state().loading && !overview->state().error && !shown("races-error"); }));
  EXPECT_EQ(stageRowIds().size(), 8);
}

TEST_P(NextRaceOverviewTest, WeekdayChipsOpenTheirRacesAndAdminsReachTheEntryRequests) {
  NextRaceOverview* overview = open(kManager);
  ASSERT_TRUE(overview);
  const QList<WeekdayEvent>& events = overview->weekdayOpens()->events();
  ASSERT_FALSE(events.isEmpty());
  // The race is copied, because the events are held by reference and belong to the section, which
  // may replace them while another page is open.
  const Race race = events.first().liveRaces().first();
  auto* chip = shown(QStringLiteral("weekday-chip-") + race.id);
  ASSERT_TRUE(chip);
  tap(chip);
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == "/race/" + race.id; }));
  test::run(appRouter().pop());
  settle();

  // The admin role is put straight into the team context while the page is open. The link has to
  // appear from that change alone, without a new sign-in or reload.
  TeamContext admin;
  admin.isLeagueAdmin = true;
  contexts.contextNotifier().setValue(admin);
  settle();
  click("weekday-requests-link");
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == "/admin/registration-requests"; }));
}

TEST_P(NextRaceOverviewTest, ARoutedStageShowsItsProfileAndOffersTheSeasonOpener) {
  // The stage needs a route for the page to have a profile to draw, and the row has to carry it
  // before the page loads.
  setStage(4, {{"route_id", 9001}});
  NextRaceOverview* overview = open(kManager);
  ASSERT_TRUE(overview);
  ASSERT_TRUE(overview->state().profile);
  EXPECT_TRUE(shown("races-profile-chart"));
  // The note about an approximate profile is tied to the flag in both directions: present when it
  // is set and absent when it is not.
  EXPECT_EQ(shown("races-profile-approximate") != nullptr, overview->state().profile->approximate);
  EXPECT_TRUE(shown<QPushButton>("races-season-opener")) << "a season in play with a raced route";
  snapshot("profile");
}

// The demo season has eight stages, the seventh called off: the opener shows
// a card for each of the other seven, and its head and strip count those
// seven; each card counts all eight, as the shell's "Stage 4 of 8" does, so
// its last card reads "Stage 8 of 8".
TEST_P(NextRaceOverviewTest, TheSeasonOpenerCountsItsShownStagesAndEachCardTheSeasons) {
  NextRaceOverview* overview = open(kManager);
  ASSERT_TRUE(overview);
  ASSERT_TRUE(shown<QPushButton>("races-season-opener"));
  click("races-season-opener");
  broadcast::SeasonOpenerCard* card = nullptr;
  ASSERT_TRUE(waitFor([&] {
    // Each poll moves the test clock on by 100 ms, so that timed steps between the click and the
    // card can take place.
    clock.advance(std::chrono::milliseconds(100));
    card = window->findChild<broadcast::SeasonOpenerCard*>(QStringLiteral("season-opener-card"));
    return card != nullptr;
  }));
  ASSERT_EQ(card->stages().size(), 7) << "no card for the stage called off";
  // The cards keep the season's numbering. With stage 7 left out, the seventh and last card still
  // carries number 8.
  EXPECT_EQ(card->stages().last().number, 8);
  EXPECT_EQ(card->seasonStages(), 8);
  card->controller()->seek(0);
  EXPECT_TRUE(card->shownText().contains(QStringLiteral(", 7 stages, "))) << card->shownText().toStdString();
  // The position is a fraction of the whole: 600 before the first card, six cards of 1600 and 500
  // into the seventh make 10700, which lands on stage 8. The cast keeps the quotient a fraction;
  // dividing whole numbers would give 0.
  card->controller()->seek((600 + 1600 * 6 + 500) / double(card->total()));
  EXPECT_TRUE(card->shownText().startsWith(QStringLiteral("Stage 8 of 8, "))) << card->shownText().toStdString();
  // Skipping jumps to the closing summary, which counts the seven stages shown, as the opening
  // does.
  card->skip();
  EXPECT_TRUE(card->shownText().startsWith(QStringLiteral("The season: 7 stages, "))) << card->shownText().toStdString();
  if (auto* close = window->findChild<QAbstractButton*>(QStringLiteral("season-opener-close"))) close->click();
  settle();
}

TEST_P(NextRaceOverviewTest, ASeasonOnHoldShowsThePausedNoticeAndNoNextStage) {
  // The status and the hold flag agree here, while the phase still says that the season is in
  // play; the hold has to win over it.
  const QJsonObject paused{{"season_id", kSeason},
                           {"name", "Spring 2026"},
                           {"status", "paused"},
                           {"phase", "in_play"},
                           {"start_date", "2026-03-02T00:00:00+00:00"},
                           {"end_date", "2026-06-28T00:00:00+00:00"},
                           {"on_hold", true},
                           {"timezone", "Europe/London"}};
  backend.setRpcResult(QStringLiteral("fn_league_season"), paused);
  // With a route on stage 4 the opener would have something to show, so its absence below comes
  // from the hold and not from a missing route.
  setStage(4, {{"route_id", 9001}});
  NextRaceOverview* overview = open(kManager);
  ASSERT_TRUE(overview);
  EXPECT_FALSE(overview->state().nextStage) << "even with stages ahead";
  EXPECT_TRUE(shown("season-paused-notice"));
  EXPECT_FALSE(shown("races-next-panel"));
  EXPECT_EQ(textOf("races-season-caption"), "Spring 2026 \u00b7 paused \u2014 race dates move when racing resumes");
  EXPECT_FALSE(shown("races-season-opener"));
  EXPECT_FALSE(shown("races-availability"));
  EXPECT_FALSE(shown("races-race-day"));
  EXPECT_FALSE(tile("races-tile-briefing")->isTappable());
  // The stages stay listed during the hold; what goes is the mark on the next one, along with the
  // panel and the actions that depend on it.
  EXPECT_EQ(stageRowIds().size(), 8);
  for (StageRow* row : window->findChildren<StageRow*>()) EXPECT_FALSE(row->isNext());
  snapshot("paused");
}

// The tile reads the rider's latest league stage result by its recording
// time; only results of races that belong to a stage count.
TEST_P(NextRaceOverviewTest, TheLastResultTileShowsTheRidersLatestStageResult) {
  const QString rider = QStringLiteral("60000000-0000-4000-8000-000000000002");
  const QString stageRace = QStringLiteral("71000000-0000-4000-8000-000000000031");    // stage 3
  const QString earlierRace = QStringLiteral("71000000-0000-4000-8000-000000000011");  // stage 1
  const QString weekdayRace = QStringLiteral("71000000-0000-4000-8000-0000000009a1");  // no stage
  // Builds one result row for the rider, with a fresh id so that rows in one table do not collide.
  // The position is a JSON value, which lets a case pass null or a fraction.
  auto result = [&](const QString& race, const QJsonValue& position, const QString& recorded) {
    return QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                       {"race_id", race},
                       {"rider_id", rider},
                       {"finish_position", position},
                       {"recorded_at", recorded}};
  };
  struct Case {
    const char* what;
    QJsonArray rows;
    bool blankStageName = false;
    bool failing = false;
    QString line;
  };
  // In the first case the older result is a win and the newer one a 12th place, so choosing by
  // place would give the wrong line. The 2.7 would become 3rd if it were rounded. The weekday race
  // is a win too, but has no stage and is passed over.
  const Case cases[] = {
      {"the newest by recording time",
       {result(earlierRace, 1, "2026-03-04T21:00:00Z"), result(stageRace, 12, "2026-03-18T21:00:00Z")},
       false,
       false,
       "12th \u2014 Innsbruckring"},
      {"a place of 2.7 is cut to 2nd",
       {result(stageRace, 2.7, "2026-03-18T21:00:00Z")},
       false,
       false,
       "2nd \u2014 Innsbruckring"},
      {"no finish position",
       {result(stageRace, QJsonValue(), "2026-03-18T21:00:00Z")},
       false,
       false,
       "No race results yet"},
      {"a stage without a name",
       {result(stageRace, 23, "2026-03-18T21:00:00Z")},
       true,
       false,
       "23rd \u2014 Unknown stage"},
      {"a race outside the stage calendar",
       {result(weekdayRace, 1, "2026-12-20T21:00:00Z")},
       false,
       false,
       "No race results yet"},
      {"a failed read", {result(stageRace, 1, "2026-03-18T21:00:00Z")}, false, true, "No race results yet"},
  };
  signInAs(QStringLiteral("rider@demo.qorvane.test"));
  // Kept as the untouched table: each case writes it back first, so the name blanked in one case
  // is there again in the next.
  const QJsonArray stages = backend.table(QStringLiteral("stages"));
  for (const Case& c : cases) {
    backend.setTable(QStringLiteral("race_results"), c.rows);
    backend.setTable(QStringLiteral("stages"), stages);
    if (c.blankStageName) setStage(3, {{"name", ""}});
    if (c.failing) backend.failWith(QStringLiteral("/rest/v1/race_results"), 500, {}, 1);
    auto* tile = place(new LastResultTile({}));
    // The tile counts as loaded after a failed read too, so this wait also ends in the failing
    // case, where the line is the same as for no results.
    ASSERT_TRUE(waitFor([&] { return tile->isLoaded(); })) << c.what;
    EXPECT_EQ(tile->line(), c.line) << c.what;
    EXPECT_FALSE(tile->isDimmed()) << c.what;
    // The tile is deleted before the next case places its own, and its fault is cleared so that it
    // cannot reach the next read.
    delete tile;
    backend.clearFaults();
  }
}

// Over the demo league as it is seeded: each account's newest stage result,
// the place the stage's results (and the league home) give them.
TEST_P(NextRaceOverviewTest, TheLastResultTileReadsTheDemoLeaguesNewestResultOfEachAccount) {
  struct Case {
    const char* email;
    const char* line;
  };
  for (const Case c : {Case{"rider@demo.qorvane.test", "13th \u2014 Innsbruckring"},
                       Case{"manager@demo.qorvane.test", "6th \u2014 Innsbruckring"}}) {
    signInAs(QString::fromLatin1(c.email));
    // Forgets the requests made so far, so the count below covers this tile's reads alone.
    backend.clearRequests();
    auto* tile = place(new LastResultTile({}));
    ASSERT_TRUE(waitFor([&] { return tile->isLoaded(); })) << c.email;
    EXPECT_EQ(tile->line(), QString::fromUtf8(c.line)) << c.email;
    const QList<test::FakeRequest> asked = backend.requestsTo(QStringLiteral("/rest/v1/race_results"));
    ASSERT_EQ(asked.size(), 1);
    // PostgreSQL puts nulls first in a descending order; without nullslast a result that has no
    // recording time would come out as the newest.
    EXPECT_EQ(asked[0].queryValue(u"order"), QStringLiteral("recorded_at.desc.nullslast"));
    delete tile;
  }
}

// The weekday opens section on its own: the rider's entry, the league's
// clock beside the rider's, cancelled categories, and who sees an empty one.
TEST_P(NextRaceOverviewTest, WeekdayOpensShowEntriesClocksAndCancelledCategories) {
  signInAs(QStringLiteral("rider@demo.qorvane.test"));
  // Both flags are needed: the first tells that a read has succeeded, the second that no further
  // one is under way.
  auto waitLoaded = [&](WeekdayOpensSection* section) {
    return waitFor([&] { return section->isLoaded() && !section->isLoading(); });
  };
  auto* section = place(new WeekdayOpensSection);
  ASSERT_TRUE(waitLoaded(section));
  settle();
  EXPECT_EQ(textOf("weekday-entered-wk-friday-free"), "Entered \u00b7 Cat C");
  EXPECT_FALSE(shown("weekday-entered-wk-midweek-tempo"));
  // The number of the category's chip is read through its accessible name, which also checks what
  // a screen reader is told.
  auto* chipC = shown<TapTarget>("weekday-chip-71000000-0000-4000-8000-0000000009a4");
  ASSERT_TRUE(chipC);
  EXPECT_EQ(chipC->accessibleName(), "Cat C \u00b7 2");
  delete section;

  // A rider whose clock reads otherwise than the league's sees both.
  QJsonObject season = QJsonObject{{"season_id", kSeason},
                                   {"name", "Spring 2026"},
                                   {"status", "active"},
                                   {"phase", "in_play"},
                                   {"start_date", "2026-03-02T00:00:00+00:00"},
                                   {"end_date", "2026-06-28T00:00:00+00:00"},
                                   {"on_hold", false},
                                   {"timezone", "Europe/Helsinki"}};
  backend.setRpcResult(QStringLiteral("fn_league_season"), season);
  // The sections below are built anew, but the season they read could still come from the cache;
  // clearing it makes them see the new zone.
  cache.clear();
  // Friday Free Ride Cat B is called off: no chip, but its pool still counts.
  QJsonArray races = backend.table(QStringLiteral("races"));
  for (qsizetype i = 0; i < races.size(); ++i) {
    QJsonObject race = races.at(i).toObject();
    // Picks the category B race by the end of its id and cancels it a day before the test's time;
    // the other rows go back unchanged.
    if (race.value(u"id").toString().endsWith(u"9a3")) race.insert("cancelled_at", iso(kNow.addDays(-1)));
    races.replace(i, race);
  }
  backend.setTable(QStringLiteral("races"), races);
  section = place(new WeekdayOpensSection);
  ASSERT_TRUE(waitLoaded(section));
  settle();
  // The race starts at 19:00 UTC. Helsinki is two hours ahead in January, so the league's line
  // reads 21:00, and since the two differ the rider's own line says "your time".
  EXPECT_EQ(textOf("weekday-start-wk-friday-free"), "Fri 8 Jan \u00b7 19:00 your time \u00b7 free \u00b7 pool 500 LC");
  EXPECT_EQ(textOf("weekday-league-time-wk-friday-free"), "Fri 8 Jan \u00b7 21:00 league time (Helsinki)");
  EXPECT_FALSE(shown("weekday-chip-71000000-0000-4000-8000-0000000009a3"));
  EXPECT_TRUE(shown("weekday-chip-71000000-0000-4000-8000-0000000009a4"));
  delete section;

  // A season that names no zone is read in Copenhagen's.
  season.remove("timezone");
  backend.setRpcResult(QStringLiteral("fn_league_season"), season);
  cache.clear();
  section = place(new WeekdayOpensSection);
  ASSERT_TRUE(waitLoaded(section));
  settle();
  EXPECT_EQ(section->timeZone(), "Europe/Copenhagen");
  EXPECT_EQ(textOf("weekday-league-time-wk-friday-free"), "Fri 8 Jan \u00b7 20:00 league time (Copenhagen)");
  delete section;

  // Nothing upcoming: nothing at all, unless the user is a league admin.
  backend.setTable(QStringLiteral("races"), QJsonArray());
  section = place(new WeekdayOpensSection);
  ASSERT_TRUE(waitLoaded(section));
  settle();
  EXPECT_FALSE(section->showsAnything());
  // Hidden content is not enough: a height left in the size hint would still leave a gap in the
  // page's column.
  EXPECT_EQ(section->sizeHint().height(), 0) << "it takes no space";
  TeamContext admin;
  admin.isLeagueAdmin = true;
  // The section is already on the page when the role changes, so it has to come back by itself;
  // admins need the link even when no race is ahead.
  contexts.contextNotifier().setValue(admin);
  settle();
  EXPECT_TRUE(section->showsAnything());
  EXPECT_EQ(textOf("weekday-heading"), "WEEKDAY OPENS");
  EXPECT_TRUE(shown("weekday-requests-link"));
  delete section;

  // A failed read shows nothing and says nothing.
  contexts.contextNotifier().setValue(std::nullopt);
  // The races are put back and the admin context is gone, so neither an empty table nor a missing
  // role can explain the empty section; the failed read has to.
  backend.setTable(QStringLiteral("races"), races);
  backend.failWith(QStringLiteral("/rest/v1/races"), 500);
  section = place(new WeekdayOpensSection);
  // waitLoaded() would run out of time here, since a failed read leaves the section not loaded,
  // unlike the last result tile.
  ASSERT_TRUE(waitFor([&] { return !section->isLoading(); }));
  settle();
  EXPECT_FALSE(section->isLoaded());
  EXPECT_FALSE(section->showsAnything());
}

// Per-user parts end with their user: another sign-in drops the previous
// rider's entry and last result and reads the new user's.
TEST_P(NextRaceOverviewTest, AnotherUserSeesNothingOfThePreviousUsersEntryOrResult) {
  // The table holds one result and it is the rider's, so any place shown after the change of user
  // could only be left over from before.
  backend.setTable(QStringLiteral("race_results"),
                   QJsonArray{QJsonObject{{"id", "72000000-0000-4000-8000-0000000009f1"},
                                          {"race_id", "71000000-0000-4000-8000-000000000031"},
                                          {"rider_id", "60000000-0000-4000-8000-000000000002"},
                                          {"finish_position", 4},
                                          {"recorded_at", "2026-03-18T21:00:00Z"}}});
  signInAs(QStringLiteral("rider@demo.qorvane.test"));
  auto* section = place(new WeekdayOpensSection);
  auto* tile = place(new LastResultTile({}));
  ASSERT_TRUE(waitFor([&] { return section->isLoaded() && !section->isLoading() && tile->isLoaded(); }));
  settle();
  EXPECT_EQ(textOf("weekday-entered-wk-friday-free"), "Entered \u00b7 Cat C");
  EXPECT_EQ(tile->line(), "4th \u2014 Innsbruckring");

  // The section and the tile stay where they are while the account changes, so they have to notice
  // the new user themselves.
  signInAs(kManager);
  settle();
  EXPECT_FALSE(shown("weekday-entered-wk-friday-free")) << "dropped at once, before the new read";
  // The first check was made right after the change; this wait covers the new user's reads, after
  // which the entry must still be absent and the tile has an answer of its own.
  ASSERT_TRUE(waitFor([&] { return !section->isLoading() && tile->isLoaded(); }));
  settle();
  EXPECT_FALSE(shown("weekday-entered-wk-friday-free"));
  EXPECT_EQ(tile->line(), "No race results yet");
}

// One width for each layout: 600 gives the compact page with a single column of stages, 1280 the
// wide page with two.
INSTANTIATE_TEST_SUITE_P(Widths, NextRaceOverviewTest, ::testing::Values(600, 1280));

}  // namespace
}  // namespace qor

namespace qor {
namespace {

// The upcoming badge's dot breathes for five one-second passes the first
// time it is shown and never again; with motion reduced it stays opaque.
class UpcomingBadgeTest : public test::EconomyViewTest {
 protected:
  // The motion setting outlives a single test, so the override is taken away again before the base
  // class cleans up.
  void TearDown() override {
    setPlatformReduceMotionForTesting(std::nullopt);
    EconomyViewTest::TearDown();
  }
};

TEST_F(UpcomingBadgeTest, PulsesFivePassesOnceAndNotAtAllWithMotionReduced) {
  // Set before the badge is placed, because the badge decides on being shown whether it pulses.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  auto* still = place(new UpcomingBadge);
  settle();
  // Reduced motion uses up the one start as well: the badge counts as started, yet it does not
  // pulse and stays at full opacity.
  EXPECT_TRUE(still->hasStarted());
  EXPECT_FALSE(still->isPulsing());
  EXPECT_EQ(still->pulse(), 1.0);
  delete still;

  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  auto* badge = place(new UpcomingBadge);
  ASSERT_TRUE(badge->isPulsing());
  // Measured on the fixture's clock and not on the wall clock, so a slow machine does not stretch
  // the result.
  const auto started = clock.now();
  ASSERT_TRUE(waitFor([&] { return !badge->isPulsing(); }));
  const auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - started);
  // Five passes make 5000 ms. The bounds leave 100 ms below and 600 ms above, since the end is
  // noticed at a poll and not at the exact moment.
  EXPECT_GE(ran.count(), 4900) << "five passes of one second";
  EXPECT_LE(ran.count(), 5600);
  EXPECT_EQ(badge->pulse(), 1.0);
  // Hiding and showing the badge again is the kind of change that could start the pulse a second
  // time; the single start has to be remembered across it.
  badge->hide();
  badge->show();
  settle();
  EXPECT_FALSE(badge->isPulsing()) << "later changes of its surroundings never restart it";
}

}  // namespace
}  // namespace qor
