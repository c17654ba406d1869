// The peloton screen over the demo league: the riders tab's search, types,
// following switch, sorts and views, the deep links and the teams tab.
#include "app/core/backend/supabase_service.h"
#include "app/core/league/league_cache.h"
#include "app/core/shell/app_shell_tab.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/adaptive/adaptive_table.h"
#include "app/core/widgets/qor_pill.h"
#include "app/features/peloton/screens/peloton_rider_columns.h"
#include "app/features/peloton/screens/peloton_screen.h"
#include "app/features/peloton/screens/peloton_teams_tab.h"
#include "app/features/peloton/services/peloton_stats_service.h"
#include "app/features/peloton/services/rider_social_service.h"
#include "app/features/peloton/v2/peloton_cards_grid.h"
#include "app/features/peloton/v2/peloton_cards_view.h"
#include "app/core/team/team_context_service.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QScrollBar>
#include <QWheelEvent>

namespace qor::test {
namespace {

// A team of the demo league's season: the deep link cases expect a link with this id to open its
// sheet, while the id ending in 09ff, just as well formed, gets a snack bar instead.
const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");

// Runs a PelotonScreen in a test window against the fake backend and a clock moved by hand. The
// rider and team sheets are replaced by recorders, so a test proves that a tap or link opened
// something by reading opened, openedNames and teamsOpened. Nothing happens by the mere passing of
// time: debounces, sheet animations and snack bars move when a test advances the clock, and the
// waits and settle() calls let replies and layout catch up before anything is checked.
class PelotonScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    LeagueCache::instance().clear();
    // The tab comes from a value the whole app shares, not from the screen: 0 is the teams tab, 1
    // the riders and 2 the rules. Tests that need another tab set it again, mostly before they
    // open the window.
    appShellTab().setValue({QStringLiteral("/peloton"), 1});
    // The openers are static, so they serve whichever screen a test creates and hold this
    // fixture's pointer until TearDown clears them. The rider opener reports the sheet closed at
    // once, so the screen is not left waiting for a sheet that never appears.
    PelotonScreen::setRiderSheetOpener([this](QWidget*, PelotonRiderSheetRequest request, std::function<void()> closed) {
      opened << request.riderId;
      openedNames << request.displayName;
      if (closed) closed();
    });
    PelotonScreen::setTeamSheetOpener([this](QWidget*, const PelotonTeamEntry& team, auto) { teamsOpened << team.id; });
  }
  void TearDown() override {
    // The window goes first, while the recorders and the demo league are still in place. After
    // that the static hooks are emptied, because their lambdas point into a fixture about to be
    // destroyed and would otherwise be called by the next test's screen.
    closeWindow();
    PelotonScreen::setRiderSheetOpener({});
    PelotonScreen::setTeamSheetOpener({});
    PelotonScreen::setFollowWriter({});
    appShellTab().setValue({});
    LeagueCache::instance().clear();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Returns a screen whose first riders search and shared load have both finished, so a test can
  // read riders() and teams() straight away. The riders' figures may still be on their way; tests
  // that depend on them wait for them separately.
  PelotonScreen* open(int width, PelotonScreen::Config config = {}) {
    openWindow(QSize(width, 900));
    auto* screen = place(new PelotonScreen(config));
    waitFor([screen] { return !screen->ridersLoading() && !screen->sharedLoading(); });
    settle();
    return screen;
  }
  QString countText() { return shown<QLabel>("peloton-rider-count")->text(); }
  // The ids in display order, after the following switch and the sort. This differs from riders(),
  // which holds what the last search brought back.
  QStringList shownIds(PelotonScreen* screen) {
    QStringList ids;
    for (const PelotonRiderEntry& e : screen->shownRiders()) ids << e.id;
    return ids;
  }
  // Presses a button by its key and lets the sheet animation it may start run out. A missing
  // button fails the test, but the assertion returns from this helper alone, so the caller carries
  // on with its next line.
  void click(const char* key) {
    auto* button = shown<QAbstractButton>(key);
    ASSERT_NE(button, nullptr) << key;
    button->click();
    // Sheets open and close on the frame clock.
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  // Rider searches sent (the figures' own read of "riders" is not one).
  qsizetype searches() const {
    qsizetype n = 0;
    for (const FakeRequest& r : tableRequests("riders"))
      if (r.queryValue(u"select").contains(u"display_name")) ++n;
    return n;
  }
  // Scrolls the rider list once, clicks a row, then the same on the cards.
  void clickAfterScroll(int width);
  QStringList opened, openedNames, teamsOpened;
};

TEST_F(PelotonScreenTest, TheRidersTabSearchesByNameAndTypeOnTheServerAndSortsInMemory) {
  signInAs("manager@demo.qorvane.test");
  PelotonScreen* screen = open(1280);
  const qsizetype all = screen->riders().size();
  ASSERT_GT(all, 20);
  EXPECT_EQ(countText(), QStringLiteral("%1 riders").arg(all));
  EXPECT_FALSE(shown("peloton-search-capped")) << "the demo league fits in one search";
  // ZRS descending by default, missing figures last.
  const QList<PelotonRiderEntry> rows = screen->shownRiders();
  // Checks neighbours pairwise, which is enough to prove the order of a list. A pair in which
  // either rider has no figure is skipped, since there is nothing to compare.
  for (qsizetype i = 1; i < rows.size(); ++i) {
    if (rows[i].zrs && rows[i - 1].zrs) {
      EXPECT_GE(*rows[i - 1].zrs, *rows[i].zrs);
    }
  }

  click("peloton-type-clm");
  // A type pill starts a new search, so the riders are read after loading ends. Read earlier, they
  // could still be the list from before the tap.
  waitFor([screen] { return !screen->ridersLoading(); });
  settle();
  ASSERT_FALSE(screen->riders().isEmpty());
  for (const PelotonRiderEntry& e : screen->riders()) EXPECT_EQ(e.specialty, QStringLiteral("climber"));
  EXPECT_TRUE(shown<QorPill>("peloton-type-clm")->isSelected());
  click("peloton-type-all");
  waitFor([screen] { return !screen->ridersLoading(); });

  // Typing searches once, 250 ms after the last key.
  const qsizetype before = searches();
  QLineEdit* field = shown<QLineEdit>("peloton-rider-search");
  const QString name = screen->riders().first().displayName;
  // Three edits of one, two and four letters come 100 ms apart, less than the debounce, so each
  // one restarts the wait and only the last text is searched. setText() does not emit textEdited,
  // which Qt keeps for the user's own typing, so the signal is sent by hand.
  for (const QString& part : {name.left(1), name.left(2), name.left(4)}) {
    field->setText(part);
    Q_EMIT field->textEdited(part);
    clock.advance(std::chrono::milliseconds(100));
    settle();
  }
  clock.advance(PelotonScreen::kSearchDebounce);
  waitFor([screen] { return !screen->ridersLoading(); });
  settle();
  // The difference from the count taken before typing is what matters, since opening the screen
  // and the type pills have already sent searches of their own.
  EXPECT_EQ(searches() - before, 1);
  for (const PelotonRiderEntry& e : screen->riders()) EXPECT_TRUE(e.displayName.contains(name.left(4), Qt::CaseInsensitive));

  // A header tap sorts by name ascending, the same one again reverses it.
  field->setText({});
  Q_EMIT field->textEdited({});
  clock.advance(PelotonScreen::kSearchDebounce);
  // Waiting for the full count as well as for loading to end keeps this from passing on the
  // narrowed list, in case the new search has not begun when the condition is first tried.
  waitFor([screen, all] { return !screen->ridersLoading() && screen->riders().size() == all; });
  screen->handleSort(SortKey::name);
  QList<PelotonRiderEntry> byName = screen->shownRiders();
  EXPECT_LE(byName.first().displayName.toLower(), byName.last().displayName.toLower());
  screen->handleSort(SortKey::name);
  byName = screen->shownRiders();
  EXPECT_GE(byName.first().displayName.toLower(), byName.last().displayName.toLower());
}

// Follows one sort key through three states: first pick, second pick, and a view that does not
// offer it. Tiredness starts ascending although the list opens with ZRS descending, so the first
// direction belongs to the key and is not carried over.
TEST_F(PelotonScreenTest, TheSortSheetAndTheViewsKeepTheirRules) {
  signInAs("manager@demo.qorvane.test");
  PelotonScreen* screen = open(1280);
  click("peloton-view-fitness");
  settle();
  EXPECT_EQ(screen->ridersView(), PelotonRidersView::fitness);
  EXPECT_TRUE(shown("peloton-form-estimated"));
  click("peloton-sort-btn");
  settle();
  click("peloton-sort-fatigue");
  settle();
  EXPECT_EQ(screen->sort().key, SortKey::fatigue);
  EXPECT_FALSE(screen->sort().descending) << "least tired first";
  EXPECT_EQ(shown<QPushButton>("peloton-sort-btn")->text(), QStringLiteral("\u2191 Sorted by Tiredness"));
  click("peloton-sort-btn");
  settle();
  click("peloton-sort-fatigue");
  settle();
  EXPECT_TRUE(screen->sort().descending) << "the current key again reverses";
  // Fatigue stays the sort key here, now descending. The attributes view has no such option, so
  // the button falls back to the word "Name" but keeps the arrow of the real direction: the label
  // reads "Name" while the rows are still ordered by tiredness.
  click("peloton-view-attributes");
  settle();
  EXPECT_TRUE(shown("peloton-attributes-estimated"));
  EXPECT_EQ(shown<QPushButton>("peloton-sort-btn")->text(), QStringLiteral("\u2193 Sorted by Name"))
      << "a key the view does not offer keeps ordering and shows its fallback";
  auto* table = shown<AdaptiveTable>("peloton-riders-table");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->shownColumns().size(), 12) << "the attributes view keeps every column and the compare column";
  // Grabs four pictures, two widths in each of two themes, named for instance
  // peloton_riders_attributes_600_dark. The same window is resized throughout, so the table also
  // has to lay itself out again between grabs.
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    for (const int width : {600, 1280}) {
      window->resize(width, 900);
      settle();
      grabAsShown(QStringLiteral("peloton_riders_attributes_%1_%2")
                      .arg(width)
                      .arg(mode == QorThemeMode::light ? "light" : "dark"));
    }
  }
  // The last pass of the loop leaves the light theme set, so dark is put back before the test
  // ends.
  setThemeMode(QorThemeMode::dark);
}

// The rider views have the columns their lists give and no more: the list
// opens "Sorted by ZRS", a sort by a figure no view shows as a column (the
// sort button names it), and the attributes view offers no ZRS sort.
TEST_F(PelotonScreenTest, EachRiderViewHasItsOwnColumnsAndNoneForZrs) {
  // Joins the column labels in order, so one string comparison catches a column that is missing,
  // added or moved.
  const auto titles = [](PelotonRidersView view) {
    QStringList out;
    for (const PelotonRiderColumn& c : pelotonRiderColumns(view)) out << c.column.label;
    return out.join(u' ');
  };
  EXPECT_EQ(titles(PelotonRidersView::general), QStringLiteral("NAME NAT AGE EVAL QUAL FIT MOR TEAM WINS CLASS"));
  EXPECT_EQ(titles(PelotonRidersView::season), QStringLiteral("NAME NAT AGE EVAL QUAL FIT MOR WINS CLASS"));
  EXPECT_EQ(titles(PelotonRidersView::fitness), QStringLiteral("NAME NAT AGE EVAL QUAL FIT MOR PEAK TIRED FRESH"));
  EXPECT_EQ(titles(PelotonRidersView::attributes),
            QStringLiteral("NAME NAT AGE EVAL SPR CLM TT END ACC REC DSC"));
  for (const auto& [key, label] : sortOptionsFor(PelotonRidersView::attributes)) EXPECT_NE(key, SortKey::zrs);

  signInAs("manager@demo.qorvane.test");
  PelotonScreen* screen = open(1400);
  ASSERT_EQ(screen->sort().key, SortKey::zrs);
  // The attributes view is left out because it offers no ZRS sort, so its button could not read
  // "Sorted by ZRS".
  const std::pair<const char*, const char*> views[] = {{"peloton-view-general", "general"},
                                                       {"peloton-view-season", "season"},
                                                       {"peloton-view-fitness", "fitness"}};
  for (const auto& [pill, name] : views) {
    SCOPED_TRACE(name);
    click(pill);
    settle();
    EXPECT_EQ(shown<QPushButton>("peloton-sort-btn")->text(), QStringLiteral("\u2193 Sorted by ZRS"));
    auto* table = shown<AdaptiveTable>("peloton-riders-table");
    ASSERT_NE(table, nullptr);
    // Column headers mean something only while the table is drawn as a table. Should it turn to
    // cards at this width, the check for a missing ZRS header would prove nothing.
    ASSERT_FALSE(table->showsCards());
    QStringList headers;
    for (const ui::TableColumn& c : table->list()->columns()) headers << c.title;
    EXPECT_FALSE(headers.contains(QStringLiteral("ZRS"))) << headers.join(u' ').toStdString();
  }
}

TEST_F(PelotonScreenTest, FollowingNarrowsTheLoadedRidersWithoutAReloadAndAFailedReadKeepsTheSet) {
  signInAs("manager@demo.qorvane.test");
  PelotonScreen* screen = open(1280);
  const QString userId = *SupabaseService::currentUserId();
  const QString followed = screen->riders().last().id;
  // Makes the signed-in manager the follower of exactly one rider, the last one loaded. The set is
  // then compared as a whole, so a follow left over from the demo data would fail the test too.
  backend.setTable(QStringLiteral("rider_follows"),
                   QJsonArray{QJsonObject{{"follower_id", userId}, {"followed_id", followed}}});
  screen->refreshFollowed();
  waitFor([screen, followed] { return screen->followedIds() == QSet<QString>{followed}; });
  EXPECT_EQ(screen->followedIds(), QSet<QString>{followed});

  // Counts each request to the riders table, not just the searches that searches() picks out, so
  // even a reread of the figures after the switch would show.
  const qsizetype before = tableRequests("riders").size();
  click("peloton-following-filter");
  waitFor([screen] { return !screen->ridersLoading(); });
  settle();
  EXPECT_EQ(shownIds(screen), QStringList{followed});
  EXPECT_EQ(tableRequests("riders").size(), before) << "the switch filters the riders already read";
  EXPECT_EQ(countText(), QStringLiteral("1 rider"));

  backend.failWith(QStringLiteral("/rest/v1/rider_follows"), 500, R"({"message":"down"})");
  screen->refreshFollowed();
  // The expected result is that nothing changes, so there is no condition to wait for. The failed
  // reply is given a full second of clock time to do harm before the set is compared with the one
  // from before.
  settle();
  clock.advance(std::chrono::seconds(1));
  settle();
  EXPECT_EQ(screen->followedIds(), QSet<QString>{followed}) << "a failed read is not 'you follow nobody'";
}

TEST_F(PelotonScreenTest, AFullSearchShowsTheTopOfTheLeagueWithoutALineAboutIt) {
  QJsonArray riders = backend.table(QStringLiteral("riders"));
  // Adds 240 riders before the screen opens, enough together with the demo riders for the search
  // to reach kSearchLimit. The number is padded to twelve digits so that each id stays well
  // formed: 7 gives a last group of 000000000007.
  for (int i = 0; i < 240; ++i)
    riders.append(QJsonObject{{"id", QStringLiteral("59000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'))},
                              {"display_name", QStringLiteral("Extra %1").arg(i)},
                              {"zrs", 50 + i}});
  backend.setTable(QStringLiteral("riders"), riders);
  signInAs("manager@demo.qorvane.test");
  PelotonScreen* screen = open(1280);
  EXPECT_EQ(screen->riders().size(), PelotonScreen::kSearchLimit);
  for (const QLabel* label : allShown<QLabel>(QString())) EXPECT_FALSE(label->text().startsWith(u"Top 200")) << "no line about the limit";
}

TEST_F(PelotonScreenTest, DeepLinksOpenOnlyCanonicalIdsAndTeamsOfTheSeason) {
  signInAs("newcomer@demo.qorvane.test");
  const QString rider = QStringLiteral("50000000-0000-4000-8000-000000000001");
  // One link and what it should lead to: the ids handed to each sheet opener, and whether a snack
  // bar appears. A malformed id is dropped in silence, whereas a well-formed team id that the
  // season does not have gets the snack bar.
  struct Case {
    PelotonScreen::Config config;
    QStringList riders, teams;
    bool unknownTeam;
  };
  const Case cases[] = {
      {{QStringLiteral("abc"), std::nullopt}, {}, {}, false},
      {{rider, std::nullopt}, {rider}, {}, false},
      {{std::nullopt, kHarbour}, {}, {kHarbour}, false},
      {{std::nullopt, QStringLiteral("30000000-0000-4000-8000-0000000009ff")}, {}, {}, true},
  };
  for (const Case& c : cases) {
    opened.clear();
    teamsOpened.clear();
    PelotonScreen* screen = open(900, c.config);
    clock.advance(std::chrono::milliseconds(50));
    // The lists being loaded does not mean the link has been dealt with, so the test also waits
    // until the screen is no longer opening a profile.
    waitFor([screen] { return !screen->openingProfile(); });
    settle();
    EXPECT_EQ(opened, c.riders);
    EXPECT_EQ(teamsOpened, c.teams);
    if (!c.riders.isEmpty()) {
      // The link carries just an id, so the sheet is asked for under the general name "Rider". A
      // row tap, by contrast, passes on the rider's display name.
      EXPECT_EQ(openedNames.last(), QStringLiteral("Rider"));
    }
    EXPECT_EQ(shown("snack-bar") != nullptr, c.unknownTeam);
    // The same link again, while the page lives, opens it again.
    if (c.config.team && !c.unknownTeam) {
      // The screen was built with this team and opened it once. Receiving the same team again by
      // route must not count as "nothing changed", so the recorder ends with two entries: one from
      // the config and one from here.
      screen->onRouteLink({{QStringLiteral("team"), *c.config.team}});
      clock.advance(std::chrono::milliseconds(50));
      settle();
      EXPECT_EQ(teamsOpened.size(), 2);
    }
    closeWindow();
  }
}

TEST_F(PelotonScreenTest, ARowTapOpensTheRiderAndTheTeamsTabOpensATeam) {
  signInAs("manager@demo.qorvane.test");
  PelotonScreen* screen = open(1280);
  auto* table = shown<AdaptiveTable>("peloton-riders-table");
  ASSERT_NE(table, nullptr);
  ASSERT_GT(table->list()->model()->count(), 0);
  const PelotonRiderEntry first = screen->shownRiders().first();
  // Activates row 0 by signal, without a mouse position, so this checks just the path from row
  // index to rider. The click tests at the end of the file cover the path from pixel to row.
  Q_EMIT table->list()->activated(0);
  waitFor([this] { return !opened.isEmpty(); });
  EXPECT_EQ(opened, QStringList{first.id});
  EXPECT_EQ(openedNames, QStringList{first.displayName});

  appShellTab().setValue({QStringLiteral("/peloton"), 0});
  settle();
  // The list view is chosen first because the checks below go through the tab's table, whose rows
  // must match the screen's teams in number and order.
  click("peloton-teams-view-list");
  auto* tab = shown<PelotonTeamsTab>("peloton-teams-tab");
  ASSERT_NE(tab, nullptr);
  AdaptiveTable* teams = tab->table();
  ASSERT_NE(teams, nullptr);
  ASSERT_EQ(teams->list()->model()->count(), screen->teams().size());
  Q_EMIT teams->list()->activated(0);
  settle();
  EXPECT_EQ(teamsOpened, QStringList{screen->teams().first().id});
  appShellTab().setValue({QStringLiteral("/peloton"), 2});
  settle();
  EXPECT_TRUE(shown("peloton-rules"));
}

TEST_F(PelotonScreenTest, AFailedTeamListOffersRetryAndTheRetryShowsItsLoadAndItsTeams) {
  signInAs("newcomer@demo.qorvane.test");
  appShellTab().setValue({QStringLiteral("/peloton"), 0});
  // The final 1 lets a single request fail, so the retry further down is answered normally. It
  // must be set before the screen exists, since the first load starts with the screen.
  backend.failWith(QStringLiteral("/rest/v1/teams"), 500, R"({"message":"down"})", 1);
  openWindow(QSize(1280, 900));
  auto* screen = place(new PelotonScreen({}));
  waitFor([screen] { return !screen->sharedLoading(); });
  settle();
  ASSERT_TRUE(screen->sharedError()) << "the first, loud load records its failure";
  EXPECT_TRUE(screen->teams().isEmpty());
  screen->loadShared(false);  // the tab's "Retry"
  // Checked straight after the call, before anything can be answered. With nothing on screen but
  // an error, the retry has to show its loading state; a silent refresh would leave the user
  // looking at the old failure.
  EXPECT_TRUE(screen->sharedLoading()) << "a retry after a failure is not a quiet refresh";
  waitFor([screen] { return !screen->sharedLoading(); });
  EXPECT_FALSE(screen->sharedError());
  EXPECT_FALSE(screen->teams().isEmpty());
}

TEST_F(PelotonScreenTest, TheRulesTabShowsTheLeagueRulesUnderItsHeader) {
  appShellTab().setValue({QStringLiteral("/peloton"), 2});
  open(1280);
  ASSERT_TRUE(shown("peloton-rules"));
  ASSERT_TRUE(shown("rules-body")) << "the rules themselves, not a line about them";
  EXPECT_EQ(textOf(QStringLiteral("rules-title")), QStringLiteral("How Qorvane Dizuro works"));
  EXPECT_TRUE(shown("rules-contents"));
  EXPECT_FALSE(shown("peloton-rules-text"));
}

TEST_F(PelotonScreenTest, TheRidersHeaderOpensTheSavedSearchesWithTheSearchNowAndAppliesOnePicked) {
  signInAs("manager@demo.qorvane.test");
  for (int width : {1280, 500}) {
    SCOPED_TRACE(width);
    open(width);
    auto* button = shown<QAbstractButton>("peloton-saved-searches");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Saved searches"));
    // Maps the button's right edge into window coordinates: it may touch the window's edge but not
    // pass it, also at 500 pixels where the header is tightest.
    EXPECT_LE(button->mapTo(window.get(), QPoint(button->width(), 0)).x(), width);
    closeWindow();
  }
  PelotonScreen* screen = open(1280);
  // Changes the type first so that the sheet's line about the current search has something to
  // show: the sprinter type together with the opening ZRS sort gives "Sprinters · ZRS ↓".
  screen->v2SetSpecialty(QStringLiteral("sprinter"));
  waitFor([screen] { return !screen->ridersLoading(); });
  settle();
  click("peloton-saved-searches");
  const QString climbers = QStringLiteral("saved-search-5c000000-0000-4000-8000-000000000001");
  ASSERT_TRUE(waitFor([&] { return shown(climbers) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("saved-searches-current")), QStringLiteral("Sprinters \u00b7 ZRS \u2193"));
  // "Bargain climbers": climbers by value, ascending; its filters stay with the cards' saved views.
  QTest::mouseClick(shown<TapTarget>(climbers), Qt::LeftButton);
  // Picking a saved search sets the type and searches again, so both are awaited together.
  // Otherwise the riders checked below could still be the sprinters.
  ASSERT_TRUE(waitFor([screen] { return screen->specialty() == QStringLiteral("climber") && !screen->ridersLoading(); }));
  settle();
  EXPECT_EQ(screen->sort().key, SortKey::value);
  EXPECT_FALSE(screen->sort().descending);
  ASSERT_FALSE(screen->riders().isEmpty());
  for (const PelotonRiderEntry& e : screen->riders()) EXPECT_EQ(e.specialty, QStringLiteral("climber"));
  EXPECT_TRUE(shown<QorPill>("peloton-type-clm")->isSelected());
  // Closes whatever layers are still open, one after another, without asking a closing one twice.
  // Each round gives the animation 100 ms, and the limit of 20 rounds keeps a layer that refuses
  // to close from hanging the test.
  for (int i = 0; i < 20 && topLayer(); ++i) {
    if (!topLayer()->isClosing()) topLayer()->close();
    clock.advance(std::chrono::milliseconds(100));
    settle();
  }
}

// A card's star follows and unfollows through the screen: the snack names the
// rider once the backend has the row, a failed write says so, and signed out
// there is nothing to write.
TEST_F(PelotonScreenTest, FollowingFromACardTellsWhoIsFollowedAndAFailureSaysSo) {
  // The outer lambda merely hands its arguments to a coroutine that captures nothing. The id is a
  // by-value parameter of that coroutine and so lives in its frame, valid across the co_await
  // however soon the caller's own string is gone.
  PelotonScreen::setFollowWriter([](QString riderId, bool follow) -> QCoro::Task<> {
    return [](QString id, bool on) -> QCoro::Task<> {
      if (on)
        co_await RiderSocialService::instance().follow(id);
      else
        co_await RiderSocialService::instance().unfollow(id);
    }(std::move(riderId), follow);
  });
  signInAs("manager@demo.qorvane.test");
  const QString me = *SupabaseService::currentUserId();
  PelotonScreen* screen = open(1280);
  PelotonRiderEntry rider;
  // Picks a rider who is neither the manager nor already followed, so the first press of the star
  // is sure to be a follow. Without a break the last match wins; an empty id afterwards means that
  // none was found.
  for (const PelotonRiderEntry& e : screen->riders())
    if (e.id != me && !screen->followedIds().contains(e.id)) rider = e;
  ASSERT_FALSE(rider.id.isEmpty());
  // Builds the tile's actions anew on each call, so the callback belongs to the state the screen
  // is in at that moment. In star()() the first pair of brackets fetches the callback and the
  // second runs it.
  const auto star = [&] { return screen->cards().tileActions(screen->cards().viewOf(rider)).onFollow; };
  ASSERT_TRUE(star());

  // The steps depend on their order, each starting from what the one before left behind. The
  // follow makes the row, the failed unfollow must leave it there, and the last step removes it,
  // so followedAfter runs true, true, false.
  struct Step {
    const char* name;
    bool fails;
    QString snack;
    bool followedAfter;
  };
  const Step steps[] = {
      {"follow", false,
       QStringLiteral("Following %1: their results, transfers and milestones show in your Home highlights.")
           .arg(rider.displayName),
       true},
      {"failed unfollow", true, QStringLiteral("Could not update the follow. "), true},
      {"unfollow", false, QStringLiteral("Unfollowed %1.").arg(rider.displayName), false},
  };
  // Reads and writes go to the same table, so only GET requests are counted here. That separates
  // the refresh after a successful write from the write itself.
  const auto followedReads = [&] {
    qsizetype n = 0;
    for (const FakeRequest& r : tableRequests(QStringLiteral("rider_follows"))) n += r.method == "GET";
    return n;
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.fails) backend.failWith(QStringLiteral("/rest/v1/rider_follows"), 500, R"({"message":"down"})", 1);
    const qsizetype readsBefore = followedReads();
    star()();
    // The rider is marked busy as soon as the star is pressed, before any reply, and the wait
    // below uses the end of that mark to know that the write is over.
    EXPECT_TRUE(screen->followBusy(rider.id));
    ASSERT_TRUE(waitFor([&] { return !screen->followBusy(rider.id) && !snackText().isEmpty(); }));
    EXPECT_TRUE(snackText().startsWith(step.snack)) << snackText().toStdString();
    EXPECT_FALSE(snackIsFailure()) << "the plain four-second bar";
    // A failed write says so and reads nothing again; a made one reads who is followed now.
    EXPECT_EQ(followedReads() - readsBefore, step.fails ? 0 : 1);
    ASSERT_TRUE(waitFor([&] { return screen->followedIds().contains(rider.id) == step.followedAfter; }));
    // Looks into the backend's own rows as well as the screen's set, so a star that changed on
    // screen without a stored row, or the other way round, is noticed.
    bool stored = false;
    for (const QJsonValue& v : backend.table(QStringLiteral("rider_follows")))
      stored = stored || (v.toObject().value(u"follower_id").toString() == me &&
                          v.toObject().value(u"followed_id").toString() == rider.id);
    EXPECT_EQ(stored, step.followedAfter);
    // The next step waits for a non-empty snack. Were the old bar still up, that wait would end at
    // once and compare the previous step's text.
    clock.advance(std::chrono::seconds(10));  // the snack goes
    settle();
  }

  // Counted without regard to the method, so after signing out neither a write nor a read of the
  // follows may be sent. toggleFollow() is called directly and has to answer with the sign-in
  // message itself.
  const qsizetype writes = tableRequests("rider_follows").size();
  run(SupabaseService::client().auth().signOut());
  screen->toggleFollow(rider.id);
  settle();
  EXPECT_EQ(snackText(), QStringLiteral("Sign in to follow riders."));
  EXPECT_EQ(tableRequests("rider_follows").size(), writes);
}

// "Create Team" stands in the Teams header for everyone; the create-team page
// is the one that refuses a member of a team.
TEST_F(PelotonScreenTest, CreateTeamIsOfferedToEveryAccount) {
  appShellTab().setValue({QStringLiteral("/peloton"), 0});
  for (const auto& [email, offered] : {std::pair{"manager@demo.qorvane.test", true},
                                       {"rider@demo.qorvane.test", true},
                                       {"newcomer@demo.qorvane.test", true}}) {
    SCOPED_TRACE(email);
    signInAs(email);
    // The team context is one instance shared across the three accounts, so it is loaded afresh
    // after each sign-in. Without that, the second account could be judged by the first one's
    // team.
    await(TeamContextService::instance().load(TeamContextService::LoadOptions{.forceRefresh = true}));
    open(1280);
    EXPECT_EQ(shown("create-team-btn") != nullptr, offered);
    closeWindow();
  }
  // The instance outlives this test, so the last account's context is removed for whoever runs
  // next.
  TeamContextService::instance().clear();
}

// The type pills and the following pill show whole at every desktop width:
// where the header row runs out of room they wrap, never cut off or covered.
TEST_F(PelotonScreenTest, TheTypePillsShowWholeFromNineHundredPixels) {
  signInAs("manager@demo.qorvane.test");
  for (const int width : {900, 1024, 1280, 1920}) {
    SCOPED_TRACE(width);
    closeWindow();
    open(width);
    QWidget* header = shown("peloton-riders-header");
    ASSERT_NE(header, nullptr);
    QStringList keys{QStringLiteral("peloton-following-filter")};
    for (const char* label : {"all", "tt", "clm", "pun", "cla", "bar", "sr", "spr"})
      keys << QStringLiteral("peloton-type-") + QLatin1String(label);
    for (const QString& key : keys) {
      QWidget* pill = shown(key);
      ASSERT_NE(pill, nullptr) << key.toStdString();
      // Two separate demands: the visible region must span the whole pill, so no edge is clipped
      // by a parent or hidden by a neighbour, and the pill's rectangle must lie inside the header,
      // so a wrapped row has made the header grow with it.
      EXPECT_EQ(pill->visibleRegion().boundingRect(), pill->rect()) << key.toStdString();
      EXPECT_TRUE(header->rect().contains(QRect(pill->mapTo(header, QPoint()), pill->size()))) << key.toStdString();
    }
  }
}

// Fixes the borders of the word scales from both sides: a morale of 85 earns the top face and 84
// the next, 20 and 19 part the two lowest, and tiredness turns from none to slight at 15 and from
// moderate to heavy at 45. These are plain functions, so no window or league is needed.
TEST(PelotonColumnWords, FacesWordsOrdinalsAndSortLabels) {
  EXPECT_EQ(moraleFace(85), QStringLiteral("\U0001F603"));
  EXPECT_EQ(moraleFace(84), QStringLiteral("\U0001F642"));
  EXPECT_EQ(moraleFace(20), QStringLiteral("\U0001F615"));
  EXPECT_EQ(moraleFace(19), QStringLiteral("\U0001F61E"));
  EXPECT_EQ(fatigueWords(14), QStringLiteral("No tiredness"));
  EXPECT_EQ(fatigueWords(15), QStringLiteral("Slight"));
  EXPECT_EQ(fatigueWords(44), QStringLiteral("Moderate"));
  EXPECT_EQ(fatigueWords(45), QStringLiteral("Heavy"));
  const std::pair<int, const char*> ordinals[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {11, "11th"}, {12, "12th"},
                                                  {13, "13th"}, {21, "21st"}, {22, "22nd"}, {103, "103rd"}, {111, "111st"}};
  for (const auto& [n, text] : ordinals) EXPECT_EQ(ordinalPos(n), QString::fromLatin1(text)) << n;
  // A label is looked up per view but need not be among that view's options: ZRS and TT keep their
  // own names in views that do not sort or show them, while fatigue falls back to "Name" in the
  // general view.
  EXPECT_EQ(pelotonSortLabel(PelotonRidersView::attributes, SortKey::zrs), QStringLiteral("ZRS"));
  EXPECT_EQ(pelotonSortLabel(PelotonRidersView::general, SortKey::attrTT), QStringLiteral("TT"));
  EXPECT_EQ(pelotonSortLabel(PelotonRidersView::general, SortKey::fatigue), QStringLiteral("Name"));
  EXPECT_EQ(sortOptionsFor(PelotonRidersView::attributes).at(3).second, QStringLiteral("CLM"));
  EXPECT_EQ(specialtyLabel(std::optional<QString>(QStringLiteral("gc"))), QStringLiteral("Stage racer"));
  EXPECT_EQ(specialtyLabel(std::optional<QString>(QStringLiteral("rouleur"))), std::nullopt);
  // Upper-case hex digits are accepted, but the id is not trimmed: one leading space is enough to
  // refuse it.
  EXPECT_TRUE(PelotonScreen::isCanonicalId(QStringLiteral("50000000-0000-4000-8000-00000000000A")));
  EXPECT_FALSE(PelotonScreen::isCanonicalId(QStringLiteral(" 50000000-0000-4000-8000-000000000001")));
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// One notch of the wheel down over `list`, and the time its glide takes.
template <class Clock>
void scrollOnce(ui::PaintedList* list, Clock& clock) {
  // The event goes straight to the viewport, aimed at its middle. An angle delta of -120 is Qt's
  // measure for one notch towards the user, and the loop then gives the glide 20 steps of 50 ms,
  // one second in all, with events handled after each so that every step can take effect.
  const QPointF at(list->viewport()->width() / 2.0, list->viewport()->height() / 2.0);
  QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(list->viewport(), &wheel);
  for (int i = 0; i < 20; ++i) {
    clock.advance(std::chrono::milliseconds(50));
    QApplication::processEvents();
  }
}

// The riders' figures (Zwift data, jersey numbers) come after the list: when
// they land the table keeps the place the user scrolled to.
TEST_F(PelotonScreenTest, FiguresThatLandAfterAScrollKeepTheTablesPlace) {
  signInAs("manager@demo.qorvane.test");
  // Each late source gets its own window and its own pass, because either of them landing could
  // make the table rebuild its rows and jump back to the top.
  for (const char* late : {"/rest/v1/rpc/fn_rider_zwift_many", "/rest/v1/team_riders"}) {
    SCOPED_TRACE(late);
    // Must come before open(), which sends the request. The screen still counts as loaded with
    // this reply held back, as open() waits for the riders and the shared data but not for the
    // figures.
    backend.stallReplies(QString::fromLatin1(late), 1);
    open(1280);
    // Holds until the stalled reply is the one thing outstanding. Any later movement of the list
    // can then be put down to that reply and not to some other answer arriving after the scroll.
    ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1 && !replyOnItsWay(); }));
    if (!shown("peloton-riders-table")) click("peloton-view-table");
    auto* table = shown<AdaptiveTable>("peloton-riders-table");
    ASSERT_NE(table, nullptr);
    ui::PaintedList* list = table->list();
    scrollOnce(list, clock);
    settle();
    const int scrolled = list->verticalScrollBar()->value();
    // A scroll that never moved would sit at 0 before and after, and the comparison below would
    // pass without testing anything.
    ASSERT_GT(scrolled, 0);
    backend.releaseStalled();
    ASSERT_TRUE(waitFor([&] { return !replyOnItsWay(); }));
    settle();
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
    closeWindow();
  }
}

// After a scroll a click opens the rider under the pointer, in the table and
// on the cards: the row hit is the row painted there.
TEST_F(PelotonScreenTest, AClickAfterAScrollOpensTheRiderUnderThePointer) {
  signInAs("manager@demo.qorvane.test");
  for (const int width : {1280, 900}) {
    SCOPED_TRACE(width);
    clickAfterScroll(width);
    closeWindow();
    // The helper waits for opened to become non-empty and expects a single id in it, so the first
    // width's rider must be gone before the second pass.
    opened.clear();
  }
}

void PelotonScreenTest::clickAfterScroll(int width) {
  PelotonScreen* screen = open(width);
  // The table, whichever view the device remembers.
  if (!shown("peloton-riders-table")) click("peloton-view-table");
  auto* table = shown<AdaptiveTable>("peloton-riders-table");
  ASSERT_NE(table, nullptr);
  ui::PaintedList* list = table->list();
  ASSERT_GT(list->verticalScrollBar()->maximum(), 0) << "the list is longer than its view";
  scrollOnce(list, clock);
  settle();
  const int scrolled = list->verticalScrollBar()->value();
  ASSERT_GT(scrolled, 0);
  // A point two thirds down the view, on a row that lies wholly in view.
  const QPoint at(list->viewport()->width() / 2, list->viewport()->height() * 2 / 3);
  // Asks the list which row it would hit at this point and then really clicks there. The key check
  // in between ties the row to shownRiders(), so painting, hit testing and the rider opened must
  // agree on one index.
  const int row = list->indexAt(at);
  ASSERT_GE(row, 0);
  // A row cut off by the view's edge might be scrolled into view by the click, which would spoil
  // the check that the list stays where it was.
  ASSERT_TRUE(list->viewport()->rect().contains(list->rowRect(row))) << "the row is wholly in view";
  EXPECT_EQ(list->model()->row(row)->key(), QStringLiteral("rider-row-") + screen->shownRiders()[row].id);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  waitFor([this] { return !opened.isEmpty(); });
  EXPECT_EQ(opened, QStringList{screen->shownRiders()[row].id});
  EXPECT_EQ(list->verticalScrollBar()->value(), scrolled) << "the click does not move the list";

  // The cards: the tile under the pointer after a scroll.
  opened.clear();
  click("peloton-view-cards");
  auto* cards = shown<QWidget>("peloton-cards");
  ASSERT_NE(cards, nullptr);
  auto* grid = cards->findChild<ui::PaintedList*>();
  ASSERT_NE(grid, nullptr);
  ASSERT_GT(grid->verticalScrollBar()->maximum(), 0);
  scrollOnce(grid, clock);
  settle();
  ASSERT_GT(grid->verticalScrollBar()->value(), 0);
  const int cardRow = grid->indexAt(QPoint(40, grid->viewport()->height() / 2));
  ASSERT_GE(cardRow, 0);
  const QRect rowRect = grid->rowRect(cardRow);
  auto* tiles = shown<PelotonCardsGrid>("peloton-cards");
  ASSERT_NE(tiles, nullptr);
  // A height on that row's tiles inside the view (the row may begin above it).
  const int tileEdge = rowRect.top() + (cardRow == 0 ? 8 : 0);
  // Aims 30 pixels below the tile's top, but at least 10 below the view's. A row starting at 120
  // gives 150; one starting at -50 would give -20 and is raised to 10. The assertion then makes
  // sure that the raised point still lies on the tile.
  const int tileTop = std::max(tileEdge + 30, 10);
  ASSERT_LT(tileTop, tileEdge + tiles->tileHeight());
  // The first tile of that row, a little inside its left edge.
  const QPoint onTile(rowRect.left() + 16 + 30, tileTop);
  const QStringList before = opened;
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, onTile);
  waitFor([&] { return opened != before; });
  // Works out the number of columns from the data instead of the width. With four tiles across,
  // row 1 begins with the fifth card, whose index is 4, so the loop returns 4. With a single row
  // there is no such key and the answer is 1.
  const int columns = [&] {
    // Tiles across: the first row's key is its first card, the second's the card one row on.
    for (int c = 1; c < screen->shownRiders().size(); ++c)
      if (grid->model()->count() > 1 && grid->model()->row(1)->key() == screen->shownRiders()[c].id) return c;
    return 1;
  }();
  ASSERT_EQ(opened.size(), 1);
  // Rows hold consecutive riders from left to right, so the first tile of row 2 in a grid of four
  // columns is rider 2 * 4 = 8.
  EXPECT_EQ(opened.first(), screen->shownRiders()[cardRow * columns].id);

  // Between two tiles lies no rider; the second tile of the row opens its own.
  ASSERT_GE(columns, 2);
  // Adds the left margin, one tile and the gap. With the row at 0 and tiles 200 wide, the second
  // tile starts at 232: the click at 224 falls in the middle of the gap from 216 to 232, and the
  // one at 262 lands 30 pixels inside the tile.
  const int secondLeft = rowRect.left() + 16 + tiles->tileWidth() + 16;
  opened.clear();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(secondLeft - 8, tileTop));
  // There is nothing to wait for when no sheet should open, so several rounds of settling give a
  // wrong hit the time to show itself.
  for (int i = 0; i < 10; ++i) settle();
  EXPECT_TRUE(opened.isEmpty()) << "a click between the tiles opens nobody";
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(secondLeft + 30, tileTop));
  waitFor([&] { return !opened.isEmpty(); });
  EXPECT_EQ(opened, QStringList{screen->shownRiders()[cardRow * columns + 1].id});
}

}  // namespace
}  // namespace qor::test
