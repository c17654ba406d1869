/*
 * Drives the whole teams tab in an offscreen window: which state it shows, how search, filters and
 * sort change the list, how the layout follows the width, and what survives a reload. Each test
 * opens a tab through openTab, acts on widgets found by object name, and reads the outcome from
 * the tab or from the text on screen. The settings object belongs to the fixture and is shared
 * with the tab, so choices outlive a closed tab and reach the next one. The last test walks the
 * demo league through both widths, views and palettes.
 */
#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"
#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme.h"
#include "app/core/widgets/adaptive/adaptive_table.h"
#include "app/features/peloton/screens/peloton_teams_filters.h"
#include "app/features/peloton/screens/peloton_teams_grid.h"
#include "app/features/peloton/screens/peloton_teams_tab.h"
#include "app/features/peloton/services/team_staff_lookup.h"
#include "app/features/peloton/v2/peloton_team_card.h"
#include "lib/base/error.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace qor::test {
namespace {

// Answers at once with no rows, because the staff on the card backs does not matter to the tab.
QCoro::Task<QJsonValue> noStaff(QString) {
  co_return QJsonArray{};
}

PelotonTeamEntry made(QString id, QString name, int roster, bool recruiting, std::optional<int> tier = 1) {
  PelotonTeamEntry t;
  t.id = std::move(id);
  t.name = std::move(name);
  t.rosterSize = roster;
  t.isRecruiting = recruiting;
  t.tier = tier;
  return t;
}

class PelotonTeamsTabTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // Forced for the whole fixture, so a card that is turned shows its back without the clock
    // being advanced.
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
  }
  void TearDown() override {
    closeWindow();
    setPlatformReduceMotionForTesting(std::nullopt);
    ViewWindowTest::TearDown();
  }
  // Opens a new window and tab on the shared settings. The divisions are derived from the same
  // teams, so the two cannot disagree. Retries and opened team ids are recorded in the fixture for
  // the test to check.
  PelotonTeamsTab* openTab(QList<PelotonTeamEntry> teams, bool loading = false, std::exception_ptr error = {},
                           QSize size = {1280, 800}) {
    openWindow(size);
    const QList<PelotonDivision> divisions = LeagueDataService::groupDivisions(teams);
    tab = new PelotonTeamsTab(teams, divisions, loading, error, [this] { ++retries; },
                              [this](const PelotonTeamEntry& t) { opened << t.id; }, settings, &staff);
    place(tab);
    settle();
    return tab;
  }
  QStringList shownIds() const {
    QStringList ids;
    for (const PelotonTeamEntry& t : tab->shownTeams()) ids << t.id;
    return ids;
  }
  // Shared with each tab that openTab makes. A test can preset a choice before opening, or read
  // back what a click changed.
  std::shared_ptr<PelotonTeamsSettings> settings = std::make_shared<PelotonTeamsSettings>();
  // A fixture member, so it is still alive when TearDown closes the window whose cards may ask it.
  TeamStaffLookup staff{&noStaff, [] { return std::optional(TeamStaffViewer{"viewer", false, false, {}}); }};
  PelotonTeamsTab* tab = nullptr;
  // Advances the clock by 400 ms after the close, so that a layer which goes away over time is
  // gone when the test continues.
  void closeTopLayer() {
    if (QorModal* layer = topLayer()) layer->close();
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  int retries = 0;
  QStringList opened;
};

// Deliberately not in name order, so a list by name differs from the order given. Vale Velo has no
// tier and drops out under any division filter.
const QList<PelotonTeamEntry> kTeams = {
    made("t-ridge", "Ridge Runners", 12, false, 2),
    made("t-harbour", "Harbour Lights", 5, true, 1),
    made("t-vale", "Vale Velo", 13, true, std::nullopt),
};

TEST_F(PelotonTeamsTabTest, TheTabShowsTheErrorTheEmptyLeagueOrTheLoadingDirectory) {
  struct Case {
    const char* what;
    QList<PelotonTeamEntry> teams;
    bool loading;
    bool failed;
    PelotonTeamsTab::Shows shows;
    // Checked just for cases that show the directory; the error and empty cases leave it unread.
    PelotonTeamsTab::Results results;
  };
  const Case cases[] = {
      {"a failure with no load running", {}, false, true, PelotonTeamsTab::Shows::error, PelotonTeamsTab::Results::grid},
      {"an old failure while a load runs", {}, true, true, PelotonTeamsTab::Shows::directory,
       PelotonTeamsTab::Results::skeleton},
      {"no teams at all", {}, false, false, PelotonTeamsTab::Shows::empty, PelotonTeamsTab::Results::grid},
      {"loading", {}, true, false, PelotonTeamsTab::Shows::directory, PelotonTeamsTab::Results::skeleton},
      {"teams", kTeams, false, false, PelotonTeamsTab::Shows::directory, PelotonTeamsTab::Results::grid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The counter lives as long as the fixture, so each case starts it from zero.
    retries = 0;
    std::exception_ptr error = c.failed ? std::make_exception_ptr(Error("PostgrestException", "boom", "500")) : nullptr;
    openTab(c.teams, c.loading, error);
    EXPECT_EQ(tab->shows(), c.shows);
    if (c.shows == PelotonTeamsTab::Shows::error) {
      EXPECT_TRUE(textOf("load-error-text").startsWith("Could not load the teams. ")) << textOf("load-error-text").toStdString();
      EXPECT_EQ(shown("peloton-teams-header"), nullptr);
      click("load-error-retry");
      EXPECT_EQ(retries, 1);
    } else if (c.shows == PelotonTeamsTab::Shows::empty) {
      EXPECT_EQ(textOf("peloton-teams-empty"), "No teams found.");
    } else {
      EXPECT_EQ(tab->results(), c.results);
      EXPECT_EQ(shown("peloton-skeleton-teams") != nullptr, c.loading);
      EXPECT_EQ(shown("peloton-teams-count-loading") != nullptr, c.loading);
      if (!c.loading) {
        EXPECT_EQ(textOf("peloton-teams-count"), "3 teams");
      }
    }
    closeWindow();
  }
}

TEST_F(PelotonTeamsTabTest, SearchFiltersAndSortNarrowAndOrderTheGridAndSurviveARebuild) {
  openTab(kTeams);
  EXPECT_EQ(shownIds(), QStringList({"t-harbour", "t-ridge", "t-vale"}));
  EXPECT_FALSE(shown<QLineEdit>("peloton-team-search")->isClearButtonEnabled()) << "a hint and a search icon only";
  type("peloton-team-search", "  VALE ");
  EXPECT_EQ(shownIds(), QStringList({"t-vale"}));
  type("peloton-team-search", "zzz");
  EXPECT_EQ(tab->results(), PelotonTeamsTab::Results::noMatch);
  EXPECT_EQ(textOf("peloton-teams-no-match"), "No teams match these filters.");
  EXPECT_NE(shown("peloton-teams-filters"), nullptr);  // the filters stay to be changed
  EXPECT_EQ(textOf("peloton-teams-count"), "3 teams");  // the season's teams, not the shown ones
  type("peloton-team-search", "");

  click("peloton-team-filter-size-medium");
  settle();
  EXPECT_EQ(shownIds(), QStringList({"t-ridge"}));  // 12 riders is medium, 13 is not
  // The sizes are a single choice: large replaces medium instead of adding to it, or Ridge Runners
  // would still be listed.
  click("peloton-team-filter-size-large");
  settle();
  EXPECT_EQ(shownIds(), QStringList({"t-vale"}));
  click("peloton-team-filter-size-all");
  click("peloton-team-filter-status-recruiting");
  settle();
  EXPECT_EQ(shownIds(), QStringList({"t-harbour", "t-vale"}));
  click("division-filter-next");  // "All" to "World Tour", tier 1
  settle();
  // Recruiting leaves harbour and vale; tier 1 then drops vale, which has no tier.
  EXPECT_EQ(shownIds(), QStringList({"t-harbour"}));

  auto* sort = shown<QComboBox>("peloton-team-sort");
  ASSERT_NE(sort, nullptr);
  ASSERT_EQ(sort->count(), 5);
  click("peloton-clear-filters");
  settle();
  sort->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so the
  // signal is sent by hand. The rosters then order the teams 13, 12, 5.
  Q_EMIT sort->activated(1);  // "Most Members"
  EXPECT_EQ(shownIds(), QStringList({"t-vale", "t-ridge", "t-harbour"}));

  // A tab built again on the same settings shows the same list.
  closeWindow();
  openTab(kTeams);
  EXPECT_EQ(shownIds(), QStringList({"t-vale", "t-ridge", "t-harbour"}));
  EXPECT_EQ(shown<QComboBox>("peloton-team-sort")->currentText(), "Most Members");
}

TEST_F(PelotonTeamsTabTest, TappingACardOrARowOpensThatTeam) {
  openTab(kTeams);
  auto* card = shown<PelotonTeamCard>("peloton-team-card-t-ridge");
  ASSERT_NE(card, nullptr);
  QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(30, 150));
  EXPECT_EQ(opened, QStringList({"t-ridge"}));

  click("peloton-teams-view-list");
  settle();
  EXPECT_EQ(tab->results(), PelotonTeamsTab::Results::table);
  EXPECT_EQ(settings->viewMode, TeamsViewMode::list);
  EXPECT_EQ(tab->table()->form(), AdaptiveTable::Form::table);
}

TEST_F(PelotonTeamsTabTest, ColumnsFollowTheWidthTheResultsGet) {
  struct Case {
    int width;
    bool compact;
    int columns;
  };
  // The step from two columns to three lies exactly between 1244 and 1245. The compact cases give
  // one column, even at width 0, so a grid that has not been laid out yet still gets a usable
  // count.
  for (const Case& c : {Case{1000, false, 2}, Case{700, false, 1}, Case{1245, false, 3}, Case{1244, false, 2},
                        Case{500, true, 1}, Case{0, true, 1}}) {
    EXPECT_EQ(PelotonTeamsTab::gridColumns(c.width, c.compact), c.columns) << c.width;
  }
}

TEST_F(PelotonTeamsTabTest, OnACompactWindowTheGridShowsAndTheFiltersOpenInASheet) {
  settings->viewMode = TeamsViewMode::list;  // chosen on a wider window
  openTab(kTeams, false, {}, {480, 800});
  // A compact window shows cards although the settings say list. The stored choice is not
  // overwritten, as the resize at the end proves.
  EXPECT_EQ(tab->results(), PelotonTeamsTab::Results::grid);
  EXPECT_EQ(shown("peloton-teams-view-switch"), nullptr);
  EXPECT_EQ(shown("peloton-teams-filters"), nullptr);
  click("peloton-filters-btn");
  settle();
  ASSERT_NE(shown("peloton-filters-sheet"), nullptr);
  click("peloton-team-filter-status-recruiting");
  settle();
  EXPECT_EQ(shownIds(), QStringList({"t-harbour", "t-vale"}));
  // The open sheet shows the new choice.
  auto* chip = shown<DirFilterChip>("peloton-team-filter-status-recruiting");
  ASSERT_NE(chip, nullptr);
  EXPECT_TRUE(chip->selected());
  EXPECT_FALSE(shown<DirFilterChip>("peloton-team-filter-status-all")->selected());
  // Closing the sheet keeps the filter; a wider window brings back the table
  // chosen before, beside the filter panel.
  closeTopLayer();
  window->resize(1280, 800);
  settle();
  EXPECT_EQ(tab->results(), PelotonTeamsTab::Results::table);
  EXPECT_EQ(shownIds(), QStringList({"t-harbour", "t-vale"}));
  EXPECT_NE(shown("peloton-teams-filters"), nullptr);
  EXPECT_NE(shown("peloton-teams-view-switch"), nullptr);
}

TEST_F(PelotonTeamsTabTest, ALargeLeagueBuildsTheCardsInViewAndAReloadKeepsThePlaceAndTheCards) {
  QList<PelotonTeamEntry> league;
  // Ids and names are padded to two digits, "t-00" to "t-79", so sorting by name keeps the order
  // of the list and an id leads back to its index. Rosters run from 6 to 10, and teams with an
  // even number are recruiting.
  for (int i = 0; i < 80; ++i)
    league << made(QStringLiteral("t-%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Team %1").arg(i, 2, 10, QLatin1Char('0')),
                   6 + i % 5, i % 2 == 0);
  openTab(league);
  PelotonTeamGrid* grid = tab->grid();
  ASSERT_EQ(tab->results(), PelotonTeamsTab::Results::grid);
  EXPECT_EQ(grid->columns(), 3);
  EXPECT_LT(grid->builtCards(), 30);  // a screenful and a row either side, not 80
  grid->verticalScrollBar()->setValue(1500);
  settle();
  PelotonTeamCard* card = nullptr;
  // Takes the first visible card that starts at or below the scroll position, so the card followed
  // through the reload is one in view rather than one built just outside it.
  for (PelotonTeamCard* c : grid->findChildren<PelotonTeamCard*>())
    if (c->isVisible() && c->geometry().top() >= 1500) {
      card = c;
      break;
    }
  ASSERT_NE(card, nullptr);
  const QString id = card->team().id;
  card->toggleFlipped();

  // A silent reload: new points, same teams.
  for (PelotonTeamEntry& t : league) t.totalPoints += 10;
  tab->setShared(league, LeagueDataService::groupDivisions(league), false, nullptr);
  settle();
  EXPECT_EQ(grid->verticalScrollBar()->value(), 1500);
  // Compares pointers: the reload must update the existing card, since a new one for the same team
  // would come up showing its front.
  EXPECT_EQ(grid->cardFor(id), card);
  EXPECT_TRUE(card->showsBack());
  // "t-07" without its first two characters reads as 7, the team's index in the list, so the card
  // is compared with its own reloaded entry.
  EXPECT_EQ(card->team().totalPoints, league[id.mid(2).toInt()].totalPoints);
  // A load that starts shows the placeholders; its end brings the grid back.
  tab->setShared(league, {}, true, nullptr);
  EXPECT_EQ(tab->results(), PelotonTeamsTab::Results::skeleton);
  tab->setShared(league, {}, false, nullptr);
  EXPECT_EQ(tab->results(), PelotonTeamsTab::Results::grid);
}

// The demo league's teams at both widths in both palettes (PNGs under QOR_TEST_OUTPUT).
TEST_F(PelotonTeamsTabTest, TheDemoLeaguesTeamsAtBothWidthsInBothPalettes) {
  loadDemoLeague();
  const std::optional<LeagueSeason> season = run(LeagueCache::instance().leagueSeason().task());
  ASSERT_TRUE(season.has_value());
  const QList<PelotonTeamEntry> teams = run(LeagueCache::instance().pelotonTeams(season->id).task());
  ASSERT_FALSE(teams.isEmpty());
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    // The palette is shared state and is switched before the tab is made, so its widgets are built
    // with the new colours.
    QorColors::activate(*palette);
    for (int width : {600, 1280}) {
      for (TeamsViewMode mode : {TeamsViewMode::directory, TeamsViewMode::list}) {
        settings->viewMode = mode;
        openTab(teams, false, {}, {width, 820});
        EXPECT_EQ(textOf("peloton-teams-count"), QStringLiteral("%1 teams").arg(teams.size()));
        EXPECT_EQ(tab->shownTeams().size(), teams.size());
        // A button's right edge, in tab coordinates, may not pass the tab's width; this catches
        // controls cut off at 600.
        for (QWidget* w : tab->findChildren<QWidget*>())
          if (w->isVisible() && qobject_cast<QAbstractButton*>(w)) {
            EXPECT_LE(w->mapTo(tab, QPoint(w->width(), 0)).x(), tab->width()) << w->objectName().toStdString();
          }
        // The name carries all three settings, for example peloton_teams_600_cards_dark, so no
        // picture overwrites another.
        grabAsShown(QStringLiteral("peloton_teams_%1_%2_%3")
                        .arg(width)
                        .arg(mode == TeamsViewMode::list ? "list" : "cards")
                        .arg(palette == &QorPalette::dark() ? "dark" : "light"));
        closeWindow();
      }
    }
  }
  // The loop ends on the light palette, so dark is put back for the tests that run afterwards.
  QorColors::activate(QorPalette::dark());
  leaveDemoLeague();
}

}  // namespace
}  // namespace qor::test
