// The team blocks in the peloton's team sheet against the demo league: the
// team's profile and its finished seasons, whose rows open that season's
// report through the season report seam.
#include "app/core/feedback/rider_blocks_install.h"
#include "app/core/league/league_cache.h"
#include "app/core/season_blocks/views/season_objectives_block.h"
#include "app/core/season_blocks/views/season_objectives_loader.h"
#include "app/core/standings/season_report_sheet.h"
#include "app/core/widgets/rider_blocks/rider_block_hooks.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/peloton/v2/peloton_team_sheet.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/view_window_fixture.h"

#include <QTest>

namespace qor::test {
namespace {

const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kSeason3 = QStringLiteral("10000000-0000-4000-8000-000000000001");

class TeamBlocksFlowTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    installRiderBlocks();
    seasonReportSheet() = [this](QWidget*, QString seasonId, QString seasonName, QString teamId) {
      return note(&reports, seasonId + "|" + seasonName + "|" + teamId);
    };
    openWindow(QSize(1280, 1000));
  }
  void TearDown() override {
    for (int i = 0; i < 5 && topLayer(); ++i) {
      topLayer()->close();
      clock.advance(std::chrono::milliseconds(400));
      settle();
    }
    for (int i = 0; i < 200 && running; ++i) {
      clock.advance(std::chrono::milliseconds(50));
      settle();
    }
    seasonReportSheet() = nullptr;
    RiderBlockHooks::instance() = RiderBlockHooks();
    closeWindow();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  static QCoro::Task<> note(QStringList* into, QString line) {
    into->append(line);
    co_return;
  }
  static QCoro::Task<> openAndWait(TeamBlocksFlowTest* self, PelotonTeamEntry team) {
    std::function<void(const TeamRosterEntry&)> onOpen = [](const TeamRosterEntry&) {};
    co_await PelotonTeamSheet::show(self->window.get(), team, std::move(onOpen));
    self->running = false;
  }
  bool running = false;
  QStringList reports;
};

TEST_F(TeamBlocksFlowTest, TheResultsTabShowsTheTeamProfileAndAPastSeasonOpensItsReport) {
  signInAs("newcomer@demo.qorvane.test");
  const std::optional<LeagueSeason> season = await(LeagueCache::instance().leagueSeason().task());
  PelotonTeamEntry harbour;
  for (const PelotonTeamEntry& t : await(LeagueCache::instance().pelotonTeams(season ? season->id : QString()).task()))
    if (t.id == kHarbour) harbour = t;
  ASSERT_EQ(harbour.id, kHarbour);
  running = true;
  startDetached(openAndWait(this, harbour));
  ASSERT_TRUE(waitFor([&] { return window->findChild<PelotonTeamSheet*>() != nullptr; }));
  click(QStringLiteral("team-tab-results"));
  // The sheet's own reads build the tab again as they come in: the blocks
  // are read once those are all in, waited for rather than counted in turns.
  ASSERT_TRUE(waitFor([&] {
    auto* sheet = window->findChild<PelotonTeamSheet*>();
    return sheet && !sheet->isBusy() && shown("team-history-row-0") && shown("team-profile-count");
  }));
  settle();
  EXPECT_EQ(textOf("team-profile-count"), "avg of 7 riders");
  EXPECT_EQ(shown("team-profile-radar")->size(), QSize(180, 180));
  EXPECT_EQ(textsOf("team-history-season"), (QStringList{"Season 3", "Season 2 (before the league kept its seasons)"}));
  // The season objectives of the season racing, as dense chips, between the profile and the history.
  auto* objectives = shown<SeasonObjectivesLoader>("season-objectives-loader");
  ASSERT_NE(objectives, nullptr);
  ASSERT_TRUE(waitFor([&] { return objectives->isLoaded(); }));
  settle();
  EXPECT_FALSE(objectives->objectives().isEmpty());
  ASSERT_NE(objectives->block(), nullptr);
  EXPECT_TRUE(objectives->block()->args().dense);
  EXPECT_LT(shown("team-profile-radar")->mapTo(window.get(), QPoint(0, 0)).y(),
            objectives->mapTo(window.get(), QPoint(0, 0)).y());
  EXPECT_LT(objectives->mapTo(window.get(), QPoint(0, 0)).y(),
            shown("team-history-row-0")->mapTo(window.get(), QPoint(0, 0)).y());
  grabAsShown(QStringLiteral("team_sheet_team_blocks"));

  shown<TapTarget>("team-history-row-1")->press();  // no season id: nothing to open
  EXPECT_TRUE(reports.isEmpty());
  QTest::mouseClick(shown("team-history-row-0"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return !reports.isEmpty(); }));
  EXPECT_EQ(reports, QStringList{kSeason3 + "|Season 3|" + kHarbour});
}

}  // namespace
}  // namespace qor::test
