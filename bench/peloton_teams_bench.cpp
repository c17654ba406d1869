// The teams directory over a league of 80 teams: filtering and sorting the
// list as it is done on every keystroke in the search field, and building
// the tab at 1280 px, where only the cards in view (and a row to spare) are
// made, then scrolling the grid to its end, which makes the rest.
#include "app/features/peloton/screens/peloton_teams_grid.h"
#include "app/features/peloton/screens/peloton_teams_tab.h"
#include "app/features/peloton/services/team_staff_lookup.h"
#include "app/features/peloton/v2/peloton_teams_directory.h"

#include <QApplication>
#include <QJsonArray>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

QList<PelotonTeamEntry> league(int n) {
  QList<PelotonTeamEntry> teams;
  for (int i = 0; i < n; ++i) {
    PelotonTeamEntry t;
    t.id = QStringLiteral("30000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
    t.name = QStringLiteral("Team %1 Racing").arg((i * 37) % n);
    t.tag = QStringLiteral("T%1").arg(i);
    t.tier = 1 + i % 7;
    t.rosterSize = 3 + i % 14;
    t.isRecruiting = i % 3 == 0;
    t.commitment = i % 2 ? QStringLiteral("Regular") : QStringLiteral("Casual");
    t.totalPoints = (i * 131) % 900;
    t.zrsTotal = t.rosterSize * double(100 + (i * 53) % 400);
    teams.append(t);
  }
  return teams;
}

QCoro::Task<QJsonValue> noStaff(QString) {
  co_return QJsonArray{};
}

void BM_TeamsFilterAndSort(benchmark::State& state) {
  const QList<PelotonTeamEntry> teams = league(80);
  PelotonTeamsSettings s;
  s.query = QStringLiteral("team 1");
  s.sort = TeamSort(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(shownTeams(teams, s));
}
BENCHMARK(BM_TeamsFilterAndSort)->DenseRange(0, 4);

void BM_TeamsTabBuild(benchmark::State& state) {
  const QList<PelotonTeamEntry> teams = league(80);
  TeamStaffLookup staff(&noStaff, [] { return std::optional<TeamStaffViewer>(); });
  auto settings = std::make_shared<PelotonTeamsSettings>();
  const bool scroll = state.range(0) != 0;
  for (auto _ : state) {
    PelotonTeamsTab tab(teams, {}, false, {}, {}, {}, settings, &staff);
    tab.resize(1280, 800);
    tab.show();
    QApplication::processEvents();
    if (scroll) tab.grid()->verticalScrollBar()->setValue(tab.grid()->verticalScrollBar()->maximum());
    benchmark::DoNotOptimize(tab.grid()->builtCards());
  }
}
BENCHMARK(BM_TeamsTabBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
